/*
 * Runs the dress-up scene around one model layer whose garments are children found by fixed tags.
 * create builds the model, bench and pop-up and ties their handlers to a shared DressState;
 * onEnter then takes over any made-up layers, adds the two hair surfaces and wires the dye brush
 * to them. A bench button makes popHandler load the pop-up with a category record, and the
 * pop-up's click and clear handlers look after the pieces that go along with the chosen one. Done
 * hands the whole model layer to the show scene, while return goes back to makeup.
 */
#include "game/scenes/scene_dress.h"

#include "BodyPlacements.h"
#include "Placements.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/kit/PathPattern.h"
#include "game/kit/config_bench.h"
#include "game/kit/config_tools.h"
#include "game/kit/toolsFunc.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_makeup.h"
#include "game/scenes/scene_show.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/SpriteLayer.h"
#include "game/widgets/ToolLayer.h"
#include "native/AdsPopupManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sparkle::scene_dress {
namespace {

using placements::body::Group;

// Style 2 in colour 3 is "dress/hair/2/3.png". Filling in the style alone leaves a pattern for the
// colour, which hairColourRecord relies on.
constexpr const char* HAIR_PICTURE = "dress/hair/%d/%d.png";       // style, colour
constexpr const char* BACK_HAIR_PICTURE = "dress/hair/%d/1-1.png"; // style, first colour
// The back piece in each colour, so that the dye brush gives the back the front's colour.
constexpr const char* BACK_HAIR_COLOURS = "dress/hair/%d/%d-1.png"; // style, colour
constexpr const char* STYLE_ICON = "dress/icons/hair/hairstyle/%d.png";
constexpr const char* COLOUR_ICON = "dress/icons/hair/%d/%d.png"; // style, colour

constexpr std::array<const char*, 9> PRAISE = {
    "sfx/dress/4 - Cool!.mp3",
    "sfx/dress/2 - That's a beautiful dress.mp3",
    "sfx/dress/3 - Fantastic!.mp3",
    "sfx/dress/5 - Gorgious!.mp3",
    "sfx/dress/6 - That's really pretty.mp3",
    "sfx/dress/7 - I like it.mp3",
    "sfx/dress/8 - Perfect.mp3",
    "sfx/dress/9 - Wow.mp3",
    "sfx/dress/10 - Try more!.mp3",
};

// Bench categories as page and index.
struct Category {
    int page;
    int index;
    bool operator==(const Category&) const = default;
};
// The categories that need more than the swap of one picture; the handlers compare the open panel
// with them.
constexpr Category HAIR_STYLE{1, 1};
constexpr Category HAIR_COLOUR{1, 2};
constexpr Category CAPE{1, 4};
constexpr Category CROWN{1, 5};
constexpr Category STAFF{2, 6};

// Fills one number per pass, so the order of the arguments is the order of the places in the
// pattern.
std::string formatTwo(const char* pattern, int first, int second) {
    return formatPathPattern(formatPathPattern(pattern, first), second);
}

// The device class as the placement table, which the art is drawn by, names it.
placements::Device faceDevice() {
    return __G__iOSValue(placements::Device::iPhone4, placements::Device::iPhone5, placements::Device::iPad);
}

// Where the made-up face layers lie in the model layer: the canvas centre plus the device's
// offset. The figure moves with it, so the plain head always lies under the shrunken face.
Vec2 handOverPoint() {
    const placements::Point offset = placements::handOverOffset(faceDevice());
    return {__G__canvasCenter.x + static_cast<float>(offset.x),
            __G__canvasCenter.y + static_cast<float>(offset.y)};
}

// The body boxes are measured with the iPhone4 hand-over origin as their base. The difference
// between that origin and this device's hand-over point moves each box: with a base of (100, 200)
// and a point of (110, 190), the shift is (10, -10) and a box centre at x 300 lands at 310.
Vec2 figureShift() {
    const placements::body::Point base =
        placements::body::handOverOrigin(placements::body::DeviceClass::iPhone4);
    const Vec2 here = handOverPoint();
    return {here.x - static_cast<float>(base.x), here.y - static_cast<float>(base.y)};
}

// For the garment sprites, which are positioned by their centre; the hair surfaces use
// lowerLeftOf, since addScratchLayer takes a corner.
Vec2 centreOf(Group group) {
    const placements::body::Box box = placements::body::box(group);
    const Vec2 shift = figureShift();
    return {static_cast<float>(box.centreX()) + shift.x, static_cast<float>(box.centreY()) + shift.y};
}

Vec2 lowerLeftOf(Group group) {
    const placements::body::Box box = placements::body::box(group);
    const Vec2 shift = figureShift();
    return {static_cast<float>(box.x) + shift.x, static_cast<float>(box.y) + shift.y};
}

std::string backgroundPicture() {
    return __G__iOSValue(std::string("backgrounds/1-i4.png"), std::string("backgrounds/1-i5.png"),
                         std::string("backgrounds/1-ipad.png"));
}

// What the scene keeps while it lives. Nodes are held weakly: the scene graph owns them.
struct DressState {
    std::weak_ptr<SpriteLayer> model;
    std::weak_ptr<dressBench> bench;
    std::weak_ptr<popItemsLayer> popup;
    // Decided once in create, from the hand-over slots, before onEnter empties them.
    Variant variant = Variant::Plain;
    // The made-up layers as the slots held them when the scene was built.
    std::weak_ptr<Layer> upper;
    std::weak_ptr<Layer> necklace;
    // Large, medium and small; made on entering, held while the scene runs.
    std::shared_ptr<Sprite> brushLarge;
    std::shared_ptr<Sprite> brushMedium;
    std::shared_ptr<Sprite> brushSmall;
};

using State = std::shared_ptr<DressState>;

// The position is set here once. Later changes swap the picture or the visibility of the same
// child, so the pictures of a group have to share its centre.
void addGarment(SpriteLayer& model, const std::string& picture, Group group, int z, int tag, bool visible) {
    auto garment = SpriteLayer::create(picture);
    garment->setPosition(centreOf(group));
    garment->setVisible(visible);
    model.addChild(garment, z, tag);
}

// Hidden garments are created too, with picture 1 as a placeholder, because the handlers look
// pieces up by tag and do not create missing ones. The z values layer the figure: the body at 1,
// the top at 2 and the dress over it at 3.
std::shared_ptr<SpriteLayer> buildModel(int characterId) {
    auto model = SpriteLayer::create();
    model->setContentSize(__G__canvasSize);
    addGarment(*model, formatPathPattern("dress/model/%d.png", characterId), Group::Body, 1, TAG_BODY, true);
    addGarment(*model, formatPathPattern("dress/model/%dh.png", characterId), Group::Head, 1, TAG_HEAD, true);
    addGarment(*model, "dress/bra.png", Group::Top, 2, TAG_TOP, true);
    // Unlike the other swappable garments, the crown is visible from the start and is the
    // character's own.
    addGarment(*model, formatPathPattern("dress/crown/%d.png", defaultCrown(characterId)), Group::Crown, 151,
               TAG_CROWN, true);
    addGarment(*model, "dress/dress/1.png", Group::Dress, 3, TAG_DRESS, false);
    // A cape is two sprites around the body, the back at z 0 and the front at 50. Both must change
    // and hide together, which the handlers see to through TAG_CAPE_FRONT; the staff has a second
    // piece in the same way.
    addGarment(*model, "dress/cape/1.png", Group::CapeBack, 0, TAG_CAPE, false);
    addGarment(*model, "dress/cape/1a.png", Group::CapeFront, 50, TAG_CAPE_FRONT, false);
    addGarment(*model, "dress/earring/1.png", Group::Earring, 160, TAG_EARRINGS, false);
    addGarment(*model, "dress/necklace/1.png", Group::Necklace, 130, TAG_NECKLACE, false);
    addGarment(*model, "dress/collar/1.png", Group::Collar, 0, TAG_COLLAR, false);
    addGarment(*model, "dress/gloves/1.png", Group::Gloves, 2, TAG_GLOVES, false);
    addGarment(*model, "dress/shoes/1.png", Group::Shoes, 2, TAG_SHOES, false);
    addGarment(*model, "dress/sticks/1.png", Group::Staff, 2, TAG_STAFF, false);
    addGarment(*model, "dress/sticks/1a.png", Group::StaffBack, 0, TAG_STAFF_BACK, false);
    return model;
}

// A tag without a child is passed over, so callers need not check first.
void setChildVisible(const Node& parent, int tag, bool visible) {
    if (auto child = parent.getChildByTag(tag)) {
        child->setVisible(visible);
    }
}

// Null once the model is gone, and also before onEnter has added the hair surfaces, so callers
// test the result.
std::shared_ptr<ModelScratchLayer> frontHair(const State& state) {
    auto model = state->model.lock();
    return model ? model->getChildByTag<ModelScratchLayer>(TAG_FRONT_HAIR) : nullptr;
}

// The brush has no tag of its own here: it is the tool at the hair colour category's place on the
// bench. Null if the bench is gone or that place holds no ToolLayer.
std::shared_ptr<ToolLayer> dyeBrush(const State& state) {
    auto bench = state->bench.lock();
    return bench ? std::dynamic_pointer_cast<ToolLayer>(bench->getTool(HAIR_COLOUR.page, HAIR_COLOUR.index))
                 : nullptr;
}

// The front hair back to `picture`, drawn whole.
void redrawFrontHair(ScratchLayer& hair, const std::string& picture) {
    hair.setVisible(true);
    // The picture and the mode are set before the reset, so that it works from the new ones;
    // scratch-out is the mode in which a surface starts out whole.
    hair.scratchSprite = Sprite::create(picture);
    hair.scratchOut = true;
    hair.reset();
}

// ---- Entering and leaving.

// Each filled slot's layer joins the model layer, shrunk onto the plain head, and the slot gives
// its reference up at once: from then on the model layer is the layer's one owner.
void adoptMadeUpLayers(SpriteLayer& model) {
    // Holds a reference to the global slot itself, not a copy, so that resetting it below empties
    // the global.
    struct Slot {
        std::shared_ptr<Layer>& layer;
        int z;
        int tag;
    };
    const Slot slots[] = {
        {__G__makeup2dressupLayer, Z_MAKEUP_UPPER, TAG_MAKEUP_UPPER},
        {__G__makeup2dressupLayer1, Z_MAKEUP_FACE, TAG_MAKEUP_FACE},
        {__G__makeup2dressupLayer2, Z_MAKEUP_NECKLACE, TAG_MAKEUP_NECKLACE},
    };
    const Vec2 corner = handOverPoint();
    for (const Slot& slot : slots) {
        // The local pointer keeps the layer alive between leaving its old parent and joining the
        // model. The slot is emptied before the checks, so it is cleared even when the layer is
        // skipped.
        const std::shared_ptr<Layer> layer = std::move(slot.layer);
        slot.layer.reset();
        if (!layer || layer->getParent() == &model) {
            continue;
        }
        // A layer still in another tree moves without losing its actions.
        if (layer->getParent()) {
            layer->removeFromParent(false);
        }
        // With the anchor at the lower-left corner, the position means that corner and the scaling
        // shrinks toward it, so the face stays on the hand-over point whatever the scale.
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint({0, 0});
        layer->setScale(HAND_OVER_SCALE);
        layer->setPosition(corner);
        model.addChild(layer, slot.z, slot.tag);
    }
    // The dress-up hair takes the towel's place.
    if (auto upper = model.getChildByTag(TAG_MAKEUP_UPPER)) {
        setChildVisible(*upper, TAG_MAKEUP_TOWEL, false);
    }
}

// Needs `state->brushSmall`, so onEnter creates the brushes first. Both surfaces are scratch-out,
// which shows the hair whole from the start.
void addHairSurfaces(const State& state, SpriteLayer& model, int characterId) {
    auto parent = std::static_pointer_cast<Node>(model.shared_from_this());
    const Vec2 front = lowerLeftOf(Group::HairFront);
    auto hair = toolsFunc::addScratchLayer(defaultHair(characterId), true, state->brushSmall, parent, front.x,
                                           front.y, Z_FRONT_HAIR, TAG_FRONT_HAIR);
    // The style is kept on the front hair node itself; popHandler reads it to offer the colours of
    // the style being worn.
    setStyleIndex(*hair, defaultStyle(characterId));
    const Vec2 back = lowerLeftOf(Group::HairBack);
    // The back piece of her own hair, in its colour.
    toolsFunc::addScratchLayer(defaultBackHair(characterId), true, state->brushSmall, parent, back.x, back.y,
                               Z_BACK_HAIR, TAG_BACK_HAIR);
}

// Scales and moves the model as a whole. Garments, hair and made-up layers are placed in the
// model's own coordinates, so they keep their places relative to one another.
void placeModel(SpriteLayer& model) {
    const placements::ModelFrame frame = placements::dressModel(faceDevice());
    model.setScale(static_cast<float>(frame.scale));
    model.setPosition(__G__canvasCenter.x + static_cast<float>(frame.offset.x),
                      __G__canvasCenter.y + static_cast<float>(frame.offset.y));
}

// The dye brush paints the chosen colour into both hair surfaces where it passes, the old colour
// erased under it first.
void configTools(const State& state) {
    auto tool = dyeBrush(state);
    auto model = state->model.lock();
    if (!tool || !model) {
        return;
    }
    // One tool is wired to both surfaces, so a single stroke can dye front and back. The surfaces
    // are looked up by tag, which is why this runs after addHairSurfaces.
    for (int tag : {TAG_FRONT_HAIR, TAG_BACK_HAIR}) {
        auto surface = model->getChildByTag<ModelScratchLayer>(tag);
        if (!surface) {
            continue;
        }
        config_tools::performScratch(
            *tool, surface, false, state->brushMedium, [](float share) { cclog("p:%.1f", share); }, 1.0f,
            true);
    }
}

void onEnter(const State& state, Layer& root) {
    AudioEngine& audio = AudioEngine::getInstance();
    // Stops clips still playing from the scene before, ahead of the entrance voice.
    audio.stopAllEffects();
    audio.playEffect(ENTER_VOICE, false);

    // The first moments are the entrance: touches wait.
    root.onTouchReplacement = [](Layer&, TouchPhase, float, float) { return false; };
    // The timer holds the root weakly, so it does not keep the root alive and does nothing if the
    // root has gone.
    std::weak_ptr<Layer> weakRoot = std::static_pointer_cast<Layer>(root.shared_from_this());
    root.scheduleOnce(
        [weakRoot] {
            if (auto layer = weakRoot.lock()) {
                layer->onTouchReplacement = nullptr;
            }
        },
        IGNORE_TOUCHES_SECONDS);

    // Made before the surfaces and tools below, which are given the small and the medium brush.
    state->brushLarge = Sprite::create("dot-large.png");
    state->brushMedium = Sprite::create("dot-medium.png");
    state->brushSmall = Sprite::create("dot-small.png");

    auto model = state->model.lock();
    if (!model) {
        return;
    }
    adoptMadeUpLayers(*model);
    addHairSurfaces(state, *model, __G__characterId);
    placeModel(*model);
    configTools(state);
}

// The made-up layers stay where they are (inside the model layer, which may go on to the show
// stage); a slot still filled gives its reference up.
void onExit(const State& state) {
    // The slots are usually empty by now, as adoptMadeUpLayers clears them; this covers an entry
    // that returned early because the model was gone.
    __G__makeup2dressupLayer.reset();
    __G__makeup2dressupLayer1.reset();
    __G__makeup2dressupLayer2.reset();
    state->brushLarge.reset();
    state->brushMedium.reset();
    state->brushSmall.reset();
}

// ---- The pop-up and the bench.

Category categoryOf(const popItemsLayer& panel) {
    return {panel.page, panel.index};
}

void popHandler(const State& state, ButtonLayer& button) {
    auto popup = state->popup.lock();
    auto model = state->model.lock();
    if (!popup || !model) {
        return;
    }
    // A bench tag is page * 1000 + index, with the index starting at 1. Tag 2006 gives (2006 +
    // 999) / 1000 - 1 = 3 - 1 = page 2 and index 6, the staff. An index of 0 would come out one
    // page too low.
    const int tag = button.getTag();
    const int page = (tag + 999) / 1000 - 1;
    const int index = tag % 1000;
    popup->setVisible(true);
    const Category category{page, index};
    if (category == HAIR_STYLE) {
        popup->reloadData(hairStyleRecord(model), *popup);
    } else if (category == HAIR_COLOUR) {
        auto hair = frontHair(state);
        // A missing surface or an unset style of 0 falls back to style 1, since the style folders
        // start at 1.
        const int style = std::max(1, hair ? styleIndex(*hair) : 1);
        cclog("hairStyleIndex=%d", style);
        cclog("hairStyleIndex:::%d", style);
        popup->reloadData(hairColourRecord(model, style), *popup);
    } else {
        // Page 1 holds five categories, so page 2 goes on from 6: the cape at (1, 4) is number 4
        // and the staff at (2, 6) is 5 + 6 = 11. The layers are locked here for the record and may
        // be null.
        popup->reloadData(categoryRecord((page - 1) * 5 + index, state->variant, model, state->upper.lock(),
                                         state->necklace.lock()),
                          *popup);
    }
    AdsPopupManager::sharedManager().hideBannerAd();
    // Stored at each opening; otherwise the next click would be handled as one in the category
    // opened before.
    popup->page = page;
    popup->index = index;
}

// Looks after what goes along with a cleared item: the hair surface is redrawn, second pieces are
// hidden and the top comes back. The category comes from the panel, while the dress is recognised
// by its tag.
void itemsClearHandler(const State& state, popItemsLayer& panel, int tag) {
    auto model = state->model.lock();
    if (!model) {
        return;
    }
    const int characterId = __G__characterId;
    const Category category = categoryOf(panel);
    if (category == HAIR_STYLE) {
        if (auto hair = frontHair(state)) {
            redrawFrontHair(*hair, defaultHair(characterId));
        }
    }
    if (category == HAIR_COLOUR) {
        if (auto hair = frontHair(state)) {
            redrawFrontHair(*hair, formatTwo(HAIR_PICTURE, defaultStyle(characterId), 1));
        }
    }
    if (category == CROWN) {
        setChildVisible(*model, TAG_CROWN, false);
    }
    // The staff's back piece is a sprite of its own and would stay behind without this; the cape's
    // front piece below is the same case.
    if (category == STAFF) {
        setChildVisible(*model, TAG_STAFF_BACK, false);
    }
    if (category == CAPE) {
        setChildVisible(*model, TAG_CAPE_FRONT, false);
    }
    // A chosen dress hides the top, so the top has to return when the dress goes.
    if (tag == TAG_DRESS) {
        setChildVisible(*model, TAG_TOP, true);
    }
}

// Swaps the picture before showing the sprite, so the placeholder from buildModel or an earlier
// item does not appear.
void showPiece(Node& model, int tag, const char* pattern, int item) {
    if (auto piece = model.getChildByTag<SpriteLayer>(tag)) {
        piece->setSprite(formatPathPattern(pattern, item));
        piece->setVisible(true);
    }
}

// Every third change of one sprite earns a word of praise.
void countChange(Node& sprite) {
    // A reference to the count kept for this sprite, so the increment is stored. Pieces count
    // separately: two dresses and one crown earn nothing, while the third dress does.
    int& count = itemChangedCount(sprite);
    ++count;
    if (count % 3 == 0) {
        // The pick counts from 1 and the array from 0, hence the subtraction below.
        const auto pick = static_cast<size_t>(Random::shared().between(1, PRAISE.size()));
        AudioEngine::getInstance().playEffect(PRAISE[pick - 1], false);
    }
}

// Finds the sprite whose changes are counted. For a made-up character the necklace and earrings
// sit in the made-up layers, not directly in the model, so they are looked up there; other tags
// leave `counted` null in that variant and nothing is counted.
void praise(const State& state, const Node& model, int tag) {
    std::shared_ptr<Node> counted;
    if (state->variant == Variant::MadeUp) {
        if (tag == TAG_NECKLACE) {
            if (auto layer = state->necklace.lock()) {
                counted = layer->getChildByTag(TAG_NECKLACE);
            }
        } else if (tag == TAG_EARRINGS) {
            cclog("_tagEarrings");
            if (auto layer = state->upper.lock()) {
                counted = layer->getChildByTag(TAG_EARRINGS);
            }
        }
    } else {
        counted = model.getChildByTag(tag);
    }
    if (counted) {
        countChange(*counted);
    }
}

// `index` is one ahead of the item number, so index 4 with the staff category shows
// "dress/sticks/3a.png". The steps here add to the choice of an item: second pieces, the dye
// brush, the style number and the top under a dress.
void itemsClickHandler(const State& state, popItemsLayer& panel, int tag, int index) {
    auto model = state->model.lock();
    if (!model) {
        return;
    }
    const Category category = categoryOf(panel);
    if (category == STAFF) {
        showPiece(*model, TAG_STAFF_BACK, "dress/sticks/%da.png", index - 1);
    }
    if (category == CAPE) {
        showPiece(*model, TAG_CAPE_FRONT, "dress/cape/%da.png", index - 1);
    }
    // Index 1 would be colour 0, which is no colour, so it does not bring out the brush.
    if (category == HAIR_COLOUR && index != 1) {
        if (auto tool = dyeBrush(state)) {
            tool->setVisible(true);
        }
        cclog("color click");
    }
    if (category == HAIR_STYLE) {
        if (auto hair = frontHair(state)) {
            // Index 1 would store style 0, for which there is no folder; it is kept as style 1.
            setStyleIndex(*hair, index - 1 == 0 ? 1 : index - 1);
        }
    }
    if (tag == TAG_DRESS) {
        // The top is a separate sprite beneath the dress and is hidden so that it does not show
        // past the dress's edges.
        setChildVisible(*model, TAG_TOP, false);
        setChildVisible(*model, TAG_DRESS, true);
    }
    praise(state, *model, tag);
}

void closeHandler(popItemsLayer& panel) {
    panel.setVisible(false);
}

void doneHandler(const State& state) {
    auto model = state->model.lock();
    if (!model) {
        return;
    }
    // The state holds the model weakly and the scene graph lets go of it along with this scene, so
    // the global's strong reference is taken before the scene is replaced.
    __G__dressup2showLayer = model;
    Director::instance().replaceScene(scene_show::create(), DONE_FADE_SECONDS);
}

void returnHandler() {
    scene_loading::replaceWith(config_preload::makeup(), [] { return scene_makeup::create(); });
}

// Puts back the starting look: the character's own hair, style number and crown, with the top
// visible and the other garments hidden.
void resetHandler(const State& state) {
    auto model = state->model.lock();
    if (!model) {
        return;
    }
    const int characterId = __G__characterId;
    if (auto hair = frontHair(state)) {
        redrawFrontHair(*hair, defaultHair(characterId));
        // Set together with the picture, so that the colour panel offers the colours of the style
        // now shown.
        setStyleIndex(*hair, defaultStyle(characterId));
    }
    if (auto crown = model->getChildByTag<SpriteLayer>(TAG_CROWN)) {
        crown->setSprite(formatPathPattern("dress/crown/%d.png", defaultCrown(characterId)));
        crown->setVisible(true);
    }
    // The crown is left out of this list because it was just restored above.
    for (int tag : {TAG_DRESS, TAG_SHOES, TAG_NECKLACE, TAG_EARRINGS, TAG_GLOVES, TAG_CAPE, TAG_CAPE_FRONT,
                    TAG_COLLAR, TAG_STAFF, TAG_STAFF_BACK}) {
        setChildVisible(*model, tag, false);
    }
    setChildVisible(*model, TAG_TOP, true);
}

// Makes the record of a category that swaps the picture of one sprite: the child `tag` of
// `holder`. Icons and pictures share the numbers 1 to `last`, so the two patterns must count the
// same items. Without a `defaultId` the record names no item of the character's own.
CategoryRecord swapRecord(const char* icons, int last, const char* pictures, int tag,
                          const std::shared_ptr<Node>& holder, std::optional<int> defaultId = std::nullopt) {
    CategoryRecord record;
    record.iconPattern = icons;
    record.firstId = 1;
    record.lastId = last;
    record.picturePattern = pictures;
    record.mainTag = tag;
    record.defaultId = defaultId;
    record.holder = holder;
    return record;
}

} // namespace

