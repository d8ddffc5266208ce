/*
 * Draws small pictures, fills and masks into small targets and compares the resulting pixels,
 * either with values worked out by hand or with a second drawing of the same scene by another
 * route. Pixels are premultiplied, with alpha in the top byte, so a half transparent red is
 * 0x80800000. The routes are chosen by switches for the fast paths, the affine filter and the
 * scaled copies; these are shared by the whole program, so a test that turns one off turns it on
 * again for those that follow. Later tests cover limits: huge numbers, empty input, the copy
 * budget and regions of several rectangles.
 */
#include "engine/render/Compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sparkle {
namespace {

// The pixel is stored as given, so the caller must pass it premultiplied.
std::shared_ptr<Image> filled(int width, int height, uint32_t pixel) {
    auto image = Image::create(width, height);
    image->fill(pixel);
    return image;
}

// Padded to eight digits, so a clear pixel reads 0x00000000 and the columns of a printed picture
// line up.
std::string hex(uint32_t pixel) {
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << pixel;
    return out.str();
}

// Rows top first, one hex pixel per column, so a failure shows the whole little picture.
std::string picture(const Image& image) {
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            text += hex(image.pixel(x, y)) + (x + 1 < image.width() ? " " : "\n");
        }
    }
    return text;
}

// Moves the source's top left corner to this place in the target and leaves the other options at
// their defaults.
DrawOptions at(float x, float y) {
    DrawOptions options;
    options.transform = Affine::translation(x, y);
    return options;
}

constexpr uint32_t RED_HALF = 0x80800000u; // (255, 0, 0) at alpha 128
constexpr uint32_t BLUE = 0xff0000ffu;
constexpr uint32_t GREEN_HALF = 0x80008000u; // (0, 255, 0) at alpha 128
constexpr uint32_t WHITE = 0xffffffffu;

// Every case once through the fast paths and once through plain pixman: both must agree.
template <typename Case, size_t N>
std::vector<std::pair<Case, bool>> withAndWithoutFastPaths(const Case (&cases)[N]) {
    // Eleven cases become 22 runs, first all with the fast paths and then all without. The flag is
    // only handed on: the caller sets the switch from it in each run and turns it back on after
    // the last.
    std::vector<std::pair<Case, bool>> runs;
    for (bool fastPaths : {true, false}) {
        for (const auto& c : cases) {
            runs.push_back({c, fastPaths});
        }
    }
    return runs;
}

// Source, destination and expected pixel are all premultiplied; the factors are turned into a mode
// by blendModeFor before the draw.
struct BlendCase {
    BlendFunc func;
    uint32_t source;
    uint32_t destination;
    uint32_t expected;
};

TEST(Compositor, EachBlendPairGivesExactPixels) {
    using F = BlendFactor;
    // Normal on blue: alpha 128 + 255 * 127 / 255 = 255, red 128, blue 127, so 0xff80007f. Source
    // alpha as the first factor gives the same, because the colours already carry their alpha and
    // must not be multiplied twice. Masking by a half transparent destination gives 128 * 128 /
    // 255 = 64, or 0x40. Adding 128 and 128 passes 255 and is held there.
    const BlendCase cases[] = {
        {{F::One, F::OneMinusSourceAlpha}, RED_HALF, BLUE, 0xff80007fu},
        {{F::SourceAlpha, F::OneMinusSourceAlpha}, RED_HALF, BLUE, 0xff80007fu},
        {{F::One, F::OneMinusSourceAlpha}, RED_HALF, GREEN_HALF, 0xc0804000u},
        {{F::Zero, F::OneMinusSourceAlpha}, RED_HALF, BLUE, 0x7f00007fu},
        {{F::Zero, F::OneMinusSourceAlpha}, RED_HALF, GREEN_HALF, 0x40004000u},
        {{F::DestinationAlpha, F::Zero}, RED_HALF, BLUE, RED_HALF},
        {{F::DestinationAlpha, F::Zero}, RED_HALF, GREEN_HALF, 0x40400000u},
        {{F::DestinationAlpha, F::Zero}, RED_HALF, 0u, 0u},
        {{F::One, F::One}, RED_HALF, BLUE, 0xff8000ffu},
        {{F::SourceAlpha, F::One}, RED_HALF, GREEN_HALF, 0xff808000u},
        // Opaque source, drawn as a plain copy.
        {{F::One, F::OneMinusSourceAlpha}, 0xff102030u, GREEN_HALF, 0xff102030u},
    };
    for (const auto& [c, fastPaths] : withAndWithoutFastPaths(cases)) {
        setCompositorFastPaths(fastPaths);
        auto target = filled(4, 4, c.destination);
        auto source = filled(4, 4, c.source);
        DrawOptions options;
        options.blend = blendModeFor(c.func);
        drawImage(*target, *source, {0, 0, 4, 4}, options);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(hex(target->pixel(i % 4, i / 4)), hex(c.expected))
                << "source " << hex(c.source) << " on " << hex(c.destination) << " with factors "
                << int(c.func.source) << "/" << int(c.func.destination);
        }
    }
    // The switch outlasts the test, so it goes back on for the next one.
    setCompositorFastPaths(true);
}

TEST(Compositor, BlendPairsMapToModes) {
    using F = BlendFactor;
    // Pairs without a mode of their own, as in the last two rows, fall back to Normal.
    const std::pair<BlendFunc, BlendMode> cases[] = {
        {{F::One, F::OneMinusSourceAlpha}, BlendMode::Normal},
        {{F::SourceAlpha, F::OneMinusSourceAlpha}, BlendMode::Normal},
        {{F::Zero, F::OneMinusSourceAlpha}, BlendMode::Erase},
        {{F::DestinationAlpha, F::Zero}, BlendMode::MaskByDestination},
        {{F::One, F::One}, BlendMode::Additive},
        {{F::SourceAlpha, F::One}, BlendMode::Additive},
        {{F::DestinationColor, F::Zero}, BlendMode::Normal},
        {{F::One, F::Zero}, BlendMode::Normal},
    };
    for (const auto& [func, mode] : cases) {
        EXPECT_EQ(blendModeFor(func), mode) << int(func.source) << "/" << int(func.destination);
    }
}

// The tint scales the colours and leaves alpha alone; the opacity scales all four channels.
struct ColourCase {
    uint32_t source;
    uint8_t opacity;
    Color3B tint;
    BlendMode blend;
    uint32_t destination;
    uint32_t expected;
};

