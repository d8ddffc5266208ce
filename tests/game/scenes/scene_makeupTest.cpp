/*
 * Plays the makeup scene through simulated touches and checks the node tree, the painted canvases
 * and the log afterwards. A test enters the scene, opens a category on the bench, taps an item in
 * the pop-up and, for painted makeup, drags a brush over a scratch surface. Choosing a paint loads
 * a picture into the surface, while the canvas changes when the brush passes, so tests compare
 * picture names and canvas pixels separately. Page 1 categories have to be used before page 2
 * ones, because the helpers turn the bench forward only.
 */
#include "game/scenes/scene_makeup.h"

#include "OpeningFixture.h"
#include "engine/platform/Random.h"
#include "engine/render/Codec.h"
#include "game/kit/popItemsLayer.h"
#include "game/scenes/scene_characters2.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/SpriteLayer.h"
#include "game/widgets/ToolLayer.h"

#include <cmath>

namespace sparkle {
namespace {

using namespace scene_makeup;

const OpeningDevice kIPhone4{TargetDevice::IPhone, {640, 960}};
const OpeningDevice kIPad{TargetDevice::IPad, {1536, 2048}};

// These tags are looked up from the scene, whereas category buttons are looked up under their page
// layer. That is why kNext and the first category button can both be 1001 without being confused.
constexpr int kPopup = 4000;
constexpr int kNext = 1001;
constexpr int kReset = 1002;
constexpr int kReturn = 1003;
constexpr int kHome = 994;

// The picture a texture was loaded from, under the picture root ("makeup/eye/3.png").
std::string pictureName(const std::shared_ptr<Sprite>& sprite) {
    // A missing sprite or texture gives an empty name, so a comparison with an expected picture
    // fails instead of dereferencing null.
    if (!sprite || !sprite->getTexture()) {
        return {};
    }
    const std::string& key = sprite->getTexture()->key;
    const auto at = key.find("/iPhone/");
    // "/iPhone/" is 8 characters long, so "x/iPhone/makeup/eye/3.png", found at 1, is cut at 9 and
    // gives "makeup/eye/3.png". A key without that folder is returned whole.
    return at == std::string::npos ? key : key.substr(at + 8);
}

// Accepts a SpriteLayer and gives an empty name for other node types, null included. A plain
// Sprite has to go through pictureName() instead.
std::string pictureOf(const std::shared_ptr<Node>& node) {
    if (auto layer = std::dynamic_pointer_cast<SpriteLayer>(node)) {
        return pictureName(layer->getSprite());
    }
    return {};
}

// Pixels of the canvas that differ from the picture by more than one step in a channel.
int differingPixels(const Image& canvas, const Image& picture) {
    // A size mismatch gives -1, which fails both kinds of check used below: equal to 0 for an
    // unchanged canvas and greater than 0 for a painted one.
    if (canvas.width() != picture.width() || canvas.height() != picture.height()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t a = canvas.pixel(x, y);
            const uint32_t b = picture.pixel(x, y);
            // Alpha is compared along with the three colours. The break makes a pixel count once
            // however many of its channels differ.
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// The canvas pixel is the picture's pixel at a strong coverage: its colour with no trace of
// whatever lay there before.
bool showsShade(uint32_t canvas, uint32_t picture) {
    // The top byte is alpha. Faint canvas pixels are refused because old colour could still show
    // through, and the picture must be fully opaque so that the canvas alpha comes from the brush
    // alone.
    const int coverage = int(canvas >> 24);
    if (coverage < 200 || (picture >> 24) != 255) {
        return false;
    }
    for (int shift = 0; shift < 24; shift += 8) {
        // Canvas colours are expected to be multiplied by their coverage. A picture channel of 200
        // under coverage 240 gives 200 * 240 / 255 = 188, and 186 to 190 is accepted to allow for
        // rounding.
        const int expected = int((picture >> shift) & 0xff) * coverage / 255;
        if (std::abs(int((canvas >> shift) & 0xff) - expected) > 2) {
            return false;
        }
    }
    return true;
}

bool visible(const std::shared_ptr<Node>& node) {
    return node && node->isVisible();
}

// Even the faintest alpha counts, so a result of 0 means that nothing at all is left on the
// canvas.
int opaquePixels(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) >> 24) > 0;
        }
    }
    return count;
}

// Fixture with the touch gestures and tree lookups the tests share. The lookups walk the tree by
// tag on every call and give null when a step is missing, so they stay right after a scene change.
// Helpers that use ASSERT_TRUE return void, as the macro requires; a failed assertion ends the
// helper, not the test that called it.
class SceneMakeupTest : public OpeningFixture {
protected:
    // Straight into the makeup scene, as the character choice's next button goes.
    void enter(int character, const OpeningDevice& device = kIPhone5, bool settle = true) {
        start(device);
        wait(0.5f);
        // The scene choice reads these globals, so they are set before openChosenActivity(). Scene
        // id 2 leads to the makeup scene.
        __G__sceneId = 2;
        __G__characterId = character;
        scene_characters2::openChosenActivity();
        ASSERT_TRUE(waitForScene("makeup"));
        // Noted before the settling wait, so that a test can measure the touch pause from the
        // moment the scene appeared.
        entered = frame;
        // Touches are ignored during the pause after entering. Tests that go on to tap need the
        // wait; with settle false the scene can be examined as it first stands.
        if (settle) {
            wait(TOUCH_PAUSE + 0.1f);
        }
    }

