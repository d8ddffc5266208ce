/*
 * Runs the Director without a window: tests feed it sizes, scenes, touches and time steps, then
 * read back journals, trace lines and pixels. Scene replacements and posted calls wait for tick(),
 * so tests step a frame between asking and looking. Recording scenes and TouchRoot layers write
 * into one journal, whose order shows the lifecycle and who got a touch. Rendered pixels are
 * compared as 0xAARRGGBB values, and one test plays the same changes with and without damage
 * tracking. The Director is a singleton, so the fixture resets it around each test.
 */
#include "engine/director/Director.h"
#include "engine/base/EventTrace.h"
#include "engine/render/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/LayerNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/support/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sparkle {
namespace {

// Twelve of these make up the 0.2 s fade used below.
constexpr float FRAME = 1.0f / 60;

using Journal = std::vector<std::string>;

using RecordingScene = testing::Recording<Scene>;

// A scene root that logs the touches it gets and accepts "began" when told to.
class TouchRoot : public LayerNode {
public:
    TouchRoot(std::string name, Journal& journal, bool accept)
        : name_(std::move(name)), journal_(journal), accept_(accept) {
        // Without this the Director passes the layer over and never calls onTouch().
        setTouchDispatchingEnabled(true);
    }
    bool onTouch(TouchPhase phase, Vec2 point) override {
        // Indexed by the phase's value, so the order must match the enumerators of TouchPhase.
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        // Only x is logged, cut to a whole number; the tests give each touch its own x to tell the
        // entries apart.
        journal_.push_back(name_ + ":" + names[static_cast<int>(phase)] + "@" + std::to_string(int(point.x)));
        return accept_;
    }

private:
    std::string name_;
    Journal& journal_;
    bool accept_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    // The reset also lets go of the running scene while the journal it writes to still exists.
    void TearDown() override { Director::reset(); }
    Director& director() { return Director::instance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director().tick(FRAME);
        }
    }
    Journal journal;
};

TEST_F(DirectorTest, FixedWidthKeepsTheDesignWidth) {
    struct Case {
        Size frame;
        Size visible;
    };
    // The scale is frame width / 640 and the visible height is frame height / scale; the design
    // height of 1136 plays no part. For 1536x2048 the scale is 2.4, so the height is 2048 / 2.4 =
    // 853.333. For 1136x640 it is 1.775, which gives 360.563.
    for (const Case c :
         {Case{{640, 1136}, {640, 1136}}, Case{{640, 960}, {640, 960}}, Case{{1536, 2048}, {640, 853.333f}},
          Case{{720, 1280}, {640, 1137.778f}}, Case{{1136, 640}, {640, 360.563f}}}) {
        Director::reset();
        director().setFrameSize(c.frame);
        EXPECT_EQ(director().getVisibleSize(), c.frame) << "before a design resolution";
        director().setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedWidth);
        EXPECT_NEAR(director().getVisibleSize().width, c.visible.width, 1e-2) << c.frame;
        EXPECT_NEAR(director().getVisibleSize().height, c.visible.height, 1e-2) << c.frame;
        EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(director().getWinSize(), director().getVisibleSize());
        EXPECT_EQ(director().getFrameSize(), c.frame);
    }
}

