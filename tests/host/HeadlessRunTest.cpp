// Whole runs of the real program: a script in, screenshots and an event trace out.

#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "host/common/DemoScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process through the shell and judges it only by what it leaves
// behind: exit code, output text, screenshots, dumps and the event trace. The fixture gives each
// test a fresh temporary folder that holds the script, the assets, the writable data and the
// captured output. A test builds a script, calls run, checks the exit code first and then opens
// the files the run wrote. Runs within one test share that folder, so a later run replaces files
// of the same name and results must be read before it. Some tests use the demo scene, others pass
// an empty third argument and start on assets they lay out themselves.
struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// A file that cannot be opened reads as an empty string, so a missing trace or error log shows up
// as a failed comparison in the caller and not here.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HeadlessRunTest : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the six X's of the string itself, so the pattern must be
    // a writable local, and dir may take it only after the call.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sparkle-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all deletes symbolic links without following them, so the generated asset tree that
    // one test links to is left whole.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with the script text (when given) and the extra arguments.
    RunResult run(const std::string& script, const std::string& arguments, const char* what = "--demo") {
        // The paths stand in single quotes for the shell, while what and arguments go in bare, so
        // that one string can carry several options. Callers quote the paths inside them. The
        // folder itself is the assets root: tests that need resources put them in its assets
        // subfolder.
        std::string command = std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless " + what +
                              " --writable '" + (dir / "writable").string() + "' --assets '" + dir.string() +
                              "'";
        // An empty script means no --script option at all, which leaves a caller free to name its
        // own script file in the arguments.
        if (!script.empty()) {
            std::ofstream(dir / "run.txt") << script;
            command += " --script '" + (dir / "run.txt").string() + "'";
        }
        // Output and errors go to separate files, both overwritten by each run. Only the errors
        // are returned; a test that needs the output reads out.txt itself.
        command +=
            " " + arguments + " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        // system returns a wait status, not an exit code. WEXITSTATUS has a meaning only after a
        // normal exit, so anything else becomes -1, a value no test expects.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "err.txt")};
    }

    fs::path dir;
};

// The colour is unpremultiplied so that it compares with the plain colour constants. In a frame
// 1136 high, world y 200 reads row 935. Points must lie inside the frame: y equal to the height
// would give row -1.
Color4B pixelAt(const Image& image, Vec2 worldPoint) {
    // World points have their origin at the lower left; image rows start at the top.
    return unpremultiply(
        image.pixel(static_cast<int>(worldPoint.x), image.height() - 1 - static_cast<int>(worldPoint.y)));
}

TEST_F(HeadlessRunTest, ScriptedRunSavesScreenshotsAndTracesEvents) {
    // The last line comes after quit on purpose: its screenshot must never appear, neither as a
    // file nor in the trace.
    const std::string script = "# the disc follows the finger\n"
                               "frames 2\n"
                               "down 100 200\n"
                               "frames 3\n"
                               "screenshot touch.png\n"
                               "drag 100 200 500 900 4 0.1\n"
                               "ad-event interstitialDidShow\n"
                               "background\n"
                               "wait 1\n"
                               "foreground\n"
                               "screenshot end.png\n"
                               "quit\n"
                               "screenshot never.png\n";
    const std::string events = (dir / "events.txt").string();
    RunResult result = run(script, "--device iphone5 --screenshots '" + (dir / "shots").string() +
                                       "' --events '" + events + "'");
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    Result<std::shared_ptr<Image>> touch = loadImage((dir / "shots/touch.png").string());
    ASSERT_TRUE(touch.ok()) << touch.error();
    const Image& frame = *touch.value();
    EXPECT_EQ(frame.width(), 640);
    EXPECT_EQ(frame.height(), 1136);
    // The disc must be under the finger, while two opposite corners still show the background.
    // Without the corner checks a frame filled with the disc's colour would pass.
    EXPECT_EQ(pixelAt(frame, {100, 200}), DEMO_FOLLOWER);
    EXPECT_EQ(pixelAt(frame, {3, 3}), DEMO_BACKGROUND);
    EXPECT_EQ(pixelAt(frame, {636, 1132}), DEMO_BACKGROUND);

    Result<std::shared_ptr<Image>> end = loadImage((dir / "shots/end.png").string());
    ASSERT_TRUE(end.ok()) << end.error();
    EXPECT_EQ(pixelAt(*end.value(), {500, 900}), DEMO_FOLLOWER);
    // The place where the drag began must have lost the disc's colour, which shows that the disc
    // moved and left no copy behind.
    EXPECT_NE(pixelAt(*end.value(), {100, 200}), DEMO_FOLLOWER);
    EXPECT_FALSE(fs::exists(dir / "shots/never.png"));

    // The whole trace is compared, so order counts and extra lines fail. Touches, waits and quit
    // leave no line, and an advert event that nobody handles is noted without failing the run.
    EXPECT_EQ(readFile(events), "scene demo\n"
                                "screenshot touch.png\n"
                                "ad-event-unhandled interstitialDidShow\n"
                                "background\n"
                                "foreground\n"
                                "screenshot end.png\n");
}

