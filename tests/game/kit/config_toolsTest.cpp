/*
 * Drives a tool layer with simulated touches and checks what the behaviours attached to it do:
 * painting or wiping a surface, streaming particles, playing a looped sound, and acting inside an
 * area. The usual path is to build a surface or node, attach a behaviour to the shared tool, send
 * touches through the root, then read back pixels, callbacks or trace lines. Timing matters,
 * because on a move the tool point is still where the previous event left it. Drags therefore
 * repeat their last point, so that a move is handled with the tool point there. The closing cases
 * check a one-based table lookup and need no world.
 */
#include "game/kit/config_tools.h"

#include "KitFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "game/kit/toolsFunc.h"

#include <fstream>

namespace sparkle {
namespace {

using kittest::KitWorld;

// A stand-in surface with the three members the scratch behaviour uses.
struct Surface {
    std::shared_ptr<Sprite> scratchSprite;
    std::shared_ptr<RenderTexture> renderTexture;
    // Returns a share from 0 to 1, not a percentage. The limit is rounded up to a whole alpha
    // value, so 0.5 gives 127.5 and then 128, and pixels of alpha 0 to 127 count as transparent.
    // With 0 no pixel is below the limit and the share is 0.
    float getPercentageTransparent(float alpha) const {
        const auto& image = *renderTexture->image();
        const auto below = countPixelsWithAlphaBelow(image, static_cast<uint8_t>(std::ceil(alpha * 255)));
        return static_cast<float>(below) / static_cast<float>(image.width() * image.height());
    }
};

// Takes a straight colour and premultiplies it, because the image keeps premultiplied pixels; at()
// undoes this when reading back.
std::shared_ptr<Sprite> solid(int width, int height, Color4B color) {
    auto image = Image::create(width, height);
    image->fill(premultiply(color));
    auto texture = std::make_shared<Texture>();
    texture->image = image;
    return Sprite::createWithTexture(texture);
}

// Holds one 20 x 20 tool whose tool point is its centre, so the position given to the tool is also
// the place where it paints. The behaviour under test is attached in each test body, after SetUp
// has put the tool among the touch responders.
class Tools : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        tool = ToolLayer::create(solid(20, 20, {255, 255, 255, 255}));
        tool->moveOnTouch = true;
        tool->toolPointLocal = {10, 10};
        tool->setPosition(toolHome);
        root->addChild(tool);
        root->addToTouchResponders(tool);
        brush = solid(10, 10, {255, 255, 255, 255});
    }

    // A 100 x 100 surface whose lower-left corner is at (200, 300); covered or empty.
    std::shared_ptr<Surface> surface(Color4B color, bool covered) {
        auto s = std::make_shared<Surface>();
        s->scratchSprite = solid(100, 100, color);
        s->renderTexture = RenderTexture::create(100, 100);
        // The position is the centre: 250 - 50 and 350 - 50 give the corner (200, 300).
        s->renderTexture->setPosition(250, 350);
        if (covered) {
            // clear takes channels from 0 to 1, hence the division. An uncovered surface skips
            // this and starts transparent.
            s->renderTexture->clear(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
        }
        return s;
    }
    // Reads the straight colour under a world point. Image rows run down from the top while node
    // space runs up, so the row is flipped: (250, 350) is (50, 50) in the surface and pixel (50,
    // 49). The 99 ties this to surfaces 100 high, and the point must lie on the surface.
    static Color4B at(const Surface& s, Vec2 world) {
        const Vec2 local = s.renderTexture->convertToNodeSpace(world);
        return unpremultiply(
            s.renderTexture->image()->pixel(static_cast<int>(local.x), 99 - static_cast<int>(local.y)));
    }
    // A stroke that stamps once on the point: the tool is picked up with its tool point there
    // and the finger rests (the tool point trails the finger by one event). Then it glides back.
    void strokeOver(Vec2 point) {
        tool->setPosition(point);
        // The first point is the pick-up and the second is one move, so there is a single stamp.
        // Without the second point there would be no move and nothing painted.
        drag({point, point});
        step(0.25f);
    }

    // Outside the surface, which begins at x 200, so a pick-up here does not touch its pixels.
    const Vec2 toolHome{50, 50};
    // The centre of the surface, 45 points clear of its edges with a 10-point brush.
    const Vec2 spot{250, 350};
    std::shared_ptr<ToolLayer> tool;
    std::shared_ptr<Sprite> brush;
};

// The alpha expected at the spot after a number of strokes over it.
struct FadeCase {
    int strokes;
    int alpha;
};

class ToolsErase : public Tools, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ToolsErase, ScratchOutAt07FadesTheSpotStrokeByStroke) {
    auto s = surface({255, 0, 0, 255}, true);
    // The 0.7 is the share of alpha that one stamp leaves behind, so the strokes multiply.
    config_tools::performScratch(*tool, s, true, brush, {}, 0.7f);
    for (int i = 0; i < GetParam().strokes; ++i) {
        strokeOver(spot);
    }
    EXPECT_NEAR(at(*s, spot).a, GetParam().alpha, 3);
    EXPECT_EQ(at(*s, {215, 315}).a, 255) << "away from the stroke";
}