TEST_F(DirectorTest, LayersAndScenesTakeTheVisibleSize) {
    director().setFrameSize({1536, 2048});
    director().setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(LayerNode::create()->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(Scene::create()->getContentSize(), director().getVisibleSize());
    EXPECT_TRUE(LayerNode::create()->isIgnoreAnchorPointForPosition());
}

TEST_F(DirectorTest, ReplacingWithoutFadeExitsTheOldSceneThenEntersTheNew) {
    auto first = RecordingScene::create("a", journal);
    // With nothing running yet the scene enters inside this call, without waiting for a tick.
    director().runWithScene(first);
    EXPECT_EQ(journal, (Journal{"a:enter", "a:enterDone"}));
    EXPECT_EQ(director().getRunningScene(), first);

    journal.clear();
    auto second = RecordingScene::create("b", journal);
    director().replaceScene(second);
    EXPECT_TRUE(journal.empty()); // at the end of the next tick
    EXPECT_EQ(director().getRunningScene(), first);
    frames(1);
    // The old scene is finished completely, cleanup included, before the new one enters, so
    // without a fade the two never run together.
    EXPECT_EQ(journal, (Journal{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone"}));
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, AFadeKeepsBothScenesAliveUntilItsEnd) {
    auto first = RecordingScene::create("a", journal);
    director().runWithScene(first);
    int oldTimer = 0;
    // An interval of 0 fires on every frame, which makes the counter show whether the old scene
    // still gets time.
    first->schedule([&](float) { ++oldTimer; }, 0);
    frames(1);

    journal.clear();
    auto second = RecordingScene::create("b", journal);
    director().replaceScene(second, 0.2f);
    // The change happens at the end of this tick, so the fade has used none of its 0.2 s yet and
    // needs twelve more frames.
    frames(1);
    EXPECT_EQ(journal, (Journal{"a:exitStart", "b:enter"}));
    // The new scene counts as the running one from the start of the fade, though its enterDone
    // comes only at the end.
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_TRUE(first->isRunning());

    const int before = oldTimer;
    frames(11); // 0.1833 s into the fade
    EXPECT_EQ(oldTimer, before + 11);
    EXPECT_EQ(journal, (Journal{"a:exitStart", "b:enter"}));
    frames(1);
    EXPECT_EQ(journal, (Journal{"a:exitStart", "b:enter", "a:exit", "a:cleanup", "b:enterDone"}));
    EXPECT_FALSE(director().isInTransition());
    EXPECT_FALSE(first->isRunning());

    // A change asked for during a fade ends that fade first.
    auto third = RecordingScene::create("c", journal);
    director().replaceScene(first, 0.5f);
    frames(1);
    // Drops the b:exitStart and a:enter logged when this second fade began, so the list below
    // starts with its early end.
    journal.clear();
    director().replaceScene(third);
    frames(1);
    // The first three entries finish the fade from b to a as if its time had run out; the rest is
    // a plain change from a to c.
    EXPECT_EQ(journal, (Journal{"b:exit", "b:cleanup", "a:enterDone", "a:exitStart", "a:exit", "a:cleanup",
                                "c:enter", "c:enterDone"}));
}

TEST_F(DirectorTest, PauseStopsTimersButNotPostedCalls) {
    auto scene = Scene::create();
    director().runWithScene(scene);
    int timer = 0;
    int posted = 0;
    scene->schedule([&](float) { ++timer; }, 0);
    director().pause();
    director().post([&] { ++posted; });
    frames(3);
    EXPECT_EQ(timer, 0);
    // Three ticks but one run: a posted call is taken off the queue once it has been made.
    EXPECT_EQ(posted, 1);
    director().resume();
    frames(2);
    // Only the two frames after resume() count; the three paused ones are not made up for.
    EXPECT_EQ(timer, 2);
}

TEST_F(DirectorTest, CallsPostedFromOtherThreadsRunAtTheNextTick) {
    int posted = 0;
    // The worker only queues the calls. They run on the thread that ticks, so the plain int
    // counter is never changed by two threads.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            director().post([&] { ++posted; });
        }
    });
    worker.join();
    EXPECT_EQ(posted, 0);
    frames(1);
    EXPECT_EQ(posted, 100);
}

TEST_F(DirectorTest, OneTouchAtATimeReachesTheAcceptingRoot) {
    auto scene = Scene::create();
    // The higher child is asked first, and since it accepts, "low" must not appear in the journal
    // at all.
    scene->addChild(std::make_shared<TouchRoot>("low", journal, true), 0);
    scene->addChild(std::make_shared<TouchRoot>("top", journal, true), 1);
    director().runWithScene(scene);

    EXPECT_TRUE(director().handleTouch(TouchPhase::Began, {10, 0}, 1));
    EXPECT_FALSE(director().handleTouch(TouchPhase::Began, {20, 0}, 2)); // second finger
    EXPECT_FALSE(director().handleTouch(TouchPhase::Moved, {21, 0}, 2));
    EXPECT_TRUE(director().handleTouch(TouchPhase::Moved, {11, 0}, 1));
    // The end of a refused finger must not release the held one: finger 1 can still end its own
    // touch on the next line.
    EXPECT_FALSE(director().handleTouch(TouchPhase::Ended, {22, 0}, 2));
    EXPECT_TRUE(director().handleTouch(TouchPhase::Ended, {12, 0}, 1));
    // Finger 2 is accepted now because finger 1 has ended.
    EXPECT_TRUE(director().handleTouch(TouchPhase::Began, {30, 0}, 2));
    EXPECT_TRUE(director().handleTouch(TouchPhase::Cancelled, {31, 0}, 2));
    EXPECT_EQ(journal,
              (Journal{"top:began@10", "top:moved@11", "top:ended@12", "top:began@30", "top:cancelled@31"}));
}

TEST_F(DirectorTest, LaterPhasesFollowOnlyAnAcceptedBegan) {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<TouchRoot>("low", journal, true), 0);
    scene->addChild(std::make_shared<TouchRoot>("top", journal, false), 1);
    auto silent = LayerNode::create(); // dispatching not enabled: never asked
    scene->addChild(silent, 2);
    director().runWithScene(scene);

    EXPECT_TRUE(director().handleTouch(TouchPhase::Began, {1, 0}, 1));
    // The end goes straight to "low", which accepted the began; "top" refused it and hears no more
    // of this touch.
    EXPECT_TRUE(director().handleTouch(TouchPhase::Ended, {2, 0}, 1));
    EXPECT_EQ(journal, (Journal{"top:began@1", "low:began@1", "low:ended@2"}));

    journal.clear();
    scene->removeAllChildren();
    scene->addChild(std::make_shared<TouchRoot>("refusing", journal, false));
    // Nobody accepted, so no touch is held and the later phases are dropped before they reach any
    // layer.
    EXPECT_FALSE(director().handleTouch(TouchPhase::Began, {3, 0}, 1));
    EXPECT_FALSE(director().handleTouch(TouchPhase::Moved, {4, 0}, 1));
    EXPECT_FALSE(director().handleTouch(TouchPhase::Ended, {5, 0}, 1));
    EXPECT_EQ(journal, (Journal{"refusing:began@3"}));
}

