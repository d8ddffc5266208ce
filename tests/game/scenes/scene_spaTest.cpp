/*
 * Plays the spa scene with simulated fingers and checks what its tools do to the face, the sounds
 * and the page flow. A test first calls enterSpa for a character, then brings up a page with
 * toPage, next or previous, and uses dragTip to lead a tool's tip, rather than the finger, through
 * given points. Results are read back as visibility by tag, the clear share of a scratch layer,
 * the state of the eyes and counted trace lines. Blinks, delayed steps and click intervals run on
 * stepped time, so a changed wait can carry a check past a deadline. The later tests place page
 * changes and second touches inside those delays.
 */
#include "game/scenes/scene_spa.h"

#include "Placements.h"
#include "SpaFixture.h"
#include "game/kit/config_bench_spa.h"
#include "game/scenes/spa_tools.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle {
namespace {

namespace pl = placements;
using namespace scene_spa;

using SpaTest = SpaFixture;

// Counted for both directions: two masks put on and one taken off give 3.
const char* const kOnOff = "sfx/spa/p4_cucumber eye mask on & off eyes.mp3";
// Expected when the last worn mask comes off, not while one eye is still covered.
const char* const kFun = "sfx/spa/5 - spa is so much fun.mp3";

enum class Eye { Left, Right };

// The middle of the rectangle in which an eye takes a mask: the centre of its mask picture.
Vec2 eyeTarget(const SpaFixture& spa, Eye eye) {
    // The placement is in model points and world() turns it into screen points, so the target
    // follows the face on each device.
    const pl::Placement mask = pl::place(eye == Eye::Left ? pl::Group::LeftEyeMask : pl::Group::RightEyeMask);
    return spa.world({static_cast<float>(mask.centre().x), static_cast<float>(mask.centre().y)});
}

// The pimples of "spa/acne.png", in model points.
std::vector<Vec2> pimples() {
    const pl::Placement place = pl::place(pl::Group::Pimples);
    // These points are measured from the upper-left corner of the picture.
    const std::pair<float, float> inPicture[] = {{130, 30}, {220, 25},  {15, 213}, {325, 210},
                                                 {30, 270}, {310, 260}, {63, 300}, {280, 296}};
    std::vector<Vec2> points;
    for (const auto& [x, y] : inPicture) {
        // The model's y grows upwards, so the picture's y is taken from the top edge: {130, 30}
        // lies 130 to the right of the left edge and 30 below the top.
        points.push_back({static_cast<float>(place.x) + x, static_cast<float>(place.y + place.height) - y});
    }
    return points;
}

// Small circles around each point, for a brush a few points wide.
std::vector<Vec2> circlesAround(const SpaFixture& f, const std::vector<Vec2>& centres) {
    std::vector<Vec2> points;
    for (const Vec2& c : centres) {
        // Gives 17 points for each centre. The angle grows by about 45 degrees, two turns in all,
        // while the radius runs through 0, 3 and 6: k = 0 is the centre itself, k = 1 lies 3
        // points out at 45 degrees, and k = 2 lies 6 out at 90 degrees.
        for (int k = 0; k <= 16; ++k) {
            const float a = static_cast<float>(k) * 0.785f;
            const float r = static_cast<float>(k % 3) * 3.0f;
            points.push_back(f.world({c.x + r * std::cos(a), c.y + r * std::sin(a)}));
        }
    }
    return points;
}

TEST_F(SpaTest, EnteringShowsTheFaceBlinkingWithTheFirstPageAndItsButtons) {
    enterSpa(1);
    EXPECT_EQ(count("effect \"sfx/spa/making another nightmare.mp3\" loop=0"), 1u);
    EXPECT_EQ(eyes(), "open");
    EXPECT_TRUE(shown(_tagFeaturesEye1));
    // The open phase lasts about 2.5 s. This stop falls in the half-closed moment, the next 0.1 s
    // later in the closed one, and another 0.3 s brings the eyes open again. The overlay goes with
    // the open eyes and is hidden as soon as they half close.
    wait(2.45f);
    EXPECT_EQ(eyes(), "half");
    EXPECT_FALSE(shown(_tagFeaturesEye1));
    wait(0.1f);
    EXPECT_EQ(eyes(), "closed");
    wait(0.3f);
    EXPECT_EQ(eyes(), "open");
    EXPECT_EQ(config_bench::curPage, 1);
    // The first page has nothing before it, and the done button belongs to the last page.
    EXPECT_TRUE(child(config_bench::_tagNextBtn)->isVisible());
    EXPECT_FALSE(child(config_bench::_tagPreBtn)->isVisible());
    EXPECT_FALSE(child(config_bench::_tagDoneBtn)->isVisible());
    EXPECT_FALSE(shown(_tagScratchWater));
    EXPECT_FALSE(shown(_tagEyeMaskLeft));
    EXPECT_FALSE(shown(_tagNoseMask));
    auto layer = root();
    ASSERT_TRUE(layer);
    auto* tips = layer->getValue<config_bench::TipLayers>(config_bench::TIP_LAYERS_VALUE);
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->size(), 11u);
    // Hair tags count from 1, not from 0, above the character's base tag.
    for (int id = 1; id <= 3; ++id) {
        EXPECT_TRUE(onModel(dropData(1).baseTag + id));
    }
}