// Drawing every frame (one kept frame buffer drawn over and over) must not change what a
// screenshot shows.
TEST_F(HeadlessRunTest, DrawingEveryFrameLeavesTheScreenshotsAsTheyWere) {
    const std::string script = "frames 2\n"
                               "down 100 200\n"
                               "frames 3\n"
                               "screenshot touch.png\n"
                               "drag 100 200 500 900 4 0.1\n"
                               "wait 0.5\n"
                               "screenshot end.png\n";
    // The two runs differ only in the output folder and the drawing option, so a difference in the
    // pictures can come only from drawing each frame.
    for (const char* folder : {"plain", "every"}) {
        const std::string extra = std::string(folder) == "every" ? " --draw-every-frame" : "";
        RunResult result =
            run(script, "--device iphone5 --screenshots '" + (dir / folder).string() + "'" + extra);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
    }
    for (const char* shot : {"touch.png", "end.png"}) {
        Result<std::shared_ptr<Image>> plain = loadImage((dir / "plain" / shot).string());
        Result<std::shared_ptr<Image>> every = loadImage((dir / "every" / shot).string());
        ASSERT_TRUE(plain.ok() && every.ok()) << shot;
        // The sizes are asserted first because the comparison below takes its length from the
        // first picture alone and would read past a smaller second one.
        ASSERT_EQ(plain.value()->width(), every.value()->width());
        ASSERT_EQ(plain.value()->height(), every.value()->height());
        EXPECT_TRUE(
            std::equal(plain.value()->pixels(),
                       plain.value()->pixels() + size_t(plain.value()->width()) * plain.value()->height(),
                       every.value()->pixels()))
            << shot;
    }
}

TEST_F(HeadlessRunTest, ScriptsDumpTheSceneCheckItAndLeaveNotesInTheTrace) {
    const std::string events = (dir / "events.txt").string();
    // Of these four commands only log leaves a line in the trace, as a note. The exact comparison
    // below also shows that the tap and the dump add none.
    RunResult result = run("expect-scene demo\n"
                           "log the demo, then a touch on its topmost sprite\n"
                           "tap-node class=Sprite\n"
                           "dump demo.json\n",
                           "--screenshots '" + (dir / "shots").string() + "' --events '" + events + "'");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(readFile(events), "scene demo\n"
                                "note the demo, then a touch on its topmost sprite\n");
    // The dump lands in the screenshots folder. If it is missing, the text is empty and parse
    // throws, which fails the test.
    const nlohmann::json dump = nlohmann::json::parse(readFile(dir / "shots/demo.json"));
    EXPECT_EQ(dump["scene"], "demo");
    EXPECT_EQ(dump["frame"], 1);
    EXPECT_EQ(dump["root"]["class"], "Scene");
    EXPECT_EQ(dump["root"]["children"][0]["class"], "ColorLayer");
}

TEST_F(HeadlessRunTest, NothingMovesWhileInTheBackground) {
    struct Case {
        const char* between;
        bool same;
    };
    // The second case is the control: the same half second in the foreground must change the
    // picture. Without it the first case would also pass on a scene that never moves.
    const Case cases[] = {
        {"background\nwait 0.5\nforeground\n", true},
        {"wait 0.5\n", false},
    };
    // Both cases write a.png and b.png to the same place, so the pictures are loaded and compared
    // before the next run replaces them.
    for (const Case& c : cases) {
        RunResult result = run(std::string("wait 0.2\nscreenshot a.png\n") + c.between + "screenshot b.png\n",
                               "--screenshots '" + dir.string() + "'");
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        Result<std::shared_ptr<Image>> a = loadImage((dir / "a.png").string());
        Result<std::shared_ptr<Image>> b = loadImage((dir / "b.png").string());
        ASSERT_TRUE(a.ok() && b.ok());
        const size_t bytes = static_cast<size_t>(a.value()->width()) * a.value()->height() * sizeof(uint32_t);
        EXPECT_EQ(std::memcmp(a.value()->pixels(), b.value()->pixels(), bytes) == 0, c.same) << c.between;
    }
}