    std::shared_ptr<Node> model() const {
        auto background = child(BACKGROUND_LAYER_TAG);
        return background ? background->getChildByTag(MODEL_LAYER_TAG) : nullptr;
    }
    std::shared_ptr<Node> layer(int tag) const {
        auto m = model();
        return m ? m->getChildByTag(tag) : nullptr;
    }
    std::shared_ptr<Node> face() const { return layer(FACE_LAYER_TAG); }
    std::shared_ptr<Node> upper() const { return layer(UPPER_LAYER_TAG); }
    std::shared_ptr<Node> necklaceLayer() const { return layer(NECKLACE_LAYER_TAG); }
    std::shared_ptr<ScratchLayer> surface(int tag) const {
        auto f = face();
        return f ? f->getChildByTag<ScratchLayer>(tag) : nullptr;
    }
    std::shared_ptr<SpriteLayer> pupils() const {
        auto f = face();
        return f ? f->getChildByTag<SpriteLayer>(PUPILS_TAG) : nullptr;
    }
    std::shared_ptr<popItemsLayer> popup() const {
        return std::dynamic_pointer_cast<popItemsLayer>(child(kPopup));
    }
    // Each brush is tagged by its category's place: page 2, index 1 gives 20001. The result is
    // null for a category without a ToolLayer.
    std::shared_ptr<ToolLayer> tool(int page, int index) const {
        return std::dynamic_pointer_cast<ToolLayer>(child(10000 * page + index));
    }

    static Vec2 centreOfNode(const Node& node) {
        // The middle is taken in the node's own coordinates and then converted, so the scale and
        // position of its parents are included in the tap point.
        const Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The category button of page p, index i; the bench is turned to page p first.
    void openCategory(int page, int index) {
        auto pageLayer = child(100000 + page);
        ASSERT_TRUE(pageLayer);
        // One tap on next turns one page forward, and the 1.1 s lets the turn finish. There is no
        // way back here: on page 2 the same button ends the scene, so a page 1 category must not
        // be asked for after page 2 has been opened.
        if (!visible(pageLayer)) {
            tap(centreOf(kNext));
            wait(1.1f);
        }
        ASSERT_TRUE(visible(pageLayer));
        // Button tags repeat the page number, so page 2, index 4 is 2004 inside the page layer
        // tagged 100002.
        auto button = pageLayer->getChildByTag(1000 * page + index);
        ASSERT_TRUE(button);
        tap(centreOfNode(*button));
        frames(10);
    }
    // Pop-up button b (1 is clear, k + 1 item k): the list is scrolled to show it, then tapped.
    void choose(int button) {
        // The pop-up must already be open, normally through openCategory() just before.
        auto panel = popup();
        ASSERT_TRUE(panel && visible(panel));
        auto list = panel->getList();
        auto item = list->container->getChildByTag(button);
        ASSERT_TRUE(item) << button;
        // A button below the view's edge is scrolled up into it, as a player would; a long list's
        // content offset y runs from viewHeight - height (top) to 0 (bottom).
        const float viewHeight = list->getContentSize().height;
        const float height = list->container->getContentSize().height;
        // The list is moved only when it is taller than its view. That also keeps the lower bound
        // of the clamp below zero, as std::clamp needs a lower bound no greater than the upper
        // one.
        if (centreOfNode(*item).y < popItemsLayer::CELL && height > viewHeight) {
            // This offset would put the item in the middle of the view. With a view of 400 and a
            // content height of 1000, an item at 500 gives -300, while one at 100 gives 100 and is
            // clamped to 0, the bottom of the list.
            const float wanted = viewHeight / 2 - item->getPositionY();
            list->getScrollView()->setContentOffset({0, std::clamp(wanted, viewHeight - height, 0.0f)});
        }
        tap(centreOfNode(*item));
        frames(10);
    }
    // Opens a category and taps one of its buttons. Where a test picks several times in a row, it
    // leaves 1.1 s between the picks.
    void pick(int page, int index, int button) {
        openCategory(page, index);
        choose(button);
    }

    // Drags the tool so that its tip passes through the world points given.
    void brush(int page, int index, const std::vector<Vec2>& tipPath, bool lift = true) {
        auto t = tool(page, index);
        ASSERT_TRUE(t && visible(t));
        const Vec2 grab = t->getPosition();
        const Vec2 tip = t->convertToWorldSpace(t->toolPointLocal);
        // The finger holds the tool at its position, not at its tip, so each target is shifted
        // back by this offset. With the tool at (500, 300) and its tip at (470, 340), the offset
        // is (-30, 40), and bringing the tip to (200, 100) takes a touch at (230, 60).
        const Vec2 offset = tip - grab;
        down(grab);
        frames(1);
        for (const Vec2& point : tipPath) {
            Director::instance().handleTouch(TouchPhase::Moved, point - offset, 1);
            // Each move gets its own frame, so the scene handles the points one by one instead of
            // seeing just the last.
            frames(1);
        }
        // With lift false the brush stays held and the caller has to send the release itself. When
        // lifting, the path must not be empty, since the release happens at its last point.
        if (lift) {
            up(tipPath.back() - offset);
            frames(30);
        }
    }
    // Points across the surface's middle row, from left to right, in world space.
    std::vector<Vec2> acrossMiddle(const ScratchLayer& layer, int steps = 40) const {
        const Size size = layer.getContentSize();
        std::vector<Vec2> path;
        // Both edges are included, so 40 steps give 41 points.
        for (int i = 0; i <= steps; ++i) {
            path.push_back(layer.convertToWorldSpace({size.width * i / steps, size.height / 2}));
        }
        return path;
    }

    // Frame number at which enter() saw the makeup scene appear.
    int entered = 0;
};

// A tag is 1000 * page + index. Records run on across the pages: page 1 holds records 1 to 5, so
// page 2, index 4 is record 5 + 4 = 9.
TEST(SceneMakeupTags, ACategoryButtonTagGivesItsPageIndexAndRecord) {
    struct Case {
        int tag;
        int page;
        int index;
        int record;
    };
    const Case cases[] = {{1001, 1, 1, 1}, {1002, 1, 2, 2}, {1005, 1, 5, 5},
                          {2001, 2, 1, 6}, {2002, 2, 2, 7}, {2004, 2, 4, 9}};
    for (const Case& c : cases) {
        const CategoryPlace place = decodeCategoryTag(c.tag);
        EXPECT_EQ(place.page, c.page) << c.tag;
        EXPECT_EQ(place.index, c.index) << c.tag;
        EXPECT_EQ(recordOf(place), c.record) << c.tag;
    }
}

TEST_F(SceneMakeupTest, TheSceneTreeStacksTheFaceAndAddsTheSurfacesOnEnteringInOrder) {
    struct DeviceCase {
        const char* name;
        OpeningDevice device;
        Vec2 offset;
        float scale;
    };
    const DeviceCase devices[] = {{"iphone4", kIPhone4, {-50, -60}, 0.9f},
                                  {"iphone5", kIPhone5, {-30, 0}, 1},
                                  {"ipad", kIPad, {-10, -30}, 0.98f}};
    for (const DeviceCase& d : devices) {
        SCOPED_TRACE(d.name);
        // Both logs are emptied for each device, because the registration order and the sound
        // count further down must cover this entry alone.
        log.clear();
        timedTrace.clear();
        // Entered without the settling wait, so the tree is checked as it stands when the scene
        // appears.
        enter(3, d.device, false);
        auto background = child(BACKGROUND_LAYER_TAG);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->getZOrder(), BACKGROUND_LAYER_Z);
        auto m = model();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->getZOrder(), MODEL_LAYER_Z);
        EXPECT_EQ(m->getPosition(), __G__canvasCenter + d.offset);
        EXPECT_FLOAT_EQ(m->getScale(), d.scale);

