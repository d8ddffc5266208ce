#include "game/scenes/scene_dress.h"

#include "BodyPlacements.h"
#include "DressFixture.h"
#include "Placements.h"
#include "game/kit/PathPattern.h"
#include "game/scenes/scene_makeup.h"

#include <filesystem>
#include <map>

namespace sparkle {
namespace {

using placements::body::Group;
using namespace scene_dress;

// The comparison is made on strings, not on pointers. A name other than the two iPhone ones counts
// as the iPad.
placements::Device deviceOf(const NamedDevice& device) {
    const std::string name = device.name;
    return name == "iphone4" ? placements::Device::iPhone4
                             : (name == "iphone5" ? placements::Device::iPhone5 : placements::Device::iPad);
}

// Where a picture group's centre lies in the model layer: its box, moved with the hand-over point
// (the canvas centre plus the device's offset) from where the iPhone 4 boxes have it.
Vec2 expectedCentre(Group group, const NamedDevice& device) {
    // The boxes are measured on the iPhone 4, so its hand-over point is subtracted and this
    // device's is added. If this device's point lies 40 further right, a box centred at x 300 is
    // expected at 340.
    const placements::Point offset = placements::handOverOffset(deviceOf(device));
    const placements::body::Point base =
        placements::body::handOverOrigin(placements::body::DeviceClass::iPhone4);
    const placements::body::Box box = placements::body::box(group);
    return {static_cast<float>(box.centreX() + __G__canvasCenter.x + offset.x - base.x),
            static_cast<float>(box.centreY() + __G__canvasCenter.y + offset.y - base.y)};
}

// What a layer must look like on entry, before a choice is made. The hair is missing from the
// table because it is painted on canvases, which are checked separately.
struct Garment {
    int tag;
    int z;
    Group group;
    bool visible;
};
// Body, head, top and crown show at the start and the rest is hidden. Two pieces come in pairs:
// the cape's back at 0 with its front at 50, and the staff at 2 with its back at 0, so the body at
// 1 lies between the cape's halves and before the staff's back.
const Garment kGarments[] = {
    {TAG_BODY, 1, Group::Body, true},
    {TAG_HEAD, 1, Group::Head, true},
    {TAG_TOP, 2, Group::Top, true},
    {TAG_CROWN, 151, Group::Crown, true},
    {TAG_DRESS, 3, Group::Dress, false},
    {TAG_CAPE, 0, Group::CapeBack, false},
    {TAG_CAPE_FRONT, 50, Group::CapeFront, false},
    {TAG_EARRINGS, 160, Group::Earring, false},
    {TAG_NECKLACE, 130, Group::Necklace, false},
    {TAG_COLLAR, 0, Group::Collar, false},
    {TAG_GLOVES, 2, Group::Gloves, false},
    {TAG_SHOES, 2, Group::Shoes, false},
    {TAG_STAFF, 2, Group::Staff, false},
    {TAG_STAFF_BACK, 0, Group::StaffBack, false},
};

// The swap-mode categories: bench page and index, the main layer, how many items, the picture
// of item k, and the group whose box places it.
struct SwapCategory {
    int page;
    int index;
    int tag;
    // Without the pop-up's clear entry. The pop-up therefore holds one more, and item k has the
    // tag k + 1 there, since tag 1 clears the category.
    int items;
    const char* pictures;
    Group group;
};
const SwapCategory kSwapCategories[] = {
    {1, 3, TAG_DRESS, 18, "dress/dress/%d.png", Group::Dress},
    {1, 4, TAG_CAPE, 10, "dress/cape/%d.png", Group::CapeBack},
    {1, 5, TAG_CROWN, 17, "dress/crown/%d.png", Group::Crown},
    {2, 1, TAG_EARRINGS, 16, "dress/earring/%d.png", Group::Earring},
    {2, 2, TAG_NECKLACE, 10, "dress/necklace/%d.png", Group::Necklace},
    {2, 3, TAG_COLLAR, 10, "dress/collar/%d.png", Group::Collar},
    {2, 4, TAG_GLOVES, 10, "dress/gloves/%d.png", Group::Gloves},
    {2, 5, TAG_SHOES, 16, "dress/shoes/%d.png", Group::Shoes},
    {2, 6, TAG_STAFF, 10, "dress/sticks/%d.png", Group::Staff},
};

std::string numbered(const char* pattern, int k) {
    return formatPathPattern(pattern, k);
}

// How many pixels of two pictures of one size differ by more than a rounding step.
int differingPixels(const Image& a, const Image& b) {
    // Pictures of different sizes give one more than the pixel count of the first, a number no
    // real comparison can reach and which is above zero even for an empty picture.
    if (a.width() != b.width() || a.height() != b.height()) {
        return a.width() * a.height() + 1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = a.pixel(x, y);
            const uint32_t q = b.pixel(x, y);
            // Compares the four bytes of a pixel in turn and stops at the first that is too far
            // off, so a pixel counts once. A byte of 100 against 102 passes, 100 against 103 does
            // not.
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
                if (d > 2 || d < -2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

class SceneDressTest : public DressFixture {};

// Which layer the earrings and necklace records change: the model's own sprites, or those of the
// made-up layers; a made-up character whose layer is missing keeps her own.
TEST(SceneDressRecords, EarringsAndNecklaceFollowTheVariantAndTheLayersThere) {
    auto model = Node::create();
    auto upperLayer = Node::create();
    auto necklaceLayer = Node::create();
    struct Case {
        int number;
        Variant variant;
        bool withLayers;
        const char* pictures;
        std::shared_ptr<Node> holder;
    };
    const Case cases[] = {
        {6, Variant::Plain, true, "dress/earring/%d.png", model},
        {6, Variant::MadeUp, true, "makeup/earring/%d.png", upperLayer},
        {6, Variant::MadeUp, false, "dress/earring/%d.png", model},
        {7, Variant::Plain, true, "dress/necklace/%d.png", model},
        {7, Variant::MadeUp, true, "makeup/necklace/%d.png", necklaceLayer},
        {7, Variant::MadeUp, false, "dress/necklace/%d.png", model},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        const CategoryRecord record =
            categoryRecord(c.number, c.variant, model, c.withLayers ? upperLayer : nullptr,
                           c.withLayers ? necklaceLayer : nullptr);
        EXPECT_EQ(record.picturePattern, c.pictures);
        EXPECT_EQ(record.holder.lock(), c.holder);
        EXPECT_FALSE(record.paintMode);
    }
    // The colour record follows the style worn, its back piece too; below 1 counts as style 1.
    EXPECT_EQ(hairColourRecord(model, 4).iconPattern, "dress/icons/hair/4/%d.png");
    EXPECT_EQ(hairColourRecord(model, 4).picturePattern, "dress/hair/4/%d.png");
    // Without a back hair surface on the model, the back piece it starts with, in colour k.
    EXPECT_EQ(hairColourRecord(model, 4).second.picturePattern, "dress/hair/1/%d-1.png");
    EXPECT_EQ(hairColourRecord(model, 0).picturePattern, "dress/hair/1/%d.png");
}

TEST_F(SceneDressTest, EveryCharacterStartsUndressedWithEveryGarmentAtItsPlaceOnEveryDevice) {
    for (const NamedDevice& device : kDressDevices) {
        for (int character = 1; character <= 3; ++character) {
            SCOPED_TRACE(std::string(device.name) + ", character " + std::to_string(character));
            startOn(device.device);
            enterDress(character);
            auto layer = model();
            ASSERT_TRUE(layer);
            const placements::ModelFrame modelFrame = placements::dressModel(deviceOf(device));
            EXPECT_FLOAT_EQ(layer->getScale(), static_cast<float>(modelFrame.scale));
            EXPECT_EQ(layer->getPosition(),
                      (Vec2{__G__canvasCenter.x + static_cast<float>(modelFrame.offset.x),
                            __G__canvasCenter.y + static_cast<float>(modelFrame.offset.y)}));
            EXPECT_EQ(layer->getContentSize(), __G__canvasSize);
            for (const Garment& garment : kGarments) {
                SCOPED_TRACE(garment.tag);
                auto node = modelChild(garment.tag);
                ASSERT_TRUE(node);
                EXPECT_EQ(node->getZOrder(), garment.z);
                EXPECT_EQ(node->isVisible(), garment.visible);
                EXPECT_EQ(node->getPosition(), expectedCentre(garment.group, device));
            }
            EXPECT_EQ(spritePicture(modelChild(TAG_BODY)), numbered("dress/model/%d.png", character));
            EXPECT_EQ(spritePicture(modelChild(TAG_HEAD)), numbered("dress/model/%dh.png", character));
            EXPECT_EQ(spritePicture(modelChild(TAG_CROWN)),
                      numbered("dress/crown/%d.png", defaultCrown(character)));

            const std::string defaults[] = {"dress/hair/1/1.png", "dress/hair/2/2.png", "dress/hair/1/4.png"};
            auto front = hair(TAG_FRONT_HAIR);
            auto back = hair(TAG_BACK_HAIR);
            ASSERT_TRUE(front && back);
            EXPECT_EQ(front->scratchImage, defaults[character - 1]);
            // The back piece is her own hair's, in its colour.
            const std::string backs[] = {"dress/hair/1/1-1.png", "dress/hair/2/2-1.png",
                                         "dress/hair/1/4-1.png"};
            EXPECT_EQ(back->scratchImage, backs[character - 1]);
            EXPECT_EQ(front->getZOrder(), 139);
            EXPECT_EQ(back->getZOrder(), -10);
            EXPECT_EQ(styleIndex(*front), character == 2 ? 2 : 1);
            EXPECT_EQ(front->getPosition(), expectedCentre(Group::HairFront, device));
            EXPECT_EQ(back->getPosition(), expectedCentre(Group::HairBack, device));
            // Both drawn whole.
            EXPECT_LT(front->getPercentageTransparent(), 0.9f);
            EXPECT_LT(back->getPercentageTransparent(), 0.9f);
            // Plain: nothing handed over.
            for (int tag : {TAG_MAKEUP_UPPER, TAG_MAKEUP_FACE, TAG_MAKEUP_NECKLACE}) {
                EXPECT_FALSE(modelChild(tag));
            }
            EXPECT_FALSE(the(popup()).isVisible());
            EXPECT_FALSE(the(dyeBrush()).isVisible());
        }
    }
}

TEST_F(SceneDressTest, EnteringSpeaksAndTakesNoTouchForItsFirstMoments) {
    startOn(kIPhone5);
    __G__characterId = 2;
    scene_loading::replaceWith(config_preload::dress(), [] { return scene_dress::create(); });
    ASSERT_TRUE(waitForScene("dress"));
    // The scene is entered by hand here because the test needs the frame of arrival and a tap
    // while touches are still ignored.
    const int entered = frame;
    EXPECT_EQ(count("effect \"sfx/dress/a perfect outfit.mp3\" loop=0"), 1u);
    wait(1.0f);
    auto button = the(child(100001)).getChildByTag(1003);
    tap(worldCentre(*button));
    EXPECT_FALSE(the(popup()).isVisible());
    // Waits for what is left of the pause, counted from arrival at 60 frames a second, plus a
    // small margin. With a pause of 2 s and 66 frames gone that is 0.9 s and 0.05 s more. The
    // maximum keeps the wait from going negative.
    wait(std::max(0.0f, IGNORE_TOUCHES_SECONDS - (frame - entered) / 60.0f) + 0.05f);
    tap(worldCentre(*button));
    // The same tap on the same button now works, so the first one failed because of the pause and
    // not because it missed.
    EXPECT_TRUE(the(popup()).isVisible());
    EXPECT_EQ(the(popup()).page, 1);
    EXPECT_EQ(the(popup()).index, 3);
    EXPECT_GE(count("ad hideBannerAd"), 1u);
}

// Every category opens its pop-up with its icons; its first and last items are chosen through
// the real touches, every other item pressed directly, and each lands in its place.
TEST_F(SceneDressTest, EveryCategoryOpensItsPopupAndEveryItemGoesOnInItsPlaceOnEachCharacter) {
    const NamedDevice& device = kDressDevices[1];
    for (int character = 1; character <= 3; ++character) {
        SCOPED_TRACE(character);
        startOn(device.device);
        enterDress(character);
        for (const SwapCategory& category : kSwapCategories) {
            SCOPED_TRACE(category.pictures);
            for (int item = 1; item <= category.items; ++item) {
                const bool touched = item == 1 || item == category.items;
                if (touched) {
                    openCategory(category.page, category.index);
                } else {
                    the(popup()).setVisible(true);
                }
                ASSERT_TRUE(the(popup()).isVisible());
                EXPECT_EQ(the(popup()).totalItems, category.items + 1);
                auto icon = the(popup()).getList()->container->getChildByTag<ButtonLayer>(item + 1);
                ASSERT_TRUE(icon);
                if (touched) {
                    tapItem(item + 1);
                } else {
                    pressItem(item + 1);
                }
                EXPECT_FALSE(the(popup()).isVisible());
                auto main = modelChild(category.tag);
                EXPECT_TRUE(main->isVisible());
                EXPECT_EQ(spritePicture(main), numbered(category.pictures, item)) << item;
                // Centred on its group's box, which its picture fills.
                EXPECT_EQ(main->getPosition(), expectedCentre(category.group, device));
                const placements::body::Box box = placements::body::box(category.group);
                EXPECT_EQ(main->getContentSize(),
                          (Size{static_cast<float>(box.width), static_cast<float>(box.height)}));
            }
        }
        // The hair: every style drawn whole, then every colour of the last style chosen.
        for (int style = 1; style <= 6; ++style) {
            openCategory(1, 1);
            EXPECT_EQ(the(popup()).totalItems, 7);
            tapItem(style + 1);
            EXPECT_EQ(styleIndex(*hair(TAG_FRONT_HAIR)), style);
            EXPECT_EQ(pictureOf(*the(hair(TAG_FRONT_HAIR)).scratchSprite),
                      numbered("dress/hair/%d/1.png", style));
            EXPECT_EQ(pictureOf(*the(hair(TAG_BACK_HAIR)).scratchSprite),
                      numbered("dress/hair/%d/1-1.png", style));
        }
        for (int colour = 1; colour <= 4; ++colour) {
            openCategory(1, 2);
            EXPECT_EQ(the(popup()).totalItems, 5);
            tapItem(colour + 1);
            EXPECT_EQ(pictureOf(*the(hair(TAG_FRONT_HAIR)).scratchSprite),
                      "dress/hair/6/" + std::to_string(colour) + ".png");
            // The back piece the brush paints is in the same colour.
            EXPECT_EQ(pictureOf(*the(hair(TAG_BACK_HAIR)).scratchSprite),
                      "dress/hair/6/" + std::to_string(colour) + "-1.png");
            EXPECT_TRUE(the(dyeBrush()).isVisible());
        }
    }
}

TEST_F(SceneDressTest, ADressReplacesTheTopClearBringsItBackAndResetUndressesHer) {
    startOn(kIPhone5);
    enterDress(1);
    // choose takes the item's own number, while tapItem takes its place in the pop-up, one higher.
    // So choose(1, 3, 7) puts on dress 7 and tapItem(1) is the clear entry.
    choose(1, 3, 7);
    EXPECT_TRUE(the(modelChild(TAG_DRESS)).isVisible());
    // Dress and top exclude each other: putting on a dress hides the top, and clearing the dress
    // must show it again, or she would stand there without either.
    EXPECT_FALSE(the(modelChild(TAG_TOP)).isVisible());
    openCategory(1, 3);
    tapItem(1);
    EXPECT_FALSE(the(modelChild(TAG_DRESS)).isVisible());
    EXPECT_TRUE(the(modelChild(TAG_TOP)).isVisible());

    // Other garments combine freely with the dress and the top.
    choose(1, 3, 2);
    choose(1, 4, 3);
    choose(1, 5, 9);
    choose(1, 1, 4);
    EXPECT_TRUE(the(modelChild(TAG_DRESS)).isVisible());
    EXPECT_TRUE(the(modelChild(TAG_CAPE)).isVisible());
    openCategory(1, 5);
    tapItem(1);
    // The crown is visible on entry, yet clearing takes it off altogether and does not bring back
    // the default one. That leaves the reset below something to restore.
    EXPECT_FALSE(the(modelChild(TAG_CROWN)).isVisible());

    // On this bench the button with this tag undresses her.
    tap(centreOf(config_bench::_tagMakeupDone));
    for (int tag : {TAG_DRESS, TAG_SHOES, TAG_NECKLACE, TAG_EARRINGS, TAG_GLOVES, TAG_CAPE, TAG_CAPE_FRONT,
                    TAG_COLLAR, TAG_STAFF, TAG_STAFF_BACK}) {
        EXPECT_FALSE(the(modelChild(tag)).isVisible()) << tag;
    }
    EXPECT_TRUE(the(modelChild(TAG_TOP)).isVisible());
    EXPECT_TRUE(the(modelChild(TAG_CROWN)).isVisible());
    // Crown 17 is the default of character 1. The reset has to restore both its visibility and its
    // picture, which was crown 9 before the clearing.
    EXPECT_EQ(spritePicture(modelChild(TAG_CROWN)), "dress/crown/17.png");
    // She wore style 4, so both the style number and the painted picture must go back; the colour
    // pop-up reads the number.
    EXPECT_EQ(styleIndex(*hair(TAG_FRONT_HAIR)), 1);
    EXPECT_EQ(pictureOf(*the(hair(TAG_FRONT_HAIR)).scratchSprite), "dress/hair/1/1.png");
    // After reset the colours offered are those of the default style.
    openCategory(1, 2);
    EXPECT_EQ(pictureOf(*the(popup()).getList()->container->getChildByTag<ButtonLayer>(2)->getSprite()),
              "dress/icons/hair/1/1.png");
}

// Drawing order: the back pieces behind the body, the front pieces over the dress.
TEST_F(SceneDressTest, CapeAndStaffPiecesLieBehindAndInFrontAsTheyShould) {
    startOn(kIPhone5);
    enterDress(3);
    struct Case {
        int page;
        int index;
        int item;
        int main;
        int second;
        const char* mainPicture;
        const char* secondPicture;
    };
    const Case cases[] = {
        {1, 4, 6, TAG_CAPE, TAG_CAPE_FRONT, "dress/cape/6.png", "dress/cape/6a.png"},
        {2, 6, 4, TAG_STAFF, TAG_STAFF_BACK, "dress/sticks/4.png", "dress/sticks/4a.png"},
    };
    // A dress is put on first, so that there is something between the back and front pieces to
    // compare with.
    choose(1, 3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainPicture);
        choose(c.page, c.index, c.item);
        EXPECT_TRUE(the(modelChild(c.main)).isVisible());
        EXPECT_TRUE(the(modelChild(c.second)).isVisible());
        EXPECT_EQ(spritePicture(modelChild(c.main)), c.mainPicture);
        EXPECT_EQ(spritePicture(modelChild(c.second)), c.secondPicture);
    }
    // Children are drawn in order: behind the body first, then the body, dress, staff, front cape.
    std::map<int, size_t> order;
    const auto& children = the(model()).getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // emplace keeps the first child found for a tag, so the lowest one in drawing order stands
        // for tags that occur more than once.
        order.emplace(children[i]->getTag(), i);
    }
    // This follows from the z-orders: back hair -10, cape and staff back 0, body 1, staff 2, dress
    // 3, front cape 50, front hair 139.
    EXPECT_LT(order[TAG_BACK_HAIR], order[TAG_CAPE]);
    EXPECT_LT(order[TAG_CAPE], order[TAG_BODY]);
    EXPECT_LT(order[TAG_STAFF_BACK], order[TAG_BODY]);
    EXPECT_LT(order[TAG_BODY], order[TAG_DRESS]);
    EXPECT_LT(order[TAG_STAFF], order[TAG_DRESS]);
    EXPECT_LT(order[TAG_DRESS], order[TAG_CAPE_FRONT]);
    EXPECT_LT(order[TAG_CAPE_FRONT], order[TAG_FRONT_HAIR]);
    // Where the front cape lies over the dress, the screen shows the cape (the hair, which lies
    // over both, set aside).
    the(hair(TAG_FRONT_HAIR)).setVisible(false);
    auto frameImage = Director::instance().renderFrame();
    auto capeFront = std::dynamic_pointer_cast<SpriteLayer>(modelChild(TAG_CAPE_FRONT));
    const Image& capePicture = *capeFront->getSprite()->getTexture()->image;
    int covered = 0;
    int matching = 0;
    // Samples one pixel in seven each way, about one in 49, which is enough for a share and keeps
    // the test quick.
    for (int y = 0; y < capePicture.height(); y += 7) {
        for (int x = 0; x < capePicture.width(); x += 7) {
            const uint32_t p = capePicture.pixel(x, y);
            // Translucent cape pixels would mix with the dress behind them and could not be
            // compared with the picture.
            if ((p >> 24) != 0xff) {
                continue;
            }
            ++covered;
            // Picture rows count from the top and node coordinates from the bottom, and the half
            // aims at the pixel's middle. In a picture 100 high, row 0 becomes y 99.5.
            const Vec2 world = capeFront->getSprite()->convertToWorldSpace(
                {static_cast<float>(x) + 0.5f, static_cast<float>(capePicture.height() - y) - 0.5f});
            const uint32_t shown = framePixel(*frameImage, world);
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // Takes the largest difference among the three colour channels, so one channel
                // that is far off cannot be hidden by two that fit. Below 40 counts as the cape,
                // which leaves room for the scaling of the picture on screen.
                d = std::max(d, std::abs(static_cast<int>((shown >> shift) & 0xff) -
                                         static_cast<int>((p >> shift) & 0xff)));
            }
            matching += d < 40 ? 1 : 0;
        }
    }
    // Guards the share below, which would say nothing if hardly a sample was opaque. With 100
    // samples, more than 80 must match.
    ASSERT_GT(covered, 20);
    EXPECT_GT(matching, covered * 8 / 10);

    for (const Case& c : cases) {
        openCategory(c.page, c.index);
        // One tap on the clear entry has to hide both pieces, or half a cape or staff would be
        // left behind.
        tapItem(1);
        EXPECT_FALSE(the(modelChild(c.main)).isVisible());
        EXPECT_FALSE(the(modelChild(c.second)).isVisible());
    }
}

TEST_F(SceneDressTest, HairStyleThreeIsDrawnWholeFrontAndBackAndItsColoursAreOffered) {
    startOn(kIPhone5);
    enterDress(2);
    choose(1, 1, 3);
    auto front = hair(TAG_FRONT_HAIR);
    auto back = hair(TAG_BACK_HAIR);
    EXPECT_EQ(styleIndex(*front), 3);
    EXPECT_TRUE(front->isVisible());
    EXPECT_TRUE(back->isVisible());
    const auto& frontPicture = TextureCache::getInstance().textureForKey("dress/hair/3/1.png");
    const auto& backPicture = TextureCache::getInstance().textureForKey("dress/hair/3/1-1.png");
    ASSERT_TRUE(frontPicture && backPicture);
    // Compares the canvas as painted with the whole source picture, so a strip left unpainted, or
    // remains of the earlier hair, would be counted.
    EXPECT_EQ(differingPixels(*front->renderTexture->image(), *frontPicture->image), 0);
    EXPECT_EQ(differingPixels(*back->renderTexture->image(), *backPicture->image), 0);

    openCategory(1, 2);
    EXPECT_TRUE(logged("hairStyleIndex=3"));
    EXPECT_TRUE(logged("hairStyleIndex:::3"));
    // The offered icons come from the folder of the style just chosen, with colour k at tag k + 1.
    for (int k = 1; k <= 4; ++k) {
        auto icon = the(popup()).getList()->container->getChildByTag<ButtonLayer>(k + 1);
        EXPECT_EQ(pictureOf(*icon->getSprite()), numbered("dress/icons/hair/3/%d.png", k));
    }
    // The clear entry closes the pop-up, so that the style category can be opened next. It
    // repaints the front in colour 1 of her own style, which the clearing of the style below then
    // replaces.
    tapItem(1);

    // Clearing the style: the character's own hair whole, the back hair gone, style number 1.
    openCategory(1, 1);
    tapItem(1);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    // The number becomes 1 although her own hair, style 2 colour 2, is painted; on entry the same
    // picture comes with the number 2.
    EXPECT_EQ(styleIndex(*front), 1);
    const auto& own = TextureCache::getInstance().textureForKey("dress/hair/2/2.png");
    ASSERT_TRUE(own);
    EXPECT_EQ(differingPixels(*front->renderTexture->image(), *own->image), 0);
}

// Clearing the hair colour draws colour 1 of the character's own style whole and leaves the style
// number as it was.
TEST_F(SceneDressTest, ClearingTheHairColourDrawsTheDefaultStylesFirstColourWhole) {
    startOn(kIPhone5);
    enterDress(2);
    choose(1, 1, 5);
    choose(1, 2, 3);
    openCategory(1, 2);
    tapItem(1);
    auto& front = the(hair(TAG_FRONT_HAIR));
    EXPECT_TRUE(front.isVisible());
    // Picture and number part here: the canvas shows style 2, her own, while the number stays 5,
    // the style chosen before.
    EXPECT_EQ(styleIndex(front), 5);
    EXPECT_EQ(pictureOf(the(front.scratchSprite)), "dress/hair/2/1.png");
    const auto& whole = TextureCache::getInstance().textureForKey("dress/hair/2/1.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(differingPixels(*front.renderTexture->image(), *whole->image), 0);
    // With the colour cleared there is nothing to dye with, so the brush goes too.
    EXPECT_FALSE(the(dyeBrush()).isVisible());
}

// The dye brush paints the chosen colour only along the path of its tip; the back hair keeps its
// shape.
TEST_F(SceneDressTest, TheDyeBrushChangesHairPixelsOnlyUnderItsPath) {
    for (const NamedDevice& device : {kDressDevices[1], kDressDevices[2]}) {
        SCOPED_TRACE(device.name);
        startOn(device.device);
        enterDress(1);
        choose(1, 1, 3);
        choose(1, 2, 3);
        EXPECT_TRUE(logged("color click"));
        ToolLayer& brush = the(dyeBrush());
        ASSERT_TRUE(brush.isVisible());
        auto front = hair(TAG_FRONT_HAIR);
        auto back = hair(TAG_BACK_HAIR);
        const Image frontBefore(*front->renderTexture->image());
        const Image backBefore(*back->renderTexture->image());

        // Across the hair along its fullest row.
        const Image& picture = *the(TextureCache::getInstance().textureForKey("dress/hair/3/3.png")).image;
        int fullest = 0;
        int mostOpaque = -1;
        for (int y = 0; y < picture.height(); ++y) {
            int opaque = 0;
            for (int x = 0; x < picture.width(); ++x) {
                opaque += (picture.pixel(x, y) >> 24) == 0xff ? 1 : 0;
            }
            if (opaque > mostOpaque) {
                mostOpaque = opaque;
                fullest = y;
            }
        }
        const float rowY = front->getContentSize().height - static_cast<float>(fullest) - 0.5f;
        const Vec2 left = front->convertToWorldSpace({10, rowY});
        const Vec2 right = front->convertToWorldSpace({front->getContentSize().width - 10, rowY});
        const Vec2 tipOffset =
            brush.workingPoint(worldCentre(brush)).value_or(worldCentre(brush)) - worldCentre(brush);
        std::vector<Vec2> path;
        for (int i = 0; i <= 24; ++i) {
            const float t = i / 24.0f;
            path.push_back(Vec2{left.x + (right.x - left.x) * t, left.y} - tipOffset);
        }
        log.clear();
        const std::vector<Vec2> tips = dragTool(brush, path);
        ASSERT_GT(tips.size(), 10u);
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) { return line.rfind("p:", 0) == 0; }),
                  2);