TEST(Compositor, OpacityAndTintScaleThePremultipliedSource) {
    // White at opacity 128 and tint 127 keeps alpha 128, while each colour becomes 255 * 127 / 255
    // * 128 / 255 = 64, so 0x80404040. Erasing looks at the source's alpha only, so a white and a
    // black tint leave the same 0x7f00007f of the blue. Opacity 0 must leave the destination as it
    // was.
    const ColourCase cases[] = {
        {WHITE, 128, Color3B::white(), BlendMode::Normal, 0u, 0x80808080u},
        // The dimmed look of a pressed button.
        {WHITE, 255, {127, 127, 127}, BlendMode::Normal, 0u, 0xff7f7f7fu},
        {WHITE, 255, {127, 127, 127}, BlendMode::Normal, BLUE, 0xff7f7f7fu},
        {WHITE, 128, {127, 127, 127}, BlendMode::Normal, 0u, 0x80404040u},
        {WHITE, 255, {255, 0, 0}, BlendMode::Normal, 0u, 0xffff0000u},
        // A tinted translucent source must darken the destination by its alpha alone.
        {0x80808080u, 255, {255, 0, 0}, BlendMode::Normal, BLUE, 0xff80007fu},
        {0x80808080u, 255, {255, 0, 0}, BlendMode::Additive, BLUE, 0xff8000ffu},
        {WHITE, 128, Color3B::white(), BlendMode::Erase, BLUE, 0x7f00007fu},
        {WHITE, 128, {0, 0, 0}, BlendMode::Erase, BLUE, 0x7f00007fu},
        {WHITE, 128, Color3B::white(), BlendMode::Additive, 0xff000000u, 0xff808080u},
        {WHITE, 0, Color3B::white(), BlendMode::Normal, BLUE, BLUE},
    };
    for (const auto& [c, fastPaths] : withAndWithoutFastPaths(cases)) {
        setCompositorFastPaths(fastPaths);
        auto target = filled(4, 4, c.destination);
        auto source = filled(4, 4, c.source);
        DrawOptions options;
        options.opacity = c.opacity;
        options.tint = c.tint;
        options.blend = c.blend;
        drawImage(*target, *source, {0, 0, 4, 4}, options);
        EXPECT_EQ(hex(target->pixel(1, 2)), hex(c.expected))
            << hex(c.source) << " opacity " << int(c.opacity) << " tint " << c.tint << " mode "
            << int(c.blend) << " fast " << fastPaths;
    }
    setCompositorFastPaths(true);
}

// Four opaque colours that differ from each other and from a clear pixel, so a target pixel can be
// read back as one letter.
constexpr uint32_t A = 0xffff0000u, B = 0xff00ff00u, C = 0xff0000ffu, D = 0xffffff00u;

// A B
// C D
std::shared_ptr<Image> quadrants() {
    auto image = Image::create(2, 2);
    image->setPixel(0, 0, A);
    image->setPixel(1, 0, B);
    image->setPixel(0, 1, C);
    image->setPixel(1, 1, D);
    return image;
}

struct PlacementCase {
    const char* name;
    Affine transform;
    const char* expected; // one letter per target pixel, '.' untouched
};

TEST(Compositor, TransformPlacesTheSource) {
    // With the six numbers p, q, r, s, t, u a point goes to (p*x + r*y + t, q*x + s*y + u). In the
    // quarter turn, 0, 1, -1, 0, 4, 1, the top left pixel spans 3 to 4 across and 1 to 2 down, so
    // its letter A stands in column 3 of row 1. The offset 2.4, 0.6 snaps to 2, 1. The last case
    // has the tiny remainders that float sine and cosine leave, and must land on whole pixels like
    // the exact turn.
    const PlacementCase cases[] = {
        {"offset", Affine::translation(2, 1), "......|..AB..|..CD..|......"},
        {"fractional offset snaps", Affine::translation(2.4f, 0.6f), "......|..AB..|..CD..|......"},
        {"quarter turn clockwise", Affine{0, 1, -1, 0, 4, 1}, "......|..CA..|..DB..|......"},
        {"mirrored", Affine{-1, 0, 0, 1, 4, 0}, "..BA..|..DC..|......|......"},
        {"turned by sine and cosine", Affine{-4.37e-8f, 1, -1, -4.37e-8f, 4, 1},
         "......|..CA..|..DB..|......"},
    };
    const std::pair<char, uint32_t> letters[] = {{'A', A}, {'B', B}, {'C', C}, {'D', D}, {'.', 0u}};
    for (const auto& c : cases) {
        auto target = Image::create(6, 4);
        DrawOptions options;
        options.transform = c.transform;
        drawImage(*target, *quadrants(), {0, 0, 2, 2}, options);
        std::string drawn;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Stays a question mark for a colour that is none of the five, so a blended pixel
                // shows up in the compared string.
                char letter = '?';
                for (const auto& [l, p] : letters) {
                    if (target->pixel(x, y) == p) {
                        letter = l;
                    }
                }
                drawn += letter;
            }
            drawn += y < 3 ? "|" : "";
        }
        EXPECT_EQ(drawn, c.expected) << c.name;
    }
}

TEST(Compositor, ScaleTwoCoversTwiceTheArea) {
    auto target = Image::create(6, 6);
    DrawOptions options;
    // The right-hand factor applies first: the picture is doubled and then moved, so it covers 1
    // to 5 both ways and leaves a ring one pixel wide. In the other order the offset would be
    // doubled too.
    options.transform = Affine::translation(1, 1) * Affine::scaling(2, 2);
    drawImage(*target, *quadrants(), {0, 0, 2, 2}, options);
    // The corners are pure: the centre of pixel 1 falls at 0.25 in the source, before the first
    // source pixel's centre at 0.5, where the filter repeats the edge.
    EXPECT_EQ(target->pixel(1, 1), A) << picture(*target);
    EXPECT_EQ(target->pixel(4, 1), B);
    EXPECT_EQ(target->pixel(1, 4), C);
    EXPECT_EQ(target->pixel(4, 4), D);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(target->pixel(i, 0), 0u) << picture(*target);
        EXPECT_EQ(target->pixel(0, i), 0u);
        EXPECT_EQ(target->pixel(i, 5), 0u);
        EXPECT_EQ(target->pixel(5, i), 0u);
    }
    // Filtered inside, and opaque everywhere it covers.
    EXPECT_EQ(target->pixel(2, 2) >> 24, 255u);
    // The centre of pixel 2 falls at 0.75 in the source, between the pixel centres, so all four
    // colours mix there.
    EXPECT_NE(target->pixel(2, 2), A);
}