TEST_F(HeadlessRunTest, FrameFollowsTheDeviceAtDesignWidth) {
    struct Case {
        const char* arguments;
        int width, height;
    };
    // The width stays 640 and the height follows the screen's shape: 640 * 3 / 2 is 960, 640 * 4 /
    // 3 is 853 with the fraction dropped, and 640 * 9 / 16 is 360 in landscape.
    const Case cases[] = {
        {"--device iphone4", 640, 960},
        {"--device ipad", 640, 853},
        {"--device android --landscape", 640, 360},
    };
    for (const Case& c : cases) {
        RunResult result =
            run("screenshot s.png\n", std::string(c.arguments) + " --screenshots '" + dir.string() + "'");
        ASSERT_EQ(result.exitCode, 0) << c.arguments << ": " << result.errors;
        Result<std::shared_ptr<Image>> shot = loadImage((dir / "s.png").string());
        ASSERT_TRUE(shot.ok()) << shot.error();
        EXPECT_EQ(shot.value()->width(), c.width) << c.arguments;
        EXPECT_EQ(shot.value()->height(), c.height) << c.arguments;
    }
}

TEST_F(HeadlessRunTest, BrokenScriptsAndOptionsEndTheRunWithAMessage) {
    struct Case {
        std::string script;
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // run writes each script to this same path, so the expected messages can be put together
    // before any run.
    const std::string scriptPath = (dir / "run.txt").string();
    // A path below a plain file cannot be created whatever the user's rights are, so these writes
    // fail even for root.
    std::ofstream(dir / "a-file") << "a file, not a folder";
    const std::string blocked = (dir / "a-file/events.txt").string();
    const Case cases[] = {
        {"wait 1\njump 3\n", "", 1, scriptPath + ":2: unknown command 'jump'"},
        {"", "--script '" + (dir / "none.txt").string() + "'", 1,
         (dir / "none.txt").string() + ": cannot open script"},
        {"", "--device nokia", 2, "--device must be one of iphone4|iphone5|ipad|android, got 'nokia'"},
        {"wait 1\n", "--events '" + blocked + "'", 2, "cannot write event trace " + blocked},
        {"wait 1\nscreenshot s.png\n", "--screenshots '" + (dir / "a-file").string() + "'", 1,
         scriptPath + ":2: cannot save screenshot " + (dir / "a-file/s.png").string()},
        {"wait 1\ntap-node tag=12345\n", "", 1, scriptPath + ":2: no shown node matches tag=12345"},
        {"drag-node class=Sprite to picture=none.png#2\n", "", 1,
         scriptPath + ":1: no shown node matches picture=none.png#2"},
        {"wait 1\n\ndown-node tag=1,size=2\n", "", 1,
         scriptPath +
             ":3: down-node: bad selector 'tag=1,size=2': expected picture=NAME, tag=N or class=NAME, got "
             "'size=2'"},
        {"dump d.json\n", "--screenshots '" + (dir / "a-file").string() + "'", 1,
         scriptPath + ":1: cannot write dump " + (dir / "a-file/d.json").string()},
        {"expect-scene home\n", "", 1, scriptPath + ":1: expected the scene home, the running scene is demo"},
    };
    // The message is searched for within the errors, so other output may surround it. The checks
    // do not stop the loop, and one broken case does not hide the rest.
    for (const Case& c : cases) {
        RunResult result = run(c.script, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_NE(result.errors.find("sparkle-salon: " + c.message), std::string::npos) << result.errors;
    }
}

TEST_F(HeadlessRunTest, AFailedStartUpEndsTheRunWithAStatusAndTheReason) {
    // An unbalanced quote in the configuration stops the start-up: the run must not go on as a
    // black screen that "succeeds".
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "app.csv") << "key,iphone4,iphone5,ipad\nappstore id,1,2,3\n\"broken,4\n";
    std::ofstream(dir / "assets" / "manifest.txt") << "app.csv\n";
    RunResult result = run("frames 1\n", "--device iphone5", "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("sparkle-salon: start-up failed: "), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("app.csv line 3"), std::string::npos) << result.errors;
}

TEST_F(HeadlessRunTest, AShippedFileThatIsGoneEndsTheStartUpNamingIt) {
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "app.csv") << "key,iphone4,iphone5,ipad\nappstore id,1,2,3\n";
    // The manifest promises two files and only app.csv is there, this time well formed, so the
    // missing picture is the one thing left to stop the start-up. The message gives the count, the
    // folder and the path as the manifest spells it.
    std::ofstream(dir / "assets" / "manifest.txt") << "app.csv\niPhone/menu/1b.png\n";
    RunResult result = run("frames 1\n", "--device iphone5", "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find(
                  "sparkle-salon: start-up failed: the resources are incomplete: 1 file missing in " +
                  (dir / "assets").string() + ": iPhone/menu/1b.png"),
              std::string::npos)
        << result.errors;
}