        // The brush's reach around each stamp, in canvas pixels (the surfaces are not scaled
        // against each other, only with the model layer).
        const Size brushSize = Sprite::create("dot-medium.png")->getContentSize();
        const float reach = std::hypot(brushSize.width, brushSize.height) / 2 + 2;
        struct Changes {
            int changed = 0;
            int strays = 0;
        };
        const auto changesOf = [&](const ModelScratchLayer& surface, const Image& before) {
            std::vector<Vec2> stamps;
            for (const Vec2& tip : tips) {
                const Vec2 local = surface.convertToNodeSpace(tip);
                stamps.push_back({local.x, surface.getContentSize().height - local.y});
            }
            const Image& after = *surface.renderTexture->image();
            Changes changes;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) == before.pixel(x, y)) {
                        continue;
                    }
                    ++changes.changed;
                    // The stroke runs on between the tool points: near it is near one stretch.
                    bool near = false;
                    for (size_t i = 0; i < stamps.size() && !near; ++i) {
                        const Vec2 a = stamps[i], b = stamps[i + 1 < stamps.size() ? i + 1 : i];
                        const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
                        const float length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                        const float t =
                            length2 > 0 ? std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                                                         length2,
                                                     0.0f, 1.0f)
                                        : 0.0f;
                        near = std::hypot(a.x + (b.x - a.x) * t - p.x, a.y + (b.y - a.y) * t - p.y) <= reach;
                    }
                    changes.strays += near ? 0 : 1;
                }
            }
            return changes;
        };
        const Changes onFront = changesOf(*front, frontBefore);
        EXPECT_GT(onFront.changed, 1000);
        EXPECT_EQ(onFront.strays, 0);
        // The back piece is repainted with its own picture: at most the brush's soft rim shows.
        EXPECT_EQ(changesOf(*back, backBefore).strays, 0);
        // Under the middle of the path the front hair now has the chosen colour
        const Vec2 middle = front->convertToNodeSpace(tips[tips.size() / 2]);
        const int mx = static_cast<int>(middle.x);
        const int my = static_cast<int>(front->getContentSize().height - middle.y);
        // (the soft brush leaves the dyed spot a little translucent where stamps overlap).
        if ((picture.pixel(mx, my) >> 24) == 0xff) {
            const Color4B dyed = unpremultiply(front->renderTexture->image()->pixel(mx, my));
            const Color4B wanted = unpremultiply(picture.pixel(mx, my));
            EXPECT_GT(dyed.a, 128);
            EXPECT_NEAR(dyed.r, wanted.r, 8);
            EXPECT_NEAR(dyed.g, wanted.g, 8);
            EXPECT_NEAR(dyed.b, wanted.b, 8);
        }
    }
}