TEST(Compositor, ScaledDrawsKeepTheirBlendMode) {
    struct Case {
        BlendMode blend;
        uint8_t opacity;
        uint32_t expected;
    };
    // The source is flat, so the filter returns it unchanged and only the blending counts. Adding
    // gives 0x10 + 0x40 = 0x50 in red; at opacity 128 the 0x40 becomes 0x20 and red 0x30. Erasing
    // keeps 191 of 255, so alpha is 0xbf and 16 becomes 12, or 0x0c. Normal puts 0x40 on top of
    // that: 0x4c.
    const Case cases[] = {
        {BlendMode::Additive, 255, 0xff504050u},
        {BlendMode::Additive, 128, 0xff302030u},
        {BlendMode::Erase, 255, 0xbf0c000cu},
        {BlendMode::Normal, 255, 0xff4c404cu},
    };
    for (const auto& [c, fastPaths] : withAndWithoutFastPaths(cases)) {
        setCompositorFastPaths(fastPaths);
        auto target = filled(8, 8, 0xff100010u);
        DrawOptions options;
        options.blend = c.blend;
        options.opacity = c.opacity;
        options.transform = Affine::translation(1, 2) * Affine::scaling(2.5f, 1.5f);
        drawImage(*target, *filled(2, 2, 0x40404040u), {0, 0, 2, 2}, options);
        // The two by two source covers 1 to 6 across and 2 to 5 down. (1, 2) and (5, 4) are its
        // first and last pixels, and (6, 2) and (1, 5) the first ones past it.
        EXPECT_EQ(hex(target->pixel(1, 2)), hex(c.expected)) << int(c.blend) << " fast " << fastPaths;
        EXPECT_EQ(hex(target->pixel(5, 4)), hex(c.expected)) << int(c.blend) << " fast " << fastPaths;
        EXPECT_EQ(hex(target->pixel(6, 2)), hex(0xff100010u)) << int(c.blend) << "\n" << picture(*target);
        EXPECT_EQ(hex(target->pixel(1, 5)), hex(0xff100010u)) << int(c.blend) << "\n" << picture(*target);
    }
    setCompositorFastPaths(true);
}

TEST(Compositor, SourceRectangleDoesNotBleedIntoItsNeighbours) {
    // The left half has the colour that must not show, the right half the one that is drawn.
    auto sheet = Image::create(4, 2);
    sheet->fill(A);
    for (int y = 0; y < 2; ++y) {
        sheet->setPixel(2, y, B);
        sheet->setPixel(3, y, B);
    }
    auto target = Image::create(8, 8);
    DrawOptions options;
    // Two source pixels become seven. The first target column samples the sheet at 2 + 0.5 / 3.5 =
    // 2.14, left of the centre of column 2 at 2.5, so a filter that read past the rectangle would
    // take over a third of its colour from column 1.
    options.transform = Affine::scaling(3.5f, 3.5f);
    drawImage(*target, *sheet, {2, 0, 2, 2}, options);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            ASSERT_EQ(hex(target->pixel(x, y)), hex(B)) << x << "," << y << "\n" << picture(*target);
        }
    }
    EXPECT_EQ(target->pixel(7, 7), 0u);
}

TEST(Compositor, TurnedPictureLeavesTheCornersOfItsBoxAlone) {
    auto target = filled(12, 12, BLUE);
    auto source = filled(8, 8, WHITE);
    DrawOptions options;
    // An eighth of a turn: the 8 pixel square has a diagonal of 11.3, so it stands on its tip and
    // spans about 0.34 to 11.66 both ways. Its bounding box fills the target, but the corners of
    // the box lie outside the square and must not be painted.
    options.transform = Affine{0.7071f, 0.7071f, -0.7071f, 0.7071f, 6, 0.34f};
    drawImage(*target, *source, {0, 0, 8, 8}, options);
    EXPECT_EQ(target->pixel(6, 5), WHITE) << picture(*target);
    EXPECT_EQ(target->pixel(0, 0), BLUE);
    EXPECT_EQ(target->pixel(11, 0), BLUE);
    EXPECT_EQ(target->pixel(0, 11), BLUE);
    EXPECT_EQ(target->pixel(11, 11), BLUE);
}

// The flag chooses fillRect in place of drawImage, with the same options.
struct ClipCase {
    const char* name;
    DrawOptions options;
    bool fill;
};

TEST(Compositor, ClipHoldsOnEveryPath) {
    auto make = [](Affine t, uint8_t opacity, Color3B tint, BlendMode blend) {
        DrawOptions o;
        o.transform = t;
        o.opacity = opacity;
        o.tint = tint;
        o.blend = blend;
        // The clip takes in columns 2 to 4 and rows 3 and 4, six pixels, and lies well inside what
        // each case draws.
        o.clip = IntRect{2, 3, 3, 2};
        return o;
    };
    const Affine turned{0.866f, 0.5f, -0.5f, 0.866f, 4, 0};
    // Each look and placement is chosen so that it changes the background under the whole clip.
    // The inner pixels can then be checked for a change, and a case that drew nothing at all would
    // not pass.
    const ClipCase cases[] = {
        {"plain", make({}, 255, Color3B::white(), BlendMode::Normal), false},
        {"scaled", make(Affine::scaling(1.5f, 1.5f), 255, Color3B::white(), BlendMode::Normal), false},
        {"turned", make(turned, 255, Color3B::white(), BlendMode::Normal), false},
        {"faded", make({}, 100, Color3B::white(), BlendMode::Normal), false},
        {"tinted", make({}, 255, {127, 127, 127}, BlendMode::Normal), false},
        {"masked", make({}, 255, Color3B::white(), BlendMode::MaskByDestination), false},
        {"erased", make({}, 255, Color3B::white(), BlendMode::Erase), false},
        {"added", make({}, 255, Color3B::white(), BlendMode::Additive), false},
        {"fill", make({}, 255, Color3B::white(), BlendMode::Normal), true},
        {"turned fill", make(turned, 200, Color3B::white(), BlendMode::Normal), true},
    };
    const uint32_t background = 0xff204060u;
    for (const auto& c : cases) {
        auto target = filled(8, 8, background);
        if (c.fill) {
            fillRect(*target, 8, 8, {255, 255, 255, 255}, c.options);
        } else {
            drawImage(*target, *filled(8, 8, 0xc0c0c0c0u), {0, 0, 8, 8}, c.options);
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
                if (inside) {
                    EXPECT_NE(target->pixel(x, y), background) << c.name << " at " << x << "," << y;
                } else {
                    // Fatal, so the first stray pixel prints the picture once and not for each of
                    // the 58 pixels outside.
                    ASSERT_EQ(target->pixel(x, y), background) << c.name << " at " << x << "," << y << "\n"
                                                               << picture(*target);
                }
            }
        }
    }
}