// Character 1 gets style 1 in colour 1, character 2 style 2 in colour 2, and character 3 style 1
// in colour 4, "dress/hair/1/4.png".
std::string defaultHair(int characterId) {
    return characterId == 2 ? formatTwo(HAIR_PICTURE, 2, 2)
                            : formatTwo(HAIR_PICTURE, 1, characterId == 3 ? 4 : 1);
}

// Must choose the same style and colour as defaultHair, or front and back would not match:
// character 3 gets "dress/hair/1/4-1.png".
std::string defaultBackHair(int characterId) {
    return characterId == 2 ? formatTwo(BACK_HAIR_COLOURS, 2, 2)
                            : formatTwo(BACK_HAIR_COLOURS, 1, characterId == 3 ? 4 : 1);
}

// Must name the style folder that defaultHair uses, since the colour panel is built from this
// number.
int defaultStyle(int characterId) {
    return characterId == 2 ? 2 : 1;
}

int defaultCrown(int characterId) {
    return toolsGet::GetValueFormTable(std::vector<int>{17, 6, 8}, characterId);
}

// Gives 0 while no style has been stored; the code that builds paths from it raises that to 1.
int styleIndex(const Node& frontHair) {
    const int* style = frontHair.getValue<int>(STYLE_INDEX);
    return style ? *style : 0;
}