// The dye brush repaints the back hair in the shape it shows, before and after a style change,
// so no stripe of another style's back piece is left where the brush passed.
TEST_F(SceneDressTest, TheDyeBrushLeavesTheBackHairAsItWasOnCharacterTwo) {
    struct Case {
        const char* name;
        int style;         // chosen first; 0: none
        const char* shown; // the back piece the surface shows
        const char* other; // another back piece, which must not appear
    };
    const Case cases[] = {
        {"her own hair", 0, "dress/hair/2/2-1.png", "dress/hair/1/2-1.png"},
        {"after style 3", 3, "dress/hair/3/1-1.png", "dress/hair/1/1-1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(kIPhone5);
        enterDress(2);
        if (c.style) {
            choose(1, 1, c.style);
        }
        choose(1, 2, 3);
        ToolLayer& brush = the(dyeBrush());
        ASSERT_TRUE(brush.isVisible());
        auto back = hair(TAG_BACK_HAIR);
        ASSERT_TRUE(back);
        const Image& shown = *the(TextureCache::getInstance().addImage(c.shown)).image;
        const Image& other = *the(TextureCache::getInstance().addImage(c.other)).image;
        ASSERT_EQ(differingPixels(*back->renderTexture->image(), shown), 0);
        ASSERT_EQ(shown.width(), other.width());
        ASSERT_EQ(shown.height(), other.height());

        // Across the row where the two back pieces differ most.
        int row = 0;
        int most = -1;
        for (int y = 0; y < shown.height(); ++y) {
            int differing = 0;
            for (int x = 0; x < shown.width(); ++x) {
                differing += std::abs(static_cast<int>(shown.pixel(x, y) >> 24) -
                                      static_cast<int>(other.pixel(x, y) >> 24)) > 128
                                 ? 1
                                 : 0;
            }
            if (differing > most) {
                most = differing;
                row = y;
            }
        }
        ASSERT_GT(most, 20);
        const float rowY = back->getContentSize().height - static_cast<float>(row) - 0.5f;
        const Vec2 left = back->convertToWorldSpace({10, rowY});
        const Vec2 right = back->convertToWorldSpace({back->getContentSize().width - 10, rowY});
        const Vec2 tipOffset =
            brush.workingPoint(worldCentre(brush)).value_or(worldCentre(brush)) - worldCentre(brush);
        std::vector<Vec2> path;
        for (int i = 0; i <= 30; ++i) {
            const float t = i / 30.0f;
            path.push_back(Vec2{left.x + (right.x - left.x) * t, left.y} - tipOffset);
        }
        log.clear();
        const std::vector<Vec2> tips = dragTool(brush, path);
        ASSERT_GT(tips.size(), 10u);
        // The brush worked on both surfaces, its tip along that row of the back hair.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) { return line.rfind("p:", 0) == 0; }),
                  2);
        const Vec2 middle = back->convertToNodeSpace(tips[tips.size() / 2]);
        EXPECT_NEAR(back->getContentSize().height - middle.y, static_cast<float>(row), 2.0f);

        // The back hair keeps its own shape (it changes colour under the brush), but for
        // rounding under the soft brush.
        const Image& now = *back->renderTexture->image();
        int reshaped = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                reshaped += std::abs(static_cast<int>(now.pixel(x, y) >> 24) -
                                     static_cast<int>(shown.pixel(x, y) >> 24)) > 8
                                ? 1
                                : 0;
            }
        }
        EXPECT_LE(reshaped, 10);
    }
}

