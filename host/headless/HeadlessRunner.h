#pragma once
// Runs the game (or the demo scene) without a window: fixed steps of 1/60 s, touches and
// lifecycle events from a script, screenshots of the frame as PNG files.

#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/headless/Script.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sparkle {

inline constexpr float HEADLESS_STEP = 1.0f / 60.0f;
// How long, in real time, a frame waits for the answer of each request sent before it; past
// that the request counts as timed out.
inline constexpr std::chrono::milliseconds HEADLESS_HTTP_WAIT{10'000};

// The commands a plain `--headless` run without a script plays: the whole game once, with a
// screenshot of every scene; with the demo scene instead of the game, a drag across it.
extern const char* const BUILT_IN_DEMO_SCRIPT;
extern const char* const DEMO_SCENE_SCRIPT;

class HeadlessRunner {
public:
    explicit HeadlessRunner(const HostOptions& options) : options_(options) {}

    // Sets everything up, runs, and gives the process exit code. Problems are written to the
    // standard error as "sparkle-salon: ..." lines.
    int run(GameEntry entry);

private:
    bool setUp();
    bool runScript(const Script& script);
    bool execute(const ScriptCommand& command);
    void advanceFrames(int64_t frames);
    bool saveScreenshot(const ScriptCommand& command);
    // Touches addressed to nodes, the scene dump and the scene check.
    std::optional<SeenNode> findNode(const ScriptCommand& command, const NodeSelector& selector) const;
    // The point on screen a touch aimed at the node lands on; nothing, and the run's message,
    // when no part of it is on screen.
    std::optional<Vec2> aimAt(const ScriptCommand& command, const SeenNode& node,
                              const NodeSelector& selector) const;
    bool dragNode(const ScriptCommand& command);
    bool saveDump(const ScriptCommand& command);
    bool expectScene(const ScriptCommand& command);
    // "SCRIPT:LINE"
    std::string where(const ScriptCommand& command) const;
    void fail(const std::string& message) const;

    const HostOptions& options_;
    std::string screenshotFolder_;
    std::string scriptName_;
};

} // namespace sparkle
