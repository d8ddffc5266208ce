/*
 * Plays a list of script commands against the engine with no window and turns the outcome into an
 * exit code. The run sets up the trace and the engine, picks a script, starts the game or the demo
 * scene, executes the commands in order and, if asked, hands over to the monkey. Frames advance
 * here through one loop of fixed steps, so a command that asks for no frames, such as a bare
 * touch, happens between two ticks. Commands that address a node look it up in the running scene
 * at that moment and aim at the part on screen. The first command that fails ends the run.
 */
#include "host/headless/HeadlessRunner.h"

#include "engine/base/EventTrace.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/scene/Scene.h"
#include "host/common/DemoScene.h"
#include "host/common/EngineSetup.h"
#include "host/headless/Monkey.h"
#include "host/headless/SceneDump.h"
#include "native/Utils.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace sparkle {

// Every touch is addressed to what is on screen, so the one script plays on every device class;
// the one point it names lies inside the smallest portrait canvas (640 x 960).
const char* const BUILT_IN_DEMO_SCRIPT =
    R"(# the built-in demo: the whole game once, a screenshot of every scene
wait 2.5
expect-scene home
screenshot demo-home.png
tap-node class=ButtonLayer,picture=home/2.png
wait 0.3
screenshot demo-loading.png
wait 1.7
expect-scene characters
tap-node picture=characters/scene/1.png
wait 1.2
screenshot demo-characters.png
tap-node picture=menu/1b.png
wait 2
expect-scene characters2
tap-node picture=characters/1/1.png
wait 1.2
screenshot demo-characters2.png
tap-node picture=menu/1b.png
wait 3
expect-scene spa
drag-node class=ToolLayer,tag=1,picture=spa/tools/1c.png to tag=53 20 0.6
wait 0.6
screenshot demo-spa.png
tap-node picture=menu/1b.png
wait 1.2
drag-node class=ToolLayer,tag=2,picture=spa/tools/2b.png to tag=53 20 0.6
wait 0.6
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 3.5
expect-scene makeup
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=makeup/7.png
wait 0.5
tap-node picture=makeup/icons/lipstick/5.png
wait 0.6
drag-node picture=makeup/7b/5.png to tag=207 20 0.5
wait 0.5
screenshot demo-makeup.png
tap-node picture=menu/1b.png
wait 3.5
expect-scene dress
tap-node picture=dress/3.png
wait 0.6
tap-node picture=dress/icons/dress/5.png
wait 0.8
screenshot demo-dress.png
tap-node picture=menu/1b.png
wait 1.2
tap-node picture=menu/1b.png
wait 1
expect-scene show
drag-node picture=dress/model/3.png 330 470 20 0.6
wait 0.5
screenshot demo-show.png
tap-node picture=menu/5.png
wait 0.5
screenshot demo-save.png
tap-node picture=menu/share/2.png
wait 1
screenshot demo-saved.png
tap-node picture=menu/2.png
wait 2.5
expect-scene home
screenshot demo-home-again.png
)";

// The demo scene's own: a drag across it and screenshots along the way. Its points stay inside
// the smallest visible area, 640 x 360 (a landscape Android screen).
const char* const DEMO_SCENE_SCRIPT = "# the demo scene\n"
                                      "wait 0.5\n"
                                      "screenshot demo-1.png\n"
                                      "drag 120 80 520 300 30 1.0\n"
                                      "wait 0.5\n"
                                      "screenshot demo-2.png\n"
                                      "tap 320 180\n"
                                      "wait 1\n"
                                      "screenshot demo-3.png\n";

// Only reports: the caller still has to return its own failure value, which becomes the exit code
// further up.
void HeadlessRunner::fail(const std::string& message) const {
    std::fprintf(stderr, "sparkle-salon: %s\n", message.c_str());
}

// The order matters: the trace file is opened before the engine is set up, and the writable path
// is asked for only after that. A false return means the message has already been written.
bool HeadlessRunner::setUp() {
    if (!options_.events.empty()) {
        std::error_code ignored;
        const std::filesystem::path parent = std::filesystem::path(options_.events).parent_path();
        // A bare file name such as "events.txt" has an empty parent path, so there is no folder to
        // create. If creating a folder fails, the error is dropped here and the opening of the
        // file decides.
        if (!parent.empty()) {
            std::filesystem::create_directories(parent, ignored);
        }
        if (Status status = EventTrace::openFile(options_.events); !status) {
            fail(status.error());
            return false;
        }
    }

    if (Status status = setUpEngine(options_); !status) {
        fail(status.error());
        return false;
    }
    const FileUtils& files = FileUtils::getInstance();
    // The default folder is joined by plain concatenation, so it lands inside the writable path
    // only if that path ends in a separator.
    screenshotFolder_ =
        options_.screenshots.empty() ? files.getWritablePath() + "screenshots" : options_.screenshots;

    return true;
}