        struct Element {
            int layer;
            int tag;
            int z;
            const char* picture;
            bool visible;
        };
        // Pictures for character 3. Her own pupils are picture 3 + 16 = 19, since 1 to 16 are the
        // choices in the pop-up. Earrings and necklace exist from the start but are hidden. The
        // natural lashes tag appears under both the face and the upper layer, so the parent is
        // part of each lookup.
        const Element elements[] = {
            {FACE_LAYER_TAG, HEAD_TAG, 2, "makeup/model/3.png", true},
            {FACE_LAYER_TAG, EYE_WHITES_TAG, -5, "makeup/model/eyeW3.png", true},
            {FACE_LAYER_TAG, PUPILS_TAG, -4, "makeup/eye/19.png", true},
            {FACE_LAYER_TAG, SPA_EYE_SHADOW_TAG, 1, "spa/eyeShadow1.png", true},
            {FACE_LAYER_TAG, OPEN_LASHES_TAG, 5, "spa/closeeye/lash1.png", true},
            {FACE_LAYER_TAG, NATURAL_LASHES_TAG, 6, "spa/lash.png", true},
            {NECKLACE_LAYER_TAG, NECKLACE_TAG, 15, "makeup/necklace/1.png", false},
            {UPPER_LAYER_TAG, NATURAL_LASHES_TAG, 6, "spa/lash.png", true},
            {UPPER_LAYER_TAG, EARRINGS_TAG, 7, "makeup/earring/m3.png", false},
            {UPPER_LAYER_TAG, TOWEL_TAG, 6, "spa/towel3.png", true},
        };
        for (const Element& e : elements) {
            SCOPED_TRACE(e.picture);
            auto node = layer(e.layer) ? layer(e.layer)->getChildByTag(e.tag) : nullptr;
            ASSERT_TRUE(node);
            EXPECT_EQ(pictureOf(node), e.picture);
            EXPECT_EQ(node->getZOrder(), e.z);
            EXPECT_EQ(visible(node), e.visible);
        }
        // The body is a plain Sprite directly under the model, so its name is read with
        // pictureName(); pictureOf() would give an empty string.
        auto body = std::dynamic_pointer_cast<Sprite>(m->getChildByTag(BODY_TAG));
        EXPECT_EQ(pictureName(body), "spa/model/3.png");
        EXPECT_EQ(layer(FACE_LAYER_TAG)->getZOrder(), FACE_LAYER_Z);
        EXPECT_EQ(layer(NECKLACE_LAYER_TAG)->getZOrder(), NECKLACE_LAYER_Z);
        EXPECT_EQ(layer(UPPER_LAYER_TAG)->getZOrder(), UPPER_LAYER_Z);

