/*
 * Builds a scene in which a character's face is painted with brush tools and given eyes, earrings
 * and a necklace from an item pop-up. create() assembles the model from a face, an upper and a
 * necklace layer and wires the bench and pop-up handlers to one shared state; the paintable
 * surfaces and the brush behaviours wait until the first entry. A bench button's tag becomes a
 * page and index, then a record number, then the category record that fills the pop-up. Done puts
 * the three layers into global slots for the dress scene; return leads to the spa.
 */
#include "game/scenes/scene_makeup.h"

#include "Placements.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "game/kit/PathPattern.h"
#include "game/kit/config_bench.h"
#include "game/kit/config_tools.h"
#include "game/kit/toolsFunc.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_dress.h"
#include "game/scenes/scene_spa.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/SpriteLayer.h"
#include "game/widgets/ToolLayer.h"
#include "native/AdsPopupManager.h"

#include <array>
#include <cmath>
#include <string>

namespace sparkle::scene_makeup {
namespace {

namespace pl = placements;

constexpr const char* ENTRY_VOICE = "sfx/makeup/bright things as well.mp3";
constexpr std::array<const char*, 7> PRAISE = {
    "sfx/makeup/5 - Fantastic!.mp3", "sfx/makeup/2 - Cool!.mp3",
    "sfx/makeup/3 - Gorgious!.mp3",  "sfx/makeup/6 - That's really pretty.mp3",
    "sfx/makeup/7 - I like it.mp3",  "sfx/makeup/8 - Perfect.mp3",
    "sfx/makeup/9 - Wow.mp3"};
constexpr const char* STATE = "makeup";

// What the one makeup scene keeps while it lives; held by its root layer, reached weakly by the
// handlers, so that no handler keeps the scene alive.
struct MakeupState {
    // Copied from the global in create(), so the handlers keep working for the character the scene
    // was built with.
    int character = 1;
    std::weak_ptr<SpriteLayer> face;
    std::weak_ptr<SpriteLayer> upper;
    std::weak_ptr<SpriteLayer> necklace;
    std::weak_ptr<dressBench> bench;
    std::weak_ptr<popItemsLayer> popup;
    // configTools() copies this into the touch handlers, so it has to be set before the first
    // entry; create() does that.
    Vec2 pupilsRest;
    // Keeps a second entry from adding the surfaces and the tools' touch actions twice.
    bool entered = false;
    // Made on entering and held while the scene is on the stage.
    std::shared_ptr<Sprite> brushLarge;
    // Handed to the blusher tool alone; the other five scratch tools get the small one, and the
    // surfaces themselves are created with the large one.
    std::shared_ptr<Sprite> brushMedium;
    std::shared_ptr<Sprite> brushSmall;
};

std::string numbered(const char* pattern, int number) {
    return formatPathPattern(pattern, number);
}

// The picture's centre in model coordinates, from the placement table.
Vec2 centreOf(const std::string& picture) {
    // A picture without a placement is logged and lands at (0, 0) instead of stopping the scene.
    const auto group = pl::groupOf(picture);
    if (!group) {
        cclog("no placement for %s", picture.c_str());
        return {};
    }
    const pl::Point centre = pl::place(*group).centre();
    return {static_cast<float>(centre.x), static_cast<float>(centre.y)};
}

// The same lookup as centreOf(), but with the placement's own x and y: addScratchLayer() is given
// this corner, while element() positions a layer by its centre.
Vec2 cornerOf(const std::string& picture) {
    const auto group = pl::groupOf(picture);
    if (!group) {
        cclog("no placement for %s", picture.c_str());
        return {};
    }
    const pl::Placement place = pl::place(*group);
    return {static_cast<float>(place.x), static_cast<float>(place.y)};
}

std::shared_ptr<SpriteLayer> element(const std::shared_ptr<Node>& parent, const std::string& picture, int z,
                                     int tag, bool visible = true) {
    auto layer = SpriteLayer::create(picture);
    layer->setPosition(centreOf(picture));
    layer->setVisible(visible);
    parent->addChild(layer, z, tag);
    return layer;
}

// A sub-layer of the model layer: window-sized, its lower-left corner on the model's.
std::shared_ptr<SpriteLayer> sublayer() {
    // With anchor and position both zero, a child has the same coordinates here as directly on the
    // model, so centreOf() serves the body and the three sub-layers alike.
    auto layer = SpriteLayer::create();
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    return layer;
}

pl::Device device() {
    return __G__iOSValue(pl::Device::iPhone4, pl::Device::iPhone5, pl::Device::iPad);
}

// The characters' own brows are numbered after the 16 that the pop-up offers: character 1 has
// 17.png. The pupils follow the same rule.
std::string browsOf(int character) {
    return numbered("makeup/brow/%d.png", character + 16);
}
// Own lips are numbered from 24 for character 1, clear of the pop-up's 1 to 20.
std::string lipsOf(int character) {
    return numbered("makeup/lipstick/%d.png", character + 23);
}
std::string pupilsOf(int character) {
    return numbered("makeup/eye/%d.png", character + 16);
}
// The m before the number sets a character's own earrings apart from the pop-up's, so no default
// id in the earrings record could name them.
std::string earringsOf(int character) {
    return numbered("makeup/earring/m%d.png", character);
}

// Gives null when the layer is already gone, so callers need a single check for a missing layer
// and a missing child.
template <typename T> std::shared_ptr<T> childOf(const std::weak_ptr<SpriteLayer>& parent, int tag) {
    auto layer = parent.lock();
    return layer ? layer->getChildByTag<T>(tag) : nullptr;
}

// The six painted surfaces, in the order they are added: tag, picture, scratch-out.
struct Surface {
    int tag;
    int z;
    bool scratchOut;
};
// This table drives adding, recognising and resetting the surfaces. Scratch-out is set for the
// brows and lips, which have a picture of the character's own to show.
constexpr std::array<Surface, 6> SURFACES = {{{BLUSHER_TAG, 12, false},
                                              {BROWS_TAG, 5, true},
                                              {EYE_SHADOW_TAG, 12, false},
                                              {LASHES_TAG, 14, false},
                                              {EYE_LINE_TAG, 13, false},
                                              {LIPSTICK_TAG, 12, true}}};

// The four categories without a picture of the character's own use number 1, which also decides,
// through cornerOf(), where the surface sits. A tag not listed falls to the lips; addSurfaces()
// passes only tags from SURFACES.
std::string surfacePicture(int tag, int character) {
    switch (tag) {
    case BLUSHER_TAG:
        return "makeup/blusher/1.png";
    case BROWS_TAG:
        return browsOf(character);
    case EYE_SHADOW_TAG:
        return "makeup/eyeshadow/1.png";
    case LASHES_TAG:
        return "makeup/lash/1.png";
    case EYE_LINE_TAG:
        return "makeup/eyeline/1.png";
    default:
        return lipsOf(character);
    }
}

bool isSurfaceTag(int tag) {
    for (const Surface& surface : SURFACES) {
        if (surface.tag == tag) {
            return true;
        }
    }
    return false;
}

// Passes on the large brush, so onEnter() creates the brushes first. The surfaces join the face
// layer and therefore travel with it when Done hands it over.
void addSurfaces(MakeupState& state) {
    auto face = state.face.lock();
    if (!face) {
        return;
    }
    for (const Surface& surface : SURFACES) {
        const std::string picture = surfacePicture(surface.tag, state.character);
        const Vec2 corner = cornerOf(picture);
        toolsFunc::addScratchLayer(picture, surface.scratchOut, state.brushLarge, face, corner.x, corner.y,
                                   surface.z, surface.tag);
    }
}

// The brushes' scratch behaviours and the pupils following them.
void configTools(MakeupState& state) {
    // The surfaces are looked up on the face by tag, so addSurfaces() has to run first; without
    // them the scratch set-up would skip each tool.
    auto bench = state.bench.lock();
    auto face = state.face.lock();
    if (!bench || !face) {
        return;
    }
    struct ToolSurface {
        int page;
        int index;
        int surface;
        bool small;
        bool eraseOnScratch;
        bool logShare;
    };
    // Page and index are the tool's place on the bench, and recordOf() turns the same pair into
    // its category: page 2, index 1 gives 6, the blusher row of categoryRecord().
    const ToolSurface tools[] = {
        {1, 2, BROWS_TAG, true, true, false},     {1, 3, EYE_SHADOW_TAG, true, false, false},
        {1, 4, EYE_LINE_TAG, true, false, false}, {1, 5, LASHES_TAG, true, false, false},
        {2, 1, BLUSHER_TAG, false, false, true},  {2, 2, LIPSTICK_TAG, true, false, false},
    };
    for (const ToolSurface& entry : tools) {
        auto tool = std::dynamic_pointer_cast<ToolLayer>(bench->getTool(entry.page, entry.index));
        auto surface = face->getChildByTag<ScratchLayer>(entry.surface);
        if (!tool || !surface) {
            continue;
        }
        // Stays empty except for the blusher, whose callback only logs the figure it receives.
        config_tools::PercentageCallback share;
        if (entry.logShare) {
            share = [](float transparent) { cclog("p:%.1f", transparent); };
        }
        config_tools::performScratch(*tool, surface, false,
                                     entry.small ? state.brushSmall : state.brushMedium, share, 1.0f,
                                     entry.eraseOnScratch);
    }
    std::weak_ptr<SpriteLayer> weakFace = state.face;
    const Vec2 rest = state.pupilsRest;
    // Makes one handler per touch stage. It holds the face weakly and the rest point by value, so
    // it does nothing once the face is gone.
    auto follow = [weakFace, rest](EyeStage stage) {
        return [weakFace, rest, stage](ToolLayer&, float x, float y) {
            if (auto pupils = childOf<Node>(weakFace, PUPILS_TAG)) {
                updateEyesPosition(*pupils, rest, x, y, stage);
            }
        };
    };
    // Unlike the pass above, this one asks for no surface: the pupils follow each listed tool that
    // the bench has.
    for (const ToolSurface& entry : tools) {
        if (auto tool = std::dynamic_pointer_cast<ToolLayer>(bench->getTool(entry.page, entry.index))) {
            tool->addTouchBeganAction(follow(EyeStage::Began));
            tool->addTouchMovedAction(follow(EyeStage::Moved));
            tool->addTouchEndedAction(follow(EyeStage::End));
        }
    }
}

void onEnter(Layer& root, MakeupState& state) {
    AudioEngine::getInstance().playEffect(ENTRY_VOICE, false);
    // The first touches after the change would land on a scene the player has not yet seen.
    root.onTouchReplacement = [](Layer&, TouchPhase, float, float) { return false; };
    Layer* self = &root;
    // Until this runs, the replacement above turns down each touch; clearing it gives touches back
    // to the layer's own handling.
    root.scheduleOnce([self] { self->onTouchReplacement = nullptr; }, TOUCH_PAUSE);
    // Made before the check below because leaving the scene drops them, and before addSurfaces()
    // and configTools(), which pass them on.
    state.brushLarge = Sprite::create("dot-large.png");
    state.brushMedium = Sprite::create("dot-medium.png");
    state.brushSmall = Sprite::create("dot-small.png");
    if (state.entered) {
        return;
    }
    state.entered = true;
    addSurfaces(state);
    configTools(state);
}

// One pop-up serves all nine categories: each opening reloads it with the record of the clicked
// button, built from the layers as they are at that moment.
void onPop(const std::shared_ptr<MakeupState>& state, ButtonLayer& button) {
    auto popup = state->popup.lock();
    if (!popup) {
        return;
    }
    const CategoryPlace place = decodeCategoryTag(button.getTag());
    popup->setVisible(true);
    popup->reloadData(categoryRecord(recordOf(place), state->character, state->face.lock(),
                                     state->upper.lock(), state->necklace.lock()),
                      *popup);
    AdsPopupManager::sharedManager().hideBannerAd();
    // Remembered for onItemsClick(), which finds the open category's tool by this page and index.
    popup->page = place.page;
    popup->index = place.index;
}

void onItemsClear(MakeupState& state, int tag) {
    // Pupils, earrings and necklace are plain sprites with nothing scratched to reset, so their
    // tags end here.
    if (!isSurfaceTag(tag)) {
        return;
    }
    // Brows and lips have their own picture back by now and show it whole; the others empty.
    if (auto surface = childOf<ScratchLayer>(state.face, tag)) {
        surface->reset();
    }
}

void onItemsClick(MakeupState& state, popItemsLayer& panel, int tag, int index) {
    // Only an item whose tag is found on the upper layer counts towards praise. The count is tied
    // to that node, and a clip plays at 3, 6, 9 and so on.
    if (auto chosen = childOf<Node>(state.upper, tag)) {
        int& count = itemChangedCount(*chosen);
        ++count;
        if (count % 3 == 0) {
            // The bounds are 0 and 6, the first and last positions of the seven clips.
            const auto pick = Random::shared().between(0, static_cast<int64_t>(PRAISE.size()) - 1);
            AudioEngine::getInstance().playEffect(PRAISE[static_cast<size_t>(pick)], false);
        }
    }
    auto bench = state.bench.lock();
    auto tool =
        bench ? std::dynamic_pointer_cast<ToolLayer>(bench->getTool(panel.page, panel.index)) : nullptr;
    // A category whose bench place holds no ToolLayer is finished here.
    if (!tool) {
        return;
    }
    if (tag == LIPSTICK_TAG) {
        // The tube takes the chosen shade; the clear button leaves it as it was.
        if (index > 1) {
            // Position 1 is the clear button, so shade numbers lag by one: index 2 shows 7b/1.png.
            tool->setStateSprite(numbered("makeup/7b/%d.png", index - 1), "normal");
            tool->setState("normal");
            tool->setVisible(true);
        }
        return;
    }
    tool->setVisible(true);
}

// The slots are filled before the scene change is started, while the weak pointers can still be
// locked; a layer that is gone would leave its slot null.
void onDone(MakeupState& state) {
    // Each slot holds a reference of its own: the layers outlive this scene.
    __G__makeup2dressupLayer = state.upper.lock();
    __G__makeup2dressupLayer1 = state.face.lock();
    __G__makeup2dressupLayer2 = state.necklace.lock();
    scene_loading::replaceWith(config_preload::dress(), [] { return scene_dress::create(); });
}

void onReturn() {
    cclog("returnHandler");
    scene_loading::replaceWith(config_preload::spa(), [] { return scene_spa::create(); });
}

void onReset(MakeupState& state) {
    cclog("resetHandler");
    if (auto brows = childOf<ScratchLayer>(state.face, BROWS_TAG)) {
        // Picture and mode go back before the loop below, because reset() shows brows and lips
        // whole only with both in place.
        brows->scratchSprite = Sprite::create(browsOf(state.character));
        brows->scratchOut = true;
    }
    if (auto lips = childOf<ScratchLayer>(state.face, LIPSTICK_TAG)) {
        lips->scratchSprite = Sprite::create(lipsOf(state.character));
        lips->scratchOut = true;
    }
    for (const Surface& surface : SURFACES) {
        if (auto layer = childOf<ScratchLayer>(state.face, surface.tag)) {
            layer->reset();
        }
    }
    if (auto pupils = childOf<SpriteLayer>(state.face, PUPILS_TAG)) {
        pupils->setSprite(pupilsOf(state.character));
    }
    if (auto earrings = childOf<SpriteLayer>(state.upper, EARRINGS_TAG)) {
        earrings->setVisible(true);
        earrings->setSprite(earringsOf(state.character));
    }
    if (auto necklace = childOf<SpriteLayer>(state.necklace, NECKLACE_TAG)) {
        necklace->setVisible(false);
    }
}

} // namespace

// Tag 2003 gives (2003 + 999) / 1000 - 1 = page 2 and index 3. An index of 0 would fall to the
// page before: 2000 gives page 1.
CategoryPlace decodeCategoryTag(int tag) {
    // page = ceil(tag / 1000) - 1: the index is never 0 and below 1000.
    const int page = (tag + 999) / 1000 - 1;
    return {page, tag % 1000};
}

// Each page before this one accounts for five records: page 2, index 3 is (2 - 1) * 5 + 3 = 8, the
// earrings.
int recordOf(CategoryPlace place) {
    return (place.page - 1) * 5 + place.index;
}

// The rows stand in record order, so moving one changes which bench button opens it.
CategoryRecord categoryRecord(int record, int characterId, const std::shared_ptr<Node>& face,
                              const std::shared_ptr<Node>& upper, const std::shared_ptr<Node>& necklace) {
    struct Row {
        const char* icons;
        int last;
        const char* pictures;
        int tag;
        int holder; // 0 face, 1 upper, 2 necklace
        std::optional<int> defaultId;
        bool paint;
    };
    // Character 1 gets 17, one past the last icon of the eye and brow rows, so the default is
    // never one of the offered items.
    const std::optional<int> own = characterId + 16;
    const Row rows[] = {
        {"makeup/icons/eye/%d.png", 16, "makeup/eye/%d.png", PUPILS_TAG, 0, own, false},
        {"makeup/icons/brow/%d.png", 16, "makeup/brow/%d.png", BROWS_TAG, 0, own, true},
        {"makeup/icons/eyeshadow/%d.png", 23, "makeup/eyeshadow/%d.png", EYE_SHADOW_TAG, 0, std::nullopt,
         true},
        {"makeup/icons/eyeline/%d.png", 23, "makeup/eyeline/%d.png", EYE_LINE_TAG, 0, std::nullopt, true},
        {"makeup/icons/lash/%d.png", 23, "makeup/lash/%d.png", LASHES_TAG, 0, std::nullopt, true},
        {"makeup/icons/blusher/%d.png", 16, "makeup/blusher/%d.png", BLUSHER_TAG, 0, std::nullopt, true},
        {"makeup/icons/lipstick/%d.png", 20, "makeup/lipstick/%d.png", LIPSTICK_TAG, 0, characterId + 23,
         true},
        {"dress/icons/earring/%d.png", 16, "makeup/earring/%d.png", EARRINGS_TAG, 1, std::nullopt, false},
        {"dress/icons/necklace/%d.png", 10, "makeup/necklace/%d.png", NECKLACE_TAG, 2, std::nullopt, false},
    };
    // A number outside 1 to 9 falls back to the first row instead of reading beyond the table.
    const Row& row = rows[(record >= 1 && record <= 9 ? record : 1) - 1];
    CategoryRecord r;
    r.iconPattern = row.icons;
    r.firstId = 1;
    r.lastId = row.last;
    r.picturePattern = row.pictures;
    r.mainTag = row.tag;
    r.defaultId = row.defaultId;
    // The holder has to be the layer that carries the row's tag, or the picture to change would
    // not be found there.
    r.holder = row.holder == 0 ? face : row.holder == 1 ? upper : necklace;
    r.count = row.last;
    r.paintMode = row.paint;
    return r;
}

// Sets the pupils on a circle of radius PUPIL_MOVE around the rest point, towards the touch,
// however far away it is. A touch 3 right of and 4 above the rest point moves them 0.6 x
// PUPIL_MOVE right and 0.8 x PUPIL_MOVE up. A touch exactly on it gives angle 0, a move to the
// right.
void updateEyesPosition(Node& eye, Vec2 rest, float x, float y, EyeStage stage) {
    if (stage == EyeStage::End) {
        eye.setPosition(rest);
        return;
    }
    // The touch in the pupils' own parent space, where the rest point is measured.
    const Node* parent = eye.getParent();
    const Vec2 touch = parent ? parent->convertToNodeSpace({x, y}) : Vec2{x, y};
    const float angle = std::atan2(touch.y - rest.y, touch.x - rest.x);
    // Measured from the rest point, not from the current position, so repeated moves do not add
    // up.
    eye.setPosition(rest.x + PUPIL_MOVE * std::cos(angle), rest.y + PUPIL_MOVE * std::sin(angle));
}

std::shared_ptr<Scene> create() {
    const int character = __G__characterId;
    auto state = std::make_shared<MakeupState>();
    state->character = character;

    // Background and model.
    auto background = Layer::create();
    auto picture =
        Sprite::create(__G__iOSValue(std::string("backgrounds/2-i4.png"), std::string("backgrounds/2-i5.png"),
                                     std::string("backgrounds/2-ipad.png")));
    picture->setAnchorPoint({0, 0});
    picture->setPosition(__G__canvasOrigin);
    background->addChild(picture, 0, BACKGROUND_PICTURE_TAG);

    auto model = SpriteLayer::create();
    const std::string body = numbered("spa/model/%d.png", character);
    auto bodySprite = Sprite::create(body);
    bodySprite->setPosition(centreOf(body));
    model->addChild(bodySprite, 2, BODY_TAG);

    auto face = sublayer();
    element(face, numbered("makeup/model/%d.png", character), 2, HEAD_TAG);
    // Whites and pupils lie at -5 and -4, below the head at 2, so they show only where the head
    // picture is transparent.
    element(face, numbered("makeup/model/eyeW%d.png", character), -5, EYE_WHITES_TAG);
    auto pupils = element(face, pupilsOf(character), -4, PUPILS_TAG);
    element(face, "spa/eyeShadow1.png", 1, SPA_EYE_SHADOW_TAG);
    element(face, "spa/closeeye/lash1.png", 5, OPEN_LASHES_TAG);
    element(face, "spa/lash.png", 6, NATURAL_LASHES_TAG);

    auto necklace = sublayer();
    // Added hidden, so that a sprite already exists under the necklace record's tag before one is
    // chosen.
    element(necklace, "makeup/necklace/1.png", 15, NECKLACE_TAG, false);

    auto upper = sublayer();
    element(upper, "spa/lash.png", 6, NATURAL_LASHES_TAG);
    element(upper, earringsOf(character), 7, EARRINGS_TAG, false);
    element(upper, numbered("spa/towel%d.png", character), 6, TOWEL_TAG);

    model->addChild(face, FACE_LAYER_Z, FACE_LAYER_TAG);
    model->addChild(upper, UPPER_LAYER_Z, UPPER_LAYER_TAG);
    model->addChild(necklace, NECKLACE_LAYER_Z, NECKLACE_LAYER_TAG);
    const pl::ModelFrame frame = pl::makeupModel(device());
    // The device's frame gives an offset from the canvas centre and a scale; applied to the model
    // layer, they move and size the body and the three sub-layers together.
    model->setPosition(__G__canvasCenter.x + static_cast<float>(frame.offset.x),
                       __G__canvasCenter.y + static_cast<float>(frame.offset.y));
    model->setScale(static_cast<float>(frame.scale));
    background->addChild(model, MODEL_LAYER_Z, MODEL_LAYER_TAG);

    state->face = face;
    state->upper = upper;
    state->necklace = necklace;

    // The bench and its handlers.
    auto root = Layer::create();
    const config_bench::MakeoverBench built = config_bench::createMakeupBench(root, 0);
    built.popup->setVisible(false);
    state->bench = built.bench;
    state->popup = built.popup;
    std::weak_ptr<MakeupState> weak = state;
    built.bench->popHandler = [weak](ButtonLayer& button) {
        if (auto s = weak.lock()) {
            onPop(s, button);
        }
    };
    built.bench->doneHandler = [weak] {
        if (auto s = weak.lock()) {
            onDone(*s);
        }
    };
    built.bench->returnHandler = [] { onReturn(); };
    built.bench->resetHandler = [weak] {
        if (auto s = weak.lock()) {
            onReset(*s);
        }
    };
    // Closing only hides the pop-up, so onPop() can show the same one again.
    built.popup->closeHandler = [](popItemsLayer& panel) { panel.setVisible(false); };
    built.popup->itemsClearHandler = [weak](popItemsLayer&, int tag) {
        if (auto s = weak.lock()) {
            onItemsClear(*s, tag);
        }
    };
    built.popup->itemsClickHandler = [weak](popItemsLayer& panel, int tag, int index) {
        if (auto s = weak.lock()) {
            onItemsClick(*s, panel, tag, index);
        }
    };

    // Read after element() has placed the pupils and before a touch can move them.
    state->pupilsRest = pupils->getPosition();

    root->addChild(background, BACKGROUND_LAYER_Z, BACKGROUND_LAYER_TAG);
    root->enableTouchDispatching(true);
    root->onEnterReplacement = [weak](Layer& self) {
        if (auto s = weak.lock()) {
            onEnter(self, *s);
        }
    };
    root->onExitReplacement = [weak](Layer&) {
        if (auto s = weak.lock()) {
            s->brushLarge.reset();
            s->brushMedium.reset();
            s->brushSmall.reset();
        }
    };
    // This is the reference that lasts: without it the state would die when create() returns, and
    // the handlers' lock() calls would find nothing.
    root->setValue(STATE, state);

    auto scene = Scene::create();
    scene->setName("makeup");
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_makeup
