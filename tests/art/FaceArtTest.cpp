// The face pictures line up: pictures that replace one another share one canvas, every face
// picture has the size and place of its placement inside the model canvas, pictures drawn over
// others are transparent outside their shapes, and the sheets name exactly their frames.

#include "ArtPicture.h"
#include "Placements.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pl = placements;

namespace {

// The pictures and the sheets' plist files are both read from here; the checklist comes from the
// source directory instead.
const fs::path pictureRoot = fs::path(SPARKLE_ASSETS) / "assets" / "iPhone";

using arttest::Picture;

std::optional<Picture> load(const std::string& name) {
    return arttest::readPicture(pictureRoot / name);
}

// The ids run from first to last inclusive. The folder is a plain prefix, so it may end in a slash
// or in part of a file name: ("spa/towel", 1, 3) gives spa/towel1.png to spa/towel3.png.
std::vector<std::string> numbered(const std::string& folder, int first, int last) {
    std::vector<std::string> names;
    for (int k = first; k <= last; ++k) {
        names.push_back(folder + std::to_string(k) + ".png");
    }
    return names;
}

// Appends to its own copy of the first list, so the caller's list is unchanged. It serves ranges
// with a gap, such as lipstick 1 to 20 plus 24 to 26, which makes 23 names.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The face pictures of the checklist (everything under makeup/ and spa/ that has a placement).
std::vector<std::string> facePictures() {
    // A list that cannot be opened yields no lines, and so an empty result instead of an error.
    // The caller has to check for that.
    std::ifstream in(fs::path(SPARKLE_SOURCE_DIR) / "art" / "resources.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Keeping only names with a group is what lets the size test dereference groupOf() for
        // each returned name.
        if (pl::groupOf(line)) {
            names.push_back(line);
        }
    }
    return names;
}

struct ReplacementGroup {
    const char* what;
    std::vector<std::string> pictures;
};

} // namespace

TEST(FaceArt, PicturesThatReplaceOneAnotherShareOneCanvas) {
    const std::vector<ReplacementGroup> groups = {
        {"brows", numbered("makeup/brow/", 1, 19)},
        {"eye shadow", numbered("makeup/eyeshadow/", 1, 23)},
        {"eye line", numbered("makeup/eyeline/", 1, 23)},
        {"lashes", numbered("makeup/lash/", 1, 23)},
        {"blusher", numbered("makeup/blusher/", 1, 16)},
        {"lips", joined(numbered("makeup/lipstick/", 1, 20), numbered("makeup/lipstick/", 24, 26))},
        {"pupils", numbered("makeup/eye/", 1, 19)},
        {"earrings", joined(numbered("makeup/earring/", 1, 16), numbered("makeup/earring/m", 1, 3))},
        {"necklaces", numbered("makeup/necklace/", 1, 10)},
        {"towels", numbered("spa/towel", 1, 3)},
        {"nose strips", numbered("spa/nose/", 1, 5)},
        {"foam and mask", {"spa/soap.png", "spa/mask.png"}},
    };
    // The first picture is the yardstick for its group. Sizes are only compared with each other
    // here; the next test compares them with the placement table.
    for (const auto& group : groups) {
        const auto first = load(group.pictures.front());
        ASSERT_TRUE(first) << group.pictures.front();
        for (const auto& name : group.pictures) {
            const auto picture = load(name);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->width, first->width) << group.what << ": " << name;
            EXPECT_EQ(picture->height, first->height) << group.what << ": " << name;
        }
    }
}

TEST(FaceArt, EveryFacePictureHasItsPlacementsSizeInsideTheModelCanvas) {
    const auto names = facePictures();
    // Without this, an unreadable checklist would leave the loop with nothing to check and the
    // test would pass.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const pl::Placement place = pl::place(*pl::groupOf(name));
        const auto picture = load(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width, place.width) << name;
        EXPECT_EQ(picture->height, place.height) << name;
        EXPECT_GE(place.x, 0) << name;
        EXPECT_GE(place.y, 0) << name;
        EXPECT_LE(place.x + place.width, pl::modelCanvasWidth) << name;
        EXPECT_LE(place.y + place.height, pl::modelCanvasHeight) << name;
    }
}