TEST_F(SpaTest, TheBenchHasItsFourButtonsElevenHiddenTipsAndOnePageShown) {
    enterSpa(2);
    struct Case {
        int tag;
        int priority;
        bool shown;
    };
    const Case cases[] = {{config_bench::_tagPreBtn, 1, false},
                          {config_bench::_tagNextBtn, 1, true},
                          {config_bench::_tagDoneBtn, 1, false},
                          {config_bench::_tagHome, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto button = root()->getChildByTag<ButtonLayer>(c.tag);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getTouchPriority(), c.priority);
        EXPECT_EQ(button->isVisible(), c.shown);
        EXPECT_FLOAT_EQ(button->minClickInterval, 1.0f);
        EXPECT_EQ(button->defaultTouchSound, "sfx/common/bottom icon click.mp3");
    }
    // The two buttons share one place, so they must not be visible together: next serves pages 1
    // to 8 and done page 9.
    EXPECT_EQ(child(config_bench::_tagDoneBtn)->getPosition(),
              child(config_bench::_tagNextBtn)->getPosition());
    // This default is static and shared by the whole ButtonLayer class, so a value left behind
    // would reach buttons built later for other scenes.
    EXPECT_TRUE(ButtonLayer::classDefaultTouchSound.empty()) << "the bench's default ends with its build";
    for (int page = 1; page <= 9; ++page) {
        // A page's tag is 1000 plus its number.
        EXPECT_EQ(bench()->getChildByTag(1000 + page)->isVisible(), page == 1) << page;
    }
    EXPECT_EQ(config_bench::_tipsLayer.size(), 11u);
    for (const auto& weak : config_bench::_tipsLayer) {
        auto tip = weak.lock();
        ASSERT_TRUE(tip);
        EXPECT_FALSE(tip->isVisible());
        EXPECT_EQ(tip->getPosition(), config_bench::_tipsLayer.front().lock()->getPosition());
    }
    // A tool's tip grows while it is held and shrinks when it is let go.
    auto towelTip = config_bench::_tipsLayer[0].lock();
    // Passing false keeps the finger down after the last point, so the test can look at the tip
    // while the tool is held. lastFinger remembers where to lift it.
    dragTip(tool(1, 1), {world({390, 500})}, false);
    wait(0.5f);
    EXPECT_TRUE(towelTip->isVisible());
    EXPECT_FLOAT_EQ(towelTip->getScale(), 1.0f);
    touch(TouchPhase::Ended, lastFinger);
    // After this the tip has shrunk to scale 0, so the next check reads the end of the animation.
    wait(0.55f);
    EXPECT_FLOAT_EQ(towelTip->getScale(), 0.0f);
}

TEST_F(SpaTest, AVisitAfterLeavingWithAMaskOnStartsBlinkingWithNoMasks) {
    enterSpa(1);
    toPage(3);
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    // The scene is left with a mask still counted, which must not carry over into the next visit.
    EXPECT_EQ(state->eyecount, 1);
    pressButton(config_bench::_tagHome);
    ASSERT_TRUE(waitForScene("home"));
    scene_loading::replaceWith(config_preload::spa(), [] { return scene_spa::create(); });
    ASSERT_TRUE(waitForScene("spa"));
    wait(0.1f);
    // Each visit has its own state, so the pointer from the first one is replaced before anything
    // is read through it.
    state = scene_spa::current();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->eyecount, 0);
    EXPECT_TRUE(state->_canWinkEye);
    EXPECT_EQ(eyes(), "open");
    EXPECT_FALSE(shown(_tagEyeMaskLeft));
    EXPECT_EQ(config_bench::curPage, 1);
}

TEST_F(SpaTest, TheBBCreamDuringABlinkLeavesTheEyeOverlayShowingBetweenBlinks) {
    enterSpa(1);
    toPage(9);
    // Steps to the exact moment at which the overlay is hidden by a blink. The loop ends only if
    // the eyes are blinking, so no mask may be on and no tool that closes the eyes may be held.
    while (eyes() != "half") {
        frames(1);
    }
    dragTip(tool(9, 1), {world({390, 400})});
    wait(1.3f);
    EXPECT_EQ(onModel(_tagFeatures)->getOpacity(), 0);
    // The cream fades the features to 0 but must leave the overlay's opacity at 255, or the open
    // eyes would lack it after the blink.
    EXPECT_EQ(onModel(_tagFeaturesEye1)->getOpacity(), 255);
    while (eyes() != "open") {
        frames(1);
    }
    EXPECT_TRUE(shown(_tagFeaturesEye1));
}

TEST_F(SpaTest, CharacterThreeHasNoEyeOverlayWhileBlinking) {
    enterSpa(3);
    // 200 frames are 3.3 s, more than the open phase of about 2.5 s and the blink after it, and
    // each frame is checked on its own.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        ASSERT_FALSE(shown(_tagFeaturesEye1)) << "frame " << i;
    }
}

