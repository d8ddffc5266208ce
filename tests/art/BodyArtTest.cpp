// The dress-up model's pictures: replacement groups share one size, every picture sits inside
// the model layer at its placement and is see-through outside the figure, icons fit their cell.

#include "ArtPicture.h"
#include "BodyPlacements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace body = placements::body;

using arttest::Picture;

// Names are relative to the iPhone folder under SPARKLE_ASSETS. A missing file and an undecodable
// one both come back empty, so each test asserts on the result before it dereferences it.
std::optional<Picture> load(const std::string& name) {
    return arttest::readPicture(std::string(SPARKLE_ASSETS) + "/assets/iPhone/" + name);
}

// The ids run from 1 to count inclusive, and the suffix goes between the number and the extension:
// ("dress/cape/", 10, "a") gives dress/cape/1a.png to dress/cape/10a.png. The folder has to bring
// its own trailing slash.
std::vector<std::string> numbered(const std::string& folder, int count, const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        names.push_back(folder + std::to_string(k) + suffix + ".png");
    }
    return names;
}

std::vector<std::string> frontHair() {
    std::vector<std::string> names;
    for (int s = 1; s <= 6; ++s) {
        for (int c = 1; c <= 4; ++c)
            names.push_back("dress/hair/" + std::to_string(s) + "/" + std::to_string(c) + ".png");
    }
    return names;
}

// Walks the same 24 pairs in the same order as frontHair(), with "-1" before the extension, so
// entries at one index in the two lists belong together.
std::vector<std::string> backHair() {
    std::vector<std::string> names;
    for (int s = 1; s <= 6; ++s) {
        for (int c = 1; c <= 4; ++c)
            names.push_back("dress/hair/" + std::to_string(s) + "/" + std::to_string(c) + "-1.png");
    }
    return names;
}

// The mean colour of a picture's opaque pixels.
std::array<double, 3> meanColour(const Picture& p) {
    std::array<double, 3> sum{};
    double count = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        // Partly transparent pixels are left out, so soft edges do not shift the mean.
        if (p.rgba[i + 3] == 255) {
            for (size_t k = 0; k < 3; ++k)
                sum[k] += p.rgba[i + k];
            ++count;
        }
    }
    // With no opaque pixel the divisor becomes 1 and the result is black instead of a division by
    // zero. Two opaque pixels with red 100 and 200 give 300 / 2 = 150.
    for (double& v : sum)
        v /= std::max(count, 1.0);
    return sum;
}

// Pictures that replace one another on one sprite or one painted surface.
struct GroupCase {
    const char* label;
    std::vector<std::string> pictures;
};

// The counts are written by hand, so a new picture is checked only once its count here is raised.
// No list may be empty, because the size test takes the front entry to find the group's box.
std::vector<GroupCase> groups() {
    return {
        {"bodies", numbered("dress/model/", 3)},
        {"heads", numbered("dress/model/", 3, "h")},
        {"top", {"dress/bra.png"}},
        {"dresses", numbered("dress/dress/", 18)},
        {"capes", numbered("dress/cape/", 10)},
        {"cape fronts", numbered("dress/cape/", 10, "a")},
        {"crowns", numbered("dress/crown/", 17)},
        {"earrings", numbered("dress/earring/", 16)},
        {"necklaces", numbered("dress/necklace/", 10)},
        {"collars", numbered("dress/collar/", 10)},
        {"gloves", numbered("dress/gloves/", 10)},
        {"shoes", numbered("dress/shoes/", 16)},
        {"staffs", numbered("dress/sticks/", 10)},
        {"staff backs", numbered("dress/sticks/", 10, "a")},
        {"front hair", frontHair()},
        {"back hair", backHair()},
    };
}

TEST(BodyArt, EachGroupSharesTheSizeOfItsPlacementBox) {
    for (const GroupCase& g : groups()) {
        // The first picture decides the group and thereby the box; the rest must map to the same
        // group and have exactly that box's size.
        const auto group = body::groupOf(g.pictures.front());
        ASSERT_TRUE(group) << g.label;
        const body::Box box = body::box(*group);
        for (const std::string& name : g.pictures) {
            EXPECT_EQ(body::groupOf(name), group) << name;
            const auto picture = load(name);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(picture->width, box.width) << name;
            EXPECT_EQ(picture->height, box.height) << name;
        }
    }
}