TEST_F(SceneDressTest, EveryThirdChoiceInACategoryIsPraisedOnThePlainCharacter) {
    startOn(kIPhone5);
    enterDress(1);
    // Counts the dress sounds traced from a given frame on, leaving out the phrase spoken on
    // entry, which lies in the same folder.
    auto praises = [this](int from) {
        const std::vector<std::string> lines = traceSince(from);
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("effect \"sfx/dress/", 0) == 0 &&
                   line.find("a perfect outfit") == std::string::npos;
        });
    };
    const int from = frame;
    choose(1, 3, 1);
    choose(1, 3, 2);
    // Two choices earn nothing and the third one does. The numbers below are running totals from
    // the same frame, so the shoes bring the sum to 2.
    EXPECT_EQ(praises(from), 0);
    choose(1, 3, 3);
    EXPECT_EQ(praises(from), 1);
    choose(2, 5, 1);
    choose(2, 5, 2);
    choose(2, 5, 3);
    EXPECT_EQ(praises(from), 2);
    // The two hair categories share the front hair's count.
    choose(1, 1, 2);
    // Two styles and one colour make three changes of the front hair, so praise comes although
    // neither category reached three by itself.
    choose(1, 2, 2);
    choose(1, 1, 4);
    EXPECT_EQ(praises(from), 3);
    // The count is kept on the garment's own node and is not set back to zero by the praise.
    EXPECT_EQ(itemChangedCount(*modelChild(TAG_DRESS)), 3);
}

