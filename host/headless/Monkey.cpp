#include "host/headless/Monkey.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "host/headless/NodeSelector.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <optional>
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

// A scene keeps the monkey until it is this many events ahead of the scene seen least: long
// enough to play it, short enough that every scene comes round many times in a run.
constexpr uint64_t STAY_EVENTS = 150;
// Once it is, about half the events are steps on the way out (the others go on at random).
constexpr int WALK_WEIGHT = 90;
// Between two taps of a way out: the buttons of the choices and benches take a moment to come.
constexpr int64_t WALK_TAP_GAP_FRAMES = 75;

std::string runningSceneName() {
    const auto scene = Director::instance().getRunningScene();
    if (!scene) {
        return "(none)";
    }
    return scene->getName().empty() ? "(unnamed)" : scene->getName();
}

} // namespace

SceneMap gameSceneMap() {
    const std::string next = "picture=menu/1b.png";
    const std::string benchHome = "picture=menu/home.png";
    SceneMap map;
    map["home"] = {{"characters", {"class=ButtonLayer,picture=home/2.png"}}};
    // The activity chosen here decides where the character choice leads.
    for (const char* activity : {"1", "2", "3"}) {
        map["characters"].push_back(
            {"characters2", {std::string("picture=characters/scene/") + activity + ".png", next}});
    }
    for (const char* character : {"1", "2", "3"}) {
        for (const char* scene : {"spa", "makeup", "dress"}) {
            map["characters2"].push_back(
                {scene, {std::string("picture=characters/") + character + "/1.png", next}});
        }
    }
    // A bench's next button turns its pages and, on the last one, leads on.
    map["spa"] = {{"makeup", {next}}, {"home", {benchHome}}};
    map["makeup"] = {{"dress", {next}}, {"home", {benchHome}}};
    map["dress"] = {{"show", {next}}, {"home", {benchHome}}};
    // The stage's popups (save, rate us, the grown-ups' gate) cover its buttons: closed first.
    map["show"] = {{"show", {"picture=menu/share/1.png"}},   {"show", {"picture=menu/rateus/3.png"}},
                   {"show", {"picture=parental/close.png"}}, {"home", {"picture=menu/2.png"}},
                   {"spa", {"picture=menu/spa.png"}},        {"makeup", {"picture=menu/makeup.png"}},
                   {"dress", {"picture=menu/dress.png"}}};
    return map;
}

std::string formatSceneShares(const MonkeyReport& report) {
    std::string text;
    for (const auto& [scene, events] : report.eventsPerScene) {
        char share[64];
        std::snprintf(share, sizeof share, " %.1f %%",
                      report.events == 0
                          ? 0.0
                          : 100.0 * static_cast<double>(events) / static_cast<double>(report.events));
        text += (text.empty() ? "" : ", ") + scene + share;
    }
    return text;
}

Monkey::Monkey(uint64_t seed, AdvanceFrames advance, SceneMap map)
    : seed_(seed), random_(seed ^ 0x6d6f6e6b6579ull), advance_(std::move(advance)), map_(std::move(map)) {}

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
    case Kind::Way:
        return "way to another scene";
    }
    return "?";
}

