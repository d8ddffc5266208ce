/*
 * Builds the spa close-up, a character pieced together from pictures placed by the placement
 * table, and keeps her eyes blinking. Building the scene makes the layers and a SpaState that the
 * root layer holds; the free functions and blink callbacks reach that state through a weak
 * pointer. What needs brushes or the tools waits until the root is entered: the scratch surfaces,
 * the brow drops and the tool set-up, then the first blink. The bench calls back in to switch,
 * which clears the tools and surfaces, or to finish, which loads the makeup scene.
 */
#include "game/scenes/scene_spa.h"

#include "Placements.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetLoader.h"
#include "engine/scene/Scene.h"
#include "game/kit/PathPattern.h"
#include "game/kit/config_bench.h"
#include "game/kit/toolsFunc.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_makeup.h"
#include "game/scenes/spa_tools.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/Layout.h"

#include <string>
#include <vector>

namespace sparkle::scene_spa {
namespace {

namespace pl = placements;

const char* const kStateValue = "spaState";

// Only observes the state: the root layer holds it as a value, so this pointer does not keep a
// finished scene's state alive.
std::weak_ptr<SpaState> currentState;

pl::Device device() {
    return __G__iOSValue(pl::Device::iPhone4, pl::Device::iPhone5, pl::Device::iPad);
}

std::string numbered(const char* pattern, int number) {
    return formatPathPattern(pattern, number);
}

// The picture's lower-left corner in model coordinates, from the placement table.
Vec2 cornerOf(const std::string& picture) {
    // A picture the table does not know gets a default Placement instead of failing, so a mistyped
    // path shows up as a misplaced picture.
    const auto group = pl::groupOf(picture);
    const pl::Placement place = group ? pl::place(*group) : pl::Placement{};
    return {static_cast<float>(place.x), static_cast<float>(place.y)};
}

// For pictures whose path does not settle the place: both eye masks use one file, so only the
// group tells left from right.
Vec2 cornerOf(pl::Group group) {
    const pl::Placement place = pl::place(group);
    return {static_cast<float>(place.x), static_cast<float>(place.y)};
}

LayoutRecord picture(const std::string& image, Vec2 corner, int z, int tag = 0, bool shown = true,
                     int touch = -1) {
    LayoutRecord record = layoutRecord("SpriteLayer", corner, z, tag, touch);
    record.image = image;
    record.visible = shown;
    return record;
}

// Looks the corner up from the image path, so the path must be spelt as the placement table has
// it.
LayoutRecord picture(const std::string& image, int z, int tag = 0, bool shown = true, int touch = -1) {
    return picture(image, cornerOf(image), z, tag, shown, touch);
}

// Expects a character from 1 to 3, since the number goes straight into the file names; character 3
// gets makeup/eye/19.png and makeup/brow/19.png. Eye whites and pupils have negative z so that
// they lie behind the face at z 2, while the lids at z 4 cover them. The lids and lashes start
// hidden and are switched by tag later. The overlay record exists for character 3 too, but hidden.
std::vector<LayoutRecord> modelLayout(int character) {
    const std::string overlay =
        character == 2 ? "spa/closeeye/FeaturesEye2-1.png" : "spa/closeeye/FeaturesEye1-1.png";
    return {
        picture(numbered("makeup/model/eyeW%d.png", character), -5),
        picture(numbered("makeup/eye/%d.png", character + 16), -4),
        picture("spa/eyeShadow1.png", 1),
        picture("spa/eyeShadow1.png", 1),
        picture(numbered("spa/model/%d.png", character), 2),
        picture(numbered("makeup/model/%d.png", character), 2),
        picture(numbered("spa/closeeye/Half-closed-eyes-%d.png", character), 4, _tagClosedEyeHalf, false),
        picture(numbered("spa/closeeye/closed-eyes-%d.png", character), 4, _tagClosedEye, false),
        picture("spa/closeeye/lash1.png", 5, _tagEyeLash1, false),
        picture("spa/closeeye/lash2.png", 5, _tagEyeLash2, false),
        picture("spa/closeeye/lash3.png", 5, _tagEyeLash3, false),
        picture(numbered("makeup/brow/%d.png", character + 16), 5),
        picture("spa/nose0.png", 6, _tagNose, true, 1),
        picture(overlay, 10, _tagFeaturesEye1, character != 3),
        picture(numbered("spa/Features%d.png", character), 11, _tagFeatures),
        picture("spa/eyeMask1.png", cornerOf(pl::Group::LeftEyeMask), 20, _tagEyeMaskLeft, false, 1),
        picture("spa/eyeMask1.png", cornerOf(pl::Group::RightEyeMask), 20, _tagEyeMaskRight, false, 1),
        picture(numbered("spa/towel%d.png", character), 30),
    };
}

// The strip on the nose: frame 1 of the peel, over the blackheads, hidden until a strip is laid.
void addNoseStrip(SpriteLayer& model) {
    (void)addSpriteFramesWithFile("spa/nose.plist", "spa/nose.png");
    // The frame is found by name in the sprite frame cache, so the sheet has to be loaded first.
    auto strip = SpriteLayer::create(Sprite::createWithSpriteFrameName("1.png"));
    // The table gives a lower-left corner but the strip is placed by its centre, hence the half
    // size: a strip 100 wide with its corner at x 40 goes to x 90.
    const Vec2 corner = cornerOf(pl::Group::Blackheads);
    const Size size = strip->getContentSize();
    strip->setPosition(corner.x + size.width / 2, corner.y + size.height / 2);
    model.addChild(strip, 10, _tagNoseMask);
    strip->setTouchPriority(10);
    model.addToTouchResponders(strip);
    strip->setVisible(false);
}

void setShown(Node& parent, int tag, bool shown) {
    if (auto node = parent.getChildByTag(tag)) {
        node->setVisible(shown);
    }
}

enum class Eyes { Open, Half, Closed };

// Sets every eye part on each call, so the result does not depend on the state before and just one
// of the three lashes shows. Open eyes are simply both lid pictures hidden, which uncovers the
// whites and pupils beneath.
void showEyes(Eyes eyes) {
    auto state = current();
    auto model = state ? state->_layerModel.lock() : nullptr;
    if (!model) {
        return;
    }
    setShown(*model, _tagClosedEyeHalf, eyes == Eyes::Half);
    setShown(*model, _tagClosedEye, eyes == Eyes::Closed);
    setShown(*model, _tagEyeLash1, eyes == Eyes::Open);
    setShown(*model, _tagEyeLash2, eyes == Eyes::Half);
    setShown(*model, _tagEyeLash3, eyes == Eyes::Closed);
    // Character 3 has no overlay around her eyes.
    setShown(*model, _tagFeaturesEye1, eyes == Eyes::Open && __G__characterId != 3);
}

// The brushes in the state must be loaded before this runs, as each surface is handed one. Soap
// and mask share the foam corner and z 12, which puts them above the pimples and dark circles at z
// 10. Pimples take the small brush, the others the large one.
void addSurfaces(SpaState& state, SpriteLayer& model) {
    using toolsFunc::addScratchLayer;
    auto modelNode = std::static_pointer_cast<Node>(model.shared_from_this());
    const Vec2 foam = cornerOf(pl::Group::Foam);
    const Vec2 pimples = cornerOf(pl::Group::Pimples);
    const Vec2 circles = cornerOf(pl::Group::DarkCircles);
    const Vec2 water = cornerOf(pl::Group::Water);
    addScratchLayer("spa/soap.png", false, state._brushSolid, modelNode, foam.x, foam.y, 12, _tagScratchSoap);
    addScratchLayer("spa/mask.png", false, state._brushSolid, modelNode, foam.x, foam.y, 12, _tagScratchMask);
    addScratchLayer("spa/acne.png", true, state._brushSolidSmall, modelNode, pimples.x, pimples.y, 10,
                    _tagScratchAcnes);
    addScratchLayer("spa/tools/blackeye.png", true, state._brushSolid, modelNode, circles.x, circles.y, 10,
                    _tagBlackEye);
    auto drops = addScratchLayer("spa/water.png", true, state._brushSolid, modelNode, water.x, water.y, 3,
                                 _tagScratchWater);
    drops->setVisible(false);
}

void onEnter(Layer& root) {
    auto* holder = root.getValue<std::shared_ptr<SpaState>>(kStateValue);
    if (!holder || !*holder) {
        return;
    }
    const std::shared_ptr<SpaState> state = *holder;
    auto model = state->_layerModel.lock();
    if (!model) {
        return;
    }
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopAllEffects();
    audio.playEffect("sfx/spa/making another nightmare.mp3");
    // Loaded before the surfaces and tools are set up, because addSurfaces reads these pointers
    // straight away.
    state->_brushSolid = Sprite::create("dot-large.png");
    state->_brushSolidMedium = Sprite::create("dot-medium.png");
    state->_brushSolidSmall = Sprite::create("dot-small.png");
    addSurfaces(*state, *model);
    config_model::newOneByOneLayers(dropData(__G__characterId), model);
    auto water = Sprite::create("spa/water.png");
    water->setVisible(false);
    model->addChild(water, 3);
    state->_waterAnimateLayer = water;
    spa_tools::configureTools(state);
    winkEyes(true);
}

// Drops the state's own references to the brushes; the state itself stays with the root layer.
void onExit(Layer& root) {
    if (auto* holder = root.getValue<std::shared_ptr<SpaState>>(kStateValue); holder && *holder) {
        (*holder)->_brushSolid.reset();
        (*holder)->_brushSolidMedium.reset();
        (*holder)->_brushSolidSmall.reset();
    }
}

} // namespace

OneByOneData dropData(int characterId) {
    struct Set {
        const char* plist;
        const char* image;
        const char* format;
        int baseTag;
    };
    static const Set sets[] = {
        {"spa/drop1.plist", "spa/drop1.png", "drop%d.png", 2000},
        {"spa/drop2.plist", "spa/drop2.png", "drop_%d.png", 3000},
        {"spa/drop3.plist", "spa/drop3.png", "drop-%d.png", 4000},
    };
    // Anything outside 1 to 3 counts as character 1, which also keeps the index below in range:
    // character 3 reads sets[2], with base tag 4000.
    const int c = characterId >= 1 && characterId <= 3 ? characterId : 1;
    const Set& set = sets[c - 1];
    OneByOneData data;
    data.plist = set.plist;
    data.plistImage = set.image;
    data.plistImageFormat = set.format;
    for (const pl::Point& p : pl::browHairs(c)) {
        data.xy.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    }
    data.z = 10;
    data.baseTag = set.baseTag;
    // The count comes from the table's constant, not from the length of xy, so the points and the
    // constant have to be changed together.
    data.cout = pl::browHairCount;
    return data;
}

// Null before the first spa scene is built and after the state is gone, so callers test the
// result.
std::shared_ptr<SpaState> current() {
    return currentState.lock();
}

// Passing false does not freeze the eyes as they are, it shuts them. The running cycle is stopped
// first in either case, so repeated calls never stack two blinks.
void winkEyes(bool enabled) {
    auto state = current();
    auto model = state ? state->_layerModel.lock() : nullptr;
    if (!model) {
        return;
    }
    // While blinking is barred, a request to blink also ends with shut eyes.
    if (!state->_canWinkEye) {
        enabled = false;
    }
    model->stopActionByTag(BLINK_ACTION_TAG);
    if (!enabled) {
        showEyes(Eyes::Closed);
        return;
    }
    showEyes(Eyes::Open);
    // The cycle opens with a delay, which is why the open eyes are set just before it. Closing
    // passes through the half-shut picture, but opening jumps straight from closed to open. The
    // callbacks capture nothing and look the state up each time, so they do nothing once it is
    // gone.
    auto cycle = RepeatForever::create(Sequence::create({
        DelayTime::create(BLINK_OPEN),
        CallFunc::create([] { showEyes(Eyes::Half); }),
        DelayTime::create(BLINK_HALF),
        CallFunc::create([] { showEyes(Eyes::Closed); }),
        DelayTime::create(BLINK_CLOSED),
        CallFunc::create([] { showEyes(Eyes::Open); }),
    }));
    // The tag is what lets the next winkEyes call find and stop this cycle.
    cycle->setTag(BLINK_ACTION_TAG);
    model->runAction(cycle);
}

void switchHandle() {
    auto state = current();
    auto model = state ? state->_layerModel.lock() : nullptr;
    if (!model) {
        return;
    }
    spa_tools::clearOnPageChange(*state);
    // Has to come before winkEyes(true), which would otherwise shut the eyes.
    state->_canWinkEye = true;
    state->eyecount = 0;
    winkEyes(true);
    // Only soap and mask are reset here; this loop leaves the pimples, dark circles and water
    // surfaces as they are.
    for (int tag : {_tagScratchSoap, _tagScratchMask}) {
        if (auto surface = model->getChildByTag<ScratchLayer>(tag)) {
            surface->reset();
        }
    }
}

void doneHandle() {
    scene_loading::replaceWith(config_preload::makeup(), [] { return scene_makeup::create(); });
}

std::shared_ptr<Scene> create() {
    auto state = std::make_shared<SpaState>();
    currentState = state;
    // An unset or unknown character falls back to 1, as in dropData, so the model and the brow
    // drops agree.
    const int character = __G__characterId >= 1 && __G__characterId <= 3 ? __G__characterId : 1;

    auto background = Layer::create();
    background->layout(
        {picture(__G__iOSValue(std::string("backgrounds/2-i4.png"), std::string("backgrounds/2-i5.png"),
                               std::string("backgrounds/2-ipad.png")),
                 __G__canvasOrigin, 0)});

    auto root = Layer::create();
    // This keeps the state alive after create returns; onEnter and onExit fetch it back under the
    // same key.
    root->setValue(kStateValue, state);
    auto bench = config_bench::createSpaBench(root, BENCH_Z);
    bench->setPosition(__G__canvasOrigin);
    bench->switchHandle = [] { switchHandle(); };
    bench->doneHandle = [] { doneHandle(); };

    root->addChild(background, BACKGROUND_Z);
    background->touchThroughTransparent = true;
    background->setTouchPriority(BACKGROUND_TOUCH_PRIORITY);
    root->addToTouchResponders(background);
    root->enableTouchDispatching(true);

    auto model = SpriteLayer::create();
    model->layout(modelLayout(character));
    addNoseStrip(*model);
    const pl::ModelFrame frame = pl::spaModel(device());
    // The offset is measured from the canvas centre: with the origin at 0, a canvas 640 wide and
    // an offset of -20, the model stands at x 300.
    model->setPosition(__G__canvasOrigin.x + __G__canvasSize.width / 2 + static_cast<float>(frame.offset.x),
                       __G__canvasOrigin.y + __G__canvasSize.height / 2 + static_cast<float>(frame.offset.y));
    background->addChild(model, MODEL_Z);
    // Touches pass down a chain of responders, root to background to model, and the nose strip
    // hangs on the model; a link left out cuts off what lies below it.
    background->addToTouchResponders(model);
    model->touchThroughTransparent = true;
    model->setScale(static_cast<float>(frame.scale));

    root->layout({picture(__G__iOSValue2(std::string("spa/1iPhone.png"), std::string("spa/1iPad.png")),
                          __G__canvasOrigin, FRAME_Z)});

    // Filled in before the scene is returned, because onEnter gives up when it finds no model in
    // the state.
    state->_layer = root;
    state->_layerBackground = background;
    state->_layerModel = model;
    state->_layerBench = bench;
    state->eyecount = 0;
    state->_canWinkEye = true;
    root->onEnterReplacement = onEnter;
    root->onExitReplacement = onExit;

    auto scene = Scene::create();
    scene->setName("spa");
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_spa