TEST(Compositor, MaskedDrawShowsTheSourceOnlyThroughTheMask) {
    // Left column clear, middle half, right full; the source is a red picture larger than the mask.
    auto mask = Image::create(3, 2);
    // The mask is black on purpose: only its alpha counts, and its colour must not darken what is
    // drawn. Column 0 stays clear, as created.
    for (int y = 0; y < 2; ++y) {
        mask->setPixel(1, y, 0x80000000u);
        mask->setPixel(2, y, 0xff000000u);
    }
    auto source = filled(8, 8, 0xffff0000u);
    struct Case {
        const char* name;
        uint8_t opacity;
        uint32_t half, full;
    };
    // Red through half a mask is 128 of 255, so the white keeps 127: 0xffff7f7f. At opacity 128
    // the two halves multiply to 64 and the white keeps 191: 0xffffbfbf. Through the full mask
    // that opacity alone gives 0xffff7f7f.
    const Case cases[] = {
        {"full opacity", 255, 0xffff7f7fu, 0xffff0000u},
        {"half opacity", 128, 0xffffbfbfu, 0xffff7f7fu},
    };
    for (const auto& [c, fastPaths] : withAndWithoutFastPaths(cases)) {
        setCompositorFastPaths(fastPaths);
        auto target = filled(6, 4, WHITE);
        DrawOptions options;
        options.opacity = c.opacity;
        // The mask stands on columns 2 to 4 and rows 1 and 2. The source reaches over the whole
        // target, so what stays white at (5, 1), (4, 3) and (1, 1) is held back by the mask's own
        // bounds.
        drawImageMasked(*target, *source, {0, 0, 8, 8}, *mask, Affine::translation(2, 1), options);
        EXPECT_EQ(hex(target->pixel(2, 1)), hex(WHITE)) << c.name << "\n" << picture(*target);
        EXPECT_EQ(hex(target->pixel(3, 2)), hex(c.half)) << c.name << "\n" << picture(*target);
        EXPECT_EQ(hex(target->pixel(4, 1)), hex(c.full)) << c.name;
        EXPECT_EQ(hex(target->pixel(5, 1)), hex(WHITE)) << c.name;
        EXPECT_EQ(hex(target->pixel(4, 3)), hex(WHITE)) << c.name;
        EXPECT_EQ(hex(target->pixel(1, 1)), hex(WHITE)) << c.name;
    }
    setCompositorFastPaths(true);
    auto clipped = filled(6, 4, WHITE);
    DrawOptions options;
    // The clip ends between the half and the full column of the mask, so one is drawn and the
    // other stays white.
    options.clip = IntRect{0, 0, 4, 4};
    drawImageMasked(*clipped, *source, {0, 0, 8, 8}, *mask, Affine::translation(2, 1), options);
    EXPECT_EQ(hex(clipped->pixel(3, 1)), hex(0xffff7f7fu)) << picture(*clipped);
    EXPECT_EQ(hex(clipped->pixel(4, 1)), hex(WHITE)) << picture(*clipped);
}

TEST(Compositor, MostlyClearLayerDrawsAsAWhole) {
    // Large enough to be drawn band by band, with content at odd places and a clear band.
    auto layer = Image::create(300, 260);
    // Marks in the corners and in the last row and column catch a search for content that stops
    // one short; the one in row 259 is cut to a single row.
    const std::pair<int, int> marks[] = {{0, 0}, {299, 3}, {150, 40}, {7, 200}, {298, 259}, {100, 101}};
    for (const auto& [x, y] : marks) {
        for (int dy = 0; dy < 3 && y + dy < 260; ++dy) {
            layer->setPixel(x, y + dy, 0x80402010u);
        }
    }
    // The second and third placements push marks over the left and top edges, so the cut at the
    // target and the search for content meet.
    const DrawOptions placements[] = {at(0, 0), at(-13, 21), at(5, -9)};
    for (const auto& options : placements) {
        for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive, BlendMode::Erase}) {
            DrawOptions drawn = options;
            drawn.blend = blend;
            auto banded = filled(300, 260, 0xff336699u);
            drawImage(*banded, *layer, {0, 0, 300, 260}, drawn);
            // Off for this one draw only; it goes on again at once because the next round's first
            // drawing needs it.
            setCompositorFastPaths(false);
            auto whole = filled(300, 260, 0xff336699u);
            drawImage(*whole, *layer, {0, 0, 300, 260}, drawn);
            setCompositorFastPaths(true);
            // Counted and checked once, as a fault would otherwise report up to 78000 pixels one
            // by one.
            int differences = 0;
            for (int y = 0; y < 260; ++y) {
                for (int x = 0; x < 300; ++x) {
                    differences += banded->pixel(x, y) != whole->pixel(x, y);
                }
            }
            EXPECT_EQ(differences, 0)
                << "at " << options.transform.tx << "," << options.transform.ty << " mode " << int(blend);
        }
    }
    // A change after drawing is seen by the next draw.
    auto target = Image::create(300, 260);
    drawImage(*target, *layer, {0, 0, 300, 260}, DrawOptions{});
    // Row 180 was clear at the draw just before, so anything remembered about clear rows must be
    // dropped when a pixel is written, or the new one would be skipped.
    layer->setPixel(200, 180, 0xff00ff00u);
    drawImage(*target, *layer, {0, 0, 300, 260}, DrawOptions{});
    EXPECT_EQ(hex(target->pixel(200, 180)), hex(0xff00ff00u));
}