// The made-up face from the makeup scene lies over the plain head, shrunk, with its paint.
TEST_F(SceneDressTest, TheMadeUpFaceLiesOnTheHeadAtTheHandOverScaleWithItsPaintIntact) {
    for (const NamedDevice& device : kDressDevices) {
        SCOPED_TRACE(device.name);
        startOn(device.device);
        runMadeUpStandIn();
        const Vec2 redInMakeup = face->convertToWorldSpace(redCentre);
        const Vec2 blueInMakeup = face->convertToWorldSpace(blueCentre);
        ASSERT_EQ(framePixel(*makeupFrame, redInMakeup), kPaintRed);
        ASSERT_EQ(framePixel(*makeupFrame, blueInMakeup), kPaintBlue);
        handOver();
        std::weak_ptr<Layer> weakUpper = upper, weakFace = face, weakNecklace = necklace;
        enterDress(2);

        struct Slot {
            std::shared_ptr<Layer> layer;
            int tag;
            int z;
        };
        const Vec2 corner =
            __G__canvasCenter + Vec2{static_cast<float>(placements::handOverOffset(deviceOf(device)).x),
                                     static_cast<float>(placements::handOverOffset(deviceOf(device)).y)};
        for (const Slot& slot : {Slot{upper, TAG_MAKEUP_UPPER, 160}, Slot{face, TAG_MAKEUP_FACE, 138},
                                 Slot{necklace, TAG_MAKEUP_NECKLACE, 50}}) {
            SCOPED_TRACE(slot.tag);
            EXPECT_EQ(modelChild(slot.tag), slot.layer);
            EXPECT_EQ(slot.layer->getZOrder(), slot.z);
            EXPECT_FLOAT_EQ(slot.layer->getScale(), HAND_OVER_SCALE);
            EXPECT_EQ(slot.layer->getAnchorPoint(), (Vec2{0, 0}));
            const Vec2 placed = the(model()).convertToNodeSpace(slot.layer->convertToWorldSpace({0, 0}));
            EXPECT_NEAR(placed.x, corner.x, 1e-3);
            EXPECT_NEAR(placed.y, corner.y, 1e-3);
        }
        EXPECT_FALSE(the(upper->getChildByTag(TAG_MAKEUP_TOWEL)).isVisible());

        // The paint where the game's placement numbers put it: model centre + model scale x (corner +
        // hand-over scale x the face point - half the model).
        const placements::ModelFrame frameOfModel = placements::dressModel(deviceOf(device));
        const auto expectedWorld = [&](Vec2 facePoint) {
            const Vec2 inModel = corner + facePoint * HAND_OVER_SCALE;
            const Vec2 fromCentre = inModel - Vec2{__G__canvasSize.width / 2, __G__canvasSize.height / 2};
            return __G__canvasCenter +
                   Vec2{static_cast<float>(frameOfModel.offset.x),
                        static_cast<float>(frameOfModel.offset.y)} +
                   fromCentre * static_cast<float>(frameOfModel.scale);
        };
        auto dressFrame = Director::instance().renderFrame();
        EXPECT_EQ(framePixel(*dressFrame, expectedWorld(redCentre)), framePixel(*makeupFrame, redInMakeup));
        EXPECT_EQ(framePixel(*dressFrame, expectedWorld(blueCentre)), framePixel(*makeupFrame, blueInMakeup));
        // Outside the blocks the shrunken paint does not reach.
        EXPECT_NE(framePixel(*dressFrame, expectedWorld(redCentre + Vec2{kBlock, 0})), kPaintRed);

        // Made up: earrings and necklace chosen here replace those of the makeup.
        choose(2, 1, 5);
        EXPECT_EQ(spritePicture(upper->getChildByTag(TAG_EARRINGS)), "makeup/earring/5.png");
        EXPECT_TRUE(the(upper->getChildByTag(TAG_EARRINGS)).isVisible());
        EXPECT_FALSE(the(modelChild(TAG_EARRINGS)).isVisible());
        EXPECT_TRUE(logged("_tagEarrings"));
        choose(2, 2, 8);
        EXPECT_EQ(spritePicture(necklace->getChildByTag(TAG_NECKLACE)), "makeup/necklace/8.png");
        EXPECT_FALSE(the(modelChild(TAG_NECKLACE)).isVisible());

        // Leaving gives the slots' references up; the layers' one owner is the model layer.
        upper.reset();
        face.reset();
        necklace.reset();
        canvas.reset();
        // Adopted: the slots gave their references up, the model layer is the one owner.
        EXPECT_FALSE(__G__makeup2dressupLayer || __G__makeup2dressupLayer1 || __G__makeup2dressupLayer2);
        EXPECT_EQ(weakFace.use_count(), 1);
        EXPECT_EQ(weakUpper.use_count(), 1);
        EXPECT_EQ(weakNecklace.use_count(), 1);
        tap(centreOf(config_bench::_tagHome));
        ASSERT_TRUE(waitForScene("home"));
        EXPECT_FALSE(__G__makeup2dressupLayer || __G__makeup2dressupLayer1 || __G__makeup2dressupLayer2);
        EXPECT_TRUE(weakUpper.expired());
        EXPECT_TRUE(weakFace.expired());
        EXPECT_TRUE(weakNecklace.expired());
    }
}