TEST_F(SpaTest, SoapPaintsFoamWithClosedEyesAndTheTowelWipesItOff) {
    enterSpa(1);
    // A share of 1 means that the layer is wholly clear, so there is no foam yet. Painting lowers
    // the share and wiping raises it.
    EXPECT_FLOAT_EQ(share(_tagScratchSoap), 1.0f);
    dragTip(tool(1, 2), scrub({230, 360}, {550, 680}), false);
    // Checked while the finger is still down, because the eyes open again as soon as the soap is
    // let go.
    EXPECT_EQ(eyes(), "closed");
    EXPECT_EQ(effects("sfx/spa/2 - I like bubbles.mp3"), 1u);
    EXPECT_EQ(effects("sfx/common/bottom icon click.mp3"), 1u) << "the soap's touch sound is the bench's";
    touch(TouchPhase::Ended, lastFinger);
    frames(1);
    EXPECT_EQ(eyes(), "open");
    const float foamed = share(_tagScratchSoap, 0.5f);
    EXPECT_LT(foamed, 0.75f);
    wait(0.3f);
    dragTip(tool(1, 1), scrub({230, 360}, {550, 680}), false);
    EXPECT_EQ(eyes(), "closed");
    touch(TouchPhase::Ended, lastFinger);
    frames(1);
    // Compared with the share after soaping and not with 1: the towel must clear at least 15% more
    // of the layer but need not remove all the foam.
    EXPECT_GT(share(_tagScratchSoap, 0.5f), foamed + 0.15f);
    EXPECT_EQ(effects("sfx/spa/p1_sponge select.mp3"), 1u);
    EXPECT_EQ(effects("sfx/common/bottom icon click.mp3"), 1u) << "the towel plays its own sound only";
}

TEST_F(SpaTest, WaterDropsBecomeTheSurface055AfterTheShowerAndOnlyThenDoesTheTowelWipeThem) {
    enterSpa(2);
    // Taken while the water layer is still hidden, as the value to which the later wipes are
    // compared.
    const float covered = share(_tagScratchWater, 0.5f);
    auto shower = tool(1, 3);
    // The head is what shows of the shower: take it there.
    const Vec2 head = shower->convertToWorldSpace({71, 960});
    // The last argument is the point where the finger takes hold of the shower. The touch has to
    // begin there, since the rest of the picture is out of view.
    dragTip(shower, scrub({300, 400}, {480, 600}, 2), false, head);
    EXPECT_EQ(count("effect \"sfx/spa/p1_p2_p4_shower.mp3\" loop=1"), 1u);
    EXPECT_EQ(eyes(), "closed");
    touch(TouchPhase::Ended, lastFinger);
    auto drops = state->_waterAnimateLayer.lock();
    frames(1);
    // The animated drops come at once on release, while the surface that can be wiped waits for
    // 0.55 s.
    EXPECT_TRUE(drops->isVisible());
    EXPECT_FALSE(shown(_tagScratchWater));
    EXPECT_EQ(effects("sfx/spa/3 - Cool!.mp3"), 1u);
    // A towel at once passes over the hidden surface without a mark.
    dragTip(tool(1, 1), {world({390, 440}), world({390, 460}), world({390, 480})});
    // A wipe over the hidden surface must leave no trace, or holes would show as soon as the water
    // appears.
    EXPECT_FLOAT_EQ(share(_tagScratchWater, 0.5f), covered);
    wait(0.4f);
    EXPECT_FALSE(shown(_tagScratchWater)) << "not yet at 0.5 s";
    // The check before this stood at about 0.5 s and this one at about 0.6 s, one on each side of
    // the 0.55 s delay.
    wait(0.1f);
    EXPECT_TRUE(shown(_tagScratchWater));
    EXPECT_FALSE(drops->isVisible());
    wait(0.3f);
    dragTip(tool(1, 1), scrub({270, 280}, {510, 600}, 4));
    EXPECT_GT(share(_tagScratchWater, 0.5f), covered + 0.05f);
}

TEST_F(SpaTest, EyeMasksGoOnAndOffWithTheirClipsAndTheLastOneOffRestoresBlinking) {
    enterSpa(1);
    toPage(3);
    auto left = onModel<SpriteLayer>(_tagEyeMaskLeft);
    auto right = onModel<SpriteLayer>(_tagEyeMaskRight);
    // Remembered because a mask slides away when it is taken off and must be back in place for its
    // next use.
    const Vec2 leftHome = left->getPosition();
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    EXPECT_TRUE(left->isVisible());
    // The mask is either on the face or on the shelf, so its tool hides while it is worn.
    EXPECT_FALSE(tool(3, 1)->isVisible());
    EXPECT_EQ(state->eyecount, 1);
    EXPECT_FALSE(state->_canWinkEye);
    EXPECT_EQ(effects(kOnOff), 1u);
    // The second mask passes the worn left eye and goes on the right one.
    dragTip(tool(3, 2), {eyeTarget(*this, Eye::Left), eyeTarget(*this, Eye::Right)});
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(state->eyecount, 2);
    // Longer than the open phase of about 2.5 s, so blinking that was still on would be seen here.
    wait(3);
    EXPECT_EQ(eyes(), "closed") << "no blinking under the masks";

    tap(centre(left));
    // The removal is over 0.7 s after the tap began, and the tap itself uses up part of that.
    wait(0.6f);
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(left->getPosition(), leftHome);
    EXPECT_TRUE(tool(3, 1)->isVisible());
    EXPECT_EQ(state->eyecount, 1);
    EXPECT_EQ(effects(kOnOff), 3u);
    EXPECT_EQ(effects(kFun), 0u);
    wait(3);
    EXPECT_EQ(eyes(), "closed");

    tap(centre(right));
    wait(0.6f);
    EXPECT_EQ(state->eyecount, 0);
    EXPECT_TRUE(state->_canWinkEye);
    EXPECT_EQ(effects(kFun), 1u);
    EXPECT_EQ(eyes(), "open");
    // Blinking again: the open phase ran from the take-off's end, 0.7 s after the tap.
    wait(2.35f);
    EXPECT_EQ(eyes(), "half");
}