TEST(Compositor, FillRectCoversItsRectangle) {
    auto target = filled(5, 4, WHITE);
    DrawOptions options = at(1, 1);
    // The colour is given straight and premultiplied by the fill: red at alpha 128 over white
    // leaves 255 * 127 / 255 = 127 in green and blue. The rectangle takes columns 1 to 3 and rows
    // 1 and 2, and the three white checks lie just outside it.
    fillRect(*target, 3, 2, {255, 0, 0, 128}, options);
    EXPECT_EQ(hex(target->pixel(1, 1)), hex(0xffff7f7fu)) << picture(*target);
    EXPECT_EQ(hex(target->pixel(3, 2)), hex(0xffff7f7fu));
    EXPECT_EQ(target->pixel(0, 1), WHITE);
    EXPECT_EQ(target->pixel(4, 1), WHITE);
    EXPECT_EQ(target->pixel(1, 3), WHITE);

    // The black of a fade at half way.
    auto frame = filled(3, 3, WHITE);
    DrawOptions fade;
    fade.opacity = 128;
    fillRect(*frame, 3, 3, {0, 0, 0, 255}, fade);
    EXPECT_EQ(hex(frame->pixel(2, 2)), hex(0xff7f7f7fu));

    auto opaque = Image::create(3, 3);
    fillRect(*opaque, 3, 3, {10, 20, 30, 255}, DrawOptions{});
    EXPECT_EQ(hex(opaque->pixel(1, 1)), hex(0xff0a141eu));
}

TEST(Compositor, ClearSetsEveryPixel) {
    auto target = filled(3, 2, BLUE);
    // Clearing replaces and does not blend: over blue, a half transparent red must leave exactly
    // that red with its alpha of 128.
    clear(*target, {255, 0, 0, 128});
    EXPECT_EQ(target->pixel(0, 0), RED_HALF);
    EXPECT_EQ(target->pixel(2, 1), RED_HALF);
    clear(*target, {});
    EXPECT_EQ(target->pixel(1, 1), 0u);
}

// Premultiplied noise with clear, opaque and in-between pixels, so every filter weight shows.
std::shared_ptr<Image> noise(int width, int height, uint32_t seed) {
    auto image = Image::create(width, height);
    uint32_t state = seed;
    auto next = [&state] {
        // The arithmetic wraps at 32 bits by design, and the same seed gives the same picture on
        // every run. The top byte is taken because the low bits of such a generator repeat after a
        // few steps.
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t kind = next() % 4;
            // About a quarter of the pixels are clear, a quarter opaque and the rest have a random
            // alpha. The extra number is drawn only for those.
            const auto alpha = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : next());
            // Braces evaluate their elements from left to right, which fixes the order of the
            // draws and so the picture.
            image->setPixel(x, y, premultiply({uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha}));
        }
    }
    return image;
}

// Goes through the four bytes and converts each to int before subtracting, so the difference can
// be negative without wrapping. 0xff102030 and 0xff132030 differ by 3.
int largestChannelDifference(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    }
    return largest;
}

// Our filter for turned (and scaled additive or erasing) pictures against pixman's on a table of
// placements and looks: the same samples, weights, rounding and blending, so the same pixels.
TEST(Compositor, OurFilterMatchesPixmans) {
    const auto source = noise(40, 30, 7);
    // The part leaves source pixels on all four sides, so reading past any edge would bring in
    // noise that pixman's drawing does not have.
    const IntRect part{3, 2, 31, 23}; // its neighbours must not bleed in
    const auto background = noise(64, 56, 11);
    struct Placement {
        const char* name;
        Affine transform;
    };
    auto turn = [](float degrees) { return Affine::rotationClockwiseDegrees(degrees); };
    // The right-hand factor applies first: grow or shrink, then turn, then move. "Nearly square"
    // turns by 0.4 degrees only, close to the case that is drawn as a plain copy and yet to be
    // filtered.
    const Placement placements[] = {
        {"30 degrees", Affine::translation(20.3f, 10.7f) * turn(30)},
        {"45 degrees", Affine::translation(30, 4) * turn(-45)},
        {"nearly square", Affine::translation(10.5f, 12.25f) * turn(0.4f)},
        {"turned and grown", Affine::translation(32, 12) * turn(70) * Affine::scaling(1.7f, 1.3f)},
        {"turned and shrunk", Affine::translation(20, 20) * turn(200) * Affine::scaling(0.35f, 0.6f)},
        {"turned and mirrored", Affine::translation(40, 30) * turn(15) * Affine::scaling(-1.2f, 1)},
        {"sheared", Affine{1, 0.3f, 0.6f, 1, 1.5f, 2}},
        {"mostly outside", Affine::translation(-20, 40) * turn(120) * Affine::scaling(2, 2)},
        {"magnified", Affine::translation(-30, -50) * turn(10) * Affine::scaling(6, 6)},
        // Scaled only: drawn by our filter when additive or erasing, with the edges padded.
        {"scaled up", Affine::translation(3.3f, 4.6f) * Affine::scaling(1.7f, 1.45f)},
        {"scaled down", Affine::translation(20.5f, 30.2f) * Affine::scaling(0.45f, 0.3f)},
        {"scaled and flipped", Affine::translation(50, 40) * Affine::scaling(-1.3f, -0.8f)},
        {"scaled partly outside", Affine::translation(-10.7f, 40) * Affine::scaling(2.2f, 2.5f)},
    };
    struct Look {
        const char* name;
        uint8_t opacity;
        Color3B tint;
        BlendMode blend;
        std::optional<IntRect> clip;
    };
    // Each of the 13 placements is drawn with each of these eight looks. Both clips cut through
    // the target, so the filter must also start in the middle of a row.
    const Look looks[] = {
        {"plain", 255, Color3B::white(), BlendMode::Normal, std::nullopt},
        {"faded", 131, Color3B::white(), BlendMode::Normal, std::nullopt},
        {"clipped", 255, Color3B::white(), BlendMode::Normal, IntRect{9, 7, 40, 40}},
        {"additive", 200, Color3B::white(), BlendMode::Additive, std::nullopt},
        {"erase", 255, Color3B::white(), BlendMode::Erase, std::nullopt},
        {"dimmed", 255, Color3B{127, 127, 127}, BlendMode::Normal, std::nullopt},
        {"tinted and faded", 90, Color3B{255, 60, 200}, BlendMode::Normal, IntRect{0, 20, 64, 25}},
        {"tinted additive", 255, Color3B{30, 200, 255}, BlendMode::Additive, std::nullopt},
    };
    for (const Placement& placement : placements) {
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(placement.name) + ", " + look.name);
            DrawOptions options;
            options.transform = placement.transform;
            options.opacity = look.opacity;
            options.tint = look.tint;
            options.blend = look.blend;
            options.clip = look.clip;
            // Both start as copies of the same noise, so a difference in blending shows on many
            // destination values and not on one flat colour.
            Image ours(*background), pixmans(*background);
            drawImage(ours, *source, part, options);
            // Only the filter is switched; the rest of the draw stays the same, so a difference
            // comes from the samples or their blending.
            setCompositorAffineKernel(false);
            drawImage(pixmans, *source, part, options);
            setCompositorAffineKernel(true);
            int worst = 0, changed = 0;
            for (int y = 0; y < ours.height(); ++y) {
                for (int x = 0; x < ours.width(); ++x) {
                    // The largest difference goes into one number for the whole picture, which
                    // tells a rounding slip of 1 from a misplaced sample.
                    worst = std::max(worst, largestChannelDifference(ours.pixel(x, y), pixmans.pixel(x, y)));
                    changed += pixmans.pixel(x, y) != background->pixel(x, y);
                }
            }
            EXPECT_EQ(worst, 0);
            EXPECT_GT(changed, 0); // the placement really draws something
        }
    }
}

