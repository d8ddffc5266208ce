/*
 * Connects the spa's bench tools to the model layer's surfaces and pictures, so that dragging a
 * tool lays something on, wipes it off or starts an animation. configureTools looks each tool up
 * by page and index and hands it to a configure function, which adds touch handlers; the bench,
 * model layer and brushes must exist by then, because most surfaces are looked up at that moment.
 * Handlers that need the scene's state hold it weakly and do nothing once it is gone. That state
 * carries the pending water timer, the count of worn eye masks and the flag that keeps the eyes
 * closed. clearOnPageChange stops whatever the shower and eye masks still have running.
 */
#include "game/scenes/spa_tools.h"

#include "Placements.h"
#include "ToolPoints.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/kit/PathPattern.h"
#include "game/kit/config_tools.h"
#include "game/kit/toolsFunc.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/ToolLayer.h"

#include <algorithm>

namespace sparkle::spa_tools {
namespace {

namespace pl = placements;
using scene_spa::SpaState;
using scene_spa::winkEyes;
using WeakState = std::weak_ptr<SpaState>;

const char* const kEyeMaskSound = "sfx/spa/p4_cucumber eye mask on & off eyes.mp3";
// Key under which each eye mask keeps its resting position: configureTools writes it, putMaskBack
// reads it.
const char* const kMaskHomeValue = "home";
// Key of a flag on the nose strip tool: false at each pick-up, true once that drag has laid the
// strip.
const char* const kStripPlacedValue = "placed";

void play(const char* sound) {
    AudioEngine::getInstance().playEffect(sound);
}

std::shared_ptr<SpriteLayer> modelOf(const SpaState& state) {
    return state._layerModel.lock();
}

// Null when the bench is gone or when the slot holds something other than a ToolLayer.
std::shared_ptr<ToolLayer> toolOf(const SpaState& state, int page, int index) {
    auto bench = state._layerBench.lock();
    return bench ? std::dynamic_pointer_cast<ToolLayer>(bench->getTool(page, index)) : nullptr;
}

template <typename T> std::shared_ptr<T> childOf(const SpaState& state, int tag) {
    auto model = modelOf(state);
    return model ? model->getChildByTag<T>(tag) : nullptr;
}

std::shared_ptr<ModelScratchLayer> surfaceOf(const SpaState& state, int tag) {
    return childOf<ModelScratchLayer>(state, tag);
}

// The tool's "normal" picture, its hit box following it.
void setNormalPicture(ToolLayer& tool, const std::string& picture) {
    tool.setStateSprite(picture, "normal");
    tool.setState("normal");
}

// A surface seen through its shown state: while it is hidden, strokes pass over it. The water
// drops are hidden until they have slid in, and a towel must not wipe holes into them before.
struct WhileShown {
    // Has the same get() as the smart pointer it replaces, so performScratch can be given a
    // WhileShown where it otherwise gets a surface. Visibility plays no part here. The pointer
    // returned does not keep the surface alive, so it is for immediate use.
    struct Picture {
        std::weak_ptr<ScratchLayer> surface;
        const Sprite* get() const {
            auto layer = surface.lock();
            return layer ? layer->scratchSprite.get() : nullptr;
        }
    };
    // The canvas is the part that depends on visibility: null while the surface is hidden, and the
    // real texture again as soon as it is shown, with no need to configure the towel anew.
    struct Canvas {
        std::weak_ptr<ScratchLayer> surface;
        RenderTexture* get() const {
            auto layer = surface.lock();
            return layer && layer->isVisible() ? layer->renderTexture.get() : nullptr;
        }
    };
    Picture scratchSprite;
    Canvas renderTexture;
    // Reads the real surface even while it is hidden; a surface that is gone counts as 0.
    float getPercentageTransparent(float alpha) const {
        auto layer = scratchSprite.surface.lock();
        return layer ? layer->getPercentageTransparent(alpha) : 0.0f;
    }
};

// A timer id means something only to the node that scheduled it, so owner and id are stored as a
// pair and the timer is removed through that owner. With nothing pending, or with the owner gone,
// only the record is emptied.
void cancelPendingWater(SpaState& state) {
    if (auto owner = state.waterPendingOwner.lock(); owner && state.waterPending) {
        owner->unschedule(*state.waterPending);
    }
    state.waterPendingOwner.reset();
    state.waterPending.reset();
}

// ---- Page 1 and 2: washing

void configureSoap(const SpaState& state, ToolLayer& soap) {
    // The false flag goes with tools that lay something on; the towel and shower pass true for
    // this same surface to take the foam off.
    config_tools::performScratch(soap, surfaceOf(state, scene_spa::_tagScratchSoap), false,
                                 state._brushSolidMedium, {}, 1.0f);
    soap.addTouchBeganAction([](ToolLayer&, float, float) {
        winkEyes(false);
        play("sfx/spa/2 - I like bubbles.mp3");
    });
    // Lifting the finger does not necessarily open the eyes: while an eye mask is worn the
    // can-wink flag is false, and winkEyes(true) then keeps them closed. The same holds for the
    // other tools that end this way.
    soap.addTouchEndedAction([](ToolLayer&, float, float) { winkEyes(true); });
}

void configureMaskBrush(const SpaState& state, ToolLayer& brush) {
    config_tools::performScratch(brush, surfaceOf(state, scene_spa::_tagScratchMask), false,
                                 state._brushSolidMedium, {}, 1.0f);
    brush.addTouchBeganAction([](ToolLayer& tool, float, float) {
        winkEyes(false);
        setNormalPicture(tool, "spa/tools/2c.png");
        play("sfx/spa/4 - A facial mask is girl's favorite.mp3");
    });
    brush.addTouchEndedAction([](ToolLayer& tool, float, float) {
        winkEyes(true);
        setNormalPicture(tool, "spa/tools/2b.png");
    });
}

// The towel works on three surfaces at once, with one performScratch call for each. Foam and mask
// are passed directly, the water through WhileShown.
void configureTowel(const SpaState& state, ToolLayer& towel) {
    for (int tag : {scene_spa::_tagScratchSoap, scene_spa::_tagScratchMask}) {
        config_tools::performScratch(towel, surfaceOf(state, tag), true, state._brushSolid, {}, 0.7f);
    }
    auto water = std::make_shared<WhileShown>();
    // If the surface is missing the weak pointer stays empty, and both get() calls then return
    // null.
    water->scratchSprite.surface = surfaceOf(state, scene_spa::_tagScratchWater);
    water->renderTexture.surface = water->scratchSprite.surface;
    // The adapter is made here and belongs to no node, so the towel carries it as one of its
    // values.
    towel.setValue("waterSurface", water);
    config_tools::performScratch(towel, water, true, state._brushSolid, {}, 0.7f);
    towel.addTouchBeganAction([](ToolLayer& tool, float, float) {
        setNormalPicture(tool, "spa/tools/3b.png");
        winkEyes(false);
    });
    towel.addTouchEndedAction([](ToolLayer& tool, float, float) {
        setNormalPicture(tool, "spa/tools/3a.png");
        winkEyes(true);
    });
}

// A press clears the water of the last shower; a release starts the drops sliding in and schedules
// their replacement by the wipeable surface. The handlers take the weak state because they run
// long after this call, while the plain reference serves only the setup.
void configureShower(const WeakState& weak, const SpaState& state, ToolLayer& shower) {
    shower.addTouchBeganAction([weak](ToolLayer& tool, float, float) {
        auto spa = weak.lock();
        if (!spa) {
            return;
        }
        // Drops of an earlier release must not come back over the new ones.
        cancelPendingWater(*spa);
        winkEyes(false);
        setNormalPicture(tool, "spa/tools/4b.png");
        if (auto drops = spa->_waterAnimateLayer.lock()) {
            // A slide from the last release may still be running and would go on moving and fading
            // the drops.
            drops->stopAllActions();
            drops->setVisible(false);
        }
        if (auto surface = surfaceOf(*spa, scene_spa::_tagScratchWater)) {
            surface->reset();
            // Hiding the surface also puts it out of the towel's reach until the timer shows it
            // again.
            surface->setVisible(false);
        }
    });
    config_tools::withParticleAnimation(
        shower,
        __G__iOSValue2(std::string("particles/shower.plist"), std::string("particles/shower-ipad.plist")),
        {static_cast<float>(pl::showerSprayX), static_cast<float>(pl::showerSprayY)}, 100,
        state._layerBackground.lock());
    config_tools::playSoundOnPickup(shower, "sfx/spa/p1_p2_p4_shower.mp3", true);
    // Water is not in this list: the shower washes off foam and mask but brings the water itself.
    for (int tag : {scene_spa::_tagScratchSoap, scene_spa::_tagScratchMask}) {
        config_tools::performScratch(shower, surfaceOf(state, tag), true, state._brushSolid, {}, 0.7f);
    }
    shower.addTouchEndedAction([weak](ToolLayer& tool, float, float) {
        auto spa = weak.lock();
        if (!spa) {
            return;
        }
        winkEyes(true);
        auto drops = spa->_waterAnimateLayer.lock();
        const pl::Placement water = pl::place(pl::Group::Water);
        if (drops) {
            // The start is given as a corner while the slide's target is a centre, so half the
            // picture's size is added. A start of (10, 20) with a 200 by 100 picture gives the
            // position (110, 70).
            const Size size = drops->getContentSize();
            drops->setPosition(static_cast<float>(pl::waterSlideStart.x) + size.width / 2,
                               static_cast<float>(pl::waterSlideStart.y) + size.height / 2);
        }
        setNormalPicture(tool, "spa/tools/4a.png");
        play("sfx/spa/3 - Cool!.mp3");
        if (drops) {
            // Old actions go first, so that no earlier fade or move works against the new one; the
            // opacity of 0 is where the fade-in begins.
            drops->stopAllActions();
            drops->setVisible(true);
            drops->setOpacity(0);
            const pl::Point centre = water.centre();
            drops->runAction(
                Spawn::create({MoveTo::create(WATER_SLIDE_DURATION,
                                              {static_cast<float>(centre.x), static_cast<float>(centre.y)}),
                               FadeIn::create(WATER_SLIDE_DURATION)}));
        }
        // The state has room for one timer only. Overwriting the id of one still waiting would
        // leave it running with no way to cancel it.
        cancelPendingWater(*spa);
        // The showers of pages 1 and 2 share this record, so the one that scheduled the timer is
        // noted with the id.
        spa->waterPendingOwner = tool.shared_from_this();
        spa->waterPending = tool.scheduleOnce(
            [weak] {
                auto later = weak.lock();
                if (!later) {
                    return;
                }
                // The timer has fired, so the record is emptied before anything else; a later
                // cancel then has no spent id to act on.
                later->waterPending.reset();
                later->waterPendingOwner.reset();
                // Drops and surface change places in the same callback, so the sliding picture is
                // not left lying over the surface that the towel wipes.
                if (auto sliding = later->_waterAnimateLayer.lock()) {
                    sliding->setVisible(false);
                }
                if (auto surface = surfaceOf(*later, scene_spa::_tagScratchWater)) {
                    surface->setVisible(true);
                }
            },
            WATER_SURFACE_DELAY);
    });
}

// ---- Page 3: cucumber eye masks

struct EyeMask {
    int tag;
};
const EyeMask kEyes[] = {{scene_spa::_tagEyeMaskLeft}, {scene_spa::_tagEyeMaskRight}};

// The rectangle in which an eye takes a mask: the table's size, centred on that eye's mask
// picture where the model layer puts it on this screen.
Rect targetOf(const SpriteLayer& mask) {
    // The result is in world coordinates, since tryEye compares it with the tool point. A centre
    // of (300, 400) and a table size of 80 by 60 give a rectangle from (260, 370) to (340, 430).
    const pl::Device device = __G__iOSValue(pl::Device::iPhone4, pl::Device::iPhone5, pl::Device::iPad);
    const pl::Extent size = pl::eyeMaskTargetSize(device);
    const Size content = mask.getContentSize();
    const Vec2 centre = mask.convertToWorldSpace({content.width / 2, content.height / 2});
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

// Puts the mask back where it was, hidden and ready for the next tool.
void putMaskBack(SpriteLayer& mask) {
    // The slide must stop before the position is restored, or it would carry the mask away again
    // and still run its closing step. Without a slide this does nothing.
    mask.stopActionByTag(MASK_ACTION_TAG);
    mask.setVisible(false);
    if (const Vec2* home = mask.getValue<Vec2>(kMaskHomeValue)) {
        mask.setPosition(*home);
    }
    // takeOff turned touch off for the slide; if a page change cuts the slide short, this is what
    // makes the mask tappable next time.
    mask.isTouchEnabled = true;
}

// The tap that takes a worn mask off. While the mask slides it takes no touch, so a second tap
// cannot take it off twice.
Layer::TapHandler takeOff(const WeakState& weak, const std::weak_ptr<ToolLayer>& weakTool) {
    // The handler captures state and tool weakly, and the action it builds refers to the mask
    // weakly too: the mask runs that action, so a strong pointer would make the mask keep itself
    // alive.
    return [weak, weakTool](Layer& sender) {
        auto* mask = dynamic_cast<SpriteLayer*>(&sender);
        if (!mask || !mask->isTouchEnabled || !mask->isVisible()) {
            return;
        }
        play(kEyeMaskSound);
        mask->isTouchEnabled = false;
        std::weak_ptr<Node> weakMask = mask->shared_from_this();
        auto finish = CallFunc::create([weak, weakTool, weakMask] {
            auto state = weak.lock();
            auto maskNode = std::dynamic_pointer_cast<SpriteLayer>(weakMask.lock());
            if (!state || !maskNode) {
                return;
            }
            putMaskBack(*maskNode);
            if (auto tool = weakTool.lock()) {
                tool->setVisible(true);
            }
            // With both masks worn the count goes from 2 to 1 and the eyes stay closed; the second
            // removal brings it to 0 and opens them. It is held at 0 or above.
            state->eyecount = std::max(0, state->eyecount - 1);
            if (state->eyecount == 0) {
                play("sfx/spa/5 - spa is so much fun.mp3");
                // The flag has to be set before the call, because winkEyes(true) would otherwise
                // hold the eyes closed.
                state->_canWinkEye = true;
                winkEyes(true);
            }
        });
        // Only y changes, as the mask's own x is used as the target. The closing step waits for
        // the slide and the delay after it.
        auto slide =
            Sequence::create({MoveTo::create(MASK_SLIDE_DURATION, {mask->getPositionX(), MASK_SLIDE_TO_Y}),
                              DelayTime::create(MASK_OFF_DELAY), finish});
        // The tag is how putMaskBack finds and stops this action.
        slide->setTag(MASK_ACTION_TAG);
        mask->runAction(slide);
    };
}

// Lays the mask on one eye and returns true, or returns false and changes nothing. A hidden tool
// has already laid its mask, so the rest of the same drag cannot cover the other eye; a visible
// mask means the eye is taken.
bool tryEye(const WeakState& weak, SpaState& state, ToolLayer& tool, const EyeMask& eye) {
    auto mask = childOf<SpriteLayer>(state, eye.tag);
    if (!tool.isVisible() || !mask || mask->isVisible() || !tool.toolPoint ||
        !targetOf(*mask).containsPoint(*tool.toolPoint)) {
        return false;
    }
    play(kEyeMaskSound);
    mask->setVisible(true);
    tool.setVisible(false);
    winkEyes(false);
    // From here on the release of another tool cannot open the eyes, until takeOff counts the last
    // mask off.
    state._canWinkEye = false;
    state.eyecount += 1;
    // Set anew at each laying, since either tool may cover either eye: the tap must bring back the
    // tool that laid this mask.
    mask->tapHandler = takeOff(weak, std::static_pointer_cast<ToolLayer>(tool.shared_from_this()));
    return true;
}

void configureEyeMask(const WeakState& weak, ToolLayer& tool) {
    tool.addTouchMovedAction([weak](ToolLayer& sender, float, float) {
        auto state = weak.lock();
        if (!state) {
            return;
        }
        // Runs at every move of the finger; the second eye is tried only when the first refuses.
        if (!tryEye(weak, *state, sender, kEyes[0])) {
            tryEye(weak, *state, sender, kEyes[1]);
        }
    });
}

// ---- Page 4 to 9

void configureSteamer(const SpaState& state, ToolLayer& steamer) {
    config_tools::withParticleAnimation(
        steamer,
        __G__iOSValue2(std::string("particles/steam.plist"), std::string("particles/steam-ipad.plist")),
        {static_cast<float>(pl::steamX), static_cast<float>(pl::steamY)}, 10000, state._layer.lock());
    // In use only the nozzle comes to her face: the machine pressed on it would hide it.
    steamer.addTouchBeganAction([](ToolLayer& tool, float, float) {
        winkEyes(false);
        setNormalPicture(tool, "spa/tools/18b.png");
    });
    steamer.addTouchEndedAction([](ToolLayer& tool, float, float) {
        winkEyes(true);
        setNormalPicture(tool, "spa/tools/18a.png");
    });
}

void configurePimpleTool(const SpaState& state, ToolLayer& tool) {
    // The progress callback only logs the share; nothing in the scene depends on it.
    config_tools::performScratch(
        tool, surfaceOf(state, scene_spa::_tagScratchAcnes), true, state._brushSolidSmall,
        [](float share) { cclog("p:%.1f", static_cast<double>(share)); }, 0.7f);
    tool.addTouchBeganAction([](ToolLayer&, float, float) { winkEyes(false); });
    tool.addTouchEndedAction([](ToolLayer&, float, float) {
        play("sfx/spa/6 - wow, the pimples are gone.mp3");
        winkEyes(true);
    });
}

void configureTweezers(const SpaState& state, ToolLayer& tweezers) {
    auto model = modelOf(state);
    toolsFunc::performOneByOneDrop(
        tweezers, model, scene_spa::dropData(__G__characterId),
        [](ToolLayer&, float, float) { cclog("tweezers picked up"); },
        [](const std::shared_ptr<OneByOneItem>& item, int, float, float, ToolLayer& tool) {
            play("sfx/spa/p3_forcep sound on eyebrow.mp3");
            item->stopAllActions();
            // The hair hops 10 to the side, then falls to y 0 at the x read here, before the hop.
            // From x 200 it lands at 210 and ends at 200. Hop, fall and fade take 0.5, 1.5 and 1
            // seconds, one after the other.
            const float x = item->getPositionX();
            item->runAction(Sequence::create({JumpBy::create(0.5f, {10, 80}, 20, 1),
                                              MoveTo::create(1.5f, {x, 0}), FadeOut::create(1.0f)}));
            showToolPicture(tool, "spa/tools/5b.png");
            std::weak_ptr<Node> weakTool = tool.shared_from_this();
            // When hairs are plucked in quick succession, the timer of the previous one would
            // bring the resting picture back too early, so it is removed and the wait starts
            // afresh.
            if (const auto* pending = tool.getValue<Node::TimerId>("pluck")) {
                tool.unschedule(*pending);
            }
            tool.setValue("pluck",
                          tool.scheduleOnce(
                              [weakTool] {
                                  if (auto node = std::dynamic_pointer_cast<SpriteLayer>(weakTool.lock())) {
                                      showToolPicture(*node, "spa/tools/5a.png");
                                  }
                              },
                              PLUCK_PICTURE_TIME));
        },
        [](ToolLayer&) { cclog("all eyebrow hairs plucked"); },
        [](ToolLayer&) { cclog("tweezers released"); });
}

// Adds no handlers that close the eyes, unlike the pimple tool, which uses the same small brush.
void configureDarkCircleTool(const SpaState& state, ToolLayer& tool) {
    config_tools::performScratch(
        tool, surfaceOf(state, scene_spa::_tagBlackEye), true, state._brushSolidSmall, [](float) {}, 0.7f);
}

// Takes the strip off in two timed steps: the peel animation starts at NOSE_PEEL_START, and at
// NOSE_PEEL_END the strip is hidden, given a new sprite and its tool returned. Both timers run on
// the strip and refer to it weakly.
void peelStrip(const std::weak_ptr<ToolLayer>& weakTool, SpriteLayer& strip,
               const std::shared_ptr<Node>& blackheads) {
    // A second tap during the peel would schedule both steps again. A strip with no such value
    // counts as not busy.
    if (bool* busy = strip.getValue<bool>(NOSE_BUSY_VALUE); busy && *busy) {
        return;
    }
    strip.setValue(NOSE_BUSY_VALUE, true);
    play("sfx/spa/p1_sponge select.mp3");
    if (blackheads) {
        // Done before the peel starts, so the nose is already clear when the strip goes. Nothing
        // in this function shows the blackheads again.
        blackheads->setVisible(false);
    }
    std::weak_ptr<Node> weakStrip = strip.shared_from_this();
    strip.scheduleOnce(
        [weakStrip] {
            auto layer = std::dynamic_pointer_cast<SpriteLayer>(weakStrip.lock());
            auto sprite = layer ? layer->getSprite() : nullptr;
            if (!sprite) {
                return;
            }
            std::vector<std::shared_ptr<SpriteFrame>> frames;
            for (int i = 1; i <= 6; ++i) {
                // The names run from "1.png" to "6.png"; a frame missing from the cache is left
                // out and the animation is that much shorter.
                if (auto frame =
                        SpriteFrameCache::getInstance().spriteFrameByName(formatPathPattern("%d.png", i))) {
                    frames.push_back(frame);
                }
            }
            // Repeats with no end of its own; it stops because the later step replaces the sprite
            // it runs on.
            sprite->runAction(
                RepeatForever::create(Animate::create(Animation::create(frames, NOSE_PEEL_FRAME))));
        },
        NOSE_PEEL_START);
    // NOSE_PEEL_END has to come after NOSE_PEEL_START. The other way round, the endless peel would
    // start on the new sprite with nothing left to remove it.
    strip.scheduleOnce(
        [weakStrip, weakTool] {
            auto layer = std::dynamic_pointer_cast<SpriteLayer>(weakStrip.lock());
            if (!layer) {
                return;
            }
            layer->setVisible(false);
            // A fresh frame: the old sprite, and its peel, go.
            layer->setSprite(Sprite::createWithSpriteFrameName("1.png"));
            if (auto tool = weakTool.lock()) {
                tool->setVisible(true);
                showToolPicture(*tool, "spa/tools/10c.png");
            }
            // Cleared last, once strip and tool are both back in their starting state and a new
            // peel may begin.
            layer->setValue(NOSE_BUSY_VALUE, false);
        },
        NOSE_PEEL_END);
}

void configureNoseStrip(const SpaState& state, ToolLayer& tool) {
    tool.setScale(NOSE_STRIP_SCALE);
    auto strip = childOf<SpriteLayer>(state, scene_spa::_tagNoseMask);
    if (!strip) {
        // Without a strip on the model the tool keeps its scale but gets no handlers.
        return;
    }
    strip->setValue(NOSE_BUSY_VALUE, false);
    std::weak_ptr<SpriteLayer> weakStrip = strip;
    std::weak_ptr<ToolLayer> weakTool = std::static_pointer_cast<ToolLayer>(tool.shared_from_this());
    std::weak_ptr<Node> weakBlackheads = childOf<Node>(state, scene_spa::_tagNose);
    tool.addTouchBeganAction([](ToolLayer& sender, float, float) {
        play("sfx/spa/8 - Eww, I really need blackhead removal!.mp3");
        sender.setValue(kStripPlacedValue, false);
    });
    tool.addTouchMovedAction([weakStrip](ToolLayer& sender, float x, float y) {
        const bool* placed = sender.getValue<bool>(kStripPlacedValue);
        auto layer = weakStrip.lock();
        // One drag lays one strip, and none is laid over a strip that is still on the nose.
        if ((placed && *placed) || !layer || layer->isVisible()) {
            return;
        }
        // The finger, not the tool point, lays the strip.
        const Vec2 p = layer->convertToNodeSpace({x, y});
        // The finger is measured in the strip's own space and may miss its edges by the margin.
        // With a width of 100 and a margin of 10, x counts from -10 to 110.
        const Size size = layer->getContentSize();
        if (p.x < -NOSE_PLACE_MARGIN || p.x > size.width + NOSE_PLACE_MARGIN || p.y < -NOSE_PLACE_MARGIN ||
            p.y > size.height + NOSE_PLACE_MARGIN) {
            return;
        }
        layer->setVisible(true);
        // Set before onTouchEnded is called, so that further moves of the same finger return
        // early.
        sender.setValue(kStripPlacedValue, true);
        sender.setVisible(false);
        setNormalPicture(sender, "spa/tools/10c.png");
        // Home at once, hidden; it runs again when the finger lifts.
        sender.onTouchEnded(x, y);
    });
    strip->tapHandler = [weakTool, weakBlackheads](Layer& sender) {
        if (auto* layer = dynamic_cast<SpriteLayer*>(&sender)) {
            peelStrip(weakTool, *layer, weakBlackheads.lock());
        }
    };
}

void configureBBCream(const WeakState& weak, const SpaState& state, ToolLayer& cream) {
    cream.addTouchBeganAction(
        [](ToolLayer& tool, float, float) { showToolPicture(tool, "spa/tools/14e.png"); });
    cream.addTouchEndedAction(
        [](ToolLayer& tool, float, float) { showToolPicture(tool, "spa/tools/14a.png"); });
    auto model = modelOf(state);
    auto features = childOf<Node>(state, scene_spa::_tagFeatures);
    // If either is missing, the cream still changes its picture in the hand but fades nothing.
    if (!model || !features) {
        return;
    }
    // The bounding box is in the coordinates of the features' parent, the model layer, which is
    // therefore passed along as the last argument. It is read once, at setup.
    config_tools::actionInsideArea(
        cream, features->getBoundingBox(), std::nullopt,
        [weak](ToolLayer&, float, float) {
            auto spa = weak.lock();
            // The cream can enter the area many times; the flag lets fade and sound happen once
            // per scene state.
            if (!spa || spa->bbCreamDone) {
                return;
            }
            spa->bbCreamDone = true;
            if (auto picture = childOf<Node>(*spa, scene_spa::_tagFeatures)) {
                picture->runAction(FadeOut::create(FEATURES_FADE));
            }
            // An overlay that is not showing is left as it is.
            if (auto overlay = childOf<Node>(*spa, scene_spa::_tagFeaturesEye1);
                overlay && overlay->isVisible()) {
                overlay->runAction(FadeOut::create(FEATURES_EYE_FADE));
            }
            play("sfx/spa/9 - Gorgious!.mp3");
        },
        model);
}

} // namespace

// Swaps the sprite directly and fits the layer to it, without touching the picture registered for
// the "normal" state as setNormalPicture does. A 120 by 80 picture gives a layer of that size with
// the sprite at (60, 40). If no sprite results, the old size stays.
void showToolPicture(SpriteLayer& tool, const std::string& picture) {
    tool.setSprite(picture);
    if (auto sprite = tool.getSprite()) {
        const Size size = sprite->getContentSize();
        tool.setContentSize(size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
}

void configureTools(const std::shared_ptr<SpaState>& state) {
    if (!state) {
        return;
    }
    const WeakState weak = state;
    // This reference is good only during the call. A handler that needs the state later must
    // capture the weak pointer instead.
    const SpaState& s = *state;
    auto each = [&s](int page, int index, const auto& configure) {
        // An empty slot is skipped, so a bench lacking one tool still gets the others configured.
        if (auto tool = toolOf(s, page, index)) {
            configure(*tool);
        }
    };
    each(1, 2, [&](ToolLayer& t) { configureSoap(s, t); });
    each(2, 3, [&](ToolLayer& t) { configureMaskBrush(s, t); });
    each(1, 1, [&](ToolLayer& t) { configureTowel(s, t); });
    each(2, 1, [&](ToolLayer& t) { configureTowel(s, t); });
    each(1, 3, [&](ToolLayer& t) { configureShower(weak, s, t); });
    each(2, 4, [&](ToolLayer& t) { configureShower(weak, s, t); });
    each(3, 1, [&](ToolLayer& t) { configureEyeMask(weak, t); });
    each(3, 2, [&](ToolLayer& t) { configureEyeMask(weak, t); });
    // The resting positions must be recorded before a first slide can move a mask, as putMaskBack
    // returns to whatever is stored here.
    for (const EyeMask& eye : kEyes) {
        if (auto mask = childOf<SpriteLayer>(s, eye.tag)) {
            mask->setValue(kMaskHomeValue, mask->getPosition());
        }
    }
    each(4, 1, [&](ToolLayer& t) { configureSteamer(s, t); });
    each(5, 1, [&](ToolLayer& t) { configurePimpleTool(s, t); });
    each(6, 1, [&](ToolLayer& t) { configureTweezers(s, t); });
    each(7, 1, [&](ToolLayer& t) { configureDarkCircleTool(s, t); });
    each(8, 1, [&](ToolLayer& t) { configureNoseStrip(s, t); });
    each(9, 1, [&](ToolLayer& t) { configureBBCream(weak, s, t); });
}

// Deals with the water and the eye masks only; the foam and mask surfaces are not touched here.
void clearOnPageChange(SpaState& state) {
    // Comes first: a timer left running would show the water surface on the new page after it has
    // been hidden below.
    cancelPendingWater(state);
    if (auto drops = state._waterAnimateLayer.lock()) {
        drops->stopAllActions();
        drops->setVisible(false);
    }
    if (auto surface = surfaceOf(state, scene_spa::_tagScratchWater)) {
        surface->setVisible(false);
    }
    for (const EyeMask& eye : kEyes) {
        if (auto mask = childOf<SpriteLayer>(state, eye.tag)) {
            putMaskBack(*mask);
        }
    }
    // A page 3 tool is hidden while its mask is worn, and stopping a mask's slide also drops the
    // step that would have shown the tool again.
    for (int index : {1, 2}) {
        if (auto tool = toolOf(state, 3, index)) {
            tool->setVisible(true);
        }
    }
}

} // namespace sparkle::spa_tools