void setStyleIndex(Node& frontHair, int style) {
    frontHair.setValue(STYLE_INDEX, style);
}

// Numbers run across both bench pages as popHandler computes them. The hair categories, 1 and 2,
// have their own record functions and would end in the default branch here.
CategoryRecord categoryRecord(int number, Variant variant, const std::shared_ptr<Node>& model,
                              const std::shared_ptr<Node>& upper, const std::shared_ptr<Node>& necklace) {
    const bool madeUp = variant == Variant::MadeUp;
    switch (number) {
    case 3:
        return swapRecord("dress/icons/dress/%d.png", 18, "dress/dress/%d.png", TAG_DRESS, model);
    case 4:
        return swapRecord("dress/icons/cape/%d.png", 10, "dress/cape/%d.png", TAG_CAPE, model);
    case 5:
        return swapRecord("dress/icons/crown/%d.png", 17, "dress/crown/%d.png", TAG_CROWN, model,
                          defaultCrown(__G__characterId));
    // For a made-up character with her upper layer still alive, the earrings are swapped inside
    // that layer, with the makeup pictures; otherwise they are the model's own. The icons are the
    // same either way, and the necklace below follows the same rule with its own layer.
    case 6:
        return madeUp && upper ? swapRecord("dress/icons/earring/%d.png", 16, "makeup/earring/%d.png",
                                            TAG_EARRINGS, upper)
                               : swapRecord("dress/icons/earring/%d.png", 16, "dress/earring/%d.png",
                                            TAG_EARRINGS, model);
    case 7:
        return madeUp && necklace ? swapRecord("dress/icons/necklace/%d.png", 10, "makeup/necklace/%d.png",
                                               TAG_NECKLACE, necklace)
                                  : swapRecord("dress/icons/necklace/%d.png", 10, "dress/necklace/%d.png",
                                               TAG_NECKLACE, model);
    case 8:
        return swapRecord("dress/icons/collar/%d.png", 10, "dress/collar/%d.png", TAG_COLLAR, model);
    case 9:
        return swapRecord("dress/icons/gloves/%d.png", 10, "dress/gloves/%d.png", TAG_GLOVES, model);
    case 10:
        return swapRecord("dress/icons/shoes/%d.png", 16, "dress/shoes/%d.png", TAG_SHOES, model);
    case 11:
        return swapRecord("dress/icons/sticks/%d.png", 10, "dress/sticks/%d.png", TAG_STAFF, model);
    default:
        // An unknown number is logged and gives an empty record, without a holder or patterns.
        cclog("scene_dress: no category record %d", number);
        return {};
    }
}

