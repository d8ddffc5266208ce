// Touches addressed to nodes, run by the headless runner in this process on a scene of the
// game's widgets, so that the test can read the tool's own record of where it worked.

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/widgets/Layer.h"
#include "game/widgets/ToolLayer.h"
#include "host/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<Sprite> plainSprite(int width, int height) {
    auto image = Image::create(width, height);
    image->fill(0xff808080u);
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    return Sprite::createWithTexture(texture);
}

// What the scene's tool saw; the entry below fills it.
struct ToolRecord {
    Attributes attributes;
    std::vector<Vec2> fingers;
    // Where the tip stood at the last move, where a tool paints.
    std::optional<Vec2> movedToolPoint;
    std::optional<Vec2> endedToolPoint;
    // Where the tool stands, and where touches began on it.
    Vec2 toolAt{200, 300};
    std::vector<Vec2> began;
};
ToolRecord record;

// A 60 x 120 tool centred at (200, 300), or where the test puts it, in the root's responders,
// its tip at its lower-left corner, and a 40 x 40 target centred at (450, 800).
Status toolScene(const HostContext& context) {
    auto scene = Scene::create();
    scene->setName("tools");
    auto root = Layer::create();
    root->enableTouchDispatching(true);
    scene->addChild(root);
    auto tool = ToolLayer::create(plainSprite(60, 120), record.attributes);
    tool->toolPointLocal = {0, 0};
    tool->setPosition(record.toolAt);
    tool->addTouchBeganAction([](ToolLayer&, float x, float y) { record.began.push_back({x, y}); });
    tool->addTouchMovedAction([](ToolLayer& self, float x, float y) {
        record.fingers.push_back({x, y});
        record.movedToolPoint = self.toolPoint;
    });
    tool->addTouchEndedAction([](ToolLayer& self, float, float) { record.endedToolPoint = self.toolPoint; });
    root->addChild(tool, 1, 7);
    root->addToTouchResponders(tool);
    auto target = plainSprite(40, 40);
    target->setPosition(450, 800);
    root->addChild(target, 0, 31);
    context.director.runWithScene(scene);
    return {};
}

class HeadlessNodeTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sparkle-node-touch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        record = {};
    }
    void TearDown() override {
        Director::reset();
        Application::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        fs::remove_all(dir);
    }

    int run(const std::string& script) {
        std::ofstream(dir / "run.txt") << script;
        options.headless = true;
        options.assets = dir.string();
        options.writable = (dir / "writable").string();
        options.screenshots = (dir / "shots").string();
        options.script = (dir / "run.txt").string();
        return HeadlessRunner(options).run(&toolScene);
    }

    HostOptions options;
    fs::path dir;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

TEST_F(HeadlessNodeTouchTest, ADraggedToolEndsWithItsTipOnTheTarget) {
    struct Case {
        const char* name;
        Attributes attributes;
        const char* script;
        Vec2 target;
    };
    const Case cases[] = {
        {"to a point", {}, "drag-node class=ToolLayer 400 500 4 0.1\n", {400, 500}},
        {"to a node", {}, "drag-node class=ToolLayer to tag=31\n", {450, 800}},
        // Held, the tool doubles and turns: the finger's offset from the tip changes at the
        // pick-up, and the drag follows it.
        {"scaled and turned when held",
         {{"scaleOnPickUp", 2.0}, {"rotateOnPickUp", 30.0}},
         "drag-node tag=7 to tag=31 6 0.5\n",
         {450, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = {};
        record.attributes = c.attributes;
        ASSERT_EQ(run(c.script), 0);
        ASSERT_TRUE(record.endedToolPoint);
        expectNear(*record.endedToolPoint, c.target);
        // The tip trails the finger by one move; the last move still paints on the target.
        ASSERT_TRUE(record.movedToolPoint);
        expectNear(*record.movedToolPoint, c.target);
        ASSERT_FALSE(record.fingers.empty());
        Director::reset();
    }
}

TEST_F(HeadlessNodeTouchTest, APlainNodeIsDraggedByItsCentreAlongAStraightLine) {
    ASSERT_EQ(run("drag-node tag=31 50 0 4 0.1\n"), 0);
    // The target sprite takes no touch; the tool saw none of it.
    EXPECT_TRUE(record.fingers.empty());
    Director::reset();
    ASSERT_EQ(run("drag-node class=ToolLayer,tag=7 200 300 2 0\n"), 0);
    // The tip starts 30 left of and 60 below the finger, which starts at the tool's centre.
    ASSERT_FALSE(record.fingers.empty());
    expectNear(record.fingers.front(), {215, 330});
    expectNear(record.fingers.back(), {230, 360});
}

// A node reaching past the screen's edge is touched where it shows; one that does not show at
// all ends the run with the line and the selector.
TEST_F(HeadlessNodeTouchTest, TouchesLandOnThePartOfANodeOnScreenAndNeverOffIt) {
    struct Case {
        const char* script;
        Vec2 toolAt; // the tool's box reaches 30 either side, 60 below and above
        std::optional<Vec2> began;
    };
    const Case cases[] = {
        {"tap-node class=ToolLayer\n", {200, 20}, Vec2{200, 40}},
        {"down-node tag=7\n", {620, 1100}, Vec2{615, 1088}},
        {"drag-node class=ToolLayer 300 300 2 0\n", {-20, 500}, Vec2{5, 500}},
        {"frames 1\ntap-node class=ToolLayer\n", {200, -61}, std::nullopt},
        {"drag-node tag=7 to tag=31\n", {700, 500}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        record = {};
        record.toolAt = c.toolAt;
        testing::internal::CaptureStderr();
        const int status = run(c.script);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (c.began) {
            EXPECT_EQ(status, 0) << errors;
            ASSERT_EQ(record.began.size(), 1u);
            expectNear(record.began.front(), *c.began);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(record.began.empty());
            const std::string selector = c.script[0] == 'f' ? "class=ToolLayer" : "tag=7";
            const std::string line = c.script[0] == 'f' ? ":2: " : ":1: ";
            EXPECT_NE(errors.find("sparkle-salon: " + (dir / "run.txt").string() + line + selector +
                                  " is off screen"),
                      std::string::npos)
                << errors;
        }
        Director::reset();
    }
}

} // namespace
} // namespace sparkle
