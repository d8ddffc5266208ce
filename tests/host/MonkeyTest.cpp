// The monkey on a scene made for it, and on the real game through the program.

#include "host/headless/Monkey.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/LayerNode.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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
    // Without touch dispatching switched on, the monkey's touches would have no root here to take
    // or refuse them.
    explicit JammingRoot(bool jams) : jams_(jams) { setTouchDispatchingEnabled(true); }
    // Only an "ended" clears `down_` in both modes; a "cancelled" clears it only when `jams_` is
    // false. So with `jams_` set, began, cancelled, began gives true, true, false: the second
    // "began" is refused, and so is each one after it until an "ended" comes.
    bool onTouch(TouchPhase phase, Vec2) override {
        if (phase == TouchPhase::Began) {
            if (jams_ && down_) {
                return false;
            }
            down_ = true;
        } else if (phase == TouchPhase::Ended || (phase == TouchPhase::Cancelled && !jams_)) {
            down_ = false;
        }
        return true;
    }

private:
    bool jams_;
    // Tracked in both modes but only acted on when `jams_` is set, so the harmless root runs the
    // same code.
    bool down_ = false;
};

class MonkeyTest : public ::testing::Test {
protected:
    // The director and the application are shared by the whole process, so a running scene or a
    // background state left by another test would change what the monkey meets. Both are reset on
    // the way in and on the way out.
    void SetUp() override {
        Director::reset();
        Application::getInstance().reset();
    }
    void TearDown() override {
        Director::reset();
        Application::getInstance().reset();
    }
    // The scene's name is what the report collects in `scenes`, so it must match the "test"
    // expected below.
    void runScene(bool jams) {
        auto scene = Scene::create();
        scene->setName("test");
        scene->addChild(std::make_shared<JammingRoot>(jams));
        Director::instance().runWithScene(scene);
    }
    // The monkey calls this to let frames pass. A frame in the background passes without a tick,
    // and the state is asked again for each frame, so a change made during one tick counts from
    // the next frame on.
    static void advance(int64_t frames) {
        for (int64_t i = 0; i < frames; ++i) {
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
    // A lower bound only: the exact number of probes follows from the seed and is compared between
    // the two runs instead.
    EXPECT_GT(first.value().probes, 300u);
    EXPECT_EQ(first.value().scenes, std::set<std::string>{"test"});

    // The same seed gives the same run only from the same start, so the second run gets a fresh
    // director and a newly built scene.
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
    Result<MonkeyReport> played = Monkey(5, advance).play(2000);
    ASSERT_FALSE(played.ok());
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // message starts with the seed and the event.
    EXPECT_EQ(played.error().rfind("monkey: seed 5, event ", 0), 0u) << played.error();
    EXPECT_NE(played.error().find("the next touch does not reach the scene"), std::string::npos)
        << played.error();
}

// Three scenes in a ring, "a" to "b" to "c" and back, each left only through a small door
// (tag 7) that random touches hardly ever find.
class RingRoot : public LayerNode {
public:
    RingRoot(std::string next, Rect door) : next_(std::move(next)), door_(door) {
        setTouchDispatchingEnabled(true);
    }
    // The door is tested where the finger lifts, wherever the touch began. Every phase is
    // accepted, so this root gives the monkey no stuck touch to report.
    bool onTouch(TouchPhase phase, Vec2 at) override {
        if (phase == TouchPhase::Ended && door_.containsPoint(at)) {
            Director::instance().replaceScene(ringScene(next_));
        }
        return true;
    }
    // The next scene is built from its name only when the door is used. If the scenes held each
    // other instead, the ring of shared pointers would never be freed.
    static std::shared_ptr<Scene> ringScene(const std::string& name) {
        const Rect door{300, 500, 8, 8};
        auto scene = Scene::create();
        scene->setName(name);
        auto root = std::make_shared<RingRoot>(name == "a" ? "b" : name == "b" ? "c" : "a", door);
        // The knob only gives the map's "tag=7" a node to find; the root does the switching by its
        // own rectangle. Both come from `door`, so a touch aimed at the knob also meets the door.
        auto knob = LayerNode::create();
        knob->setTag(7);
        knob->setContentSize(door.size);
        knob->setPosition(door.origin);
        root->addChild(knob);
        scene->addChild(root);
        return scene;
    }

private:
    std::string next_;
    Rect door_;
};

TEST_F(MonkeyTest, WithAMapOfTheScenesEverySceneGetsItsShare) {
    // Each scene name leads to its exits, and each exit names the scene it reaches and the
    // selectors to touch on the way: from "a", touching tag 7 reaches "b".
    const SceneMap ring = {{"a", {{"b", {"tag=7"}}}}, {"b", {{"c", {"tag=7"}}}}, {"c", {{"a", {"tag=7"}}}}};
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "with the map" : "without");
        // SetUp ran once for both rounds, so the scene the first round ended in must be cleared
        // here.
        Director::reset();
        Director::instance().runWithScene(RingRoot::ringScene("a"));
        Result<MonkeyReport> played = Monkey(5, advance, mapped ? ring : SceneMap{}).play(3000);
        ASSERT_TRUE(played.ok()) << played.error();
        const MonkeyReport& report = played.value();
        // Starting from the total works because no scene can have more. A scene that was not
        // visited has no entry and counts as 0, which the bare minimum over the map would miss.
        uint64_t fewest = report.events;
        for (const char* scene : {"a", "b", "c"}) {
            const auto found = report.eventsPerScene.find(scene);
            fewest = std::min(fewest, found == report.eventsPerScene.end() ? 0 : found->second);
        }
        // A fair share is a third; left to chance the door keeps the monkey in one scene.
        if (mapped) {
            // With 3000 events the fair share is 1000, and each scene must get more than 750.
            // Without the map at least one scene must stay under 300, which shows that the map
            // makes the difference.
            EXPECT_GT(fewest, report.events / 4) << formatSceneShares(report);
        } else {
            EXPECT_LT(fewest, report.events / 10) << formatSceneShares(report);
        }
    }
}

