#pragma once
// The monkey: plays random events on the running game (taps, drags, long presses, fingers left
// down, cancels, trips to the background, advertising events, points off the screen, now and
// then a frame drawn, and walks to the scenes it has seen least), and after every event whose
// touch has ended checks that the next touch still reaches the scene. A run is replayed exactly
// from its seed; a failure names the seed and the event's index.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sparkle {

struct MonkeyReport {
    uint64_t events = 0;
    uint64_t probes = 0;          // checks that the next touch reaches the scene
    uint64_t frames = 0;          // frames advanced, probes' waits included
    std::set<std::string> scenes; // the running scenes' names seen after the events
    // Events played in each scene, by the running scene's name when the event began.
    std::map<std::string, uint64_t> eventsPerScene;
};

// A way out of a scene: the nodes to tap in turn (selectors, as scripts write them), a moment
// apart, and the scene it leads to. One that leads back to its own scene clears the way (a
// popup's close button): tapped first, whenever its node is shown.
struct SceneExit {
    std::string to;
    std::vector<std::string> taps;
};
// Each scene's ways out, by scene name. With it the monkey evens out its time: once a scene has
// had more than its share it walks towards the scene that has had least.
using SceneMap = std::map<std::string, std::vector<SceneExit>>;

// The game's scenes and their buttons.
SceneMap gameSceneMap();

// "home 14.3 %, spa 13.9 %, ..." in the report's order.
std::string formatSceneShares(const MonkeyReport& report);

class Monkey {
public:
    // Runs `frames` frames of the game (the host's clock; nothing runs in the background).
    using AdvanceFrames = std::function<void(int64_t frames)>;

    Monkey(uint64_t seed, AdvanceFrames advance, SceneMap map = {});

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
        Way,
    };
    static const char* kindName(Kind kind);

    Kind pickKind();
    // The scene to walk towards when the running one has had more than its share, or empty.
    std::string sceneToWalkTo() const;
    // One step on the shortest way to `target`: the taps of a way out of the running scene.
    // True when it tapped something.
    bool walkTowards(const std::string& target);
    bool tapNode(const std::string& selector);
    // Where the running scene's ways out end: the buttons that leave it.
    std::vector<Rect> exitButtons() const;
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
    SceneMap map_;
    MonkeyReport report_;
    bool fingerLeftDown_ = false;
    bool wayTouched_ = false;
    bool staying_ = false;
    std::optional<std::vector<Rect>> avoided_;
};

// The headless host's `--monkey N`: plays N events on the game's scene map, writes a summary
// and the share of each scene (or the failure) as "sparkle-salon: monkey: ..." lines, and gives
// the exit code.
int runMonkey(uint64_t events, uint64_t seed, Monkey::AdvanceFrames advance);

} // namespace sparkle