// Starting from 255, one stroke leaves 255 * 0.7 = 178.5, two leave 125, three 87.5, and eight 255
// * 0.7^8 = 14.7. The test allows 3 either way for rounding to whole alpha values at each stamp.
INSTANTIATE_TEST_SUITE_P(Strokes, ToolsErase,
                         ::testing::Values(FadeCase{1, 178}, FadeCase{2, 125}, FadeCase{3, 87},
                                           FadeCase{8, 15}));

TEST_F(Tools, ScratchReportsTheTransparentShareAtEveryTouchEnd) {
    auto s = surface({255, 0, 0, 255}, true);
    // Centred on the spot, this brush spans x 130 to 370 and y 230 to 470, which covers the whole
    // surface. One stamp at opacity 0 must therefore bring the share to exactly 1.
    auto wide = solid(240, 240, {255, 255, 255, 255});
    std::vector<float> reports;
    config_tools::performScratch(
        *tool, s, true, wide, [&](float share) { reports.push_back(share); }, 0.0f);
    tap(toolHome);
    // Lets the tool finish its way home before the next stroke places it.
    step(0.25f);
    strokeOver(spot);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[0], 0.0f) << "a tap paints nothing and still reports";
    EXPECT_FLOAT_EQ(reports[1], 1.0f);
}

// Leaves out the callback and the opacity, so it also checks that both have usable defaults. A
// point 35 away on each axis must remain empty.
TEST_F(Tools, ScratchInStartsWithTheDefaultFullOpacity) {
    auto s = surface({0, 0, 255, 255}, false);
    config_tools::performScratch(*tool, s, false, brush);
    strokeOver(spot);
    EXPECT_EQ(at(*s, spot), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(*s, {215, 315}).a, 0);
}

// Whether a stamp first clears what lies under it, and whether red from the first stroke should
// still show after the second.
struct ReplaceCase {
    bool eraseOnScratch;
    bool redLeft;
};

class ToolsRepaint : public Tools, public ::testing::WithParamInterface<ReplaceCase> {};