Monkey::Kind Monkey::pickKind() {
    const bool moveOn = !sceneToWalkTo().empty();
    const int walk = moveOn ? WALK_WEIGHT : 0;
    // While a scene has its turn, the way home is tried now and then rather than taken at once.
    const int homeCorner = moveOn || map_.empty() ? 5 : 1;
    const Weighted TABLE[] = {
        {25, int(Kind::Tap)},
        {homeCorner, int(Kind::HomeCorner)},
        {14, int(Kind::Drag)},
        {6, int(Kind::LongPress)},
        {5, int(Kind::FingerLeftDown)},
        {5, int(Kind::Cancel)},
        {4, int(Kind::SecondFinger)},
        {4, int(Kind::Background)},
        {4, int(Kind::TouchAcrossBackground)},
        {4, int(Kind::AdDuringTouch)},
        {5, int(Kind::AdEvent)},
        {10, int(Kind::Wait)},
        {1, int(Kind::LongWait)},
        {1, int(Kind::Draw)},
        {walk, int(Kind::Way)},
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

std::string Monkey::sceneToWalkTo() const {
    const std::string here = runningSceneName();
    if (!map_.count(here)) {
        return {};
    }
    auto seen = [this](const std::string& scene) {
        const auto found = report_.eventsPerScene.find(scene);
        return found == report_.eventsPerScene.end() ? uint64_t{0} : found->second;
    };
    std::string least;
    for (const auto& entry : map_) {
        if (entry.first != here && (least.empty() || seen(entry.first) < seen(least))) {
            least = entry.first;
        }
    }
    return !least.empty() && seen(here) > seen(least) + STAY_EVENTS ? least : std::string();
}

bool Monkey::walkTowards(const std::string& target) {
    // Steps from each scene to the target, over the map's ways out.
    std::map<std::string, int> steps{{target, 0}};
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [scene, exits] : map_) {
            for (const SceneExit& exit : exits) {
                const auto after = steps.find(exit.to);
                if (after == steps.end()) {
                    continue;
                }
                const auto now = steps.find(scene);
                if (now == steps.end() || now->second > after->second + 1) {
                    steps[scene] = after->second + 1;
                    changed = true;
                }
            }
        }
    }
    const std::string here = runningSceneName();
    const auto exits = map_.find(here);
    if (exits == map_.end()) {
        return false;
    }
    // A way that leads back here clears the way out: a popup's close button, when one is shown.
    for (const SceneExit& exit : exits->second) {
        if (exit.to == here && !exit.taps.empty() && tapNode(exit.taps.front())) {
            frames(WALK_TAP_GAP_FRAMES);
            return true;
        }
    }
    std::vector<const SceneExit*> best;
    int fewest = 0;
    for (const SceneExit& exit : exits->second) {
        const auto after = steps.find(exit.to);
        if (after == steps.end() || exit.to == here) {
            continue;
        }
        if (best.empty() || after->second < fewest) {
            best.clear();
            fewest = after->second;
        }
        if (after->second == fewest) {
            best.push_back(&exit);
        }
    }
    if (best.empty()) {
        frames(WALK_TAP_GAP_FRAMES);
        return false;
    }
    const SceneExit& exit =
        *best[static_cast<size_t>(random_.between(0, static_cast<int64_t>(best.size()) - 1))];
    bool touched = false;
    for (const std::string& selector : exit.taps) {
        // A popup over the scene, or a button not there yet: the random events go on meanwhile.
        const bool tapped = tapNode(selector);
        frames(WALK_TAP_GAP_FRAMES);
        if (!tapped) {
            break;
        }
        touched = true;
    }
    return touched;
}

bool Monkey::tapNode(const std::string& selectorText) {
    const Result<NodeSelector> selector = parseNodeSelector(selectorText);
    if (!selector) {
        return false;
    }
    const Director& director = Director::instance();
    const std::optional<SeenNode> node = findShownNode(director.getRunningScene(), selector.value());
    if (!node) {
        return false;
    }
    // A finger reaches only what is on the screen.
    const Vec2 at = node->box.center();
    if (!Rect(director.getVisibleOrigin(), director.getVisibleSize()).containsPoint(at)) {
        return false;
    }
    touch(TouchPhase::Began, at);
    frames(1);
    touch(TouchPhase::Ended, at);
    return true;
}

std::vector<Rect> Monkey::exitButtons() const {
    std::vector<Rect> boxes;
    const auto exits = map_.find(runningSceneName());
    if (exits == map_.end()) {
        return boxes;
    }
    for (const SceneExit& exit : exits->second) {
        if (exit.taps.empty()) {
            continue;
        }
        const Result<NodeSelector> selector = parseNodeSelector(exit.taps.back());
        if (!selector) {
            continue;
        }
        if (const std::optional<SeenNode> node =
                findShownNode(Director::instance().getRunningScene(), selector.value())) {
            boxes.push_back(node->box);
        }
    }
    return boxes;
}