// Exit codes: 2 when the setup fails; 1 when the script cannot be read, the game does not start or
// a command fails; otherwise 0, or the monkey's own result when one was asked for.
int HeadlessRunner::run(GameEntry entry) {
    if (!setUp()) {
        return 2;
    }

    // The script is read before the game starts, so a broken one costs nothing.
    Result<Script> script = Error{""};
    // The first source that is set wins: a script file, then a plain running time, then the monkey
    // alone, then a built-in script. The monkey option is looked at again after the script, so a
    // script file or a running time given with it plays first and the monkey goes on from there.
    if (!options_.script.empty()) {
        script = loadScript(options_.script);
    } else if (options_.seconds) {
        // A running time becomes a script of one wait: 2 seconds give 120 frames.
        ScriptCommand wait;
        wait.kind = ScriptCommandKind::Wait;
        wait.seconds = *options_.seconds;
        script = Script{{wait}};
    } else if (options_.monkey) {
        // An empty script succeeds at once, so the monkey starts on whatever the launch left
        // running.
        script = Script{};
    } else {
        // This must stay the same test as the one that starts the game below, or the game's script
        // would be played on the demo scene, where its nodes cannot be found.
        const bool game = entry && !options_.demo;
        script = parseScript(game ? BUILT_IN_DEMO_SCRIPT : DEMO_SCENE_SCRIPT, "built-in demo");
    }
    if (!script) {
        fail(script.error());
        return 1;
    }
    // Set before the first command runs, because the messages of failed commands start with this
    // name.
    scriptName_ = options_.script.empty() ? "built-in demo" : options_.script;

    Director& director = Director::instance();
    Director::setDamageTracking(!options_.noDamageTracking);
    Application& application = Application::getInstance();
    const HostContext context{launchOptionsOf(options_), director, application};
    if (entry && !options_.demo) {
        // A game that fails to start ends the run before launching is finished and before any
        // command is executed.
        if (Status started = entry(context); !started) {
            fail(started.error());
            return 1;
        }
    } else {
        runDemoScene(director);
    }
    // Comes after the game or the demo scene has been started and before the first command can
    // advance a frame.
    application.finishLaunching();

    if (!runScript(script.value())) {
        return 1;
    }
    if (options_.monkey) {
        // The monkey gets its frames from the same loop as the script, so its frames have the same
        // fixed step, the same wait for network answers and the same hooks. Without a seed it uses
        // 1, which keeps plain runs repeatable.
        return runMonkey(*options_.monkey, options_.seed.value_or(1),
                         [this](int64_t n) { advanceFrames(n); });
    }
    return 0;
}

// Quit counts as success and skips the remaining commands, but it ends only the script: a monkey
// that was asked for still runs afterwards.
bool HeadlessRunner::runScript(const Script& script) {
    for (const ScriptCommand& command : script.commands) {
        if (command.kind == ScriptCommandKind::Quit) {
            return true;
        }
        if (!execute(command)) {
            return false;
        }
    }
    return true;
}

// In the background the count still runs down without a tick, so a wait there passes no game time
// and is not made up for later. A count of zero does nothing.
void HeadlessRunner::advanceFrames(int64_t frames) {
    Director& director = Director::instance();
    for (int64_t i = 0; i < frames; ++i) {
        // Nothing runs in the background: a device draws no frames there.
        if (!Application::getInstance().isInBackground()) {
            // A frame takes no real time here, so an answer would land on whichever frame the
            // network allowed: every request sent before this frame is answered in it instead.
            Utils::deliverHttpAnswers(HEADLESS_HTTP_WAIT);
            director.tick(HEADLESS_STEP);
            // Drawn after the tick, so the picture shows the state this step produced. The image
            // is not kept; a screenshot renders its own.
            if (options_.drawEveryFrame) {
                director.renderFrame();
            }
            // Runs last, when the tick and any drawing of this frame are done, and not at all for
            // frames spent in the background.
            if (options_.afterEachFrame) {
                options_.afterEachFrame();
            }
        }
    }
}

std::string HeadlessRunner::where(const ScriptCommand& command) const {
    return scriptName_ + ":" + std::to_string(command.line);
}

// Searches the scene as it stands now, so a node that appears later needs a wait before the
// command. The message is written here, and callers only pass the failure on.
std::optional<SeenNode> HeadlessRunner::findNode(const ScriptCommand& command,
                                                 const NodeSelector& selector) const {
    std::optional<SeenNode> found = findShownNode(Director::instance().getRunningScene(), selector);
    if (!found) {
        fail(where(command) + ": no shown node matches " + selector.text);
    }
    return found;
}