        // The six surfaces came with the entry, in this order, each with its picture and mode.
        struct SurfaceCase {
            int tag;
            int z;
            const char* picture;
            bool scratchOut;
        };
        // The rows are in registration order, which is compared below, so they must not be sorted
        // by tag or z. The own brows are 3 + 16 = 19 and the own lips 3 + 23 = 26; these two
        // surfaces start in scratch-out mode.
        const SurfaceCase surfaces[] = {
            {BLUSHER_TAG, 12, "makeup/blusher/1.png", false},
            {BROWS_TAG, 5, "makeup/brow/19.png", true},
            {EYE_SHADOW_TAG, 12, "makeup/eyeshadow/1.png", false},
            {LASHES_TAG, 14, "makeup/lash/1.png", false},
            {EYE_LINE_TAG, 13, "makeup/eyeline/1.png", false},
            {LIPSTICK_TAG, 12, "makeup/lipstick/26.png", true},
        };
        std::vector<std::string> order;
        for (const SurfaceCase& s : surfaces) {
            SCOPED_TRACE(s.picture);
            auto layer = surface(s.tag);
            ASSERT_TRUE(layer);
            EXPECT_EQ(pictureName(layer->scratchSprite), s.picture);
            EXPECT_EQ(layer->scratchOut, s.scratchOut);
            EXPECT_EQ(layer->getZOrder(), s.z);
            EXPECT_EQ(layer->brushSprite->getContentSize(),
                      Sprite::create("dot-large.png")->getContentSize());
            // Scratch-out surfaces show the character's own picture whole, the others nothing.
            const Image& canvas = *layer->renderTexture->image();
            if (s.scratchOut) {
                EXPECT_EQ(differingPixels(canvas, *layer->scratchSprite->getTexture()->image), 0);
            } else {
                EXPECT_EQ(opaquePixels(canvas), 0);
            }
            order.push_back("register scratch tick callback for layer tag " + std::to_string(s.tag));
        }
        std::vector<std::string> registered;
        for (const std::string& line : log.lines()) {
            if (line.rfind("register scratch tick callback", 0) == 0) {
                registered.push_back(line);
            }
        }
        // Comparing the whole lists catches a wrong order as well as a missing or additional
        // registration.
        EXPECT_EQ(registered, order);
        EXPECT_EQ(count("effect \"sfx/makeup/bright things as well.mp3\" loop=0"), 1u);
        EXPECT_FALSE(visible(popup()));
    }
}

TEST_F(SceneMakeupTest, TouchesInTheFirstSecondsAfterEnteringDoNothing) {
    enter(1, kIPhone5, false);
    auto eyeColour = child(100001)->getChildByTag(1001);
    const int from = frame;
    wait(1.0f);
    tap(centreOfNode(*eyeColour));
    wait(0.3f);
    EXPECT_FALSE(visible(popup()));
    // The hidden pop-up alone would not show that the tap was ignored, so the click sound must be
    // absent from the trace too.
    const auto early = traceSince(from);
    EXPECT_EQ(std::count(early.begin(), early.end(), "effect \"sfx/common/bottom icon click.mp3\" loop=0"),
              0);

    // 1.7 s after the entry the same touch opens the category.
    while (frame < entered + static_cast<int>(std::lround(TOUCH_PAUSE * 60)) + 1) {
        frames(1);
    }
    tap(centreOfNode(*eyeColour));
    frames(10);
    EXPECT_TRUE(visible(popup()));
}