// The generated tree with one picture damaged: links to every file, and a cut-off copy of that one.
void layOutTreeWithDamagedPicture(const fs::path& at, const std::string& damaged) {
    const fs::path tree = SPARKLE_ASSETS;
    // The iterator gives a folder before its contents, so each target folder exists by the time a
    // file is put in it.
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        const fs::path target = at / fs::relative(entry.path(), tree);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path() == tree / damaged) {
            // This one has to be a real copy: resizing through a link would cut the file in the
            // generated tree itself. The first third is kept, so the file is still present but its
            // picture data ends early.
            fs::copy_file(entry.path(), target);
            fs::resize_file(target, fs::file_size(target) / 3);
        } else {
            // The link stores the path as given, so the tree's path must be absolute; a relative
            // one would be looked up from the link's own folder.
            fs::create_symlink(entry.path(), target);
        }
    }
}

TEST_F(HeadlessRunTest, ADamagedButtonPictureStillLeavesAWayOn) {
    // The activity choice's only way on is the next button: drawn from a damaged picture it must
    // still be there to see and press.
    layOutTreeWithDamagedPicture(dir, "assets/iPhone/menu/1b.png");
    // The script is itself part of the check: a tap on a node that is not shown, or a wrong scene
    // name, ends the run with status 1. The last tap therefore proves that the damaged button can
    // still be pressed, and the dump before it records how it stood.
    const std::string script = "wait 2.5\n"
                               "tap-node class=ButtonLayer,picture=home/2.png\n"
                               "wait 2\n"
                               "expect-scene characters\n"
                               "tap-node picture=characters/scene/1.png\n"
                               "wait 1.2\n"
                               "dump choice.json\n"
                               "tap-node picture=menu/1b.png\n"
                               "wait 2\n"
                               "expect-scene characters2\n";
    RunResult result = run(script, "--device iphone5 --screenshots '" + (dir / "shots").string() + "'", "");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // This shows that the picture really failed to load; otherwise the test could pass on an
    // intact button.
    EXPECT_NE(
        readFile(dir / "out.txt").find("cannot load image " + (dir / "assets/iPhone/menu/1b.png").string()),
        std::string::npos);
    const nlohmann::json dump = nlohmann::json::parse(readFile(dir / "shots/choice.json"));
    std::vector<nlohmann::json> next;
    // The tree is walked with a stack of pointers into the dump instead of recursion. Nodes are
    // not copied on the way, and a reference to one stays valid after its pointer is popped.
    std::vector<const nlohmann::json*> todo{&dump["root"]};
    while (!todo.empty()) {
        const nlohmann::json& node = *todo.back();
        todo.pop_back();
        if (node["picture"] == "menu/1b.png" && node["shown"] == true) {
            next.push_back(node);
        }
        for (const auto& child : node["children"]) {
            todo.push_back(&child);
        }
    }
    // With no matching node the loop below would check nothing and pass, so at least one must be
    // found first.
    ASSERT_FALSE(next.empty());
    for (const auto& node : next) {
        // Being marked as shown is not enough: a node of no size would also be. Entries 2 and 3 of
        // the box must each reach 100, so there is an area to see and press.
        EXPECT_GE(node["box"][2].get<double>(), 100) << node.dump();
        EXPECT_GE(node["box"][3].get<double>(), 100) << node.dump();
    }
}

} // namespace
} // namespace sparkle