// An eye takes a mask as soon as the tool's tip enters a rectangle of the table's size centred on
// that eye's mask picture, wherever the screen puts the face: from below and from the side.
TEST_F(SpaTest, AnEyeTakesItsMaskWhereTheTipMeetsARectangleCentredOnTheMaskOnEveryDevice) {
    const OpeningDevice iphone4{TargetDevice::IPhone, {640, 960}};
    struct Device {
        const char* name;
        OpeningDevice device;
        Size target;
    };
    // The last value is the full size of the rectangle that takes the tip. It is wider and higher
    // by 20 points on the iPad.
    const Device devices[] = {{"iphone4", iphone4, {148, 150}},
                              {"iphone5", kIPhone5, {148, 150}},
                              {"ipad", kIPad, {168, 170}},
                              {"android", kAndroid, {148, 150}}};
    struct Approach {
        const char* name;
        int index; // eye-mask tool (3, index): 1 the left eye's, 2 the right eye's
        // The way the tip travels, as a step of length 1 along one axis towards the eye.
        Vec2 direction;
    };
    const Approach approaches[] = {{"left eye from below", 1, {0, 1}},
                                   {"left eye from the left", 1, {1, 0}},
                                   {"right eye from below", 2, {0, 1}},
                                   {"right eye from the right", 2, {-1, 0}}};
    constexpr float step = 2;
    for (const Device& device : devices) {
        for (const Approach& approach : approaches) {
            SCOPED_TRACE(std::string(device.name) + ", " + approach.name);
            enterSpa(1, device.device);
            toPage(3);
            auto mask = onModel<SpriteLayer>(approach.index == 1 ? _tagEyeMaskLeft : _tagEyeMaskRight);
            auto maskTool = tool(3, approach.index);
            ASSERT_TRUE(mask && maskTool);
            const Vec2 eye = centre(mask);
            // The edge of the rectangle the tip crosses, and a point 40 points outside it.
            const Vec2 half{device.target.width / 2, device.target.height / 2};
            // Goes back from the centre against the direction of travel by half the rectangle.
            // From below on an iPhone that is 75 points under the centre, and the start outside
            // lies 115 under it.
            const Vec2 edge{eye.x - approach.direction.x * half.x, eye.y - approach.direction.y * half.y};
            const Vec2 outside = edge - approach.direction * 40;

            Vec2 finger = centre(maskTool);
            touch(TouchPhase::Began, finger);
            frames(1);
            // A quick way to the start point, then 2-point steps across the edge, so that the
            // moment of taking is known to within one step.
            std::vector<Vec2> tips = line(maskTool->workingPoint(finger).value_or(finger), outside);
            for (const Vec2& p : line(outside, eye, step)) {
                tips.push_back(p);
            }
            std::optional<Vec2> takenAt;
            for (const Vec2& tip : tips) {
                // The distance between finger and tip can change as the tool moves. The first pass
                // places the finger using the old distance and the second corrects it with the new
                // one. When there is no working point, the finger itself counts as the tip.
                for (int k = 0; k < 2 && !takenAt; ++k) {
                    finger = tip + (finger - maskTool->workingPoint(finger).value_or(finger));
                    touch(TouchPhase::Moved, finger);
                    // Looked at straight after the touch and before the frame, so toolPoint is
                    // still the tip position that set the mask on.
                    if (mask->isVisible()) {
                        takenAt = maskTool->toolPoint;
                    }
                }
                frames(1);
                if (takenAt) {
                    break;
                }
            }
            touch(TouchPhase::Ended, finger);
            frames(1);
            ASSERT_TRUE(takenAt);
            // Taken on the edge, not before it and not deep inside.
            const float across =
                (*takenAt - edge).x * approach.direction.x + (*takenAt - edge).y * approach.direction.y;
            EXPECT_GE(across, -0.01f);
            EXPECT_LE(across, step + 1);
            const Vec2 aside = *takenAt - eye;
            // The direction lies along one axis, so the sum keeps the other part alone: for {0, 1}
            // it is aside.x, for {1, 0} it is aside.y. A tip that drifted sideways would not have
            // tested the intended edge.
            EXPECT_LE(std::abs(aside.x * approach.direction.y + aside.y * approach.direction.x), 2.0f);
        }
    }
}