// A deferred clear must give the pixels an eager one gives, whatever the first draw is: only a
// copy that replaces every pixel may skip it.
TEST(Compositor, DeferredFillMatchesAnEagerFillUnderEveryFirstDraw) {
    auto opaque = filled(4, 3, BLUE);
    opaque->setOpaqueHint(true);
    auto translucent = filled(4, 3, RED_HALF);
    // The source is borrowed from the pictures above, which live to the end of the test. It is
    // null for the fills, which never look at it.
    struct Case {
        const char* name;
        const Image* source;
        DrawOptions options;
        bool fill = false;
    };
    DrawOptions clipped = at(0, 0);
    clipped.clip = IntRect{1, 1, 2, 1};
    DrawOptions faded = at(0, 0);
    faded.opacity = 100;
    DrawOptions scaled;
    scaled.transform = Affine::scaling(2, 2);
    DrawOptions turned;
    turned.transform = Affine::translation(2, -1) * Affine{0.8f, 0.6f, -0.6f, 0.8f, 0, 0};
    // Only a draw that is opaque and reaches all twelve pixels may leave the pending fill out. An
    // offset of one column, a clip, an opacity of 100 or a translucent source each let the green
    // show, so there the fill must happen before the draw.
    const Case cases[] = {
        {"opaque over all", opaque.get(), at(0, 0)},
        {"opaque over part", opaque.get(), at(1, 0)},
        {"opaque clipped", opaque.get(), clipped},
        {"opaque faded", opaque.get(), faded},
        {"opaque scaled over all", opaque.get(), scaled},
        {"opaque turned", opaque.get(), turned},
        {"translucent over all", translucent.get(), at(0, 0)},
        {"fill over all", nullptr, at(0, 0), true},
        {"fill over part", nullptr, at(1, 1), true},
    };
    for (bool fastPaths : {true, false}) {
        setCompositorFastPaths(fastPaths);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fastPaths ? ", fast paths" : ", plain"));
            auto eager = Image::create(4, 3);
            eager->fill(GREEN_HALF);
            auto deferred = Image::create(4, 3);
            deferred->fill(WHITE); // what an earlier frame left
            // The white put in first is what would show wherever the pending fill were forgotten.
            deferred->fillDeferred(GREEN_HALF);
            for (Image* target : {eager.get(), deferred.get()}) {
                if (c.fill) {
                    fillRect(*target, 4, 3, {0, 0, 255, 255}, c.options);
                } else {
                    drawImage(*target, *c.source, {0, 0, 4, 3}, c.options);
                }
            }
            EXPECT_EQ(picture(*deferred), picture(*eager));
        }
    }
    setCompositorFastPaths(true);
}

// The last check covers all the draws at once: a single changed pixel in any of them would show.
TEST(Compositor, NumbersBeyondItsRangeDrawNothing) {
    // A transform whose inverse pixman's fixed-point numbers cannot hold, one far beyond any
    // target, and a source rectangle at the end of int's range: nothing is drawn, nothing wraps.
    auto target = filled(4, 4, BLUE);
    auto source = filled(4, 4, WHITE);
    // Shrinking by 1e-6 needs an inverse of 1000000, while pixman's 16.16 numbers end below 32768.
    // At 3e38 a width of 4 overflows float to infinity. The last two are ordinary in scale but
    // placed far beyond the target.
    for (const Affine& transform :
         {Affine{1e-6f, 0, 0, 1e-6f, 1, 1}, Affine{3e38f, 0, 0, 3e38f, 0, 0}, Affine{1, 0, 0, 1, 2e7f, 0},
          Affine{0.5f, 0.5f, -0.5f, 0.5f, 1e5f, 1e5f}}) {
        DrawOptions options;
        options.transform = transform;
        drawImage(*target, *source, {0, 0, 4, 4}, options);
        drawImageMasked(*target, *source, {0, 0, 4, 4}, *source, transform, options);
    }
    // The left edge is one below int's largest value, so adding the width of 10 would overflow;
    // the clip further down does the same with 100. The edges must be compared without forming
    // that sum in int.
    drawImage(*target, *source, {std::numeric_limits<int>::max() - 1, 0, 10, 10}, DrawOptions{});
    drawImage(*target, *source, {0, std::numeric_limits<int>::max(), 4, 4}, DrawOptions{});
    DrawOptions clipped = at(0, 0);
    clipped.clip = IntRect{std::numeric_limits<int>::max() - 2, 0, 100, 4};
    drawImage(*target, *source, {0, 0, 4, 4}, clipped);
    EXPECT_EQ(picture(*target), picture(*filled(4, 4, BLUE)));
}

TEST(Compositor, DrawsNothingForEmptyOrFlatInput) {
    auto target = filled(4, 4, BLUE);
    auto source = filled(4, 4, WHITE);
    DrawOptions flat;
    // A width of zero has no inverse, so there is no source position to look up for a target
    // pixel.
    flat.transform = Affine::scaling(0, 1);
    drawImage(*target, *source, {0, 0, 4, 4}, flat);
    drawImage(*target, *source, {5, 5, 4, 4}, DrawOptions{});
    drawImage(*target, *source, {0, 0, 4, 4}, at(10, 10));
    DrawOptions outside = at(0, 0);
    outside.clip = IntRect{-5, -5, 3, 3};
    drawImage(*target, *source, {0, 0, 4, 4}, outside);
    fillRect(*target, 0, 3, {255, 255, 255, 255}, DrawOptions{});
    DrawOptions farAway;
    // 3e9 is larger than the largest int, about 2.1e9, so the offset must be ruled out before it
    // is converted.
    farAway.transform = Affine{0.5f, 0.5f, -0.5f, 0.5f, 3e9f, -3e9f};
    drawImage(*target, *source, {0, 0, 4, 4}, farAway);
    DrawOptions broken;
    // Every ordering comparison with a NaN is false, so a range check that only looks for too
    // small or too large would let it through. The fill has to refuse it as well.
    broken.transform = Affine{std::nanf(""), 0, 0, 1, 0, 0};
    drawImage(*target, *source, {0, 0, 4, 4}, broken);
    fillRect(*target, 4, 4, {255, 255, 255, 255}, broken);
    EXPECT_EQ(picture(*target), picture(*filled(4, 4, BLUE)));
}

