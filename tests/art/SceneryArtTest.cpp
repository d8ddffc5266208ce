// The scenery pictures keep the sizes, transparency and tool points the scenes rely on.

#include "ArtPicture.h"
#include "ToolPoints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Picture names below are relative to this folder, so "spa/tools/2b.png" is read from
// assets/iPhone/spa/tools/2b.png.
const fs::path pictures = fs::path(SPARKLE_ASSETS) / "assets" / "iPhone";

using arttest::Picture;

// The result is optional: each test asserts it before reading a size or pixel, because
// dereferencing an empty optional is undefined.
std::optional<Picture> load(const std::string& name) {
    return arttest::readPicture(pictures / name);
}

// Width and height from a JPEG's frame header.
std::optional<std::pair<int, int>> jpegSize(const std::string& name) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector,
    // so the loop never runs and the result is nullopt.
    std::ifstream in(pictures / name, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starts after the two-byte start-of-image marker and hops from segment to segment. The bound
    // keeps every index used below, up to i + 8, inside the buffer, even for a truncated file.
    for (size_t i = 2; i + 9 < b.size();) {
        // Each segment must begin with 0xff. Anything else means the walk has lost its place, so
        // it gives up rather than read a size from unrelated bytes.
        if (b[i] != 0xff) {
            return std::nullopt;
        }
        const int marker = b[i + 1];
        // The length is big-endian and counts its own two bytes but not the two marker bytes.
        const size_t length = (b[i + 2] << 8) | b[i + 3];
        if (marker >= 0xc0 && marker <= 0xc2) {
            // The frame header stores height before width, after one precision byte, so the pair
            // is swapped here to give width first like the rest of the tests.
            return std::pair{(b[i + 7] << 8) | b[i + 8], (b[i + 5] << 8) | b[i + 6]};
        }
        // Two marker bytes plus the segment length lead to the next marker: a segment of length 16
        // at offset 2 is followed by one at offset 20.
        i += 2 + length;
    }
    return std::nullopt;
}

// Both ends are included: numbered("makeup/", 1, 9) gives nine names, makeup/1.png to
// makeup/9.png. If first is above last, the list is empty.
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int k = first; k <= last; ++k) {
        names.push_back(prefix + std::to_string(k) + ".png");
    }
    return names;
}

const char* deviceTags[] = {"i4", "i5", "ipad"};
// Portrait width and height, matched to deviceTags by index, so the two arrays must keep the same
// order and length.
const std::pair<int, int> deviceSizes[] = {{640, 960}, {640, 1136}, {768, 1024}};

} // namespace

// Pictures that replace one another in place keep one size, so the tool keeps its size and point.
TEST(SceneryArt, SwapSetsShareOneSize) {
    const std::vector<std::vector<std::string>> sets = {
        {"spa/tools/2b.png", "spa/tools/2c.png"},
        {"spa/tools/3a.png", "spa/tools/3b.png"},
        {"spa/tools/4a.png", "spa/tools/4b.png"},
        {"spa/tools/5a.png", "spa/tools/5b.png"},
        {"spa/tools/10b.png", "spa/tools/10c.png"},
        {"spa/tools/14a.png", "spa/tools/14e.png"},
        {"home/3a.png", "home/3b.png"},
        numbered("makeup/7b/", 1, 20),
        numbered("spa/tools/", 1, 11),
    };
    for (const auto& set : sets) {
        // The first picture is the yardstick for its whole set. A failed ASSERT leaves the test at
        // once, so the sets after it go unchecked in that run.
        const auto first = load(set.front());
        ASSERT_TRUE(first) << set.front();
        for (const auto& name : set) {
            const auto other = load(name);
            ASSERT_TRUE(other) << name;
            EXPECT_EQ(other->width, first->width) << name << " against " << set.front();
            EXPECT_EQ(other->height, first->height) << name << " against " << set.front();
        }
    }
}