TEST_F(SpaTest, PimplesAndDarkCirclesAreRubbedAway) {
    enterSpa(1);
    toPage(5);
    const float spotted = share(_tagScratchAcnes, 0.5f);
    dragTip(tool(5, 1), circlesAround(*this, pimples()), false);
    // Read before the finger goes up, because the release opens the eyes again.
    EXPECT_EQ(eyes(), "closed");
    touch(TouchPhase::Ended, lastFinger);
    frames(1);
    EXPECT_GT(share(_tagScratchAcnes, 0.5f), spotted);
    EXPECT_EQ(effects("sfx/spa/6 - wow, the pimples are gone.mp3"), 1u);
    EXPECT_TRUE(logged("p:1.0"));
    EXPECT_EQ(eyes(), "open");

    toPage(7);
    const float circles = share(_tagBlackEye, 0.5f);
    dragTip(tool(7, 1), scrub({235, 470}, {545, 522}, 8));
    // Makes sure there was something to rub away: more than 5% of the layer was covered before the
    // tool touched it.
    EXPECT_LT(circles, 0.95f);
    EXPECT_GT(share(_tagBlackEye, 0.5f), 0.99f) << "the circles are all but gone";
    EXPECT_EQ(eyes(), "open") << "the dark-circle tool leaves the eyes alone";
}

TEST_F(SpaTest, TheTweezersPluckAllEightHairsAndTheAllDroppedHookRunsOnce) {
    enterSpa(2);
    toPage(6);
    const OneByOneData hairs = dropData(2);
    auto tweezers = tool(6, 1);
    // The hairs are numbered from 1 to cout inclusive, and each is fetched again by tag.
    for (int i = 1; i <= hairs.cout; ++i) {
        auto hair = onModel(hairs.baseTag + i);
        dragTip(tweezers, {centre(hair)});
        // The tool keeps its working picture after each pluck, so the check is repeated in each
        // round.
        EXPECT_NE(tweezers->getSprite()->getTexture()->key.find("spa/tools/5b.png"), std::string::npos);
        // A fallen hair still under the tip ends a move's check: let it fall out of the way.
        wait(2.1f);
    }
    EXPECT_EQ(effects("sfx/spa/p3_forcep sound on eyebrow.mp3"), 8u);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "all eyebrow hairs plucked"), 1);
    // The last hair needs this time to fall and fade before its opacity is read.
    wait(3.1f);
    for (int i = 1; i <= hairs.cout; ++i) {
        auto hair = onModel<OneByOneItem>(hairs.baseTag + i);
        EXPECT_TRUE(hair->isDrop);
        EXPECT_EQ(hair->getOpacity(), 0);
    }
    // Over the fallen hairs nothing sounds.
    dragTip(tweezers, scrub({250, 600}, {530, 660}, 2));
    // Plucked hairs are still on the model but no longer count as targets, so the number stays at
    // 8.
    EXPECT_EQ(effects("sfx/spa/p3_forcep sound on eyebrow.mp3"), 8u);
}

TEST_F(SpaTest, TheNoseStripIsLaidPeeledOnceAndItsToolComesBackAfter17Seconds) {
    enterSpa(1);
    toPage(8);
    auto strip = onModel<SpriteLayer>(_tagNoseMask);
    auto packet = tool(8, 1);
    EXPECT_FLOAT_EQ(packet->getScale(), 2.0f);
    dragTip(packet, {world({390, 520}), world({390, 470})}, false);
    EXPECT_TRUE(strip->isVisible());
    // The strip is now on the nose, so the packet is gone from view even though the finger is
    // still down.
    EXPECT_FALSE(packet->isVisible());
    EXPECT_EQ(effects("sfx/spa/8 - Eww, I really need blackhead removal!.mp3"), 1u);
    touch(TouchPhase::Ended, lastFinger);
    wait(0.5f);
    EXPECT_FLOAT_EQ(packet->getScale(), 2.0f);
    const size_t sponge = effects("sfx/spa/p1_sponge select.mp3");
    tap(centre(strip));
    // The blackheads vanish at the first tap, not when the peeling ends.
    EXPECT_FALSE(shown(_tagNose));
    tap(centre(strip)); // while it peels: nothing
    EXPECT_EQ(effects("sfx/spa/p1_sponge select.mp3"), sponge + 1);
    // The two taps took 16 frames each, which is 32/60 or 0.53 s of the 1.7 s. Waiting 1.12 s more
    // stops at 1.65 s, just before the packet returns, and the next 0.1 s passes that moment.
    wait(1.7f - 32.0f / 60.0f - 0.05f);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(packet->isVisible());
    wait(0.1f);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(packet->isVisible());
    EXPECT_NE(packet->getSprite()->getTexture()->key.find("spa/tools/10c.png"), std::string::npos);
    EXPECT_EQ(packet->getContentSize(), packet->getSprite()->getContentSize())
        << "the hit box fits the picture";
    EXPECT_FALSE(shown(_tagNose)) << "the blackheads stay gone";
    // The flag is stored on the strip. It must be lowered after the peeling, or it would go on
    // marking the strip as busy.
    const bool* busy = strip->getValue<bool>(spa_tools::NOSE_BUSY_VALUE);
    ASSERT_TRUE(busy);
    EXPECT_FALSE(*busy);
}