TEST_F(SceneDressTest, OnlyNecklaceAndEarringsArePraisedOnTheMadeUpCharacter) {
    startOn(kIPhone5);
    runMadeUpStandIn();
    handOver();
    enterDress(3);
    const int from = frame;
    auto praises = [this, from] {
        const std::vector<std::string> lines = traceSince(from);
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("effect \"sfx/dress/", 0) == 0 &&
                   line.find("a perfect outfit") == std::string::npos;
        });
    };
    for (int k = 1; k <= 3; ++k) {
        choose(1, 3, k);
    }
    // Three dresses would be praised on the plain character; here they must stay silent.
    EXPECT_EQ(praises(), 0);
    for (int k = 1; k <= 3; ++k) {
        choose(2, 1, k);
    }
    EXPECT_EQ(praises(), 1);
    // The count sits on the earrings of the makeup layer, the node that the choices changed, and
    // not on the model's own pair.
    EXPECT_EQ(itemChangedCount(*upper->getChildByTag(TAG_EARRINGS)), 3);
}

TEST_F(SceneDressTest, DoneHandsTheDressedModelToTheStageAndEverySlotIsReleased) {
    startOn(kIPhone5);
    runMadeUpStandIn();
    handOver();
    std::weak_ptr<Layer> weakFace = face;
    // Gives up the test's references, so that the count at the end shows the game's owners alone.
    upper.reset();
    face.reset();
    necklace.reset();
    canvas.reset();
    enterDress(1);
    choose(1, 3, 4);
    std::weak_ptr<Node> dressed = model();
    tap(centreOf(1001));
    // The first tap turns to the second and last page, where the same button means done. The wait
    // lets the page slide finish and the button take touches again.
    wait(1.1f);
    tap(centreOf(1001));
    EXPECT_EQ(runningName(), "show");
    wait(0.5f);
    EXPECT_FALSE(Director::instance().isInTransition());
    // The slots must be empty once the stage has the model; a reference left there would keep the
    // layers alive beyond their scene.
    EXPECT_FALSE(__G__dressup2showLayer);
    EXPECT_FALSE(__G__makeup2dressupLayer || __G__makeup2dressupLayer1 || __G__makeup2dressupLayer2);
    // The very model layer, now in the stage's tree.
    auto shown = dressed.lock();
    ASSERT_TRUE(shown);
    // Climbs to the topmost parent to show that the model hangs in the running scene and is not
    // just kept alive somewhere.
    const Node* top = shown.get();
    while (top->getParent()) {
        top = top->getParent();
    }
    EXPECT_EQ(top, running().get());
    EXPECT_TRUE(shown->isRunning());
    EXPECT_TRUE(the(shown->getChildByTag(TAG_DRESS)).isVisible());
    // The face goes along inside the model layer, its only owner.
    EXPECT_EQ(shown->getChildByTag(TAG_MAKEUP_FACE), weakFace.lock());
    // The temporary reference of the line above is gone by now, so the one left is the model
    // layer's.
    EXPECT_EQ(weakFace.use_count(), 1);
    // Her hair still shows its picture there.
    auto front = std::dynamic_pointer_cast<ModelScratchLayer>(shown->getChildByTag(TAG_FRONT_HAIR));
    ASSERT_TRUE(front && front->scratchSprite);
    EXPECT_LT(front->getPercentageTransparent(), 0.9f);
}