// Paints red and then blue at half opacity on the same spot. With erasing, the red is cleared
// first and blue alone remains at alpha 128. Without it, blue goes over red: alpha is 0.5 + 0.5 *
// 0.5 = 0.75, or 191, and the straight colour is about 170 blue and 85 red. The limits 160 and 40
// separate these outcomes.
TEST_P(ToolsRepaint, EraseOnScratchReplacesTheOldColour) {
    auto s = surface({255, 0, 0, 255}, false);
    config_tools::performScratch(*tool, s, false, brush, {}, 0.5f, GetParam().eraseOnScratch);
    strokeOver(spot);
    // Swapped after the behaviour was attached, so the second stroke is blue only if the picture
    // is read from the surface when painting.
    s->scratchSprite = solid(100, 100, {0, 0, 255, 255});
    strokeOver(spot);
    const Color4B c = at(*s, spot);
    EXPECT_GT(c.b, 160);
    EXPECT_EQ(c.r > 40, GetParam().redLeft);
    EXPECT_NEAR(c.a, GetParam().eraseOnScratch ? 128 : 191, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ToolsRepaint,
                         ::testing::Values(ReplaceCase{true, false}, ReplaceCase{false, true}));

TEST_F(Tools, EraseOnScratchWithASoftBrushPaintsAColourOverItselfSolid) {
    // A brush of half alpha all over, as a soft brush's edge is: each stamp clears half of the
    // spot and puts half of the picture back, so repeated stamps close in on the picture itself.
    brush = solid(10, 10, {255, 255, 255, 128});
    auto s = surface({0, 200, 0, 255}, false);
    config_tools::performScratch(*tool, s, false, brush, {}, 1.0f, true);
    // Each stamp halves the distance to full alpha: 0.5, 0.75, 0.875 and so on to about 0.984
    // after six, which is 251. Five would reach only about 247 and miss the limit of 250.
    for (int i = 0; i < 6; ++i) {
        strokeOver(spot);
    }
    const Color4B c = at(*s, spot);
    EXPECT_GE(c.a, 250) << "the colour does not thin where the brush passes again";
    EXPECT_NEAR(c.g, 200, 3);
}

// A finger faster than the touch events: two moves 60 points apart along the surface. The
// stroke between them is painted without a gap, with the dabs of a 10-point brush spaced at most
// 2.5 points apart (each dab leaves a 10 x 10 square, so a run of separate ones would show as
// squares with holes), and the share is still heard once at the touch end.
TEST_F(Tools, AFastStrokeIsContinuousBetweenTouchEvents) {
    auto s = surface({0, 0, 255, 255}, false);
    std::vector<float> reports;
    config_tools::performScratch(*tool, s, false, brush, [&](float share) { reports.push_back(share); });
    const Vec2 start{215, 350}, end{275, 350};
    tool->setPosition(start);
    // The end is given twice because the first move is still handled with the tool point at the
    // start; the second one carries the stroke across.
    drag({start, end, end});
    for (float x = start.x; x <= end.x; x += 1) {
        EXPECT_EQ(at(*s, {x, 350}).a, 255) << "a gap at x " << x;
    }
    // The brush reaches 5 points above the line, to y 355, so 356 is just outside.
    EXPECT_EQ(at(*s, {245, 356}).a, 0) << "the stroke is no wider than the brush";
    ASSERT_EQ(reports.size(), 1u);
    // Dabs centred from x 215 to 275 cover x 210 to 280, a band of 70 x 10 pixels. That is 700 of
    // 10000 painted, leaving a transparent share of 0.93.
    EXPECT_NEAR(reports[0], 1.0f - 70.0f * 10.0f / 10000.0f, 0.002f);
}

// Scratch-out the same way: a fast wipe fades the whole stretch, not every 60th point of it.
TEST_F(Tools, AFastWipeErasesTheWholeStretch) {
    auto s = surface({255, 0, 0, 255}, true);
    // At opacity 0 one pass clears a pixel fully, so overlapping dabs cannot alter the result and
    // the check can ask for exactly 0.
    config_tools::performScratch(*tool, s, true, brush, {}, 0.0f);
    const Vec2 start{215, 330}, end{275, 390};
    tool->setPosition(start);
    drag({start, end, end});
    // Samples the diagonal about every 1.2 points on each axis, much finer than the brush, so a
    // missed dab would show.
    for (float t = 0; t <= 1; t += 0.02f) {
        const Vec2 p{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
        EXPECT_EQ(at(*s, p).a, 0) << "left at " << p.x << ", " << p.y;
    }
}

// A picture with a soft edge, painted over and over, keeps its edge: every stamp mixes the spot
// toward the picture, so half-transparent pixels stay half transparent instead of building up.
TEST_F(Tools, RepeatedStrokesKeepAHalfTransparentPictureAsItIs) {
    auto s = surface({255, 120, 100, 128}, false);
    config_tools::performScratch(*tool, s, false, brush);
    // Plain layering of a half-transparent picture would reach alpha 251 after six stamps, far
    // from the 128 expected here.
    for (int i = 0; i < 6; ++i) {
        strokeOver(spot);
    }
    const Color4B c = at(*s, spot);
    EXPECT_NEAR(c.a, 128, 2);
    // The tolerance is wider than for alpha because green is stored premultiplied, as about 60;
    // one stored step becomes two when it is converted back.
    EXPECT_NEAR(c.g, 120, 4);
}

// Two behaviours on the same tool must both paint and both report, while using a single painter
// that exists only during the touch.
TEST_F(Tools, StackedScratchBehavioursShareOnePainterForATouch) {
    auto first = surface({255, 0, 0, 255}, true);
    auto second = surface({0, 255, 0, 255}, true);
    second->renderTexture->setPosition(250, 350);
    int reports = 0;
    config_tools::performScratch(
        *tool, first, true, brush, [&](float) { ++reports; }, 0.0f);
    config_tools::performScratch(
        *tool, second, true, brush, [&](float) { ++reports; }, 0.0f);
    // These pointers are only compared with each other and with null. The painter is gone once the
    // drag ends, so they must not be followed.
    std::vector<const Scribble*> painters;
    tool->addTouchMovedAction([&](ToolLayer& sender, float, float) {
        painters.push_back(toolBehaviourState(sender).scribblePainter.get());
    });
    // One pick-up and two moves, hence two noted painters; the second move brings the stroke to
    // the spot.
    drag({toolHome, spot, spot});
    ASSERT_EQ(painters.size(), 2u);
    EXPECT_NE(painters[0], nullptr);
    EXPECT_EQ(painters[0], painters[1]);
    EXPECT_EQ(toolBehaviourState(*tool).scribblePainter, nullptr) << "released at touch end";
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(at(*first, spot).a, 0);
    EXPECT_EQ(at(*second, spot).a, 0);
}

// Runs the scratch behaviour on a layer made by addScratchLayer instead of the local Surface, and
// checks that the reported share is the one the layer itself gives.
TEST_F(Tools, ErasesAModelSurfaceWhereTheToolPasses) {
    picture("spa/foam.png", 100, 100, {255, 255, 255, 255});
    auto foam = toolsFunc::addScratchLayer("spa/foam.png", true, brush, root, 200, 300, 1, 90);
    std::vector<float> reports;
    config_tools::performScratch(
        *tool, foam, true, brush, [&](float share) { reports.push_back(share); }, 0.0f);
    strokeOver(spot);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0], 0.01f, 0.001f) << "a 10 x 10 hole in 100 x 100";
    EXPECT_FLOAT_EQ(reports[0], foam->getPercentageTransparent());
}