// A file that cannot be opened reads as an empty string, so the searches in its text then fail.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MonkeyRun, TheGameTakesTheMonkeyOnEveryPlatform) {
    // A short run here; the long ones are documented in the README.
    std::string pattern = (fs::temp_directory_path() / "sparkle-monkey-XXXXXX").string();
    // mkdtemp writes the final name over the X's in `pattern` itself, so `dir` can be taken from
    // it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    for (const char* arguments : {"--platform desktop", "--platform ios", "--device android",
                                  "--device ipad --platform ios", "--device android --landscape"}) {
        SCOPED_TRACE(arguments);
        // The paths are quoted for the shell, but `arguments` is not, because it has to split into
        // separate options. The runs share one writable directory, while err.txt is overwritten by
        // each.
        const std::string command = std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless --writable '" +
                                    (dir / "writable").string() + "' " + arguments +
                                    " --monkey 400 --seed 11 >/dev/null 2>'" + (dir / "err.txt").string() +
                                    "'";
        const int status = std::system(command.c_str());
        const std::string errors = readFile(dir / "err.txt");
        // system() returns a wait status, not an exit code; the code can be read from it only when
        // the process exited by itself.
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
        EXPECT_NE(errors.find("sparkle-salon: monkey: seed 11, 400 events"), std::string::npos) << errors;
        EXPECT_NE(errors.find("home"), std::string::npos) << errors;
        EXPECT_NE(errors.find("sparkle-salon: monkey: events per scene: "), std::string::npos) << errors;
    }
    fs::remove_all(dir);
}

TEST(MonkeyRun, EverySceneOfTheGameGetsAFairShare) {
    std::string pattern = (fs::temp_directory_path() / "sparkle-monkey-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string command =
        std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless --writable '" + (dir / "writable").string() +
        "' --platform ios --monkey 4000 --seed 11 >/dev/null 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    const std::string errors = readFile(dir / "err.txt");
    // The messages are already in memory, so the directory can go before the first assertion that
    // might leave the test.
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    const std::string head = "sparkle-salon: monkey: events per scene: ";
    const size_t at = errors.find(head);
    ASSERT_NE(at, std::string::npos) << errors;
    // The length is counted from the end of `head`, which has 41 characters: with `at` 100 and the
    // line break at 241, this takes 100 characters from 141.
    const std::string line = errors.substr(at + head.size(), errors.find('\n', at) - at - head.size());
    // Seven scenes: a fair share is a seventh, and each has at least a tenth.
    for (const char* scene : {"home", "characters", "characters2", "spa", "makeup", "dress", "show"}) {
        std::smatch share;
        // The name must stand at the start or after a comma and be followed by a space, so
        // "characters" does not match the entry of "characters2". Group 1 is the separator and
        // group 2 the percentage.
        ASSERT_TRUE(
            std::regex_search(line, share, std::regex(std::string("(^|, )") + scene + " ([0-9.]+) %")))
            << scene << " in: " << line;
        EXPECT_GE(std::stod(share[2].str()), 10.0) << scene << " in: " << line;
    }
}

} // namespace
} // namespace sparkle