Vec2 Monkey::screenPoint() {
    const Director& director = Director::instance();
    const Size size = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    Vec2 point{origin.x + random_.range(0, size.width), origin.y + random_.range(0, size.height)};
    // While a scene has its turn, the buttons that leave it are mostly missed: its way out is
    // taken when the turn ends. (Found once an event, the first time a point is drawn.)
    if (staying_ && !avoided_) {
        avoided_ = exitButtons();
    }
    auto avoided = [this](Vec2 at) {
        return avoided_ && std::any_of(avoided_->begin(), avoided_->end(),
                                       [&at](const Rect& box) { return box.containsPoint(at); });
    };
    for (int tries = 0; tries < 3 && avoided(point); ++tries) {
        point = {origin.x + random_.range(0, size.width), origin.y + random_.range(0, size.height)};
    }
    return point;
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

bool Monkey::playOne(Kind kind) {
    Application& application = Application::getInstance();
    switch (kind) {
    case Kind::Tap: {
        const Vec2 at = anyPoint();
        touch(TouchPhase::Began, at);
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
            const auto& [show, close] = SHOW_AND_CLOSE[static_cast<size_t>(random_.between(0, 2))];
            advertisingEvent(show);
            frames(random_.between(0, 30));
            advertisingEvent(close);
        } else if (choice == 1) {
            advertisingEvent(OTHER_EVENTS[static_cast<size_t>(random_.between(0, OTHER_EVENTS.size() - 1))]);
        } else {
            // A name nobody knows, of any bytes.
            std::string name;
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
    case Kind::Way:
        wayTouched_ = walkTowards(sceneToWalkTo());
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
    auto failure = [this](uint64_t index, Kind kind, const char* what) {
        char text[256];
        std::snprintf(text, sizeof text, "monkey: seed %" PRIu64 ", event %" PRIu64 " (%s): %s", seed_, index,
                      kindName(kind), what);
        return Error{text};
    };
    for (uint64_t index = 0; index < count; ++index) {
        ++report_.eventsPerScene[runningSceneName()];
        const Kind kind = pickKind();
        avoided_.reset();
        staying_ = kind != Kind::Way && map_.count(runningSceneName()) && sceneToWalkTo().empty();
        const bool endsDelivered = playOne(kind);
        // A way out that found nothing to tap touched nothing either.
        const bool touches = kind != Kind::Background && kind != Kind::AdEvent && kind != Kind::Wait &&
                             kind != Kind::LongWait && kind != Kind::Draw &&
                             (kind != Kind::Way || wayTouched_);
        // A finger left down stays down through the events that touch nothing; the next touch
        // of the same finger ends it (the director cancels a touch whose end was lost).
        if (touches) {
            fingerLeftDown_ = kind == Kind::FingerLeftDown;
        }
        ++report_.events;
        if (director.getRunningScene()) {
            report_.scenes.insert(runningSceneName());
        }
        if (fingerLeftDown_) {
            continue;
        }
        if (touches && endsDelivered && director.isHoldingTouch()) {
            return failure(index, kind, "a touch is still held after its end");
        }
        if (!nextTouchReachesTheScene()) {
            return failure(index, kind, "the next touch does not reach the scene");
        }
    }
    return report_;
}

int runMonkey(uint64_t events, uint64_t seed, Monkey::AdvanceFrames advance) {
    Monkey monkey(seed, std::move(advance), gameSceneMap());
    Result<MonkeyReport> played = monkey.play(events);
    if (!played) {
        std::fprintf(stderr, "sparkle-salon: %s\n", played.error().c_str());
        return 1;
    }
    const MonkeyReport& report = played.value();
    std::string scenes;
    for (const std::string& name : report.scenes) {
        scenes += (scenes.empty() ? "" : ", ") + name;
    }
    std::fprintf(stderr,
                 "sparkle-salon: monkey: seed %" PRIu64 ", %" PRIu64 " events, %" PRIu64 " probes, %" PRIu64
                 " frames, scenes: %s\n",
                 seed, report.events, report.probes, report.frames, scenes.c_str());
    std::fprintf(stderr, "sparkle-salon: monkey: events per scene: %s\n", formatSceneShares(report).c_str());
    return 0;
}

} // namespace sparkle