// A soft, uneven picture, so that any change of sample point or rounding shows.
std::shared_ptr<Image> gradient(int width, int height, bool opaque) {
    auto image = Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha climbs by 37 a column and 11 a row and wraps at 256, so neighbours differ in
            // coverage as well as in colour. The opaque form takes alpha out of the play.
            const auto a = opaque ? uint8_t{255} : static_cast<uint8_t>((x * 37 + y * 11) % 256);
            image->setPixel(x, y,
                            premultiply({static_cast<uint8_t>(x * 13), static_cast<uint8_t>(y * 7),
                                         static_cast<uint8_t>((x + y) * 5), a}));
        }
    }
    return image;
}

TEST(Compositor, ScaledPictureDrawnAgainFromItsCopyGivesTheSamePixels) {
    struct Case {
        const char* name;
        Affine transform;
        uint8_t opacity;
        bool opaque;
        std::optional<IntRect> clip;
    };
    const Case cases[] = {
        {"shrunk", {0.86f, 0, 0, 0.86f, 3.3f, 2.7f}, 255, false, {}},
        {"grown, faded", {1.1f, 0, 0, 1.1f, -2.25f, 1.5f}, 140, false, {}},
        {"opaque, flipped", {0.9f, 0, 0, -0.9f, 1.6f, 30.1f}, 255, true, {}},
        {"clipped", {0.98f, 0, 0, 0.98f, 4.4f, 3.9f}, 255, false, IntRect{5, 6, 11, 9}},
        {"off the edge", {1.3f, 0, 0, 1.3f, -9.7f, 12.2f}, 255, false, {}},
    };
    const uint32_t background = 0xff3060a0u;
    // The budget is shared with the other tests, so it is set here and not left to whichever ran
    // before.
    setScaledCopyBudget(SCALED_COPY_DEFAULT_BUDGET_BYTES);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = gradient(29, 31, c.opaque);
        DrawOptions options;
        options.transform = c.transform;
        options.opacity = c.opacity;
        options.clip = c.clip;
        // With copies off this drawing is filtered straight from the source and serves as the
        // reference for the three frames.
        setCompositorScaledCopies(false);
        auto direct = filled(32, 32, background);
        drawImage(*direct, *source, {0, 0, 29, 31}, options);
        setCompositorScaledCopies(true);
        // Seen once, then drawn from a copy the next frame.
        for (int frame = 0; frame < 3; ++frame) {
            // Each frame starts from a fresh background; a translucent picture drawn again on the
            // last result would add up and differ for that reason alone.
            auto again = filled(32, 32, background);
            drawImage(*again, *source, {0, 0, 29, 31}, options);
            EXPECT_EQ(picture(*again), picture(*direct)) << "frame " << frame;
            // Marks the end of a frame, so the three rounds count as three sightings of the
            // picture and not as one.
            endCompositorFrame();
        }
        // Shows that copies are really held; without them the frames above would only compare one
        // direct drawing with another.
        EXPECT_GT(scaledCopyBytes(), 0u);
    }
    setCompositorScaledCopies(false);
    setCompositorScaledCopies(true);
}

// The canvas keeps its dabs from round to round, so a copy brought up to date must show the new
// dab and still have the old ones.
TEST(Compositor, ACanvasPaintedBetweenFramesDrawsScaledAsIfDrawnDirect) {
    setCompositorScaledCopies(true);
    const uint32_t background = 0xff3060a0u;
    DrawOptions options;
    options.transform = {0.98f, 0, 0, 0.98f, 1.3f, 2.6f};
    // Each frame a dab somewhere else, drawn as a brush draws it (the canvas knows where); at the
    // edges too, which the padded filter spreads beyond.
    const auto canvas = Image::create(30, 30);
    const auto dab = gradient(5, 5, true);
    // The dab is 5 wide and the canvas 30: the one at 26, 25 runs off the right edge, the last one
    // ends exactly at both edges, and the one at 4.5, 18.25 does not lie on whole pixels.
    const std::pair<float, float> dabs[] = {{10, 10}, {0, 3}, {26, 25}, {13, 0}, {4.5f, 18.25f}, {25, 25}};
    for (const auto& [x, y] : dabs) {
        drawImage(*canvas, *dab, {0, 0, 5, 5}, at(x, y));
        // A picture never seen before is drawn direct.
        const Image fresh(*canvas);
        auto direct = filled(32, 32, background);
        drawImage(*direct, fresh, {0, 0, 30, 30}, options);
        auto drawn = filled(32, 32, background);
        drawImage(*drawn, *canvas, {0, 0, 30, 30}, options);
        EXPECT_EQ(picture(*drawn), picture(*direct)) << "dab at " << x << "," << y;
        endCompositorFrame();
    }
    EXPECT_GT(scaledCopyBytes(), 0u);
}

TEST(Compositor, ScaledCopiesStayWithinTheirBudgetAndGoWhenNoLongerDrawn) {
    setCompositorScaledCopies(false);
    setCompositorScaledCopies(true);
    const auto source = gradient(40, 40, false);
    DrawOptions options;
    options.transform = Affine::scaling(0.8f, 0.8f);
    auto target = Image::create(64, 64);
    // The 40 pixel source at 0.8 is 32 pixels wide and high, at four bytes each: 4096 bytes a copy
    // and 8192 for the budget.
    const size_t one = 32 * 32 * 4;
    setScaledCopyBudget(2 * one);
    for (int frame = 0; frame < 6; ++frame) {
        // Three places: three copies wanted, two fit.
        for (float x : {0.0f, 10.5f, 20.25f}) {
            options.transform.tx = x;
            drawImage(*target, *source, {0, 0, 40, 40}, options);
        }
        EXPECT_LE(scaledCopyBytes(), 2 * one);
        endCompositorFrame();
    }
    // Keeps the limit above from being met by holding no copy at all.
    EXPECT_GT(scaledCopyBytes(), 0u);
    // None of these frames draws the picture, and the copies must have been let go by the end of
    // them.
    for (int frame = 0; frame < 200; ++frame) {
        endCompositorFrame();
    }
    EXPECT_EQ(scaledCopyBytes(), 0u);
    setScaledCopyBudget(SCALED_COPY_DEFAULT_BUDGET_BYTES);
}