namespace {

// The back pieces in every colour of the style the back hair surface shows; of style 1 when
// there is none.
std::string backHairColours(const std::shared_ptr<Node>& model) {
    auto back = model ? model->getChildByTag<ScratchLayer>(TAG_BACK_HAIR) : nullptr;
    int style = 1;
    if (back && back->scratchSprite && back->scratchSprite->getTexture()) {
        // The style is read from the path the texture is named by: in "dress/hair/2/1-1.png" the
        // character after the folder is '2', which gives the pattern "dress/hair/2/%d-1.png".
        const std::string& name = back->scratchSprite->getTexture()->name;
        const std::string folder = "dress/hair/";
        // The length is tested before the character is read. A single digit from 1 to 6 is
        // accepted, matching the six styles of hairStyleRecord; anything else leaves style 1.
        if (name.rfind(folder, 0) == 0 && name.size() > folder.size() && name[folder.size()] >= '1' &&
            name[folder.size()] <= '6') {
            style = name[folder.size()] - '0';
        }
    }
    return formatPathPattern(BACK_HAIR_COLOURS, style);
}

} // namespace

CategoryRecord hairStyleRecord(const std::shared_ptr<Node>& model) {
    CategoryRecord record;
    record.iconPattern = STYLE_ICON;
    record.firstId = 1;
    record.lastId = 6;
    record.picturePattern = "dress/hair/%d/1.png";
    record.mainTag = TAG_FRONT_HAIR;
    record.holder = model;
    record.paintMode = true;
    // A new style appears whole at once, whereas hairColourRecord sets this to false and leaves
    // the colour for the dye brush to paint.
    record.drawWhole = true;
    record.second = {BACK_HAIR_PICTURE, TAG_BACK_HAIR, true, std::nullopt};
    return record;
}