TEST(BodyArt, EveryModelPictureIsSeeThroughAlongItsEdges) {
    // The show stage picks the dressed girl by her opaque pixels only, and a drawing that touches
    // its canvas's edge has been cut off by a box too small for it.
    for (const GroupCase& g : groups()) {
        for (const std::string& name : g.pictures) {
            const auto p = load(name);
            ASSERT_TRUE(p) << name;
            // Holds the greatest alpha met on the border. It stays 0 only when the first and last
            // rows and the first and last columns are fully transparent. Corners are read twice,
            // which does not change a maximum.
            int edge = 0;
            for (int x = 0; x < p->width; ++x)
                edge = std::max({edge, p->alphaAt(x, 0), p->alphaAt(x, p->height - 1)});
            for (int y = 0; y < p->height; ++y)
                edge = std::max({edge, p->alphaAt(0, y), p->alphaAt(p->width - 1, y)});
            EXPECT_EQ(edge, 0) << name;
        }
    }
}

TEST(BodyArt, PlacementsLieInsideTheModelLayerOnEveryDevice) {
    // The casts below need the Group values to run from 0 to groupCount - 1 without gaps.
    for (int g = 0; g < body::groupCount; ++g) {
        const body::Box box = body::box(static_cast<body::Group>(g));
        for (auto device :
             {body::DeviceClass::iPhone4, body::DeviceClass::iPhone5, body::DeviceClass::iPad}) {
            const body::Point c = body::centre(static_cast<body::Group>(g), device);
            // A placement gives the centre, so each side lies half a box away. Dividing by 2.0
            // keeps the half of an odd size: a width of 127 means 63.5 to either side. Touching
            // the layer's border is allowed.
            EXPECT_GE(c.x - box.width / 2.0, 0) << g;
            EXPECT_GE(c.y - box.height / 2.0, 0) << g;
            EXPECT_LE(c.x + box.width / 2.0, body::modelWidth) << g;
            EXPECT_LE(c.y + box.height / 2.0, body::modelHeight) << g;
        }
    }
}

TEST(BodyArt, PlainHeadFollowsTheHandedOverFaceOnEveryDevice) {
    // The head's box is the made-up face layer's frame: its lower-left corner is the hand-over point.
    const body::Box head = body::box(body::Group::Head);
    for (auto device : {body::DeviceClass::iPhone4, body::DeviceClass::iPhone5, body::DeviceClass::iPad}) {
        const body::Point c = body::centre(body::Group::Head, device);
        const body::Point origin = body::handOverOrigin(device);
        EXPECT_DOUBLE_EQ(c.x - head.width / 2.0, origin.x);
        EXPECT_DOUBLE_EQ(c.y - head.height / 2.0, origin.y);
    }
}

TEST(BodyArt, BackHairIsTheFrontHairsColour) {
    // Under a blonde front the back piece is blonde too, in every style and colour.
    for (int s = 1; s <= 6; ++s) {
        for (int c = 1; c <= 4; ++c) {
            const std::string front = "dress/hair/" + std::to_string(s) + "/" + std::to_string(c) + ".png";
            const std::string back = "dress/hair/" + std::to_string(s) + "/" + std::to_string(c) + "-1.png";
            const auto f = load(front);
            const auto b = load(back);
            ASSERT_TRUE(f && b) << back;
            const auto fc = meanColour(*f);
            const auto bc = meanColour(*b);
            // The largest gap among the three channel means, not their sum. Means of (200, 170,
            // 120) and (190, 150, 110) differ by 20 and pass; a gap of 50 in red alone fails.
            double distance = 0;
            for (size_t k = 0; k < 3; ++k)
                distance = std::max(distance, std::abs(fc[k] - bc[k]));
            EXPECT_LT(distance, 40) << back;
        }
    }
}

TEST(BodyArt, GroupOfNamesTheRightBox) {
    // Several names differ only by a small mark, such as 3.png and 3a.png. The last three must
    // give no group at all, even though two of them contain the folder names crown and earring.
    const std::vector<std::pair<const char*, std::optional<body::Group>>> cases = {
        {"dress/model/2.png", body::Group::Body},        {"dress/model/2h.png", body::Group::Head},
        {"dress/cape/3.png", body::Group::CapeBack},     {"dress/cape/3a.png", body::Group::CapeFront},
        {"dress/sticks/3.png", body::Group::Staff},      {"dress/sticks/3a.png", body::Group::StaffBack},
        {"dress/hair/4/2.png", body::Group::HairFront},  {"dress/hair/4/1-1.png", body::Group::HairBack},
        {"dress/hair/4/3-1.png", body::Group::HairBack}, {"dress/bra.png", body::Group::Top},
        {"dress/icons/crown/1.png", std::nullopt},       {"dress/2a.png", std::nullopt},
        {"makeup/earring/1.png", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(body::groupOf(name), expected) << name;
    }
}

// The counts are those of the icon folders and can differ from the picture counts: 12 necklace
// icons stand against 10 necklace pictures. Of the numbered hair folders only 1 and 6 are
// included. The order is the same on every call, which the tile test relies on.
std::vector<std::string> itemIcons() {
    std::vector<std::string> icons;
    for (const auto& [folder, count] : std::vector<std::pair<std::string, int>>{{"dress", 18},
                                                                                {"cape", 10},
                                                                                {"crown", 17},
                                                                                {"earring", 16},
                                                                                {"necklace", 12},
                                                                                {"collar", 10},
                                                                                {"gloves", 10},
                                                                                {"shoes", 16},
                                                                                {"sticks", 10},
                                                                                {"hair/hairstyle", 6},
                                                                                {"hair/1", 4},
                                                                                {"hair/6", 4}}) {
        for (const auto& name : numbered("dress/icons/" + folder + "/", count))
            icons.push_back(name);
    }
    return icons;
}

TEST(BodyArt, IconsFitTheItemCell) {
    for (const std::string& name : itemIcons()) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        EXPECT_LE(p->width, 127) << name;
        EXPECT_LE(p->height, 127) << name;
    }
}