TEST(SceneryArt, FullScreenPicturesAreOpaqueAtTheirCanvas) {
    for (int d = 0; d < 3; ++d) {
        const std::string tag = deviceTags[d];
        const auto [w, h] = deviceSizes[d];
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // The landscape loading picture is named after the portrait size but holds the turned
        // canvas: for i4, 640x960.png must be 960 wide and 640 high.
        const std::vector<std::pair<std::string, std::pair<int, int>>> cases = {
            {"backgrounds/1-" + tag + ".png", {w, h}}, {"backgrounds/2-" + tag + ".png", {w, h}},
            {"backgrounds/3-" + tag + ".png", {w, h}}, {"home/" + tag + ".png", {w, h}},
            {"characters/" + tag + "bg.png", {w, h}},  {"loadings/VESKOR/landscape/" + size + ".png", {h, w}},
        };
        for (const auto& [name, expected] : cases) {
            const auto picture = load(name);
            ASSERT_TRUE(picture) << name;
            EXPECT_EQ(std::pair(picture->width, picture->height), expected) << name;
            size_t transparent = 0;
            // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Any
            // value under 255 counts, so a half-transparent pixel fails just as a clear one does.
            for (size_t i = 3; i < picture->rgba.size(); i += 4) {
                transparent += picture->rgba[i] != 255;
            }
            EXPECT_EQ(transparent, 0u) << name;
        }
        // An empty result from jpegSize never equals a pair, so a missing or unreadable JPEG fails
        // here too without a separate assert.
        EXPECT_EQ(jpegSize("loadings/VESKOR/portrait/" + size + ".jpg"), std::pair(w, h)) << size;
    }
}

TEST(SceneryArt, OverlaysHaveTransparentCorners) {
    std::vector<std::string> names = {
        "menu/1.png",       "menu/1b.png",      "menu/home.png",      "menu/9.png",
        "menu/7.png",       "menu/12.png",      "menu/2.png",         "menu/4.png",
        "menu/5.png",       "menu/spa.png",     "menu/rateus/i4.png", "menu/share/i5.png",
        "menu/share/3.png", "home/1a.png",      "home/2.png",         "characters/scene/1.png",
        "characters/7.png", "spa/tools/4a.png", "spa/tools/15b.png",  "spa/tools/18a.png",
        "dress/2a.png",     "moregames/mg.png", "moregames/6.png",    "moregames/i4/bg.png",
        "dot-large.png",    "dot-small.png",
    };
    for (const auto& group :
         {numbered("makeup/", 1, 9), numbered("dress/", 1, 11), numbered("spa/tools/", 1, 11)}) {
        names.insert(names.end(), group.begin(), group.end());
    }
    for (const auto& name : names) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        // The last column and row are width - 1 and height - 1. With all four corners tested, it
        // makes no difference which way y runs.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{p->width - 1, 0}, std::pair{0, p->height - 1},
                            std::pair{p->width - 1, p->height - 1}}) {
            EXPECT_EQ(p->alphaUp(x, y), 0) << name << " at (" << x << ", " << y << ")";
        }
    }
}

// The spa frame lies over the face, and the icon frame over the feed icon: both open in the middle.
TEST(SceneryArt, FramesAreOpenInTheMiddle) {
    for (const std::string name : {"spa/1iPhone.png", "spa/1iPad.png", "moregames/6.png"}) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->alphaUp(p->width / 2, p->height / 2), 0) << name;
    }
    const auto phone = load("spa/1iPhone.png");
    ASSERT_TRUE(phone);
    // This is the same canvas as the i5 entry of deviceSizes. The size of the iPad frame is not
    // tested here.
    EXPECT_EQ(std::pair(phone->width, phone->height), std::pair(640, 1136));
}

// Limits that keep each picture clear of its neighbours in the layouts.
TEST(SceneryArt, PicturesStayWithinTheirLayoutLimits) {
    struct Limit {
        std::string name;
        int maxWidth, maxHeight;
    };
    // The limits are inclusive. Where one side is 1000, the other is the tight one: menu/12.png is
    // held to 100 high and moregames/mg.png to 140 wide.
    std::vector<Limit> limits = {
        {"menu/12.png", 1000, 100}, {"moregames/mg.png", 140, 1000}, {"menu/7.png", 127, 127},
        {"menu/1b.png", 125, 1000}, {"menu/1.png", 135, 1000},       {"menu/share/3.png", 240, 1000},
    };
    for (const auto& name : numbered("makeup/", 1, 9)) {
        limits.push_back({name, 127, 102});
    }
    for (const auto& name : numbered("dress/", 1, 11)) {
        limits.push_back({name, 127, 98});
    }
    for (const auto& limit : limits) {
        const auto p = load(limit.name);
        ASSERT_TRUE(p) << limit.name;
        EXPECT_LE(p->width, limit.maxWidth) << limit.name;
        EXPECT_LE(p->height, limit.maxHeight) << limit.name;
    }
}