TEST_F(Tools, ParticleStreamFollowsTheToolAndStopsOnRelease) {
    picture("spark.png", 4, 4, {255, 255, 255, 255});
    {
        // The inner block closes the stream, so the file is written out before the emitter is made
        // from it.
        std::ofstream out(folder / "spark.plist");
        out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>texture</key><string>spark.png</string><key>maxParticles</key><integer>100</integer>"
               "<key>emissionRate</key><real>60</real><key>duration</key><real>-1</real>"
               "<key>life</key><real>5</real><key>speed</key><real>0</real>"
               "<key>positionType</key><string>relative</string></dict></plist>";
    }
    auto particleLayer = Node::create();
    particleLayer->setPosition(100, 0);
    root->addChild(particleLayer, 5);
    // The emitter is added to the given layer straight away but stays inactive until the pick-up.
    config_tools::withParticleAnimation(*tool, "spark.plist", {20, 0}, 7, particleLayer);
    ASSERT_EQ(particleLayer->getChildrenCount(), 1u);
    auto emitter = std::dynamic_pointer_cast<ParticleSystem>(particleLayer->getChildren()[0]);
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->getZOrder(), 7);
    // The plist asks for relative; the behaviour replaces that, so particles already born do not
    // travel with the emitter.
    EXPECT_EQ(emitter->getPositionType(), ParticlePositionType::Free);
    EXPECT_FALSE(emitter->isActive());

    root->onTouch(TouchPhase::Began, toolHome);
    // The layer stands at x 100, so the world point (60, 40) is (-40, 40) inside it.
    EXPECT_TRUE(emitter->isActive());
    // The tool's lower-left corner is at (40, 40): its point (20, 0) is (60, 40) in the world.
    EXPECT_EQ(emitter->getPosition(), Vec2(-40, 40));
    step(0.5f);
    // Sent twice because the emitter follows one move late. With the tool centred on (150, 250)
    // its corner is (140, 240), the point (20, 0) is (160, 240) in the world, and that is (60,
    // 240) in the layer.
    root->onTouch(TouchPhase::Moved, Vec2{150, 250});
    root->onTouch(TouchPhase::Moved, Vec2{150, 250});
    EXPECT_EQ(emitter->getPosition(), Vec2(60, 240));
    step(0.5f);
    root->onTouch(TouchPhase::Ended, Vec2{150, 250});
    EXPECT_FALSE(emitter->isActive());
    const size_t alive = emitter->getParticleCount();
    EXPECT_GT(alive, 0u);
    const auto positions = emitter->particlePositionsInParentSpace();
    // Speed is 0 and life is 5 s, so particles from the first half second are still near x -40,
    // although the emitter has moved to 60.
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](Vec2 p) { return p.x < 0; }))
        << "particles born at pick-up stay there";
    step(0.5f);
    EXPECT_LE(emitter->getParticleCount(), alive) << "no new particles";
}