TEST(FaceArt, FixedPlacesHoldTheirNumbers) {
    const pl::Placement water = pl::place(pl::Group::Water);
    // The numbers are written out so that a change to the table shows up here.
    EXPECT_EQ(water.rect().x, 258);
    EXPECT_EQ(water.rect().y, 262);
    EXPECT_EQ(water.width, 265);
    EXPECT_EQ(water.height, 356);
    // The foam and the mask lie on one surface place; blackheads and nose strip share a corner.
    EXPECT_EQ(pl::groupOf("spa/soap.png"), pl::groupOf("spa/mask.png"));
    const pl::Placement nose0 = pl::place(pl::Group::Blackheads), strip = pl::place(pl::Group::NoseStrip);
    EXPECT_EQ(nose0.x, strip.x);
    EXPECT_EQ(nose0.y, strip.y);
}

// The spa takes an eye mask in a rectangle centred on the mask picture, so the picture must lie
// centred on its eye.
TEST(FaceArt, EachEyeMaskPictureIsCentredOnItsEye) {
    for (const auto& [group, eye] :
         {std::pair{pl::Group::LeftEyeMask, pl::leftEye}, std::pair{pl::Group::RightEyeMask, pl::rightEye}}) {
        const pl::Placement mask = pl::place(group);
        // The comparison is exact, so even half a point off fails. Moving an eye or resizing its
        // mask means adjusting the mask's placement too.
        EXPECT_EQ(mask.centre().x, eye.x);
        EXPECT_EQ(mask.centre().y, eye.y);
    }
}

TEST(FaceArt, HandOverPutsTheMakeupOriginOnTheDressModelPoint) {
    struct Case {
        pl::Device device;
        pl::Point origin;
    };
    for (const Case& c : {Case{pl::Device::iPhone4, {385, 713}}, Case{pl::Device::iPhone5, {386, 713}},
                          Case{pl::Device::iPad, {385, 712}}}) {
        const pl::Point origin = pl::handOverOrigin(c.device);
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);
        const pl::Point eye = pl::toDressModel(pl::leftEye, c.device);
        // A makeup point lands at the origin plus its own coordinates times 0.21875. On iPhone4 a
        // point with x = 320 would land at 385 + 70 = 455. The factor is written out here, so
        // changing the table's scale means changing this test as well.
        EXPECT_DOUBLE_EQ(eye.x, c.origin.x + 0.21875 * pl::leftEye.x);
        EXPECT_DOUBLE_EQ(eye.y, c.origin.y + 0.21875 * pl::leftEye.y);
    }
}

TEST(FaceArt, PicturesDrawnOverOthersHaveTransparentCorners) {
    auto names = facePictures();
    for (const char* folder : {"makeup/icons/eye/", "makeup/icons/lipstick/", "makeup/icons/earring/"}) {
        names.push_back(std::string(folder) + "1.png");
    }
    for (const char* sheet : {"spa/nose.png", "spa/drop1.png", "spa/eyeMask1.png"}) {
        names.push_back(sheet);
    }
    for (const auto& name : names) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        const int right = p->width - 1, top = p->height - 1;
        // Alphas are never negative, so the sum is 0 only when all four corners are fully
        // transparent.
        EXPECT_EQ(p->alphaAt(0, 0) + p->alphaAt(right, 0) + p->alphaAt(0, top) + p->alphaAt(right, top), 0)
            << name;
    }
}

TEST(FaceArt, HeadsHaveSeeThroughEyesAndWhitesBehindThem) {
    const pl::Placement head = pl::place(pl::Group::Head), whites = pl::place(pl::Group::EyeWhites);
    for (int c = 1; c <= 3; ++c) {
        const auto h = load("makeup/model/" + std::to_string(c) + ".png");
        const auto w = load("makeup/model/eyeW" + std::to_string(c) + ".png");
        ASSERT_TRUE(h && w);
        // Probe the opening of each eye 8 points beyond the iris's rest edge, where a leaning
        // pupil still has white around it.
        for (const pl::Point& eye : {pl::leftEye, pl::rightEye}) {
            for (double dx : {0.0, -(pl::irisRadius + pl::pupilMove), pl::irisRadius + pl::pupilMove}) {
                // Turns a canvas point into a pixel of the picture: subtract the picture's corner,
                // then flip y, because placements measure upwards and alphaAt counts rows from the
                // top. A point 100 above the lower edge of a picture 400 high is in row 400 - 1 -
                // 100 = 299. The whites have a placement of their own, so they need their own
                // offsets.
                const int hx = int(eye.x + dx - head.x), hy = head.height - 1 - int(eye.y - head.y);
                const int wx = int(eye.x + dx - whites.x), wy = whites.height - 1 - int(eye.y - whites.y);
                // The head must have a hole at the probe and the whites must be fully opaque
                // there, or the background would show through the eye.
                EXPECT_EQ(h->alphaAt(hx, hy), 0) << "head " << c << " at dx " << dx;
                EXPECT_EQ(w->alphaAt(wx, wy), 255) << "whites " << c << " at dx " << dx;
            }
        }
    }
}