// Held at her face, the steamer shows only its nozzle, not the whole machine pressed on it.
TEST_F(SpaTest, TheSteamerInUseIsOnlyItsNozzle) {
    enterSpa(1);
    toPage(4);
    auto steamer = tool(4, 1);
    dragTip(steamer, {world({390, 400}), world({390, 420})}, false);
    // Two pictures are checked, the old one gone and the working one in place; after the release
    // it is the other way round.
    EXPECT_EQ(steamer->getSprite()->getTexture()->key.find("spa/tools/18a.png"), std::string::npos);
    EXPECT_NE(steamer->getSprite()->getTexture()->key.find("spa/tools/18b.png"), std::string::npos);
    touch(TouchPhase::Ended, lastFinger);
    frames(1);
    EXPECT_NE(steamer->getSprite()->getTexture()->key.find("spa/tools/18a.png"), std::string::npos);
}

TEST_F(SpaTest, TheBBCreamFadesTheFaceFeaturesOnce) {
    enterSpa(2);
    toPage(9);
    auto cream = tool(9, 1);
    auto features = onModel(_tagFeatures);
    // The tip enters from below and ends on the face, where the cream takes effect while it is
    // still held.
    dragTip(cream, {world({390, 250}), world({390, 400})}, false);
    EXPECT_NE(cream->getSprite()->getTexture()->key.find("spa/tools/14e.png"), std::string::npos);
    touch(TouchPhase::Ended, lastFinger);
    frames(1);
    EXPECT_NE(cream->getSprite()->getTexture()->key.find("spa/tools/14a.png"), std::string::npos);
    wait(1.3f);
    EXPECT_EQ(features->getOpacity(), 0);
    dragTip(cream, {world({390, 400}), world({390, 500})});
    // The second use passes over the face again but must not repeat the voice.
    EXPECT_EQ(effects("sfx/spa/9 - Gorgious!.mp3"), 1u);
}

TEST_F(SpaTest, APageChangeClearsFoamMaskWaterAndEyeMasksAndKeepsTheRest) {
    enterSpa(1);
    // Results that stay: pimples, hairs, nose, BB cream.
    toPage(5);
    dragTip(tool(5, 1), circlesAround(*this, pimples()));
    // Kept to compare after the page changes: the share must come back unchanged, whatever its
    // value.
    const float pimplesShare = share(_tagScratchAcnes, 0.5f);
    toPage(6);
    dragTip(tool(6, 1), {centre(onModel(dropData(1).baseTag + 1))});
    toPage(8);
    dragTip(tool(8, 1), {world({390, 470})});
    wait(0.3f);
    tap(centre(onModel(_tagNoseMask)));
    // The peeling takes 1.7 s, so it is finished before the page changes.
    wait(2);
    toPage(9);
    dragTip(tool(9, 1), {world({390, 400})});
    wait(1.3f);
    // Back to the washing pages; what goes.
    for (int page = 9; page > 3; --page) {
        previous();
    }
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    previous();
    dragTip(tool(2, 3), scrub({260, 380}, {520, 640}, 3));
    // Proves that there is mask paint to be cleared; without this the later share of 1 would say
    // nothing.
    EXPECT_LT(share(_tagScratchMask), 1.0f);
    wait(0.3f);
    dragTip(tool(2, 4), {world({390, 500})}, true, tool(2, 4)->convertToWorldSpace({71, 960}));
    // More than the 0.55 s after which the water surface appears, so the page change meets water
    // that is really showing.
    wait(0.7f);
    EXPECT_TRUE(shown(_tagScratchWater));
    previous();
    // The foam is painted last, because a page change clears it and it has to be there when next
    // is called.
    dragTip(tool(1, 2), scrub({260, 380}, {520, 640}, 3));
    EXPECT_LT(share(_tagScratchSoap), 1.0f);
    EXPECT_EQ(state->eyecount, 0) << "the page changes took the mask off";

    next();
    EXPECT_FLOAT_EQ(share(_tagScratchSoap), 1.0f);
    EXPECT_FLOAT_EQ(share(_tagScratchMask), 1.0f);
    EXPECT_FALSE(shown(_tagScratchWater));
    EXPECT_FALSE(dropsShown());
    EXPECT_FALSE(shown(_tagEyeMaskLeft));
    EXPECT_TRUE(tool(3, 1)->isVisible());
    EXPECT_FLOAT_EQ(share(_tagScratchAcnes, 0.5f), pimplesShare);
    EXPECT_TRUE(onModel<OneByOneItem>(dropData(1).baseTag + 1)->isDrop);
    EXPECT_FALSE(shown(_tagNose));
    EXPECT_EQ(onModel(_tagFeatures)->getOpacity(), 0);
}

