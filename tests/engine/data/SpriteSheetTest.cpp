/*
 * Feeds small property-list texts to parseSpriteSheet and checks what comes back in the Result.
 * One test reads a good sheet and compares the image name and two frames, one upright and one
 * rotated. The other passes rectangles, offsets and sizes that must be refused, where an error
 * result is the expected outcome. A shared helper supplies the surrounding list, so a case spells
 * out only its frames.
 */
#include "engine/data/SpriteSheet.h"

#include <gtest/gtest.h>

using namespace sparkle;

namespace {

std::string sheetWith(const std::string& frames) {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>image</key><string>nose.png</string></dict></dict></plist>";
}

} // namespace

TEST(SpriteSheet, ReadsFramesAndTheImageName) {
    Result<SpriteSheet> sheet =
        parseSpriteSheet(sheetWith("<key>1.png</key><dict><key>rect</key><string>{{0,0},{40,20}}</string>"
                                   "<key>rotated</key><false/><key>offset</key><string>{1,-2}</string>"
                                   "<key>originalSize</key><string>{44,24}</string></dict>"
                                   "<key>2.png</key><dict><key>rect</key><string>{{40,0},{20,40}}</"
                                   "string><key>rotated</key><true/></dict>"));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_EQ(sheet.value().image, "nose.png");
    ASSERT_EQ(sheet.value().frames.size(), 2u);
    const SpriteSheetFrame& first = sheet.value().frames[0];
    EXPECT_EQ(first.name, "1.png");
    EXPECT_EQ(first.width, 40);
    EXPECT_EQ(first.offset, Vec2(1, -2));
    EXPECT_EQ(first.originalSize, Size(44, 24));
    // A frame stored turned keeps its upright size as its original size.
    const SpriteSheetFrame& second = sheet.value().frames[1];
    EXPECT_TRUE(second.rotated);
    // This frame gives no originalSize, so it is derived from the 20 by 40 rectangle with the
    // sides swapped because rotated is true.
    EXPECT_EQ(second.originalSize, Size(40, 20));
}

TEST(SpriteSheet, RejectsFramesWithoutAUsableRectangle) {
    // Numbers beyond any picture are refused before they become ints (3e9 would wrap into it).
    for (const char* rect :
         {"", "{{0,0},{0,10}}", "{{-1,0},{4,4}}", "{{0,0}}", "{{3e9,0},{4,4}}", "{{0,2147483647},{4,4}}",
          "{{0,0},{3e9,4}}", "{{0,0},{4,1e38}}", "{{0,0},{0.2,4}}"}) {
        // Some cases fail for less obvious reasons: 2147483647 plus a height of 4 no longer fits
        // an int, and a width of 0.2 would truncate to 0.
        Result<SpriteSheet> sheet = parseSpriteSheet(
            sheetWith(std::string("<key>a</key><dict><key>rect</key><string>") + rect + "</string></dict>"));
        EXPECT_FALSE(sheet.ok()) << rect;
    }
    for (const char* extra :
         {"<key>offset</key><string>{1e30,0}</string>", "<key>originalSize</key><string>{4,3e9}</string>"}) {
        Result<SpriteSheet> sheet = parseSpriteSheet(
            sheetWith(std::string("<key>a</key><dict><key>rect</key><string>{{0,0},{4,4}}</string>") + extra +
                      "</dict>"));
        EXPECT_FALSE(sheet.ok()) << extra;
    }
    // A well-formed list without a frames dictionary is an error, not an empty sheet.
    EXPECT_FALSE(parseSpriteSheet("<plist version=\"1.0\"><dict/></plist>").ok());
}