TEST(FaceArt, SheetsNameExactlyTheirFrames) {
    struct Case {
        const char* plist;
        const char* image;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {"spa/nose.plist", "nose.png", {"1.png", "2.png", "3.png", "4.png", "5.png", "6.png"}},
        {"spa/drop1.plist", "drop1.png", numbered("drop", 1, 8)},
        {"spa/drop2.plist", "drop2.png", numbered("drop_", 1, 8)},
        {"spa/drop3.plist", "drop3.png", numbered("drop-", 1, 8)},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((pictureRoot / c.plist).c_str())) << c.plist;
        const pugi::xml_node top = doc.child("plist").child("dict");
        pugi::xml_node frames, metadata;
        // A plist dict is a flat run of siblings in which each key is followed by its value, so
        // the value is fetched as the key's next dict. A key with any name other than "frames"
        // ends up in metadata.
        for (pugi::xml_node key = top.child("key"); key; key = key.next_sibling("key")) {
            (std::string(key.text().get()) == "frames" ? frames : metadata) = key.next_sibling("dict");
        }
        std::vector<std::string> names;
        // -1 means that no frame has been read yet. The first frame sets the size that the others
        // must share.
        int frameWidth = -1, frameHeight = -1;
        for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
            names.push_back(key.text().get());
            int x, y, w, h;
            const std::string rect = key.next_sibling("dict").child("string").text().get();
            // The first string of a frame's dict is its rectangle: "{{0,0},{64,48}}" gives w = 64
            // and h = 48. All four numbers must be read, because w and h have no value otherwise;
            // the assertion stops the test before they are used.
            ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << rect;
            if (frameWidth < 0) {
                frameWidth = w, frameHeight = h;
            }
            EXPECT_EQ(w, frameWidth) << c.plist << " " << names.back();
            EXPECT_EQ(h, frameHeight) << c.plist << " " << names.back();
        }
        // Vectors compare element by element, so the frames must also stand in the plist in this
        // order.
        EXPECT_EQ(names, c.frames) << c.plist;
        // The metadata is read by position, not by key: its first string must be the image name
        // and its second the sheet's size. Another string placed before them in the plist would
        // break both checks.
        EXPECT_STREQ(metadata.child("string").text().get(), c.image) << c.plist;
        const auto picture = load(std::string("spa/") + c.image);
        ASSERT_TRUE(picture) << c.image;
        int width, height;
        const std::string size = metadata.child("string").next_sibling("string").text().get();
        ASSERT_EQ(std::sscanf(size.c_str(), "{%d,%d}", &width, &height), 2);
        EXPECT_EQ(width, picture->width) << c.plist;
        EXPECT_EQ(height, picture->height) << c.plist;
    }
}

TEST(FaceArt, IconsFitTheirCell) {
    for (const char* folder :
         {"eye", "brow", "eyeshadow", "eyeline", "lash", "blusher", "lipstick", "earring"}) {
        // Only the first icon of each folder is sampled.
        const auto icon = load(std::string("makeup/icons/") + folder + "/1.png");
        ASSERT_TRUE(icon) << folder;
        EXPECT_LE(icon->width, 127) << folder;
        EXPECT_LE(icon->height, 127) << folder;
    }
}

