// The monkey on a scene made for it, and on the real game through the program.

#include "host/headless/Monkey.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/LayerNode.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A scene root that takes every touch, or, once it is `jammed`, refuses every touch after its
// first "began" whose end did not come: the stuck touch state the monkey looks for.
class JammingRoot : public LayerNode {
public:
    // Dispatching is switched on in the constructor so that the director has a root to offer
    // touches to as soon as the scene runs.
    explicit JammingRoot(bool jams) : jams_(jams) { setTouchDispatchingEnabled(true); }
    bool onTouch(TouchPhase phase, Vec2) override {
        if (phase == TouchPhase::Began) {
            // With jams_ set, the sequence Began, Cancelled, Began is refused at the second Began,
            // because the cancel left down_ true. Began, Ended, Began still passes.
            if (jams_ && down_) {
                return false;
            }
            down_ = true;
        } else if (phase == TouchPhase::Ended || (phase == TouchPhase::Cancelled && !jams_)) {
            // Ended always lifts the finger; Cancelled does so only for a root that does not jam.
            down_ = false;
        }
        return true;
    }

private:
    bool jams_;
    bool down_ = false;
};

class MonkeyTest : public ::testing::Test {
protected:
    // The director and the application are singletons shared by the whole process, so they are
    // reset before and after each test. Otherwise a scene or a background state could pass from
    // one test to the next.
    void SetUp() override {
        Director::reset();
        Application::getInstance().reset();
    }
    void TearDown() override {
        Director::reset();
        Application::getInstance().reset();
    }
    // The scene's name is what the monkey's report lists under scenes, so the first test looks for
    // "test".
    void runScene(bool jams) {
        auto scene = Scene::create();
        scene->setName("test");
        scene->addChild(std::make_shared<JammingRoot>(jams));
        Director::instance().runWithScene(scene);
    }
    // Handed to the monkey as its way to let frames pass. It is static so that it can be passed as
    // a plain function.
    static void advance(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) {
            // In the background the frames are counted off without a tick, so the scene stands
            // still until the application is back in front.
            if (!Application::getInstance().isInBackground()) {
                Director::instance().tick(1.0f / 60);
            }
        }
    }
};

TEST_F(MonkeyTest, ASceneThatTakesEveryTouchPassesAndTheSeedReplaysTheRun) {
    runScene(false);
    Result<MonkeyReport> first = Monkey(5, advance).play(500);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first.value().events, 500u);
    // The number of probes depends on the random choices, so only a lower bound is fixed; the
    // replay below compares the exact number.
    EXPECT_GT(first.value().probes, 300u);
    EXPECT_EQ(first.value().scenes, std::set<std::string>{"test"});

    // The replay needs a new director and a new root, so that seed 5 meets the same starting state
    // as in the first run. Equal frames and probes then show that the seed alone decides the run.
    Director::reset();
    runScene(false);
    Result<MonkeyReport> again = Monkey(5, advance).play(500);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value().frames, first.value().frames);
    EXPECT_EQ(again.value().probes, first.value().probes);
}

TEST_F(MonkeyTest, AStuckTouchIsReportedWithTheSeedAndTheEvent) {
    // A cancelled touch leaves this root believing a finger is down: the first cancel jams it.
    runScene(true);
    // A longer run than the passing one, to leave room for a cancel and a touch after it.
    Result<MonkeyReport> played = Monkey(5, advance).play(2000);
    ASSERT_FALSE(played.ok());
    // rfind with position 0 can only match at the start, so this is a "starts with" test. The
    // event number is left open.
    EXPECT_EQ(played.error().rfind("monkey: seed 5, event ", 0), 0u) << played.error();
    EXPECT_NE(played.error().find("the next touch does not reach the scene"), std::string::npos)
        << played.error();
}

// Returns an empty string when the file cannot be opened.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MonkeyRun, TheGameTakesTheMonkeyOnEveryPlatform) {
    // A short run here; the long ones are documented in the README.
    std::string pattern = (fs::temp_directory_path() / "sparkle-monkey-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so dir can only be taken from pattern
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Each entry goes into the shell command unquoted, so that the shell splits it into separate
    // options; the paths are quoted. The five runs share one writable folder, while err.txt is
    // overwritten by each run.
    for (const char* arguments : {"--platform desktop", "--platform ios", "--device android",
                                  "--device ipad --platform ios", "--device android --landscape"}) {
        SCOPED_TRACE(arguments);
        const std::string command = std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless --writable '" +
                                    (dir / "writable").string() + "' " + arguments +
                                    " --monkey 400 --seed 11 >/dev/null 2>'" + (dir / "err.txt").string() +
                                    "'";
        const int status = std::system(command.c_str());
        const std::string errors = readFile(dir / "err.txt");
        // std::system returns a wait status and not an exit code, so the exit code may be read
        // only once WIFEXITED holds.
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
        EXPECT_NE(errors.find("sparkle-salon: monkey: seed 11, 400 events"), std::string::npos) << errors;
        EXPECT_NE(errors.find("home"), std::string::npos) << errors;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace sparkle