TEST_F(SceneMakeupTest, EveryCategoryOpensItsRecordAndItsItemsReachTheFace) {
    enter(2);
    struct Case {
        int page;
        int index;
        const char* icon;
        int items;
        int mainLayer;
        int tag;
        const char* picture; // the main layer's picture after choosing the last item
        bool paint;
    };
    // The item counts leave out the clear button. Page 1 rows come before page 2 rows because
    // openCategory() can only turn the bench forward.
    const Case cases[] = {
        {1, 1, "makeup/icons/eye/1.png", 16, FACE_LAYER_TAG, PUPILS_TAG, "makeup/eye/16.png", false},
        {1, 2, "makeup/icons/brow/1.png", 16, FACE_LAYER_TAG, BROWS_TAG, "makeup/brow/16.png", true},
        {1, 3, "makeup/icons/eyeshadow/1.png", 23, FACE_LAYER_TAG, EYE_SHADOW_TAG, "makeup/eyeshadow/23.png",
         true},
        {1, 4, "makeup/icons/eyeline/1.png", 23, FACE_LAYER_TAG, EYE_LINE_TAG, "makeup/eyeline/23.png", true},
        {1, 5, "makeup/icons/lash/1.png", 23, FACE_LAYER_TAG, LASHES_TAG, "makeup/lash/23.png", true},
        {2, 1, "makeup/icons/blusher/1.png", 16, FACE_LAYER_TAG, BLUSHER_TAG, "makeup/blusher/16.png", true},
        {2, 2, "makeup/icons/lipstick/1.png", 20, FACE_LAYER_TAG, LIPSTICK_TAG, "makeup/lipstick/20.png",
         true},
        {2, 3, "dress/icons/earring/1.png", 16, UPPER_LAYER_TAG, EARRINGS_TAG, "makeup/earring/16.png",
         false},
        {2, 4, "dress/icons/necklace/1.png", 10, NECKLACE_LAYER_TAG, NECKLACE_TAG, "makeup/necklace/10.png",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const int from = frame;
        openCategory(c.page, c.index);
        auto panel = popup();
        ASSERT_TRUE(visible(panel));
        EXPECT_EQ(panel->page, c.page);
        EXPECT_EQ(panel->index, c.index);
        // The clear button takes the first place in the list, so the total is one more than the
        // items, and the first item's icon is under tag 2.
        EXPECT_EQ(panel->totalItems, c.items + 1);
        const auto& container = panel->getList()->container;
        EXPECT_EQ(pictureOf(container->getChildByTag(1)), "menu/7.png");
        EXPECT_EQ(pictureOf(container->getChildByTag(2)), c.icon);
        const auto lines = traceSince(from);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ad hideBannerAd"), 1);

        // The last item is the button most likely to need scrolling, and its picture number shows
        // that the list ends at the right item.
        choose(c.items + 1);
        EXPECT_FALSE(visible(panel));
        auto main = layer(c.mainLayer)->getChildByTag(c.tag);
        ASSERT_TRUE(main);
        EXPECT_TRUE(visible(main));
        // For paints the choice reaches the surface's picture and offers the brush. Eye colour,
        // earrings and necklace have no brush stage: the chosen picture is on the layer at once.
        if (c.paint) {
            auto painted = std::dynamic_pointer_cast<ScratchLayer>(main);
            ASSERT_TRUE(painted);
            EXPECT_EQ(pictureName(painted->scratchSprite), c.picture);
            auto t = tool(c.page, c.index);
            ASSERT_TRUE(t);
            EXPECT_TRUE(visible(t)) << "the category's brush is offered";
        } else {
            EXPECT_EQ(pictureOf(main), c.picture);
        }
        wait(1.1f);
    }
}

TEST_F(SceneMakeupTest, ABrowShadeIsBrushedOnWhereTheBrushPassesAndClearBringsTheOwnBrowsBackWhole) {
    enter(1);
    auto brows = surface(BROWS_TAG);
    ASSERT_TRUE(brows);
    // The image is held here because the pick below gives the surface another picture. It stays
    // the reference for the own brows through the whole test.
    const auto own = brows->scratchSprite->getTexture()->image;
    pick(1, 2, 4); // shade 3
    EXPECT_EQ(differingPixels(*brows->renderTexture->image(), *own), 0) << "nothing changes before the brush";
    const auto shade = brows->scratchSprite->getTexture()->image;
    EXPECT_EQ(pictureName(brows->scratchSprite), "makeup/brow/3.png");

    // A stamp on every other pixel, so that every sampled point lies under a brush's middle.
    brush(1, 2, acrossMiddle(*brows, static_cast<int>(brows->getContentSize().width / 2)));
    const Image& canvas = *brows->renderTexture->image();
    EXPECT_GT(differingPixels(canvas, *own), 0);
    // Under the brush the new shade replaced the old brows, as strongly as the soft brush paints.
    const int y = canvas.height() / 2;
    int matchingShade = 0;
    int sampled = 0;
    // The outer 20 pixels on each side are left out, and every fourth pixel of the rest is looked
    // at. Points where the shade is not fully opaque are skipped, as showsShade() refuses them.
    for (int x = 20; x < canvas.width() - 20; x += 4) {
        if ((shade->pixel(x, y) >> 24) == 255) {
            ++sampled;
            matchingShade += showsShade(canvas.pixel(x, y), shade->pixel(x, y));
        }
    }
    // Without a sampled point the next comparison would be 0 against 0 and prove nothing.
    ASSERT_GT(sampled, 0);
    EXPECT_EQ(matchingShade, sampled);

    wait(1.1f);
    pick(1, 2, 1);
    // Clear loads the character's own brows, 1 + 16 = 17 for character 1, and restores the canvas
    // without a brush stroke.
    EXPECT_EQ(pictureName(brows->scratchSprite), "makeup/brow/17.png");
    EXPECT_TRUE(visible(brows));
    EXPECT_EQ(differingPixels(*brows->renderTexture->image(), *own), 0);
    EXPECT_TRUE(visible(tool(1, 2))) << "a clear of the brows offers the brush too";
}

TEST_F(SceneMakeupTest, ALipstickShadeDressesTheTubeAndClearingLeavesTheTubeAndShowsTheOwnLips) {
    enter(2);
    auto lips = surface(LIPSTICK_TAG);
    const auto own = lips->scratchSprite->getTexture()->image;
    auto tube = tool(2, 2);
    EXPECT_EQ(pictureName(tube->getSprite()), "makeup/7b/1.png");
    // Pop-up button k + 1 is shade k: the tube shows it and the brush will paint it.
    for (int shade : {1, 20, 12, 5}) {
        SCOPED_TRACE(shade);
        pick(2, 2, shade + 1);
        EXPECT_TRUE(visible(tube));
        EXPECT_EQ(pictureName(tube->getSprite()), "makeup/7b/" + std::to_string(shade) + ".png");
        EXPECT_EQ(tube->getContentSize(), (Size{90, 150})) << "every tube keeps the first one's size";
        EXPECT_EQ(pictureName(lips->scratchSprite), "makeup/lipstick/" + std::to_string(shade) + ".png");
        // Several choices in a row without a stroke must leave the own lips untouched.
        EXPECT_EQ(differingPixels(*lips->renderTexture->image(), *own), 0)
            << "nothing changes before the brush";
        wait(1.1f);
    }

    brush(2, 2, acrossMiddle(*lips));
    EXPECT_GT(differingPixels(*lips->renderTexture->image(), *own), 0);

    wait(1.1f);
    openCategory(2, 2);
    EXPECT_FALSE(visible(tube)) << "a category click puts the brushes away";
    // Clearing the lips leaves the tube hidden, while clearing the brows or the eye shadow offers
    // the brush again. The own lips of character 2 are picture 23 + 2 = 25.
    choose(1);
    EXPECT_EQ(pictureName(tube->getSprite()), "makeup/7b/5.png");
    EXPECT_FALSE(visible(tube));
    EXPECT_EQ(pictureName(lips->scratchSprite), "makeup/lipstick/25.png");
    EXPECT_EQ(differingPixels(*lips->renderTexture->image(), *own), 0);
}

TEST_F(SceneMakeupTest, ClearingTheEyeShadowHidesAndEmptiesItAndAChoiceShowsItEmpty) {
    enter(3);
    auto shadow = surface(EYE_SHADOW_TAG);
    pick(1, 3, 8);
    brush(1, 3, acrossMiddle(*shadow));
    // Makes sure there is paint on the canvas, so that the empty canvas after the clear means
    // something.
    EXPECT_GT(opaquePixels(*shadow->renderTexture->image()), 0);
    wait(1.1f);
    pick(1, 3, 1);
    EXPECT_FALSE(visible(shadow));
    EXPECT_EQ(opaquePixels(*shadow->renderTexture->image()), 0);
    EXPECT_TRUE(visible(tool(1, 3)));
    wait(1.1f);
    // Choosing again shows the layer but must not bring back the strokes made before the clear.
    pick(1, 3, 3);
    EXPECT_TRUE(visible(shadow));
    EXPECT_EQ(opaquePixels(*shadow->renderTexture->image()), 0);
}

TEST_F(SceneMakeupTest, AnEyeColourChangesThePupilsAtOnceAndClearBringsTheOwnBack) {
    for (int character : {1, 3}) {
        SCOPED_TRACE(character);
        enter(character);
        for (int k : {1, 9, 16}) {
            pick(1, 1, k + 1);
            EXPECT_EQ(pictureOf(pupils()), "makeup/eye/" + std::to_string(k) + ".png");
            EXPECT_TRUE(visible(pupils()));
            wait(1.1f);
        }
        pick(1, 1, 1);
        // The own pupils follow the 16 choices: 17 for character 1 and 19 for character 3. Using
        // two characters shows that the number depends on who was entered.
        EXPECT_EQ(pictureOf(pupils()), "makeup/eye/" + std::to_string(character + 16) + ".png");
        EXPECT_TRUE(visible(pupils()));
    }
}

TEST_F(SceneMakeupTest, EveryThirdEarringChoicePraisesWithASeededClip) {
    enter(1);
    const char* const praise[] = {"sfx/makeup/5 - Fantastic!.mp3", "sfx/makeup/2 - Cool!.mp3",
                                  "sfx/makeup/3 - Gorgious!.mp3",  "sfx/makeup/6 - That's really pretty.mp3",
                                  "sfx/makeup/7 - I like it.mp3",  "sfx/makeup/8 - Perfect.mp3",
                                  "sfx/makeup/9 - Wow.mp3"};
    Random::shared().seed(2024);
    // A second generator with the same seed foretells the clips. It stays in step as long as the
    // scene draws from the shared generator once per praise and for nothing else, so another draw
    // in the scene would change the expected clips.
    Random expected(2024);
    auto praised = [&](int from) {
        std::vector<std::string> clips;
        for (const std::string& line : traceSince(from)) {
            for (const char* clip : praise) {
                if (line == std::string("effect \"") + clip + "\" loop=0") {
                    clips.push_back(clip);
                }
            }
        }
        return clips;
    };
    const int from = frame;
    const int choices[] = {2, 5, 1, 9, 1, 4, 7, 3, 2};
    std::vector<std::string> wanted;
    int counted = 0;
    for (int button : choices) {
        pick(2, 3, button);
        // Button 1 is clear and does not count. The sequence 2, 5, 1, 9 reaches the third real
        // choice at 9, and 1, 4, 7, 3 reaches the sixth at 3; the final 2 is the seventh and stays
        // silent.
        if (button > 1 && ++counted % 3 == 0) {
            wanted.push_back(praise[expected.between(0, 6)]);
        }
        // The trace is read from the start of the test each time, so a praise that comes too
        // early, too late or twice is caught at the button that caused it.
        EXPECT_EQ(praised(from), wanted) << "after button " << button;
        wait(1.1f);
    }
    EXPECT_EQ(wanted.size(), 2u);
    // The two clears did not count.
    EXPECT_EQ(itemChangedCount(*upper()->getChildByTag(EARRINGS_TAG)), 7);
}

TEST_F(SceneMakeupTest, ThePupilsLookEightPointsTowardAHeldBrushAndBackOnRelease) {
    for (const OpeningDevice& device : {kIPhone5, kIPad}) {
        enter(2, device);
        auto eyes = pupils();
        const Vec2 rest = eyes->getPosition();
        pick(2, 1, 5);
        // Held far to the right of the face, level with the pupils.
        const Vec2 level = eyes->getParent()->convertToWorldSpace(rest);
        // The brush is kept held, because the pupils are to be checked during the drag. The moves
        // and the release that follow are sent directly.
        brush(2, 1, {{__G__canvasSize.width / 2, level.y}}, false);
        Director::instance().handleTouch(TouchPhase::Moved, {__G__canvasSize.width - 2, level.y}, 1);
        frames(1);
        EXPECT_NEAR(eyes->getPositionX(), rest.x + PUPIL_MOVE, 0.05f);
        EXPECT_NEAR(eyes->getPositionY(), rest.y, 0.05f);
        // Far below: the pupils stand 8 points from rest whatever the distance.
        Director::instance().handleTouch(TouchPhase::Moved, {level.x, 10}, 1);
        frames(1);
        EXPECT_NEAR((eyes->getPosition() - rest).length(), PUPIL_MOVE, 0.05f);
        // The total shift is 8, so a drop of more than 7 leaves less than 4 points sideways: the
        // pupils really look down.
        EXPECT_LT(eyes->getPositionY(), rest.y - 7);
        up({level.x, 10});
        frames(1);
        // The return has to be exact, with no tolerance, so that repeated strokes cannot make the
        // pupils drift.
        EXPECT_EQ(eyes->getPosition(), rest);
        // The blusher's brush logs its surface's share at the end of every stroke.
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) { return line.rfind("p:", 0) == 0; }));
    }
}