TEST_F(SpaTest, ThePageButtonsFollowThePageFlowAndDoneGoesToTheMakeupThroughTheLoadingScene) {
    enterSpa(1);
    for (int page = 2; page <= 9; ++page) {
        next();
        SCOPED_TRACE(page);
        EXPECT_EQ(config_bench::curPage, page);
        // The module's page number and the shelf's own one are kept apart, so both are checked
        // after each turn.
        EXPECT_EQ(bench()->currentPage, page);
        EXPECT_TRUE(child(config_bench::_tagPreBtn)->isVisible());
        EXPECT_EQ(child(config_bench::_tagNextBtn)->isVisible(), page < 9);
        EXPECT_EQ(child(config_bench::_tagDoneBtn)->isVisible(), page == 9);
        // After the slide the new page must rest in the middle of the canvas.
        EXPECT_EQ(bench()->getChildByTag(1000 + page)->getPosition(),
                  Vec2(__G__canvasSize.width / 2, __G__canvasSize.height / 2));
    }
    previous();
    EXPECT_TRUE(child(config_bench::_tagNextBtn)->isVisible());
    EXPECT_FALSE(child(config_bench::_tagDoneBtn)->isVisible());
    next();
    // Noted before done is pressed, so the trace holds the scene changes that follow from it and
    // none from the start-up.
    const int from = frame;
    pressButton(config_bench::_tagDoneBtn);
    ASSERT_TRUE(waitForScene("makeup"));
    std::vector<std::string> scenes;
    for (const std::string& line : traceSince(from)) {
        if (line.rfind("scene ", 0) == 0) {
            scenes.push_back(line);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene loading", "scene makeup"}));
}

TEST_F(SpaTest, APageButtonTakesNoSecondPressWithinASecond) {
    enterSpa(1);
    tap(centreOf(config_bench::_tagNextBtn));
    // The second tap comes well inside the button's one-second interval and must be dropped, so
    // the page ends at 2 and not at 3.
    wait(0.5f);
    tap(centreOf(config_bench::_tagNextBtn));
    // Lets the interval run out, which shows that the button works again afterwards.
    wait(1.2f);
    EXPECT_EQ(config_bench::curPage, 2);
    next();
    EXPECT_EQ(config_bench::curPage, 3);
}

TEST_F(SpaTest, TheSceneryUnderTheSoapTakesNoTouch) {
    enterSpa(1);
    auto layer = root();
    ASSERT_TRUE(layer);
    const int from = frame;
    // On the foam mat, clear of the dish and the soap, and straight up: a sideways drag would
    // take the page's tools along under the finger.
    touch(TouchPhase::Began, {215, 110});
    frames(1);
    for (const Vec2 point : {Vec2{215, 150}, Vec2{215, 300}, Vec2{215, 450}}) {
        touch(TouchPhase::Moved, point);
        frames(1);
    }
    touch(TouchPhase::Ended, {215, 450});
    wait(0.6f);
    for (const std::string& line : traceSince(from)) {
        // A result of 0 would mean that the line begins with an effect, so the scenery has to stay
        // silent.
        EXPECT_NE(line.rfind("effect \"", 0), 0u) << line;
    }
    const auto* tips = layer->getValue<config_bench::TipLayers>(config_bench::TIP_LAYERS_VALUE);
    ASSERT_TRUE(tips);
    for (const auto& weak : *tips) {
        auto tip = weak.lock();
        ASSERT_TRUE(tip);
        EXPECT_FALSE(tip->isVisible());
    }
    EXPECT_FLOAT_EQ(share(_tagScratchSoap), 1.0f);
}

TEST_F(SpaTest, EveryToolWorksOnTheIPadFace) {
    enterSpa(2, kIPad);
    dragTip(tool(1, 2), scrub({230, 360}, {550, 680}));
    // The same model points as on the iPhone are scrubbed, so this fails if the brush does not
    // follow the larger screen.
    EXPECT_LT(share(_tagScratchSoap), 0.8f);
    toPage(3);
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    dragTip(tool(3, 2), {eyeTarget(*this, Eye::Right)});
    EXPECT_EQ(state->eyecount, 2);
    toPage(7);
    const float circles = share(_tagBlackEye, 0.5f);
    dragTip(tool(7, 1), scrub({235, 470}, {545, 522}, 8));
    EXPECT_LT(circles, 0.95f);
    EXPECT_GT(share(_tagBlackEye, 0.5f), 0.99f) << "the circles are all but gone";
}

// ---- Delayed steps against page changes and second touches

TEST_F(SpaTest, APageChangeInsideTheShowersDelayKeepsTheWaterHidden) {
    enterSpa(1);
    auto shower = tool(1, 3);
    dragTip(shower, {world({390, 500})}, true, shower->convertToWorldSpace({71, 960}));
    // The press starts right after the release, so its click arrives before the water's 0.55 s are
    // over.
    pressButton(config_bench::_tagNextBtn); // its click comes 0.2 s after the release
    EXPECT_FALSE(shown(_tagScratchWater));
    EXPECT_FALSE(dropsShown());
    // If this stayed set, the delayed step could still show the water on the next page.
    EXPECT_FALSE(state->waterPending);
}

TEST_F(SpaTest, ANewPickUpOfTheShowerInsideItsDelayKeepsTheWaterHidden) {
    enterSpa(1);
    auto shower = tool(1, 3);
    const Vec2 head = shower->convertToWorldSpace({71, 960});
    dragTip(shower, {world({390, 500})}, true, head);
    // Less than half of the 0.55 s delay, so the first release's step is still waiting when the
    // shower is picked up again.
    wait(0.25f);
    // The grip is worked out again from where the shower is now, as it may have moved since the
    // first drag.
    dragTip(shower, {world({390, 500}), world({380, 500})}, false, shower->convertToWorldSpace({71, 960}));
    // Together with the 0.25 s above this passes 0.55 s after the first release, so a step that
    // had not been cancelled would have shown the water.
    wait(0.6f);
    EXPECT_FALSE(shown(_tagScratchWater)) << "the first release's step is gone";
    touch(TouchPhase::Ended, lastFinger);
    wait(0.6f);
    EXPECT_TRUE(shown(_tagScratchWater));
}

TEST_F(SpaTest, APageChangeDuringATakeOffLeavesTheCountAtZeroAndTheNextMaskEndsBlinking) {
    enterSpa(1);
    toPage(3);
    auto left = onModel<SpriteLayer>(_tagEyeMaskLeft);
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    wait(0.3f);
    // Off, then next and previous, all inside the take-off's 0.7 s.
    touch(TouchPhase::Began, centre(left));
    frames(1);
    touch(TouchPhase::Ended, centre(left));
    frames(1);
    touch(TouchPhase::Began, centreOf(config_bench::_tagNextBtn));
    frames(1);
    touch(TouchPhase::Ended, centreOf(config_bench::_tagNextBtn));
    frames(1);
    touch(TouchPhase::Began, centreOf(config_bench::_tagPreBtn));
    frames(1);
    touch(TouchPhase::Ended, centreOf(config_bench::_tagPreBtn));
    wait(1.2f);
    EXPECT_EQ(config_bench::curPage, 3);
    // The page change and the end of the take-off both concern the same mask, but it may be
    // counted off once. A second time would give -1.
    EXPECT_EQ(state->eyecount, 0);
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    // From a count of -1 this mask would bring it to 0, and the eyes would go on blinking under
    // it.
    EXPECT_EQ(state->eyecount, 1);
    wait(0.3f);
    tap(centre(left));
    wait(0.8f);
    EXPECT_EQ(state->eyecount, 0);
    EXPECT_TRUE(state->_canWinkEye);
    EXPECT_EQ(eyes(), "open");
}

TEST_F(SpaTest, ASecondTapOnASlidingMaskChangesTheCountOnce) {
    enterSpa(1);
    toPage(3);
    auto left = onModel<SpriteLayer>(_tagEyeMaskLeft);
    auto right = onModel<SpriteLayer>(_tagEyeMaskRight);
    const Vec2 home = left->getPosition();
    dragTip(tool(3, 1), {eyeTarget(*this, Eye::Left)});
    dragTip(tool(3, 2), {eyeTarget(*this, Eye::Right)});
    wait(0.3f);
    tap(centre(left));
    tap(centre(left)); // 0.27 s later, while it slides
    wait(1);
    // Two masks were put on and one came off. Had the second tap counted too, the result would be
    // 0 and blinking would start under the mask that is left.
    EXPECT_EQ(state->eyecount, 1);
    EXPECT_FALSE(state->_canWinkEye);
    EXPECT_EQ(eyes(), "closed");
    // Two sounds for putting on and one for taking off; the tap during the slide adds none.
    EXPECT_EQ(effects(kOnOff), 3u);
    EXPECT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(left->getPosition(), home);
}

TEST_F(SpaTest, HomeThenDoneMakeOneSceneChangeTheFirstAskedFor) {
    enterSpa(1);
    toPage(9);
    auto home = root()->getChildByTag<ButtonLayer>(config_bench::_tagHome);
    auto done = root()->getChildByTag<ButtonLayer>(config_bench::_tagDoneBtn);
    const int from = frame;
    // Both clicks in one frame: the later one finds the bench already leaving.
    home->clickHandler(*home);
    done->clickHandler(*done);
    EXPECT_TRUE(config_bench::sceneChangeAsked(*root()));
    auto shelf = bench();
    ASSERT_TRUE(shelf);
    // The shelf and its buttons stop taking touches as soon as a change is asked for, not when the
    // new scene appears.
    EXPECT_FALSE(shelf->isTouchEnabled);
    EXPECT_FALSE(done->isTouchEnabled);
    ASSERT_TRUE(waitForScene("home"));
    // A second change that was merely postponed would show up in this time.
    wait(1);
    std::vector<std::string> scenes;
    for (const std::string& line : traceSince(from)) {
        if (line.rfind("scene ", 0) == 0) {
            scenes.push_back(line);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene loading", "scene home"}));
}

TEST_F(SpaTest, HomeThenDoneTappedWithin02SecondsEndInTheHome) {
    enterSpa(1);
    toPage(9);
    const int from = frame;
    // Done is pressed two frames after home. A click comes 0.2 s after its release, so both are
    // waiting at once and home's is due first.
    touch(TouchPhase::Began, centreOf(config_bench::_tagHome));
    frames(1);
    touch(TouchPhase::Ended, centreOf(config_bench::_tagHome));
    frames(1);
    touch(TouchPhase::Began, centreOf(config_bench::_tagDoneBtn));
    frames(1);
    touch(TouchPhase::Ended, centreOf(config_bench::_tagDoneBtn));
    ASSERT_TRUE(waitForScene("home"));
    wait(1);
    std::vector<std::string> scenes;
    for (const std::string& line : traceSince(from)) {
        if (line.rfind("scene ", 0) == 0) {
            scenes.push_back(line);
        }
    }
    // One loading scene and one target: done's click must neither add a change nor replace the one
    // home asked for.
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene loading", "scene home"}));
}

} // namespace
} // namespace sparkle
