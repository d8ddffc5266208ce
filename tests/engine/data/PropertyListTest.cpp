/*
 * Checks the reading of XML property lists into nested dictionaries, arrays and scalars, and the
 * parsing of strings in braces into points, rectangles and colours. Documents go through
 * parsePropertyList, whose result holds either the top dictionary or an error. The lookup helpers
 * then fetch a value by key, or a fallback if it is missing or of another type.
 */
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>

using namespace sparkle;

namespace {

const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>drop1.png</key>
    <dict>
      <key>rect</key><string>{{2,4},{30,40}}</string>
      <key>rotated</key><false/>
      <key>offset</key><string>{0,-1.5}</string>
    </dict>
  </dict>
  <key>count</key><integer>8</integer>
  <key>life</key><real>1.25</real>
  <key>names</key><array><string>a</string><true/></array>
</dict>
</plist>)";

} // namespace

TEST(PropertyList, ReadsNestedDictionariesArraysAndScalars) {
    Result<PropertyDict> parsed = parsePropertyList(sheet);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const PropertyDict& root = parsed.value();
    EXPECT_EQ(numberFor(root, "count", 0), 8);
    EXPECT_DOUBLE_EQ(numberFor(root, "life", 0), 1.25);
    EXPECT_EQ(numberFor(root, "missing", -1), -1);

    // The key is matched whole; the dot in it does not separate levels.
    const PropertyDict& frame = findKey(findKey(root, "frames")->dict(), "drop1.png")->dict();
    EXPECT_EQ(parseRectString(stringFor(frame, "rect")), Rect(2, 4, 30, 40));
    EXPECT_EQ(parsePointString(stringFor(frame, "offset")), Vec2(0, -1.5f));
    // The fallback is true, so false can only have come from the document.
    EXPECT_FALSE(boolFor(frame, "rotated", true));

    const PropertyArray& names = findKey(root, "names")->array();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].string(), "a");
    EXPECT_EQ(names[1].boolean(), true);
}

TEST(PropertyList, MistypedLookupsFallBack) {
    Result<PropertyDict> parsed = parsePropertyList(sheet);
    ASSERT_TRUE(parsed.ok());
    // Values are not converted between types: the integer gives no string, the real gives no
    // boolean, and asking the integer for a dictionary yields an empty one.
    EXPECT_EQ(stringFor(parsed.value(), "count", "none"), "none");
    EXPECT_TRUE(findKey(parsed.value(), "count")->dict().empty());
    EXPECT_TRUE(boolFor(parsed.value(), "life", true));
}

TEST(PropertyList, RejectsBrokenDocuments) {
    const char* broken[] = {
        "",
        "<plist><dict><key>a</key>",                      // truncated
        "<plist><array/></plist>",                        // no dictionary at the top
        "<plist><dict><key>a</key></dict></plist>",       // key without value
        "<plist><dict><string>x</string></dict></plist>", // value without key
        "<plist><dict><key>a</key><real>abc</real></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
    };
    // Each text must be refused as a whole; a document that breaks off part way gives an error,
    // not the part read so far.
    for (const char* text : broken) {
        EXPECT_FALSE(parsePropertyList(text).ok()) << text;
    }
}

TEST(PropertyList, RefusesDeepNesting) {
    // The tags are closed properly and the key has its value, so only the depth of 200 arrays can
    // be the reason for refusal.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 200; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "</array>";
    }
    deep += "</dict></plist>";
    EXPECT_FALSE(parsePropertyList(deep).ok());
}

TEST(PropertyList, BraceStrings) {
    // Spaces around the numbers are allowed, but a missing or unreadable number gives no value at
    // all, not a zero in its place.
    EXPECT_EQ(parsePointString("{ 3 , 4 }"), Vec2(3, 4));
    EXPECT_EQ(parsePointString("{3}"), std::nullopt);
    EXPECT_EQ(parsePointString("{a,4}"), std::nullopt);
    EXPECT_EQ(parseRectString("{{0,0},{1}}"), std::nullopt);
    // These numbers become floats: beyond a float's range is no number at all.
    EXPECT_EQ(parsePointString("{1e39,0}"), std::nullopt);
    // One number out of range spoils the whole rectangle, even when the others are fine.
    EXPECT_EQ(parseRectString("{{0,-1e300},{1,1}}"), std::nullopt);
    EXPECT_EQ(parseColorString("{1,1,1,1e40}"), std::nullopt);
    const std::optional<Color4F> colour = parseColorString("{1,0.5,0,1}");
    // Stops the test if there is no colour, because reading an empty optional is undefined.
    ASSERT_TRUE(colour);
    // 0.5 * 255 is 127.5, which rounds to 128.
    EXPECT_EQ(colour->toColor4B(), (Color4B{255, 128, 0, 255}));
}
