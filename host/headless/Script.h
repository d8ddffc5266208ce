#pragma once
// The headless host's script: one command a line; `#` at the start of a word starts a comment.
//   wait S | frames N | down X Y | move X Y | up X Y | cancel X Y | tap X Y
//   drag X1 Y1 X2 Y2 [STEPS [SECONDS]] | screenshot NAME.png | background | foreground
//   ad-event NAME | quit
//   tap-node SEL | down-node SEL | drag-node SEL X2 Y2 [STEPS [SECONDS]]
//   drag-node SEL to SEL2 [STEPS [SECONDS]] | dump NAME.json | expect-scene NAME | log TEXT
// Points are world points, origin at the lower left. Touches take no time of their own: a tap is
// "down", one frame, "up"; a drag is "down", STEPS moves spread evenly over SECONDS (default 10
// moves over 0.25 s), then "up" at the end point. `wait S` runs S x 60 frames, rounded.
// A selector SEL (see NodeSelector.h) names a shown node; the touch lands on the centre of its
// box, and a dragged tool is steered so that its tool point ends on the target.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "host/headless/NodeSelector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sparkle {

enum class ScriptCommandKind {
    Wait,
    Frames,
    Down,
    Move,
    Up,
    Cancel,
    Tap,
    Drag,
    Screenshot,
    Background,
    Foreground,
    AdEvent,
    Quit,
    TapNode,
    DownNode,
    DragNode,
    Dump,
    ExpectScene,
    Log,
};

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0;
    double seconds = 0; // wait, and the length of a drag
    int count = 0;      // frames, and the moves of a drag
    Vec2 point;         // down, move, up, cancel, tap; where a drag starts
    Vec2 end;           // where a drag ends
    std::string name;   // screenshot or dump file name, advertising event, scene name, log text
    NodeSelector node;  // the node a touch by address lands on
    std::optional<NodeSelector> endNode; // where "drag-node SEL to SEL2" ends
};

struct Script {
    std::vector<ScriptCommand> commands;
};

inline constexpr int DRAG_DEFAULT_STEPS = 10;
inline constexpr double DRAG_DEFAULT_SECONDS = 0.25;
// The longest `wait` (and drag): as many frames as `frames N` can count.
inline constexpr double MAX_SCRIPT_SECONDS = 2147483647.0 / 60.0;

// Errors read "SOURCE:LINE: what went wrong".
Result<Script> parseScript(std::string_view text, const std::string& sourceName);
Result<Script> loadScript(const std::string& path);

} // namespace sparkle