std::optional<Vec2> HeadlessRunner::aimAt(const ScriptCommand& command, const SeenNode& node,
                                          const NodeSelector& selector) const {
    const Director& director = Director::instance();
    std::optional<Vec2> point = aimPoint(node.box, {director.getVisibleOrigin(), director.getVisibleSize()});
    if (!point) {
        fail(where(command) + ": " + selector.text + " is off screen");
    }
    return point;
}

// The finger starts on the centre of the part of the node's box that is on screen. A node with a working
// point (a tool's tip) is steered so that the tip, not the finger, travels to the target: before each move
// the finger is placed where the tip's offset from it, as the node now stands, puts the tip on its path.
bool HeadlessRunner::dragNode(const ScriptCommand& command) {
    std::optional<SeenNode> start = findNode(command, command.node);
    std::optional<Vec2> startPoint = start ? aimAt(command, *start, command.node) : std::nullopt;
    if (!startPoint) {
        return false;
    }
    // Both ends are settled before the finger goes down, so a selector that matches nothing leaves
    // no touch held. The target is fixed here and does not follow an end node that moves during
    // the drag.
    Vec2 target = command.end;
    if (command.endNode) {
        std::optional<SeenNode> end = findNode(command, *command.endNode);
        std::optional<Vec2> endPoint = end ? aimAt(command, *end, *command.endNode) : std::nullopt;
        if (!endPoint) {
            return false;
        }
        target = *endPoint;
    }
    // Holds the node for the whole drag, since the frames in between may remove it from the scene
    // while its working point is still asked for.
    const std::shared_ptr<Node> node = start->node;
    // A node without a working point counts the finger itself as the tip. Every correction below
    // is then zero and the finger travels in a straight line.
    auto tipFor = [&node](Vec2 finger) { return node->workingPoint(finger).value_or(finger); };
    Director& director = Director::instance();
    Vec2 finger = *startPoint;
    // Measured before the touch begins, so the path starts where the tip stood before the node
    // could react to being picked up.
    const Vec2 tipStart = tipFor(finger);
    director.handleTouch(TouchPhase::Began, finger, 0);
    const int64_t totalFrames = std::llround(command.seconds * 60.0);
    int64_t framesDone = 0;
    for (int step = 1; step <= command.count; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(command.count);
        // Shares the frames out in whole numbers without losing any: 36 frames over 20 moves reach
        // totals of 1, 3, 5, 7, 9 and so on, and the last move lands exactly on 36.
        const int64_t frameTarget = totalFrames * step / command.count;
        advanceFrames(frameTarget - framesDone);
        framesDone = frameTarget;
        // The first part is where the tip should be now, the last part the finger's present offset
        // from the tip. With the finger at y 100, its tip at 140 and the path at 150, the finger
        // goes to 150 + (100 - 140) = 110. The offset is taken again for each move because the
        // frames just run may have changed it.
        finger = tipStart + (target - tipStart) * t + (finger - tipFor(finger));
        director.handleTouch(TouchPhase::Moved, finger, 0);
    }
    // A tool works out its tip from where it stood before a move, so the tip trails the finger
    // by one move, and the hold may have changed the tip's offset (a tool scales as it is picked
    // up): one more move puts the tip on the target before the finger lifts.
    if (node->workingPoint(finger)) {
        finger = target + (finger - tipFor(finger));
        director.handleTouch(TouchPhase::Moved, finger, 0);
    }
    // Lifts where the finger is, not at the target: for a node with a working point the two differ
    // by the tip's offset.
    director.handleTouch(TouchPhase::Ended, finger, 0);
    return true;
}

bool HeadlessRunner::saveDump(const ScriptCommand& command) {
    std::error_code error;
    std::filesystem::create_directories(screenshotFolder_, error);
    const std::string path = (std::filesystem::path(screenshotFolder_) / command.name).string();
    const Director& director = Director::instance();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << dumpScene(director.getRunningScene(), director.getTotalFrames()).dump(2) << '\n';
        out.flush();
    }
    // Checked once for both cases: a file that did not open, and a write that failed. The flush
    // above is needed for the second, as buffered data may meet a full disk only when it is pushed
    // out.
    if (!out) {
        fail(where(command) + ": cannot write dump " + path);
        return false;
    }
    return true;
}

// Compares once, at this moment, and does not wait for a transition to end. A script therefore
// puts a wait before it, as the built-in one does.
bool HeadlessRunner::expectScene(const ScriptCommand& command) {
    const std::string running = traceNameOf(Director::instance().getRunningScene());
    if (running != command.name) {
        fail(where(command) + ": expected the scene " + command.name + ", the running scene is " + running);
        return false;
    }
    return true;
}

