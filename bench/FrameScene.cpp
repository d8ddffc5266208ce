/*
 * Builds the pictures and display list that stand for one busy frame. Three painters fill images
 * with premultiplied pixels, two of them from a seeded generator, and frameScene assembles the
 * results once, on its first call. The list runs from background through sprites and layers to
 * particles, and its entries point at images the same scene object owns, so those pointers hold as
 * long as the scene does.
 */
#include "FrameScene.h"

#include <algorithm>
#include <cmath>

namespace sparkle::bench {

namespace {

// A tiny fixed generator, so the frame never changes between runs.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    // The low bits of a generator with a power-of-two modulus repeat after short periods, so they
    // are shifted away, leaving 24-bit results.
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Moves in steps of a ten-thousandth of the range: for 0.5 to 1.5, a remainder of 2500 gives
    // 0.75.
    float uniform(float low, float high) { return low + (high - low) * float(next() % 10000) / 10000.0f; }

private:
    uint32_t state_;
};

// Clamping comes first because converting a float outside the byte's range is undefined.
uint8_t clampChannel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

} // namespace

std::shared_ptr<Image> makeDisc(int width, int height, uint32_t seed) {
    auto image = Image::create(width, height);
    Lcg random(seed);
    const uint8_t r = uint8_t(random.next()), g = uint8_t(random.next()), b = uint8_t(random.next());
    const float cx = width / 2.0f, cy = height / 2.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres and divides by the half sizes, so distance 1 is the ellipse
            // touching all four edges.
            const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Solid out to distance 0.75, then falling to clear at 1; at 0.9 alpha is 0.4.
            const float alpha = std::clamp((1.0f - distance) * 4.0f, 0.0f, 1.0f);
            const float shade = 0.6f + 0.4f * float(y) / float(height);
            image->setPixel(x, y,
                            premultiply({clampChannel(r * shade), clampChannel(g * shade),
                                         clampChannel(b * shade), clampChannel(alpha * 255.0f)}));
        }
    }
    return image;
}

std::shared_ptr<Image> makeBackground(int width, int height) {
    auto image = Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = image->row(y);
        for (int x = 0; x < width; ++x) {
            // Red stays within 200 to 239 and green within 150 to 249, so neither cast wraps.
            row[x] = premultiply({uint8_t(200 + x % 40), uint8_t(150 + y * 100 / height), uint8_t(220), 255});
        }
    }
    image->setOpaqueHint(true);
    return image;
}

std::shared_ptr<Image> makeLayer(int width, int height, uint32_t seed) {
    auto image = Image::create(width, height);
    Lcg random(seed);
    for (int stroke = 0; stroke < 12; ++stroke) {
        // Both sides must exceed 60, or the divisor is zero or wraps. A 50-pixel square then ends
        // at least 11 pixels short of the far edge, so the loops below need no bounds check.
        const int x0 = int(random.next() % uint32_t(width - 60)),
                  y0 = int(random.next() % uint32_t(height - 60));
        const uint32_t colour = premultiply({uint8_t(random.next()), uint8_t(random.next()), 90, 200});
        for (int y = y0; y < y0 + 50; ++y) {
            for (int x = x0; x < x0 + 50; ++x) {
                image->setPixel(x, y, colour);
            }
        }
    }
    return image;
}

const FrameScene& frameScene() {
    static const FrameScene scene = [] {
        FrameScene s;
        // Every draw advances one shared sequence, so adding or removing one shifts the later
        // placements.
        Lcg random(2026);
        s.background = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
        for (int i = 0; i < 8; ++i) {
            const int size = 50 + i * 50;
            s.sprites.push_back(makeDisc(size, size * 3 / 4 + 10, uint32_t(i + 1)));
        }
        for (int i = 0; i < 6; ++i) {
            s.layers.push_back(makeLayer(FRAME_WIDTH, FRAME_HEIGHT, uint32_t(100 + i)));
        }
        s.particle = makeDisc(16, 16, 77);

        s.calls.push_back({s.background.get(), DrawOptions{}});
        for (int i = 0; i < 40; ++i) {
            const Image* image = s.sprites[size_t(i) % s.sprites.size()].get();
            DrawOptions options;
            const float x = random.uniform(-50, FRAME_WIDTH - 50);
            const float y = random.uniform(-50, FRAME_HEIGHT - 50);
            Affine local = Affine::identity();
            if (i % 4 == 1) {
                const float scale = random.uniform(0.5f, 1.5f);
                local = Affine::scaling(scale, scale);
            }
            if (i % 5 == 2) {
                const float radians = random.uniform(0, 6.28f);
                // Replaces the scaling instead of combining with it, so sprites 17 and 37, which
                // meet both conditions, are turned at full size.
                local =
                    Affine{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
            }
            options.transform = Affine::translation(x, y) * local;
            if (i % 6 == 3) {
                options.opacity = 180;
            }
            if (i % 7 == 4) {
                options.tint = {127, 127, 127};
            }
            s.calls.push_back({image, options});
        }
        for (const auto& layer : s.layers) {
            s.calls.push_back({layer.get(), DrawOptions{}});
        }
        for (int group = 0; group < 2; ++group) {
            const float cx = random.uniform(150, 490), cy = random.uniform(200, 900);
            for (int i = 0; i < 200; ++i) {
                DrawOptions options;
                options.blend = BlendMode::Additive;
                options.opacity = uint8_t(random.uniform(80, 255));
                const float scale = random.uniform(0.5f, 2.0f);
                options.transform =
                    Affine::translation(cx + random.uniform(-120, 120), cy + random.uniform(-120, 120)) *
                    Affine::scaling(scale, scale);
                // All 400 particles share one image; only their options differ.
                s.calls.push_back({s.particle.get(), options});
            }
        }
        return s;
    }();
    return scene;
}

} // namespace sparkle::bench