// Home slides to the next button's place: same height as next, two points wider than back.
TEST(SceneryArt, NavigationButtonsLineUp) {
    const auto back = load("menu/1.png"), next = load("menu/1b.png"), home = load("menu/home.png");
    ASSERT_TRUE(back && next && home);
    EXPECT_EQ(home->height, next->height);
    // Since menu/1.png may be at most 135 wide by the limits above, home can be at most 137.
    EXPECT_EQ(home->width, back->width + 2);
}

TEST(SceneryArt, PopupPicturesFitWhatTheyHold) {
    // The save-image frame borders the preview; the list background is larger than the list.
    const std::vector<std::pair<std::string, std::pair<int, int>>> holds = {
        {"menu/share/i4.png", {540, 810}},
        {"menu/share/i5.png", {477, 847}},
        {"menu/share/ipad.png", {648, 864}},
        {"moregames/i4/bg.png", {505, 690}},
        {"moregames/i5/bg.png", {522, 828}},
        {"moregames/ipad/bg.png", {588, 850}},
        {"moregames/landscape/i4/bg.png", {639, 430}},
        {"moregames/landscape/i5/bg.png", {719, 430}},
        {"moregames/landscape/ipad/bg.png", {717, 500}},
    };
    for (const auto& [name, inner] : holds) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        // Strictly greater, so some of the picture shows beyond what it holds: around a 540 by 810
        // preview it must be at least 541 by 811.
        EXPECT_GT(p->width, inner.first) << name;
        EXPECT_GT(p->height, inner.second) << name;
    }
    // A list cell keeps its button's pill (the picture less its clear margin of 40 points above
    // it) clear of the name box and fits the list.
    for (const std::string folder : {"i4/", "i5/", "ipad/"}) {
        const auto cell = load("moregames/" + folder + "1.png"),
                   button = load("moregames/" + folder + "3.png");
        ASSERT_TRUE(cell && button) << folder;
        // A button picture 100 high has a pill of 60, so its cell must be at least 60 + 136 = 196
        // high.
        EXPECT_GE(cell->height, button->height - 40 + 136) << folder;
    }
}

// Every tool is drawn on the canvas of its table row, with its working tip on its tool point.
TEST(SceneryArt, ToolTipsLieOnTheirToolPoints) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(placements::toolPictures().empty());
    for (const auto& row : placements::toolPictures()) {
        const std::string name(row.picture);
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(std::pair(p->width, p->height), std::pair(row.width, row.height)) << name;
        int best = 0;
        // The cast drops any fraction of the tool point, which the search window below easily
        // covers.
        const int x0 = static_cast<int>(row.toolX), y0 = static_cast<int>(row.toolY);
        // Searches a 13 by 13 square around the point, so the tip may lie up to 6 pixels off in
        // either direction.
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const int x = x0 + dx, y = y0 + dy;
                // A tool point may lie close to the picture's edge, so window positions outside
                // the picture are skipped. If the whole window is outside, best stays 0 and the
                // check fails.
                if (x >= 0 && y >= 0 && x < p->width && y < p->height) {
                    best = std::max(best, p->alphaUp(x, y));
                }
            }
        }
        // One nearly opaque pixel in the window is enough; faint edges or a soft shadow below 200
        // do not count as the tip.
        EXPECT_GE(best, 200) << name << ": nothing drawn at its tool point";
    }
}

TEST(SceneryArt, UnknownToolsWorkAtTheirCentre) {
    // A real picture without a table row and a name that matches no row must both come back as not
    // found, rather than with a made-up point.
    EXPECT_FALSE(placements::toolPicture("spa/tools/3a.png"));
    EXPECT_FALSE(placements::toolPicture("no/such.png"));
    const auto shower = placements::toolPicture("spa/tools/4b.png");
    ASSERT_TRUE(shower);
    // Exact comparison is sound here because whole numbers of this size are stored exactly in a
    // double.
    EXPECT_EQ(std::pair(shower->toolX, shower->toolY), std::pair(71.0, 997.0));
}