TEST_F(SceneMakeupTest, ResetBringsBackTheCharactersOwnFace) {
    enter(3);
    pick(1, 1, 5);
    wait(1.1f);
    pick(1, 2, 3);
    brush(1, 2, acrossMiddle(*surface(BROWS_TAG)));
    wait(1.1f);
    pick(1, 3, 3);
    brush(1, 3, acrossMiddle(*surface(EYE_SHADOW_TAG)));
    wait(1.1f);
    pick(2, 2, 4);
    brush(2, 2, acrossMiddle(*surface(LIPSTICK_TAG)));
    wait(1.1f);
    pick(2, 3, 4);
    wait(1.1f);
    pick(2, 4, 4);
    wait(1.1f);
    // The blusher comes last so that its brush is on show when reset is tapped; otherwise the
    // check that reset hides it would prove nothing.
    pick(2, 1, 4);
    brush(2, 1, acrossMiddle(*surface(BLUSHER_TAG)));
    wait(1.1f);
    ASSERT_TRUE(visible(tool(2, 1)));

    tap(centreOf(kReset));
    frames(20);
    EXPECT_TRUE(logged("resetHandler"));
    EXPECT_FALSE(visible(tool(2, 1)));
    auto brows = surface(BROWS_TAG);
    auto lips = surface(LIPSTICK_TAG);
    // The own pictures of character 3 are the same ones the scene starts with: brows 19, lips 26
    // and pupils 19.
    EXPECT_EQ(pictureName(brows->scratchSprite), "makeup/brow/19.png");
    EXPECT_EQ(pictureName(lips->scratchSprite), "makeup/lipstick/26.png");
    EXPECT_TRUE(brows->scratchOut);
    EXPECT_TRUE(lips->scratchOut);
    EXPECT_EQ(differingPixels(*brows->renderTexture->image(), *brows->scratchSprite->getTexture()->image), 0);
    EXPECT_EQ(differingPixels(*lips->renderTexture->image(), *lips->scratchSprite->getTexture()->image), 0);
    // Lashes and eye line were not painted in this test, but they must be empty after the reset as
    // well.
    for (int tag : {BLUSHER_TAG, EYE_SHADOW_TAG, LASHES_TAG, EYE_LINE_TAG}) {
        EXPECT_EQ(opaquePixels(*surface(tag)->renderTexture->image()), 0) << tag;
    }
    EXPECT_EQ(pictureOf(pupils()), "makeup/eye/19.png");
    auto earrings = upper()->getChildByTag(EARRINGS_TAG);
    // After a reset the character's own earrings are visible, although they are hidden on first
    // entering. The necklace goes back to hidden.
    EXPECT_TRUE(visible(earrings));
    EXPECT_EQ(pictureOf(earrings), "makeup/earring/m3.png");
    EXPECT_FALSE(visible(necklaceLayer()->getChildByTag(NECKLACE_TAG)));
}