TEST_F(DirectorTest, ABeganAfterALostEndCancelsTheStaleTouchFirst) {
    // The held touch (id 1) never got its end. A "began" of the same finger, or of another while
    // the host says the held one is up, cancels it and is delivered; while the held finger is
    // still down another finger stays refused.
    struct Case {
        const char* name;
        int nextId;
        // Empty means that no callback is set at all, which is not the same as a host that answers
        // "up".
        std::optional<bool> heldIsDown;
        Journal expected;
    };
    // The cancel carries the point of the new began (5), not the last point of the held touch (1).
    const Journal recovered{"top:began@1", "top:cancelled@5", "top:began@5", "top:ended@6"};
    // A second began of the held finger proves by itself that the end was lost, so the host's
    // answer makes no difference there. For another finger only a clear "up" frees the held touch;
    // with no answer the Director keeps it.
    for (const Case& c : {Case{"same finger, no host answer", 1, std::nullopt, recovered},
                          Case{"same finger, host says down", 1, true, recovered},
                          Case{"other finger, host says up", 2, false, recovered},
                          Case{"other finger, host says down", 2, true, Journal{"top:began@1"}},
                          Case{"other finger, no host answer", 2, std::nullopt, Journal{"top:began@1"}}}) {
        SCOPED_TRACE(c.name);
        Director::reset();
        journal.clear();
        auto scene = Scene::create();
        scene->addChild(std::make_shared<TouchRoot>("top", journal, true));
        director().runWithScene(scene);
        if (c.heldIsDown) {
            // Answers for the held finger only. A Director that asked about the new finger's id
            // would be told "up" and fail the "host says down" row.
            director().setTouchIsDown([&](int id) { return id == 1 && *c.heldIsDown; });
        }
        ASSERT_TRUE(director().handleTouch(TouchPhase::Began, {1, 0}, 1));
        // The refused cases expect just the first began; the recovered ones have four entries.
        const bool delivered = c.expected.size() > 1;
        EXPECT_EQ(director().handleTouch(TouchPhase::Began, {5, 0}, c.nextId), delivered);
        EXPECT_EQ(director().handleTouch(TouchPhase::Ended, {6, 0}, c.nextId), delivered);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(DirectorTest, ASceneChangeDropsTheHeldTouch) {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<TouchRoot>("old", journal, true));
    director().runWithScene(scene);
    EXPECT_TRUE(director().handleTouch(TouchPhase::Began, {1, 0}, 1));

    auto next = Scene::create();
    next->addChild(std::make_shared<TouchRoot>("new", journal, true));
    director().replaceScene(next);
    frames(1);
    // The old scene is not sent a cancel and the new one never sees the end of a touch it didn't
    // start. Finger 2 is then accepted although finger 1's end was not delivered.
    EXPECT_FALSE(director().handleTouch(TouchPhase::Ended, {2, 0}, 1));
    EXPECT_TRUE(director().handleTouch(TouchPhase::Began, {3, 0}, 2));
    EXPECT_EQ(journal, (Journal{"old:began@1", "new:began@3"}));
}

TEST_F(DirectorTest, FramesShowTheRunningSceneAndFadeThroughBlack) {
    director().setFrameSize({8, 4});
    auto red = Scene::create();
    red->addChild(ColorLayer::create({255, 0, 0, 255}));
    director().runWithScene(red);
    auto frame = director().renderFrame();
    ASSERT_EQ(frame->width(), 8);
    ASSERT_EQ(frame->height(), 4);
    // The far corner shows that a ColorLayer made without a size fills the frame.
    EXPECT_EQ(frame->pixel(7, 3), 0xffff0000u);

    auto blue = Scene::create();
    blue->addChild(ColorLayer::create({0, 0, 255, 255}));
    director().replaceScene(blue, 1);
    director().tick(0.25f); // the fade starts at the end of this tick
    struct Step {
        float dt;
        uint32_t pixel;
    };
    // The fade lasts 1 s, half for each scene. At 0.25 s the old scene is halfway to black, 255 /
    // 2 cut to 0x7f red; at 0.75 s the new one is halfway up, 0x7f blue; at 1.25 s the fade is
    // over and the blue is full.
    for (const Step s : {Step{0.25f, 0xff7f0000}, Step{0.5f, 0xff00007f}, Step{0.5f, 0xff0000ff}}) {
        director().tick(s.dt);
        EXPECT_EQ(director().renderFrame()->pixel(0, 0), s.pixel);
    }
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(DirectorTest, EdgeRowsABackgroundLeavesUncoveredShowItsEdgeInsteadOfBlack) {
    // A 16:9 phone is a little taller than the 1136-point pictures: the strip above and below
    // must not show as a black line. Farther in, or with no background at all, black stays.
    director().setFrameSize({6, 20});
    const Color4B rose{250, 200, 220, 255};
    struct Case {
        const char* name;
        float bottom, height; // the background's rows, from the bottom
        int row;              // frame row, top first
        uint32_t pixel;
    };
    const uint32_t roseEdge = premultiply(rose);
    // The layer counts from the bottom and the frame row from the top. Bottom 1 and height 18
    // cover frame rows 1 to 18, leaving 0 and 19 open. Bottom 0 and height 18 leave rows 0 and 1
    // open, and the second is still filled. Height 10 leaves ten rows open, too many for filling,
    // so row 0 stays black.
    const Case cases[] = {
        {"one row short at each edge: top row", 1, 18, 0, roseEdge},
        {"one row short at each edge: bottom row", 1, 18, 19, roseEdge},
        {"two rows short at the top", 0, 18, 1, roseEdge},
        {"too far short: black", 0, 10, 0, 0xff000000u},
        {"nothing drawn: black", 0, 0, 19, 0xff000000u},
    };
    for (const Case& c : cases) {
        auto scene = Scene::create();
        // Height 0 stands for a scene with no background node, not for an empty one.
        if (c.height > 0) {
            auto background = ColorLayer::create(rose, 6, c.height);
            background->setPosition(0, c.bottom);
            scene->addChild(background);
        }
        director().runWithScene(scene);
        // The Director isn't reset between cases, so from the second on a scene is already
        // running; this tick lets a pending change happen without any time passing.
        director().tick(0.0f);
        const auto frame = director().renderFrame();
        EXPECT_EQ(frame->pixel(3, c.row), c.pixel) << c.name;
        for (int y = 0; y < frame->height(); ++y) {
            // The top byte is alpha: filled or black, a row must never be left see-through.
            EXPECT_EQ(frame->pixel(0, y) >> 24, 0xffu) << c.name << ": row " << y << " is not opaque";
        }
    }
}

// The frame buffer is reused across frames: nothing of one frame may show in the next, and a
// frame still held by its taker is never drawn over.
TEST_F(DirectorTest, ReusedFrameShowsOnlyTheCurrentScene) {
    director().setFrameSize({8, 4});
    auto scene = Scene::create();
    auto red = ColorLayer::create({255, 0, 0, 255});
    red->setContentSize({4, 4});
    scene->addChild(red);
    director().runWithScene(scene);
    auto held = director().renderFrame();
    ASSERT_EQ(held->pixel(0, 0), 0xffff0000u);
    ASSERT_EQ(held->pixel(7, 0), 0xff000000u);

    red->setPosition({4, 0});
    auto next = director().renderFrame();
    // "held" still owns the first image, so this frame has to be drawn into another one.
    EXPECT_NE(next.get(), held.get());
    EXPECT_EQ(held->pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(next->pixel(0, 0), 0xff000000u);
    EXPECT_EQ(next->pixel(7, 0), 0xffff0000u);
    // Kept only to compare addresses, as both owners are dropped next and the Director is then
    // free to reuse the image.
    const Image* buffer = next.get();
    held.reset();
    next.reset();

    red->setPosition({2, 0});
    auto reused = director().renderFrame();
    EXPECT_EQ(reused.get(), buffer);
    // The layer now covers x from 2 to 5. Pixel 7 was red in the frame this buffer held before, so
    // black there shows that the old content is gone.
    EXPECT_EQ(reused->pixel(0, 0), 0xff000000u);
    EXPECT_EQ(reused->pixel(2, 0), 0xffff0000u);
    EXPECT_EQ(reused->pixel(7, 0), 0xff000000u);
}

TEST_F(DirectorTest, EachSceneThatStartsRunningIsTracedByName) {
    EventTraceCapture trace;
    auto home = Scene::create();
    home->setName("scene_home");
    auto loading = Scene::create();
    loading->setName("scene_loading");
    director().runWithScene(home);
    director().replaceScene(loading, 0.5f);
    frames(1);
    // Cuts the fade to "loading" short after one frame. Its line is in the trace all the same,
    // because a scene is traced when it starts running, not when its fade ends.
    director().replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{"scene scene_home", "scene scene_loading", "scene (unnamed)"}));
}

// Damage tracking redraws only what changed: each kind of change, played once with it and once
// without, must give the same frames, and the small changes must redraw only part of the frame.
TEST_F(DirectorTest, DamageTrackingGivesTheFramesOfWholeRedraws) {
    // Owns every node for the whole run, so those outside the scene (dab always, extra before and
    // after its steps) stay alive for the steps that use them.
    struct Nodes {
        std::shared_ptr<Scene> scene;
        std::shared_ptr<Sprite> plain, turned, dab, extra;
        std::shared_ptr<ColorLayer> patch;
        std::shared_ptr<RenderTexture> canvas;
    };
    // A soft-edged picture: filtered draws of it reach past its pixels.
    auto picture = Image::create(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Alpha grows by 60 for each pixel from the nearest edge: 0 on the border and at most
            // 4 * 60 = 240 in the middle, which fits in a byte.
            const auto a = static_cast<uint8_t>(std::min({x, y, 9 - x, 9 - y}) * 60);
            picture->setPixel(x, y, premultiply({static_cast<uint8_t>(25 * x), 90, 200, a}));
        }
    }
    auto texture = std::make_shared<Texture>();
    texture->image = picture;
    struct Step {
        const char* name;
        std::function<void(Nodes&)> change;
        bool partial; // expected to redraw under half of the frame
    };
    // Each step works on what the steps before it left, so their order matters; "nothing changes"
    // must stay second because the last check reads its share by index. A false only means that no
    // limit is checked, not that the whole frame must be redrawn.
    const Step steps[] = {
        {"first frame", [](Nodes&) {}, false},
        {"nothing changes", [](Nodes&) {}, true},
        {"a sprite moves by a fraction of a pixel", [](Nodes& n) { n.plain->setPosition(20.4f, 31.3f); },
         true},
        {"a turned sprite turns", [](Nodes& n) { n.turned->setRotation(41); }, true},
        {"a dab on the canvas",
         [](Nodes& n) {
             // The dab is drawn straight into the canvas and is not in the scene. No scene node
             // moves, so the tracking has to notice that the canvas's pixels changed.
             n.canvas->begin();
             n.dab->visit();
             n.canvas->end();
         },
         true},
        {"another dab elsewhere",
         [](Nodes& n) {
             n.dab->setPosition(30, 8);
             n.canvas->begin();
             n.dab->visit();
             n.canvas->end();
         },
         true},
        {"a sprite hides", [](Nodes& n) { n.plain->setVisible(false); }, true},
        {"it shows again elsewhere",
         [](Nodes& n) {
             n.plain->setVisible(true);
             n.plain->setPosition(44, 62);
         },
         true},
        {"it jumps far", [](Nodes& n) { n.plain->setPosition(12, 20); }, true},
        {"a layer's colour and opacity", [](Nodes& n) { n.patch->setOpacity(128); }, true},
        {"a sprite goes behind the background", [](Nodes& n) { n.scene->reorderChild(n.turned, -1); }, false},
        {"a sprite is added", [](Nodes& n) { n.scene->addChild(n.extra, 5); }, false},
        {"it is removed", [](Nodes& n) { n.scene->removeChild(n.extra); }, false},
        {"the canvas cleared", [](Nodes& n) { n.canvas->clear(0, 0, 0, 0); }, true},
        // The background covers the edge rows, so what changes there is redrawn in part.
        {"a sprite moves along the top edge", [](Nodes& n) { n.plain->setPosition(30, 94); }, true},
        {"and along the bottom edge", [](Nodes& n) { n.plain->setPosition(31, 2); }, true},
        {"a scaled sprite drawn as before", [](Nodes& n) { n.turned->setRotation(0); }, true},
        {"and again, from its copy", [](Nodes& n) { n.plain->setPosition(12, 20); }, true},
        {"many small changes apart",
         [](Nodes& n) {
             for (int i = 0; i < 9; ++i) {
                 auto dot = ColorLayer::create({static_cast<uint8_t>(20 * i), 40, 200, 180}, 2, 2);
                 dot->setPosition(static_cast<float>(i % 3) * 25 + 3, static_cast<float>(i / 3) * 40 + 5);
                 n.patch->addChild(dot);
             }
         },
         true},
        {"they move",
         [](Nodes& n) {
             // The dots are children of the patch, so this is a change below a node that itself
             // stays the same.
             for (const auto& dot : n.patch->getChildren()) {
                 dot->setPosition(dot->getPosition().x + 1, dot->getPosition().y);
             }
         },
         true},
    };
    std::vector<Director::FrameChange> changes;
    // A non-null shares also turns on the collecting of changes, so both lists get one entry per
    // step, from that run alone.
    const auto play = [&](bool tracking, std::vector<double>* shares) {
        Director::reset();
        Director::setDamageTracking(tracking);
        // No design resolution is set, so one point is one pixel and the positions below can be
        // read as pixels.
        director().setFrameSize({64, 96});
        Nodes n;
        n.scene = Scene::create();
        n.scene->addChild(ColorLayer::create({250, 200, 220, 255}));
        n.plain = Sprite::createWithTexture(texture);
        n.plain->setPosition(20, 30);
        n.turned = Sprite::createWithTexture(texture);
        n.turned->setPosition(40, 40);
        n.turned->setRotation(30);
        n.turned->setScale(1.7f);
        n.patch = ColorLayer::create({10, 120, 60, 200}, 12, 8);
        n.patch->setPosition(6, 70);
        n.canvas = RenderTexture::create(40, 30);
        n.canvas->setPosition(32, 60);
        n.dab = Sprite::createWithTexture(texture);
        n.dab->setPosition(12, 14);
        n.dab->setScale(1.3f);
        n.extra = Sprite::createWithTexture(texture);
        n.extra->setPosition(50, 20);
        for (const auto& node : std::vector<std::shared_ptr<Node>>{n.plain, n.turned, n.patch, n.canvas}) {
            n.scene->addChild(node);
        }
        director().runWithScene(n.scene);
        std::vector<Image> frames;
        for (const Step& step : steps) {
            step.change(n);
            // With a step of zero nothing moves by time, and both runs differ from frame to frame
            // only by the step's change.
            director().tick(0.0f);
            // Copied, because the Director may draw a later frame into the same image.
            frames.emplace_back(*director().renderFrame());
            if (shares) {
                shares->push_back(director().lastRedrawnShare());
                changes.push_back(director().lastFrameChange());
            }
        }
        // The switch belongs to the class rather than to one Director, so it is put back on for
        // the tests that follow.
        Director::setDamageTracking(true);
        return frames;
    };
    std::vector<double> shares;
    const std::vector<Image> tracked = play(true, &shares);
    const std::vector<Image> whole = play(false, nullptr);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        const Image& a = tracked[i];
        const Image& b = whole[i];
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        // Counted rather than checked pixel by pixel, so a bad step gives one failure and not up
        // to 64 * 96 = 6144.
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
        if (steps[i].partial) {
            EXPECT_LT(shares[i], 0.5);
        }
        // A host shows only what the frame says changed: every pixel that differs from the frame
        // before lies inside it, and an unchanged frame says so.
        const Director::FrameChange& change = changes[i];
        // The first frame has none before it to compare with, and a frame reported as wholly
        // changed has no outside.
        if (i == 0 || change.whole) {
            continue;
        }
        int outside = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool inside =
                    std::any_of(change.areas.begin(), change.areas.end(), [&](const IntRect& r) {
                        // The right and bottom bounds are exclusive: an area with x 4 and width 3
                        // holds columns 4, 5 and 6.
                        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                    });
                // With no areas at all every pixel is outside, so a frame that reports no change
                // must equal the one before it exactly.
                outside += !inside && a.pixel(x, y) != tracked[i - 1].pixel(x, y);
            }
        }
        EXPECT_EQ(outside, 0);
        if (std::string(steps[i].name) == "nothing changes") {
            EXPECT_FALSE(change.any());
        }
    }
    // The partial check only asks for under half; an unchanged scene must redraw nothing.
    EXPECT_EQ(shares[1], 0.0);
}

} // namespace
} // namespace sparkle