bool HeadlessRunner::saveScreenshot(const ScriptCommand& command) {
    const std::string& name = command.name;
    std::error_code error;
    std::filesystem::create_directories(screenshotFolder_, error);
    const std::string path = (std::filesystem::path(screenshotFolder_) / name).string();
    // Recorded before rendering and saving, so the trace holds the entry even when one of them
    // fails.
    EventTrace::record("screenshot", name);
    // Renders without a tick: the picture shows the state after the last frame or touch, and
    // taking it does not shift the timing of the script.
    const std::shared_ptr<Image> frame = Director::instance().renderFrame();
    if (!frame) {
        fail(scriptName_ + ":" + std::to_string(command.line) + ": no frame to save as " + path);
        return false;
    }
    if (Status status = savePng(*frame, path); !status) {
        fail(scriptName_ + ":" + std::to_string(command.line) + ": cannot save screenshot " + path + ": " +
             status.error());
        return false;
    }
    return true;
}

// False means that the command failed and its message is already written. The touches here all use
// finger 0, so a script plays one finger at a time.
bool HeadlessRunner::execute(const ScriptCommand& command) {
    Director& director = Director::instance();
    switch (command.kind) {
    case ScriptCommandKind::Wait:
        // Rounded rather than cut off, so a product just below a whole number does not lose a
        // frame: 0.3 s is 18 frames.
        advanceFrames(std::llround(command.seconds * 60.0));
        return true;
    case ScriptCommandKind::Frames:
        advanceFrames(command.count);
        return true;
    case ScriptCommandKind::Down:
        // Down, move, up and cancel advance no frames. The finger stays down until a later command
        // ends it, and the script puts its own waits in between.
        director.handleTouch(TouchPhase::Began, command.point, 0);
        return true;
    case ScriptCommandKind::Move:
        director.handleTouch(TouchPhase::Moved, command.point, 0);
        return true;
    case ScriptCommandKind::Up:
        director.handleTouch(TouchPhase::Ended, command.point, 0);
        return true;
    case ScriptCommandKind::Cancel:
        director.handleTouch(TouchPhase::Cancelled, command.point, 0);
        return true;
    case ScriptCommandKind::Tap:
        director.handleTouch(TouchPhase::Began, command.point, 0);
        // One tick passes with the finger down, so the scene gets a frame between the press and
        // the release.
        advanceFrames(1);
        director.handleTouch(TouchPhase::Ended, command.point, 0);
        return true;
    case ScriptCommandKind::Drag: {
        // The moves are spread evenly over the drag's frames.
        director.handleTouch(TouchPhase::Began, command.point, 0);
        const int64_t totalFrames = std::llround(command.seconds * 60.0);
        int64_t framesDone = 0;
        for (int step = 1; step <= command.count; ++step) {
            // With 30 moves over 1.0 s from (120, 80) to (520, 300), a move comes every 2 frames,
            // and move 15 has t = 0.5 and lands on (320, 190). Unlike the drag of a node, this one
            // steers the finger and ignores any tip.
            const float t = static_cast<float>(step) / static_cast<float>(command.count);
            const int64_t frameTarget = totalFrames * step / command.count;
            advanceFrames(frameTarget - framesDone);
            framesDone = frameTarget;
            director.handleTouch(TouchPhase::Moved, command.point + (command.end - command.point) * t, 0);
        }
        director.handleTouch(TouchPhase::Ended, command.end, 0);
        return true;
    }
    case ScriptCommandKind::Screenshot:
        return saveScreenshot(command);
    case ScriptCommandKind::Background:
        Application::getInstance().enterBackground();
        return true;
    case ScriptCommandKind::Foreground:
        Application::getInstance().enterForeground();
        return true;
    case ScriptCommandKind::AdEvent:
        Application::getInstance().deliverAdvertisingEvent(command.name);
        return true;
    case ScriptCommandKind::TapNode:
    case ScriptCommandKind::DownNode: {
        std::optional<SeenNode> node = findNode(command, command.node);
        // Aiming is tried only on a node that was found, so a failure writes one message and not
        // two.
        std::optional<Vec2> aimed = node ? aimAt(command, *node, command.node) : std::nullopt;
        if (!aimed) {
            return false;
        }
        const Vec2 point = *aimed;
        director.handleTouch(TouchPhase::Began, point, 0);
        // A tap lifts after one frame at the point chosen before the press, even if the node has
        // moved by then. A down command leaves the finger held for later commands.
        if (command.kind == ScriptCommandKind::TapNode) {
            advanceFrames(1);
            director.handleTouch(TouchPhase::Ended, point, 0);
        }
        return true;
    }
    case ScriptCommandKind::DragNode:
        return dragNode(command);
    case ScriptCommandKind::Dump:
        return saveDump(command);
    case ScriptCommandKind::ExpectScene:
        return expectScene(command);
    case ScriptCommandKind::Log:
        EventTrace::record("note", command.name);
        return true;
    // The script loop stops at quit before it gets here, so this case only completes the switch.
    case ScriptCommandKind::Quit:
        return true;
    }
    return true;
}

} // namespace sparkle
