#include "host/desktop/ScaledPaint.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace sparkle;

namespace {

constexpr int FRAME_WIDTH = 64, FRAME_HEIGHT = 96;

// Every pixel unlike its neighbours, so that a stale or misplaced output pixel shows.
void scribble(Image& frame, const IntRect& area, uint32_t seed) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ seed;
            frame.setPixel(x, y, 0xff000000u | (v & 0xffffffu));
        }
    }
}

struct Output {
    int width, height;
    std::vector<uint32_t> pixels;
    Output(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xff000000u) {}
    void paint(const Image& frame, const IntRect& box, const std::vector<IntRect>& rects) {
        paintScaled(frame, box, rects, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width, height, width * 4);
    }
};

} // namespace

// The window redraws only where a frame changed: what it then shows must be exactly what a full
// redraw of the new frame shows, whether the frame is scaled down, up or not at all.
TEST(ScaledPaint, RedrawingWhereTheFrameChangedGivesTheFullRedraw) {
    const Size outputs[] = {{53, 80}, {150, 200}, {64, 96}, {100, 97}, {47, 70}};
    const IntRect changes[] = {
        {0, 0, 1, 1},   {63, 95, 1, 1}, {31, 40, 1, 1}, {0, 50, 1, 7},
        {60, 0, 4, 96}, {10, 20, 9, 5}, {0, 0, 64, 1},
    };
    for (const Size& size : outputs) {
        const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
        const IntRect box = frameRectangle(FRAME_WIDTH, FRAME_HEIGHT, width, height);
        for (const IntRect& change : changes) {
            Image frame(FRAME_WIDTH, FRAME_HEIGHT);
            scribble(frame, {0, 0, FRAME_WIDTH, FRAME_HEIGHT}, 0);
            Output shown(width, height);
            shown.paint(frame, box, {box});

            scribble(frame, change, 0x5a5a5au);
            shown.paint(frame, box, {reachOf(change, box, FRAME_WIDTH, FRAME_HEIGHT)});
            Output full(width, height);
            full.paint(frame, box, {box});
            int wrong = 0;
            for (size_t i = 0; i < full.pixels.size(); ++i) {
                wrong += shown.pixels[i] != full.pixels[i];
            }
            EXPECT_EQ(wrong, 0) << "output " << width << "x" << height << ", change at " << change.x << ","
                                << change.y << " " << change.width << "x" << change.height;
        }
    }
}

// Samples sit on the pixels' centres: at the frame's own size the window shows the frame as it
// is, not blurred by half a pixel.
TEST(ScaledPaint, AtTheFramesOwnSizeShowsTheFrameAsItIs) {
    Image frame(FRAME_WIDTH, FRAME_HEIGHT);
    scribble(frame, {0, 0, FRAME_WIDTH, FRAME_HEIGHT}, 0);
    Output shown(FRAME_WIDTH + 10, FRAME_HEIGHT);
    const IntRect box = frameRectangle(FRAME_WIDTH, FRAME_HEIGHT, shown.width, shown.height);
    ASSERT_EQ(box, (IntRect{5, 0, FRAME_WIDTH, FRAME_HEIGHT}));
    shown.paint(frame, box, {box});
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t expected = x < 5 || x >= 5 + FRAME_WIDTH ? 0xff000000u : frame.pixel(x - 5, y);
            ASSERT_EQ(shown.pixels[static_cast<size_t>(y) * shown.width + x], expected) << x << "," << y;
        }
    }
}