CategoryRecord hairColourRecord(const std::shared_ptr<Node>& model, int style) {
    const int current = std::max(1, style);
    CategoryRecord record;
    // The style is filled in now and the colour stays open: style 2 gives
    // "dress/icons/hair/2/%d.png" for colours 1 to 4.
    record.iconPattern = formatPathPattern(COLOUR_ICON, current);
    record.firstId = 1;
    record.lastId = 4;
    record.picturePattern = formatPathPattern(HAIR_PICTURE, current);
    record.mainTag = TAG_FRONT_HAIR;
    record.defaultId = 1;
    record.holder = model;
    record.paintMode = true;
    record.drawWhole = false;
    // The back piece in the shape it shows now (the style it was drawn in) and in colour k: the
    // dye brush repaints the back hair in its own shape and in the front's new colour.
    record.second = {backHairColours(model), TAG_BACK_HAIR, true, 1};
    return record;
}

std::shared_ptr<Scene> create() {
    // Shared by the handlers below. It holds the nodes weakly, so the root, its handlers and the
    // state do not keep one another alive in a ring.
    auto state = std::make_shared<DressState>();
    const int characterId = __G__characterId;

    auto background = Layer::create();
    auto picture = Sprite::create(backgroundPicture());
    picture->setAnchorPoint({0, 0});
    picture->setPosition(__G__canvasOrigin);
    background->addChild(picture, 0, BACKGROUND_PICTURE_TAG);
    auto model = buildModel(characterId);
    background->addChild(model, MODEL_LAYER_Z, MODEL_LAYER_TAG);
    state->model = model;

    // Both the face and the upper layer make a made-up character.
    if (__G__makeup2dressupLayer && __G__makeup2dressupLayer1) {
        state->variant = Variant::MadeUp;
    }
    // Taken now because onEnter empties the slots; popHandler and praise still need to reach these
    // layers afterwards.
    state->upper = __G__makeup2dressupLayer;
    state->necklace = __G__makeup2dressupLayer2;

    auto root = Layer::create();
    auto [bench, popup] = config_bench::createDressBench(root, 0);
    state->bench = bench;
    state->popup = popup;
    // The pop-up and the bench are each checked before wiring, so the scene is still built if one
    // is null.
    if (popup) {
        popup->setVisible(false);
        popup->closeHandler = closeHandler;
        popup->itemsClearHandler = [state](popItemsLayer& panel, int tag) {
            itemsClearHandler(state, panel, tag);
        };
        popup->itemsClickHandler = [state](popItemsLayer& panel, int tag, int index) {
            itemsClickHandler(state, panel, tag, index);
        };
    }
    if (bench) {
        bench->popHandler = [state](ButtonLayer& button) { popHandler(state, button); };
        bench->doneHandler = [state] { doneHandler(state); };
        bench->returnHandler = [] { returnHandler(); };
        bench->resetHandler = [state] { resetHandler(state); };
    }

    root->addChild(background, BACKGROUND_LAYER_Z, BACKGROUND_LAYER_TAG);
    // Hair, made-up layers and brushes are added on entering, so until then the model has only the
    // garments of buildModel.
    root->onEnterReplacement = [state](Layer& layer) { onEnter(state, layer); };
    root->onExitReplacement = [state](Layer&) { onExit(state); };
    root->enableTouchDispatching(true);

    auto scene = Scene::create();
    scene->setName("dress");
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::scene_dress