TEST_F(Tools, SoundOnPickupIsStoppedByItsHandleOnRelease) {
    config_tools::playSoundOnPickup(*tool, "sfx/spa/shower.mp3", true);
    drag({toolHome, {60, 60}});
    const auto& lines = trace.lines();
    auto played = std::find(lines.begin(), lines.end(), "effect \"sfx/spa/shower.mp3\" loop=1");
    ASSERT_NE(played, lines.end());
    auto stopped = std::find_if(played, lines.end(),
                                [](const std::string& l) { return l.rfind("effect-stop", 0) == 0; });
    ASSERT_NE(stopped, lines.end());
    // Copied because clearing the trace below invalidates the iterator and the line it points to.
    const std::string firstStop = *stopped;
    step(0.25f);
    trace.clear();
    drag({toolHome, {60, 60}});
    // Handles count up: the second pick-up stops its own, not the first.
    const auto second = std::find_if(trace.lines().begin(), trace.lines().end(),
                                     [](const std::string& l) { return l.rfind("effect-stop", 0) == 0; });
    ASSERT_NE(second, trace.lines().end());
    EXPECT_NE(*second, firstStop);
}

// Begins a touch twice with no end between, calling the tool directly. The first loop must be
// stopped by the second pick-up, otherwise nothing would stop it; after the final end, stops equal
// starts.
TEST_F(Tools, SoundOnPickupOfATouchLostWithoutItsEndStopsAtTheNextPickUp) {
    config_tools::playSoundOnPickup(*tool, "sfx/spa/shower.mp3", true);
    tool->onTouchBegan(50, 50);
    tool->onTouchBegan(50, 50);
    EXPECT_EQ(tracedCount("effect \"sfx/spa/shower.mp3\""), 2u);
    EXPECT_EQ(tracedCount("effect-stop"), 1u) << "the first loop stops when the second starts";
    tool->onTouchEnded(50, 50);
    EXPECT_EQ(tracedCount("effect-stop"), 2u);
}

TEST_F(Tools, AreaActionRunsOnlyOnMovesInsideTheArea) {
    std::vector<Vec2> calls;
    // The area spans 100 to 150 on both axes. The callback reads the tool point from the sender,
    // which is the same point the area is tested against.
    config_tools::actionInsideArea(
        *tool, Rect(100, 100, 50, 50), std::nullopt,
        [&](ToolLayer& sender, float, float) { calls.push_back(*sender.toolPoint); });
    root->onTouch(TouchPhase::Began, toolHome);
    // The tool point is where the tip stood before each move: home, then each earlier point.
    for (Vec2 p : {Vec2{120, 120}, Vec2{200, 120}, Vec2{149, 101}, Vec2{99, 120}, Vec2{120, 120}}) {
        root->onTouch(TouchPhase::Moved, p);
    }
    root->onTouch(TouchPhase::Ended, Vec2{120, 120});
    // The five moves see home, (120, 120), (200, 120), (149, 101) and (99, 120). The second and
    // fourth lie inside. The last position sent is inside too, but no later move sees it, so it
    // adds no call.
    EXPECT_EQ(calls, (std::vector<Vec2>{{120, 120}, {149, 101}}));
}

TEST_F(Tools, AreaActionCanTestInTheSpaceOfAModelLayer) {
    auto model = Node::create();
    model->setPosition(100, 100);
    model->setScale(0.5f);
    root->addChild(model);
    int calls = 0;
    // (0, 0, 100, 100) of the model covers (100, 100) to (150, 150) of the world.
    config_tools::actionInsideArea(
        *tool, Rect(0, 0, 100, 100), std::nullopt, [&](ToolLayer&, float, float) { ++calls; }, model);
    root->onTouch(TouchPhase::Began, toolHome);
    // In the model's space (140, 140) is (80, 80), inside the area, and (160, 160) is (120, 120),
    // outside it.
    for (Vec2 p : {Vec2{140, 140}, Vec2{160, 160}, Vec2{160, 160}}) {
        root->onTouch(TouchPhase::Moved, p);
    }
    root->onTouch(TouchPhase::Ended, Vec2{160, 160});
    EXPECT_EQ(calls, 1) << "only the move whose tool point was (140, 140)";
}

struct PickCase {
    int index;
    int value;
};

class ToolsGet : public ::testing::TestWithParam<PickCase> {};

// Index 1 is the first element. An index below the range gives the first value and one above it
// gives the last, so 0 yields 10 and 4 yields 30.
TEST_P(ToolsGet, PicksByOneBasedIndexAndClampsOutsideIt) {
    EXPECT_EQ(toolsGet::GetValueFormTable(std::vector<int>{10, 20, 30}, GetParam().index), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Indices, ToolsGet,
                         ::testing::Values(PickCase{1, 10}, PickCase{2, 20}, PickCase{3, 30}, PickCase{0, 10},
                                           PickCase{4, 30}));

} // namespace
} // namespace sparkle