// The dab masks: solid in the middle, fading to nothing at the rim.
TEST(SceneryArt, BrushMasksAreRound) {
    for (const std::string name : {"dot-large.png", "dot-medium.png", "dot-small.png"}) {
        const auto p = load(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->width, p->height) << name;
        EXPECT_EQ(p->alphaUp(p->width / 2, p->height / 2), 255) << name;
        // Halfway up the left side is where a round mask comes nearest to the square's edge, so
        // zero alpha there shows that the dab fades out before it would be cut off.
        EXPECT_EQ(p->alphaUp(0, p->height / 2), 0) << name;
    }
}

// The tool points the scenes work with, fixed by the game; the table must not drift from them.
TEST(SceneryArt, ToolPointsAreTheGamesNumbers) {
    // The numbers are written out again instead of being taken from the table, so that an edit to
    // the table alone fails. Pictures that swap in place, such as 4a and 4b, carry the same point.
    const struct {
        const char* picture;
        double x, y;
    } points[] = {
        {"spa/tools/2b.png", 22, 23},   {"spa/tools/2c.png", 22, 23},   {"spa/tools/4a.png", 71, 997},
        {"spa/tools/4b.png", 71, 997},  {"spa/tools/18a.png", 14, 21},  {"spa/tools/9a.png", 16, 209},
        {"spa/tools/5a.png", 18, 20},   {"spa/tools/5b.png", 18, 20},   {"spa/tools/7a.png", 6, 197},
        {"spa/tools/14a.png", 30, 116}, {"spa/tools/14e.png", 30, 116}, {"makeup/2b.png", 15, 73},
        {"makeup/3b.png", 18, 79},      {"makeup/4b.png", 18, 108},     {"makeup/5b.png", 23, 77},
        {"makeup/6b.png", 35, 59},      {"makeup/7b/1.png", 10, 140},   {"makeup/7b/20.png", 10, 140},
        {"dress/2a.png", 12, 185},
    };
    for (const auto& point : points) {
        const auto row = placements::toolPicture(point.picture);
        ASSERT_TRUE(row) << point.picture;
        EXPECT_EQ(std::pair(row->toolX, row->toolY), std::pair(point.x, point.y)) << point.picture;
    }
}

// The spray leaves the shower's nozzle and the steam the steamer's spout: both are drawn there.
TEST(SceneryArt, SprayAndSteamLeaveTheirTools) {
    // Both pictures of each tool are tested against one outlet, so the stream's origin holds
    // whichever of the two is shown.
    const struct {
        const char* picture;
        double x, y;
    } outlets[] = {
        {"spa/tools/4a.png", placements::showerSprayX, placements::showerSprayY},
        {"spa/tools/4b.png", placements::showerSprayX, placements::showerSprayY},
        {"spa/tools/18a.png", placements::steamX, placements::steamY},
        {"spa/tools/18b.png", placements::steamX, placements::steamY},
    };
    // Pins the constants themselves. The pixel search below tolerates a small shift and would not
    // notice one.
    EXPECT_EQ(std::pair(placements::showerSprayX, placements::showerSprayY), std::pair(77.0, 956.0));
    EXPECT_EQ(std::pair(placements::steamX, placements::steamY), std::pair(80.0, 180.0));
    for (const auto& outlet : outlets) {
        const auto p = load(outlet.picture);
        ASSERT_TRUE(p) << outlet.picture;
        int best = 0;
        // This window is 17 by 17, wider than the one for tool points: for the shower it covers x
        // from 69 to 85 and y from 948 to 964, well away from its tool point at y 997.
        for (int dy = -8; dy <= 8; ++dy) {
            for (int dx = -8; dx <= 8; ++dx) {
                const int x = static_cast<int>(outlet.x) + dx, y = static_cast<int>(outlet.y) + dy;
                if (x >= 0 && y >= 0 && x < p->width && y < p->height) {
                    best = std::max(best, p->alphaUp(x, y));
                }
            }
        }
        EXPECT_GE(best, 200) << outlet.picture << ": nothing drawn where the stream leaves it";
    }
}