// The real road: makeup paints the lips and puts earrings on, done carries the three layers into
// dress-up, which lays them on the head; return then starts a fresh makeup scene.
TEST_F(SceneDressTest, TheMakeupScenesFaceArrivesOnTheHeadAndReturnStartsAFreshMakeup) {
    for (const NamedDevice& device : kDressDevices) {
        SCOPED_TRACE(device.name);
        startOn(device.device);
        __G__characterId = 3;
        scene_loading::replaceWith(config_preload::makeup(), [] { return scene_makeup::create(); });
        ASSERT_TRUE(waitForScene("makeup"));
        // The makeup scene ignores touches at first; without this wait the choice of the earrings
        // below would be lost.
        wait(scene_makeup::TOUCH_PAUSE + 0.1f);
        auto& makeupModel =
            the(the(child(scene_makeup::BACKGROUND_LAYER_TAG)).getChildByTag(scene_makeup::MODEL_LAYER_TAG));
        std::shared_ptr<Layer> madeUp =
            std::dynamic_pointer_cast<Layer>(makeupModel.getChildByTag(scene_makeup::FACE_LAYER_TAG));
        ASSERT_TRUE(madeUp);
        auto lips = madeUp->getChildByTag<ScratchLayer>(scene_makeup::LIPSTICK_TAG);
        ASSERT_TRUE(lips);
        // Paint a block over the lips' canvas, as a brush would.
        auto image = Image::create(80, 40);
        image->fill(kPaintRed);
        auto block =
            Sprite::createWithTexture(TextureCache::getInstance().addImage(image, "test/lips-block"));
        const Size lipsSize = lips->getContentSize();
        block->setPosition(lipsSize.width / 2, lipsSize.height / 2);
        // Drawing reaches the canvas between begin and end, so the block becomes paint in the
        // lips' surface and travels with it, while the sprite itself joins no layer.
        lips->renderTexture->begin();
        lips->renderTexture->drawNode(*block);
        lips->renderTexture->end();
        // Noted in the face layer's own coordinates, which stay valid when the layer moves to
        // another scene and is scaled.
        const Vec2 lipsPoint = madeUp->convertToNodeSpace(worldCentre(*lips));
        choose(2, 3, 5); // earrings
        frames(1);
        auto before = Director::instance().renderFrame();
        // Stops here if the paint does not show in the makeup scene, because the later check would
        // then prove nothing about the hand-over.
        ASSERT_EQ(framePixel(*before, worldCentre(*lips)), kPaintRed);
        std::weak_ptr<Layer> weakFace = madeUp;
        // The test lets go before the scene changes; otherwise it would itself keep the old face
        // alive and spoil the owner count.
        madeUp.reset();
        lips.reset();

        tap(centreOf(1001)); // next on the last page: done
        ASSERT_TRUE(waitForScene("dress"));
        wait(IGNORE_TOUCHES_SECONDS + 0.1f);
        auto arrived = weakFace.lock();
        ASSERT_TRUE(arrived);
        EXPECT_EQ(modelChild(TAG_MAKEUP_FACE), arrived);
        // The reference used for the comparison is dropped first, so that the count shows the
        // model layer alone.
        arrived.reset();
        EXPECT_EQ(weakFace.use_count(), 1);
        auto& upperLayer = the(std::dynamic_pointer_cast<Layer>(modelChild(TAG_MAKEUP_UPPER)));
        EXPECT_FALSE(the(upperLayer.getChildByTag(scene_makeup::TOWEL_TAG)).isVisible());
        EXPECT_TRUE(the(upperLayer.getChildByTag(TAG_EARRINGS)).isVisible());
        EXPECT_EQ(spritePicture(upperLayer.getChildByTag(TAG_EARRINGS)), "makeup/earring/5.png");

        // The lips' paint, shrunk onto the head where the hand-over numbers put it.
        const Vec2 corner =
            __G__canvasCenter + Vec2{static_cast<float>(placements::handOverOffset(deviceOf(device)).x),
                                     static_cast<float>(placements::handOverOffset(deviceOf(device)).y)};
        const placements::ModelFrame dressFrame = placements::dressModel(deviceOf(device));
        const Vec2 inModel = corner + lipsPoint * HAND_OVER_SCALE;
        const Vec2 world =
            __G__canvasCenter +
            Vec2{static_cast<float>(dressFrame.offset.x), static_cast<float>(dressFrame.offset.y)} +
            (inModel - Vec2{__G__canvasSize.width / 2, __G__canvasSize.height / 2}) *
                static_cast<float>(dressFrame.scale);
        auto after = Director::instance().renderFrame();
        EXPECT_EQ(framePixel(*after, world), kPaintRed);
        // The plain head's box is the shrunken face's frame, so the face covers the head exactly.
        const placements::body::Box head = placements::body::box(Group::Head);
        const Vec2 headCorner =
            expectedCentre(Group::Head, device) - Vec2{head.width / 2.0f, head.height / 2.0f};
        // One point of difference is allowed, since the head's box and the hand-over offset are
        // separate numbers.
        EXPECT_NEAR(headCorner.x, corner.x, 1.0f);
        EXPECT_NEAR(headCorner.y, corner.y, 1.0f);

        // Return: a new makeup scene, with a new face; the old one went with the dress-up scene.
        tap(centreOf(1003));
        ASSERT_TRUE(waitForScene("loading"));
        ASSERT_TRUE(waitForScene("makeup"));
        // The old face must be gone by now, which shows that neither a slot nor the loading scene
        // in between kept it.
        EXPECT_TRUE(weakFace.expired());
        EXPECT_FALSE(__G__makeup2dressupLayer || __G__makeup2dressupLayer1 || __G__makeup2dressupLayer2);
        auto& freshModel =
            the(the(child(scene_makeup::BACKGROUND_LAYER_TAG)).getChildByTag(scene_makeup::MODEL_LAYER_TAG));
        auto freshLips = the(freshModel.getChildByTag(scene_makeup::FACE_LAYER_TAG))
                             .getChildByTag<ScratchLayer>(scene_makeup::LIPSTICK_TAG);
        ASSERT_TRUE(freshLips);
        // Without the paint of the earlier visit.
        const Image& freshCanvas = *freshLips->renderTexture->image();
        // The middle of the canvas is where the block was painted, so a reused canvas would show
        // red here.
        EXPECT_NE(freshCanvas.pixel(freshCanvas.width() / 2, freshCanvas.height() / 2), kPaintRed);
    }
}

TEST_F(SceneDressTest, ReturnGoesToAFreshMakeupScene) {
    startOn(kIPhone5);
    enterDress(2);
    std::weak_ptr<Scene> dress = running();
    tap(centreOf(1003));
    ASSERT_TRUE(waitForScene("loading"));
    ASSERT_TRUE(waitForScene("makeup"));
    EXPECT_TRUE(dress.expired());
    // The makeup scene's lists were loaded on the way.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.rfind("loaded 170 images", 0) == 0; }));
}

} // namespace
} // namespace sparkle