TEST(BodyArt, EveryItemLiesOnARoundTileAndFillsMostOfIt) {
    // The tile is shaded from top to bottom only, so each of its rows has one colour: the colour
    // most icons show at that row's edge, inside the rim, where few items reach.
    std::vector<Picture> pictures;
    for (const std::string& name : itemIcons()) {
        const auto p = load(name);
        // The exact size matters for more than the look: pixel() below computes its offsets with a
        // row length of 127.
        ASSERT_TRUE(p && p->width == 127 && p->height == 127) << name;
        pictures.push_back(*p);
    }
    // Pixel x covers x to x + 1, so the middle of 127 pixels is 63.5 and pixel 63 is the central
    // one.
    constexpr double centre = 63.5, inside = 50;
    // Packs red into the top byte and alpha into the lowest, so a whole pixel can be a map key and
    // `& 0xff` reads its alpha.
    auto pixel = [](const Picture& p, int x, int y) {
        const size_t i = (size_t(y) * 127 + size_t(x)) * 4;
        return uint32_t(p.rgba[i]) << 24 | uint32_t(p.rgba[i + 1]) << 16 | uint32_t(p.rgba[i + 2]) << 8 |
               p.rgba[i + 3];
    };
    std::map<int, uint32_t> rowColour;
    for (int y = 0; y < 127; ++y) {
        const double dy = y + 0.5 - centre;
        // Keeps rows 16 to 110, where |y - 63| is below 48. The other rows get no entry in
        // rowColour and so are not measured later either.
        if (std::abs(dy) >= inside - 2)
            continue;
        // Half the circle's width at this row, less one pixel. Row 63 gives 50 - 1 = 49, so
        // columns 14 and 112 are sampled; row 110 gives 17 - 1 = 16, so columns 47 and 79.
        const int dx = static_cast<int>(std::sqrt(inside * inside - dy * dy)) - 1;
        std::map<uint32_t, int> counts;
        for (const Picture& p : pictures) {
            // Each icon votes twice per row, so an item that reaches the edge in a few icons is
            // outvoted by the tile.
            ++counts[pixel(p, int(centre) - dx, y)];
            ++counts[pixel(p, int(centre) + dx, y)];
        }
        rowColour[y] = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                       })->first;
        // The tile is opaque there.
        EXPECT_EQ(rowColour[y] & 0xff, 0xffu) << "row " << y;
    }
    // This second call returns the names in the order the pictures were loaded, so index n means
    // the same icon in both lists.
    const std::vector<std::string> names = itemIcons();
    for (size_t n = 0; n < pictures.size(); ++n) {
        const Picture& p = pictures[n];
        // See-through in the corners: a round tile, not a square.
        EXPECT_EQ(p.alphaAt(2, 2), 0) << names[n];
        // Start values that the first differing pixel replaces. If no pixel differs, the extent
        // below is -1 - 127 + 1 = -127 and the test fails.
        int left = 127, right = -1, top = 127, bottom = -1;
        for (const auto& [y, tile] : rowColour) {
            for (int x = 0; x < 127; ++x) {
                if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > inside)
                    continue;
                const uint32_t v = pixel(p, x, y);
                int distance = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    distance =
                        std::max(distance, std::abs(int((v >> shift) & 0xff) - int((tile >> shift) & 0xff)));
                if (distance > 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // About three quarters of the tile's 112 points across, the longer way.
        const int extent = std::max(right - left, bottom - top) + 1;
        EXPECT_GE(extent, 70) << names[n];
        // The circle spans columns 13 to 113 in its middle row, so an item that reaches both ends
        // measures 101 and fails.
        EXPECT_LE(extent, 2 * inside) << names[n];
    }
}

} // namespace