TEST_F(SceneMakeupTest, DoneHandsTheThreeLayersOnWithTheirMakeupAndOneReferenceEach) {
    enter(1);
    pick(1, 1, 8);
    wait(1.1f);
    pick(2, 2, 10);
    brush(2, 2, acrossMiddle(*surface(LIPSTICK_TAG)));
    wait(1.1f);
    pick(2, 1, 7);
    brush(2, 1, acrossMiddle(*surface(BLUSHER_TAG)));
    wait(1.1f);
    pick(2, 3, 12);
    wait(1.1f);
    pick(2, 4, 6);
    wait(1.1f);

    // Weak pointers let the test follow the layers without adding to the reference counts it
    // checks later.
    std::weak_ptr<Node> faceLayer = face();
    std::weak_ptr<Node> upperLayer = upper();
    std::weak_ptr<Node> necklaceHolder = necklaceLayer();
    struct Probe {
        int tag;
        std::shared_ptr<Image> canvas;
    };
    std::vector<Probe> probes;
    for (int tag : {BLUSHER_TAG, BROWS_TAG, EYE_SHADOW_TAG, LASHES_TAG, EYE_LINE_TAG, LIPSTICK_TAG}) {
        const Image& canvas = *surface(tag)->renderTexture->image();
        // The pixels are copied because the canvases travel on with their layers and a shared
        // image would simply be compared with itself. Whole strides are copied, so both images
        // need the same stride.
        auto copy = Image::create(canvas.width(), canvas.height());
        std::copy(canvas.pixels(), canvas.pixels() + canvas.stridePixels() * canvas.height(), copy->pixels());
        probes.push_back({tag, copy});
    }
    EXPECT_GT(opaquePixels(*probes[0].canvas), 0);

    // Next ends the scene only from page 2; on page 1 the same tap would just turn the bench.
    ASSERT_TRUE(visible(child(100002)));
    EXPECT_FALSE(__G__makeup2dressupLayer1);
    tap(centreOf(kNext)); // next on the last page: done
    // The slots are checked straight after the tap, before the scene change: they must hold the
    // very same nodes, not copies.
    EXPECT_EQ(__G__makeup2dressupLayer, upperLayer.lock());
    EXPECT_EQ(__G__makeup2dressupLayer1, faceLayer.lock());
    EXPECT_EQ(__G__makeup2dressupLayer2, necklaceHolder.lock());

    // The makeup scene is gone; the slots alone keep the layers.
    ASSERT_TRUE(waitForScene("loading"));
    frames(2);
    EXPECT_EQ(__G__makeup2dressupLayer.use_count(), 1);
    EXPECT_EQ(__G__makeup2dressupLayer1.use_count(), 1);
    EXPECT_EQ(__G__makeup2dressupLayer2.use_count(), 1);
    EXPECT_TRUE(logged("cleanup the scratch layer (tag 207) on exit"));

    ASSERT_TRUE(waitForScene("dress"));
    // The dress scene empties the slots when it takes the layers over, so a count of 1 below is
    // the reference held by its tree.
    EXPECT_FALSE(__G__makeup2dressupLayer || __G__makeup2dressupLayer1 || __G__makeup2dressupLayer2);
    EXPECT_EQ(faceLayer.use_count(), 1) << "the next scene's tree holds the face alone";
    EXPECT_EQ(upperLayer.use_count(), 1);
    EXPECT_EQ(necklaceHolder.use_count(), 1);
    // Locked after the counts were checked, since this pointer adds a reference of its own.
    auto arrived = faceLayer.lock();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(arrived->isRunning());
    for (const Probe& probe : probes) {
        auto layer = arrived->getChildByTag<ScratchLayer>(probe.tag);
        ASSERT_TRUE(layer) << probe.tag;
        // The painted canvas must survive leaving one scene and entering the next without a
        // change.
        EXPECT_EQ(differingPixels(*layer->renderTexture->image(), *probe.canvas), 0) << probe.tag;
        EXPECT_TRUE(layer->scratchSprite) << "the picture came back on entering";
    }
    // Button numbers are one above the item: 8, 12 and 6 were tapped, giving pupils 7, earrings 11
    // and necklace 5.
    EXPECT_EQ(pictureOf(arrived->getChildByTag(PUPILS_TAG)), "makeup/eye/7.png");
    auto earrings = upperLayer.lock()->getChildByTag(EARRINGS_TAG);
    EXPECT_TRUE(visible(earrings));
    EXPECT_EQ(pictureOf(earrings), "makeup/earring/11.png");
    auto necklace = necklaceHolder.lock()->getChildByTag(NECKLACE_TAG);
    EXPECT_TRUE(visible(necklace));
    EXPECT_EQ(pictureOf(necklace), "makeup/necklace/5.png");
}

TEST_F(SceneMakeupTest, ReturnLeadsToTheSpaHomeLeadsHomeAndNoLaterVisitKeepsTheMakeup) {
    enter(2);
    pick(1, 1, 4);
    tap(centreOf(kReturn));
    ASSERT_TRUE(waitForScene("spa"));
    EXPECT_TRUE(logged("returnHandler"));
    // Leaving by return hands nothing on; the face slot is filled when the player finishes with
    // next.
    EXPECT_FALSE(__G__makeup2dressupLayer1);

    scene_characters2::openChosenActivity(); // __G__sceneId is still 2
    ASSERT_TRUE(waitForScene("makeup"));
    // This visit does not go through enter(), so the touch pause has to be waited out here before
    // home is tapped.
    wait(TOUCH_PAUSE + 0.1f);
    // The second visit shows the own pupils, 2 + 16 = 18, and not picture 3 chosen on the first
    // one.
    EXPECT_EQ(pictureOf(pupils()), "makeup/eye/18.png");
    tap(centreOf(kHome));
    ASSERT_TRUE(waitForScene("home"));
}

} // namespace
} // namespace sparkle