TEST(Compositor, AFilteredDrawOfAMostlyClearPictureReachesOnlyAsFarAsItsContent) {
    // Clear but for a block in the middle, or at an edge, which a padded scale repeats beyond.
    struct Case {
        const char* name;
        IntRect block;
        Affine transform;
        BlendMode blend;
    };
    const Affine turned{0.866f, 0.5f, -0.5f, 0.866f, 30, 2};
    // The 6 pixel block at 1.5 is 9 pixels wide, while the whole picture is 60. Even with a margin
    // for the filter its box stays far below a quarter of the 3600 pixels.
    const Case cases[] = {
        {"scaled", {10, 20, 6, 6}, {1.5f, 0, 0, 1.5f, 3, 1}, BlendMode::Normal},
        {"added", {10, 20, 6, 6}, {1.5f, 0, 0, 1.5f, 3, 1}, BlendMode::Additive},
        {"erased", {30, 33, 6, 6}, {0.7f, 0, 0, 0.7f, 3, 1}, BlendMode::Erase},
        {"turned", {10, 20, 6, 6}, turned, BlendMode::Normal},
        {"at the left edge", {0, 20, 6, 6}, {1.5f, 0, 0, 1.5f, 3, 1}, BlendMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Image::create(40, 40);
        for (int y = c.block.y; y < c.block.y + c.block.height; ++y) {
            for (int x = c.block.x; x < c.block.x + c.block.width; ++x) {
                source->setPixel(x, y, premultiply({200, static_cast<uint8_t>(x * 9), 40, 220}));
            }
        }
        DrawOptions options;
        options.transform = c.transform;
        options.blend = c.blend;
        auto target = filled(64, 64, 0xff204060u);
        std::vector<DrawRecord> records;
        {
            DrawRecording recording(*target, records);
            drawImage(*target, *source, {0, 0, 40, 40}, options);
        }
        ASSERT_EQ(records.size(), 1u);
        // The whole picture placed would cover a box several times larger.
        const Rect whole = c.transform.applyToRect({0, 0, 40, 40});
        const IntRect box = records[0].box;
        EXPECT_LT(4.0f * float(box.width * box.height), whole.size.width * whole.size.height);
        // And what it draws is what plain pixman draws over the whole box.
        drawImage(*target, *source, {0, 0, 40, 40}, options);
        setCompositorFastPaths(false);
        auto plain = filled(64, 64, 0xff204060u);
        drawImage(*plain, *source, {0, 0, 40, 40}, options);
        setCompositorFastPaths(true);
        EXPECT_EQ(picture(*target), picture(*plain));
    }
}

TEST(Compositor, ARegionGivesWhatEachOfItsRectanglesGivesAsAClip) {
    // The first two overlap in columns 6 to 9 and rows 3 to 5, twelve pixels that the union may
    // hold only once.
    const std::vector<IntRect> overlapping = {{1, 1, 9, 5}, {6, 3, 10, 9}, {20, 2, 6, 25}, {3, 18, 12, 4}};
    const std::vector<IntRect> region = disjointUnion(overlapping);
    // The same pixels as the rectangles, each once.
    std::vector<int> covered(32 * 32, 0), wanted(32 * 32, 0);
    for (const IntRect& r : region) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                ++covered[size_t(y * 32 + x)];
            }
        }
    }
    for (const IntRect& r : overlapping) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                wanted[size_t(y * 32 + x)] = 1;
            }
        }
    }
    EXPECT_EQ(covered, wanted);

    const Affine turned{0.866f, 0.5f, -0.5f, 0.866f, 9, -3};
    struct Case {
        const char* name;
        Affine transform;
        BlendMode blend;
        uint8_t opacity;
        Color3B tint;
        int kind; // 0 picture, 1 fill, 2 masked
    };
    const Case cases[] = {
        {"plain", Affine::translation(2, 1), BlendMode::Normal, 255, Color3B::white(), 0},
        {"scaled", {0.9f, 0, 0, 0.9f, 1.5f, 2.5f}, BlendMode::Normal, 200, Color3B::white(), 0},
        {"turned", turned, BlendMode::Normal, 255, Color3B::white(), 0},
        {"tinted", Affine::translation(1, 0), BlendMode::Normal, 255, {200, 100, 50}, 0},
        {"added, scaled", {1.2f, 0, 0, 1.2f, 0, 0}, BlendMode::Additive, 180, Color3B::white(), 0},
        {"erased", Affine::translation(0, 3), BlendMode::Erase, 255, Color3B::white(), 0},
        {"fill", Affine::translation(3, 4), BlendMode::Normal, 160, Color3B::white(), 1},
        {"masked", Affine::translation(1, 1), BlendMode::Normal, 255, Color3B::white(), 2},
    };
    const auto source = gradient(30, 30, false);
    const auto mask = gradient(20, 20, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawOptions options;
        options.transform = c.transform;
        options.blend = c.blend;
        options.opacity = c.opacity;
        options.tint = c.tint;
        // Both ways of limiting the draw go through the same call, so the options are the only
        // difference between them.
        const auto draw = [&](Image& target, const DrawOptions& o) {
            if (c.kind == 0) {
                drawImage(target, *source, {0, 0, 30, 30}, o);
            } else if (c.kind == 1) {
                fillRect(target, 20, 24, {90, 200, 40, 255}, o);
            } else {
                drawImageMasked(target, *source, {0, 0, 30, 30}, *mask, Affine::translation(4, 5), o);
            }
        };
        auto byClips = filled(32, 32, 0xff102030u);
        // One draw per rectangle. As they do not overlap, no pixel is blended twice, which a
        // translucent source would show.
        for (const IntRect& r : region) {
            DrawOptions clipped = options;
            clipped.clip = r;
            draw(*byClips, clipped);
        }
        auto byRegion = filled(32, 32, 0xff102030u);
        DrawOptions throughRegion = options;
        // The options hold only a pointer, so the vector has to outlive the draw.
        throughRegion.region = &region;
        draw(*byRegion, throughRegion);
        EXPECT_EQ(picture(*byRegion), picture(*byClips));
    }
}

} // namespace
} // namespace sparkle
