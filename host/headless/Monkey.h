#pragma once
// The monkey: plays random events on the running game (taps, drags, long presses, fingers left
// down, cancels, trips to the background, advertising events, points off the screen, now and
// then a frame drawn), and after
// every event whose touch has ended checks that the next touch still reaches the scene. A run
// is replayed exactly from its seed; a failure names the seed and the event's index.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace sparkle {

struct MonkeyReport {
    uint64_t events = 0;
    uint64_t probes = 0;          // checks that the next touch reaches the scene
    uint64_t frames = 0;          // frames advanced, probes' waits included
    std::set<std::string> scenes; // the running scenes' names seen after the events
};

class Monkey {
public:
    // Runs `frames` frames of the game (the host's clock; nothing runs in the background).
    using AdvanceFrames = std::function<void(int64_t frames)>;

    Monkey(uint64_t seed, AdvanceFrames advance);

    // Plays `count` events. Fails as soon as the next touch cannot reach the scene (no scene
    // takes it within a few seconds of game time), or a touch is still held after its end.
    Result<MonkeyReport> play(uint64_t count);

private:
    enum class Kind {
        Tap,
        HomeCorner,
        Drag,
        LongPress,
        FingerLeftDown,
        Cancel,
        SecondFinger,
        Background,
        TouchAcrossBackground,
        AdDuringTouch,
        AdEvent,
        Wait,
        LongWait,
        Draw,
    };
    static const char* kindName(Kind kind);

    Kind pickKind();
    Vec2 anyPoint();
    Vec2 screenPoint();
    void frames(int64_t count);
    void touch(TouchPhase phase, Vec2 point, int id = 0);
    void advertisingEvent(const std::string& name);
    // Plays one event; true when every touch it began has had its end delivered.
    bool playOne(Kind kind);
    // The next touch reaches the scene: a "began" off the screen is taken within a few seconds.
    bool nextTouchReachesTheScene();

    uint64_t seed_;
    Random random_;
    AdvanceFrames advance_;
    MonkeyReport report_;
    bool fingerLeftDown_ = false;
};

// The headless host's `--monkey N`: plays N events, writes a summary (or the failure) as a
// "sparkle-salon: monkey: ..." line, and gives the exit code.
int runMonkey(uint64_t events, uint64_t seed, Monkey::AdvanceFrames advance);

} // namespace sparkle
