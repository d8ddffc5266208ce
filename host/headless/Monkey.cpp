/*
 * Drives the running game with random input and checks after events that it still answers to
 * touch. play draws a kind from a weighted table, and playOne turns it into touches, background
 * trips, advertising events and frames, with points, lengths and pauses drawn from the same
 * generator. Game time passes through frames, so the report counts it. Between events
 * fingerLeftDown_ remembers an unfinished touch, and while it is set the checks wait. Otherwise
 * play looks for a touch still held, then probes the scene, and the first failure ends the run.
 * runMonkey wraps this for the command line.
 */
#include "host/headless/Monkey.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <utility>

namespace sparkle {

namespace {

// The advertising service's events; each "show" is followed by its own close, as the player
// closes the advertisement.
constexpr std::array<std::pair<const char*, const char*>, 3> SHOW_AND_CLOSE = {{
    {"interstitialDidShow", "interstitialDidDismiss"},
    {"newsblastDidShow", "newsblastDidClickOK"},
    {"willPresentModalViewForBanner", "didDismissModalViewForBanner"},
}};
constexpr std::array<const char*, 4> OTHER_EVENTS = {"newsblastDidClickCancel", "interstitialDidFail",
                                                     "bannerDidLoad", ""};

// Off every screen: no responder is hit, so the scene's root answers for itself.
constexpr Vec2 PROBE_POINT{-5000, -5000};
// A scene may ignore touches for a while (a fade, a root that waits 1.7 s, the loading scene).
constexpr int64_t PROBE_PATIENCE_FRAMES = 10 * 60;
// Tries come at 0, 15, 30 and so on up to 600 waited frames, which makes 41. A probe that fails
// has advanced 615 frames, because the wait also follows the last try.
constexpr int64_t PROBE_STEP_FRAMES = 15;

// The kind is held as an int because Monkey::Kind is private and cannot be named out here;
// pickKind, a member, converts it both ways.
struct Weighted {
    int weight;
    int kind;
};

} // namespace

// The generator starts from the seed mixed with a constant, while seed_ keeps the plain value, so
// a failure message shows the number to pass in again.
Monkey::Monkey(uint64_t seed, AdvanceFrames advance)
    : seed_(seed), random_(seed ^ 0x6d6f6e6b6579ull), advance_(std::move(advance)) {}

const char* Monkey::kindName(Kind kind) {
    switch (kind) {
    case Kind::Tap:
        return "tap";
    case Kind::HomeCorner:
        return "tap at the home corner";
    case Kind::Drag:
        return "drag";
    case Kind::LongPress:
        return "long press";
    case Kind::FingerLeftDown:
        return "finger left down";
    case Kind::Cancel:
        return "cancelled touch";
    case Kind::SecondFinger:
        return "second finger";
    case Kind::Background:
        return "background and foreground";
    case Kind::TouchAcrossBackground:
        return "touch across the background";
    case Kind::AdDuringTouch:
        return "advertisement during a touch";
    case Kind::AdEvent:
        return "advertising event";
    case Kind::Wait:
        return "wait";
    case Kind::LongWait:
        return "long wait";
    case Kind::Draw:
        return "frame drawn";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind has no name.
    return "?";
}

// Walks the table, taking each weight off the draw until the rest falls inside an entry. The
// weights add up to 93, so the draw is 0 to 92: with 32, Tap leaves 7, HomeCorner leaves 2, and 2
// is below 14, so Drag is chosen. The total is summed from the table, so a weight can change
// alone.
Monkey::Kind Monkey::pickKind() {
    static constexpr Weighted TABLE[] = {
        {25, int(Kind::Tap)},          {5, int(Kind::HomeCorner)},     {14, int(Kind::Drag)},
        {6, int(Kind::LongPress)},     {5, int(Kind::FingerLeftDown)}, {5, int(Kind::Cancel)},
        {4, int(Kind::SecondFinger)},  {4, int(Kind::Background)},     {4, int(Kind::TouchAcrossBackground)},
        {4, int(Kind::AdDuringTouch)}, {5, int(Kind::AdEvent)},        {10, int(Kind::Wait)},
        {1, int(Kind::LongWait)},      {1, int(Kind::Draw)},
    };
    int total = 0;
    for (const Weighted& entry : TABLE) {
        total += entry.weight;
    }
    int64_t pick = random_.between(0, total - 1);
    for (const Weighted& entry : TABLE) {
        if (pick < entry.weight) {
            return static_cast<Kind>(entry.kind);
        }
        pick -= entry.weight;
    }
    return Kind::Wait;
}

Vec2 Monkey::screenPoint() {
    const Director& director = Director::instance();
    const Size size = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    // The braces fix the order of the draws, x before y. Replaying a seed depends on that order.
    return {origin.x + random_.range(0, size.width), origin.y + random_.range(0, size.height)};
}

// Mostly on the screen; one in ten well outside it.
Vec2 Monkey::anyPoint() {
    if (random_.between(0, 9) != 0) {
        return screenPoint();
    }
    const Size size = Director::instance().getVisibleSize();
    // Spans three screens each way, measured from zero: a width of 480 gives x from -480 to 960.
    // The middle part can still fall on the screen.
    return {random_.range(-size.width, 2 * size.width), random_.range(-size.height, 2 * size.height)};
}

void Monkey::frames(int64_t count) {
    advance_(count);
    report_.frames += static_cast<uint64_t>(count);
}

// Drops the director's answer, since a random point may well hit nothing; nextTouchReachesTheScene
// calls the director itself because it needs that answer.
void Monkey::touch(TouchPhase phase, Vec2 point, int id) {
    Director::instance().handleTouch(phase, point, id);
}

void Monkey::advertisingEvent(const std::string& name) {
    Application::getInstance().deliverAdvertisingEvent(name);
}

// Later draws depend on how many were made before, so adding, removing or reordering a draw in any
// case changes what an existing seed plays from there on. A case that can leave a touch without
// its end must return false, or play reports the held touch as a failure.
bool Monkey::playOne(Kind kind) {
    Application& application = Application::getInstance();
    switch (kind) {
    case Kind::Tap: {
        const Vec2 at = anyPoint();
        touch(TouchPhase::Began, at);
        // Zero frames is a valid draw: the finger then goes down and up with no frame between.
        frames(random_.between(0, 3));
        touch(TouchPhase::Ended, at);
        frames(random_.between(0, 20));
        return true;
    }
    case Kind::HomeCorner: {
        // The way home sits at the top left of the scenes: now and then the monkey goes back.
        const Director& director = Director::instance();
        const Vec2 origin = director.getVisibleOrigin();
        const Size size = director.getVisibleSize();
        // The y axis points up, so the top edge is the origin plus the height. With origin 0 and
        // height 320, y falls between 180 and 320.
        const Vec2 at{origin.x + random_.range(0, 140), origin.y + size.height - random_.range(0, 140)};
        touch(TouchPhase::Began, at);
        frames(1);
        touch(TouchPhase::Ended, at);
        frames(random_.between(30, 120));
        return true;
    }
    case Kind::Drag: {
        const Vec2 from = anyPoint();
        const Vec2 to = anyPoint();
        const int64_t steps = random_.between(1, 12);
        touch(TouchPhase::Began, from);
        for (int64_t step = 1; step <= steps; ++step) {
            frames(random_.between(0, 3));
            // Runs up to 1 at the last step, so the final move arrives at the end point before the
            // finger lifts: four steps give 0.25, 0.5, 0.75 and 1.
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            touch(TouchPhase::Moved, from + (to - from) * t);
        }
        touch(TouchPhase::Ended, to);
        frames(random_.between(0, 20));
        return true;
    }
    case Kind::LongPress: {
        const Vec2 at = screenPoint();
        touch(TouchPhase::Began, at);
        // The length is drawn once, at the start of the loop. One to four rounds of 10 to 40
        // frames hold the finger for 10 to 160 frames, and each wobble is measured from the first
        // point, so it does not add up to a drag.
        for (int64_t i = random_.between(1, 4); i > 0; --i) {
            frames(random_.between(10, 40));
            touch(TouchPhase::Moved, at + Vec2(random_.range(-3, 3), random_.range(-3, 3)));
        }
        touch(TouchPhase::Ended, at);
        frames(random_.between(0, 20));
        return true;
    }
    case Kind::FingerLeftDown: {
        // Its end never comes: the next touch must get past it.
        touch(TouchPhase::Began, anyPoint());
        frames(random_.between(0, 30));
        return false;
    }
    case Kind::Cancel: {
        const Vec2 at = anyPoint();
        touch(TouchPhase::Began, at);
        frames(random_.between(0, 10));
        touch(TouchPhase::Moved, anyPoint());
        touch(TouchPhase::Cancelled, at);
        frames(random_.between(0, 10));
        return true;
    }
    case Kind::SecondFinger: {
        const Vec2 first = screenPoint();
        const Vec2 second = screenPoint();
        // The ids keep the two fingers apart; the other cases use the default id 0.
        touch(TouchPhase::Began, first, 0);
        touch(TouchPhase::Began, second, 1);
        frames(random_.between(0, 5));
        touch(TouchPhase::Moved, second, 1);
        // Either finger may lift first.
        if (random_.between(0, 1) == 0) {
            touch(TouchPhase::Ended, second, 1);
            touch(TouchPhase::Ended, first, 0);
        } else {
            touch(TouchPhase::Ended, first, 0);
            touch(TouchPhase::Ended, second, 1);
        }
        frames(random_.between(0, 10));
        return true;
    }
    case Kind::Background:
        application.enterBackground();
        frames(random_.between(0, 30));
        application.enterForeground();
        frames(random_.between(0, 30));
        return true;
    case Kind::TouchAcrossBackground: {
        // Down in front, the game goes away, the finger lifts (or taps again) there, and back.
        const Vec2 at = screenPoint();
        touch(TouchPhase::Began, at);
        // The touch is still down here, and no frame is advanced until the game is back in front,
        // so its end arrives during the background state.
        application.enterBackground();
        switch (random_.between(0, 2)) {
        case 0:
            touch(TouchPhase::Ended, at);
            break;
        case 1:
            touch(TouchPhase::Cancelled, at);
            break;
        default:
            touch(TouchPhase::Ended, at);
            touch(TouchPhase::Began, at);
            touch(TouchPhase::Ended, at);
            break;
        }
        application.enterForeground();
        frames(random_.between(0, 20));
        return true;
    }
    // Returns false because the end is never sent. play then skips the check for a held touch but
    // still probes, so the next touch has to get past the one left over.
    case Kind::AdDuringTouch: {
        // An advertisement covers the screen mid-touch and swallows the end.
        const auto& [show, close] = SHOW_AND_CLOSE[static_cast<size_t>(random_.between(0, 2))];
        touch(TouchPhase::Began, screenPoint());
        advertisingEvent(show);
        frames(random_.between(0, 30));
        advertisingEvent(close);
        frames(random_.between(0, 10));
        return false;
    }
    case Kind::AdEvent: {
        const int64_t choice = random_.between(0, 3);
        if (choice == 0) {
            // The upper bound 2 is the last index of SHOW_AND_CLOSE. A pair added to that table is
            // drawn only once this bound and the one in AdDuringTouch are raised.
            const auto& [show, close] = SHOW_AND_CLOSE[static_cast<size_t>(random_.between(0, 2))];
            advertisingEvent(show);
            frames(random_.between(0, 30));
            advertisingEvent(close);
        } else if (choice == 1) {
            advertisingEvent(OTHER_EVENTS[static_cast<size_t>(random_.between(0, OTHER_EVENTS.size() - 1))]);
        } else {
            // A name nobody knows, of any bytes.
            std::string name;
            // Draws a length of 0 to 24 once, then the bytes. Zero is not among them, so the name
            // has no terminator in its middle.
            for (int64_t i = random_.between(0, 24); i > 0; --i) {
                name.push_back(static_cast<char>(random_.between(1, 255)));
            }
            advertisingEvent(name);
        }
        frames(random_.between(0, 10));
        return true;
    }
    case Kind::Wait:
        frames(random_.between(1, 90));
        return true;
    case Kind::LongWait:
        frames(random_.between(120, 300));
        return true;
    case Kind::Draw:
        // The host draws only for screenshots: the monkey asks now and then, whatever the state.
        Director::instance().renderFrame();
        return true;
    }
    return true;
}

bool Monkey::nextTouchReachesTheScene() {
    Director& director = Director::instance();
    // Counted once for each call, however many tries follow.
    ++report_.probes;
    for (int64_t waited = 0; waited <= PROBE_PATIENCE_FRAMES; waited += PROBE_STEP_FRAMES) {
        if (director.handleTouch(TouchPhase::Began, PROBE_POINT, 0)) {
            // Takes the probe's own touch back at once, so that it is not still held when the next
            // event starts.
            director.handleTouch(TouchPhase::Cancelled, PROBE_POINT, 0);
            return true;
        }
        frames(PROBE_STEP_FRAMES);
    }
    return false;
}

Result<MonkeyReport> Monkey::play(uint64_t count) {
    Director& director = Director::instance();
    // The index counts from 0, so a failure at event 41 is reached again by playing 42 events with
    // the same seed. A text longer than the buffer is cut, not overrun.
    auto failure = [this](uint64_t index, Kind kind, const char* what) {
        char text[256];
        std::snprintf(text, sizeof text, "monkey: seed %" PRIu64 ", event %" PRIu64 " (%s): %s", seed_, index,
                      kindName(kind), what);
        return Error{text};
    };
    for (uint64_t index = 0; index < count; ++index) {
        const Kind kind = pickKind();
        // Lists the kinds that send no touch. A new kind counts as touching unless it is added
        // here, and would then clear fingerLeftDown_ below.
        const bool touches = kind != Kind::Background && kind != Kind::AdEvent && kind != Kind::Wait &&
                             kind != Kind::LongWait && kind != Kind::Draw;
        const bool endsDelivered = playOne(kind);
        // A finger left down stays down through the events that touch nothing; the next touch
        // of the same finger ends it (the director cancels a touch whose end was lost).
        if (touches) {
            fingerLeftDown_ = kind == Kind::FingerLeftDown;
        }
        ++report_.events;
        if (const auto scene = director.getRunningScene()) {
            report_.scenes.insert(scene->getName().empty() ? "(unnamed)" : scene->getName());
        }
        // The probe uses finger 0, the one left down, and would end that touch too early. In the
        // sequence finger left down, wait, tap, the first two events stop here; the tap clears the
        // flag and is checked.
        if (fingerLeftDown_) {
            continue;
        }
        // Must come before the probe, whose own began and cancel would change what the director
        // holds.
        if (touches && endsDelivered && director.isHoldingTouch()) {
            return failure(index, kind, "a touch is still held after its end");
        }
        if (!nextTouchReachesTheScene()) {
            return failure(index, kind, "the next touch does not reach the scene");
        }
    }
    // The report and the generator belong to the object: a second call would go on with the random
    // sequence and add to the same counts.
    return report_;
}

int runMonkey(uint64_t events, uint64_t seed, Monkey::AdvanceFrames advance) {
    Monkey monkey(seed, std::move(advance));
    Result<MonkeyReport> played = monkey.play(events);
    if (!played) {
        std::fprintf(stderr, "sparkle-salon: %s\n", played.error().c_str());
        return 1;
    }
    const MonkeyReport& report = played.value();
    std::string scenes;
    // The set gives each name once, in sorted order, whatever the order of the visits.
    for (const std::string& name : report.scenes) {
        scenes += (scenes.empty() ? "" : ", ") + name;
    }
    std::fprintf(stderr,
                 "sparkle-salon: monkey: seed %" PRIu64 ", %" PRIu64 " events, %" PRIu64 " probes, %" PRIu64
                 " frames, scenes: %s\n",
                 seed, report.events, report.probes, report.frames, scenes.c_str());
    return 0;
}

} // namespace sparkle