// The scene frames, eye-mask target sizes and hand-over numbers are the game's own; the scenes read
// them from the table, so a drift here would move every layer.
TEST(FaceArt, SceneNumbersHoldTheGamesValues) {
    using D = pl::Device;
    // Holding the scene's function in the row lets one loop check four scenes on three devices.
    // The comparisons below are exact, so the table has to hold these very values.
    struct Frame {
        pl::ModelFrame (*frame)(D);
        D device;
        double x, y, scale;
    };
    const Frame frames[] = {
        {pl::spaModel, D::iPhone4, -50, -60, 1},      {pl::spaModel, D::iPhone5, -50, -30, 1},
        {pl::spaModel, D::iPad, -10, -20, 0.98},      {pl::makeupModel, D::iPhone4, -50, -60, 0.9},
        {pl::makeupModel, D::iPhone5, -30, 0, 1},     {pl::makeupModel, D::iPad, -10, -30, 0.98},
        {pl::dressModel, D::iPhone4, -90, -45, 0.95}, {pl::dressModel, D::iPhone5, -90, 50, 1.1},
        {pl::dressModel, D::iPad, 25, -15, 1.0},      {pl::showModel, D::iPhone4, -65, -80, 0.95},
        {pl::showModel, D::iPhone5, -80, 0, 1.1},     {pl::showModel, D::iPad, -20, -50, 1.0},
    };
    for (const auto& f : frames) {
        const pl::ModelFrame frame = f.frame(f.device);
        EXPECT_EQ(frame.offset.x, f.x) << int(f.device);
        EXPECT_EQ(frame.offset.y, f.y) << int(f.device);
        EXPECT_EQ(frame.scale, f.scale) << int(f.device);
    }
    struct Target {
        D device;
        double width, height;
    };
    for (const Target& t :
         {Target{D::iPhone4, 148, 150}, Target{D::iPhone5, 148, 150}, Target{D::iPad, 168, 170}}) {
        const pl::Extent size = pl::eyeMaskTargetSize(t.device);
        EXPECT_EQ(size.width, t.width) << int(t.device);
        EXPECT_EQ(size.height, t.height) << int(t.device);
    }
    // The hand-over test uses the same factor as a literal, so the two have to change together.
    EXPECT_EQ(pl::handOverScale, 0.21875);
    EXPECT_EQ(pl::waterSlideStart.x, 258);
    EXPECT_EQ(pl::waterSlideStart.y, 317);
    EXPECT_EQ(pl::pupilMove, 8);
}

// Pimples are solid dots, and all of them lie on the pimples surface, which the pimple tool takes
// off: the blemishes that the BB cream evens out are only faint redness, shine and shadow.
TEST(FaceArt, EveryPimpleIsOnThePimplesSurface) {
    for (const std::string& name : numbered("spa/Features", 1, 3)) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        int solid = 0;
        for (int y = 0; y < p->height; ++y) {
            for (int x = 0; x < p->width; ++x) {
                // More than half opaque counts as solid. Not one such pixel is allowed, so any
                // shading in these pictures must stay at an alpha of 128 or less.
                solid += p->alphaAt(x, y) > 128 ? 1 : 0;
            }
        }
        EXPECT_EQ(solid, 0) << name << " has pimple-like dots of its own";
    }
    const auto acne = load("spa/acne.png");
    ASSERT_TRUE(acne);
    int solid = 0;
    for (int y = 0; y < acne->height; ++y) {
        for (int x = 0; x < acne->width; ++x) {
            // The bar is higher here than above: a pixel with alpha 150 would spoil a Features
            // picture but does not count as part of a pimple.
            solid += acne->alphaAt(x, y) > 200 ? 1 : 0;
        }
    }
    // Twelve dots of 60 pixels make 720, and the total must be above that. Only the sum of the
    // pixels is measured, not how many separate dots they form.
    EXPECT_GT(solid, 12 * 60) << "a dozen pimples or more";
}

// No two lash icons look alike: each pair differs clearly in a good share of the icon (shape or
// colour), so a child tells them apart at a glance. Counted: pixels whose colour differs by more
// than a quarter in some channel.
TEST(FaceArt, LashIconsAreEachRecognisablyDifferent) {
    std::vector<Picture> icons;
    for (const std::string& name : numbered("makeup/icons/lash/", 1, 23)) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        icons.push_back(*p);
    }
    for (size_t a = 0; a < icons.size(); ++a) {
        // Starting at a + 1 compares each pair once and no icon with itself: 23 icons make 253
        // pairs.
        for (size_t b = a + 1; b < icons.size(); ++b) {
            // The loop below uses one index for both icons, so it must not start when their
            // buffers differ in length.
            ASSERT_EQ(icons[a].rgba.size(), icons[b].rgba.size());
            int differing = 0;
            for (size_t i = 0; i < icons[a].rgba.size(); i += 4) {
                int most = 0;
                for (size_t c = 0; c < 4; ++c) {
                    // The bytes are promoted to int before the subtraction, so the difference can
                    // be negative and abs works. Alpha is one of the four channels, which makes a
                    // different outline count as well as a different colour.
                    most = std::max(most, std::abs(icons[a].rgba[i + c] - icons[b].rgba[i + c]));
                }
                differing += most > 64 ? 1 : 0;
            }
            const int pixels = icons[a].width * icons[a].height;
            // The share is one pixel in a hundred, rounded down by the integer division. An icon
            // of 127 by 127 has 16129 pixels, so at least 162 of them must differ.
            EXPECT_GT(differing, pixels / 100)
                << "lash icons " << a + 1 << " and " << b + 1 << " look alike " << differing;
        }
    }
}
