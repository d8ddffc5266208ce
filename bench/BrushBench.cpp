// One dab of the brush painter into a 640x1136 canvas with a 64x64 soft brush: painting a
// picture through the brush (at full and at reduced opacity, which copies the dab's part of the
// picture first), erasing, and the repaint that clears the spot before painting. The memcpy of
// a dab-sized block of rows is the bound the figures read against. Then a whole fast stroke,
// painted and erased, with one dab per touch event or with the tools' dabs every quarter brush.

#include "FrameScene.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "native/Scribble.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sparkle::bench {
namespace {

std::shared_ptr<Sprite> spriteOf(std::shared_ptr<Image> image) {
    auto texture = std::make_shared<Texture>();
    texture->image = std::move(image);
    return Sprite::createWithTexture(texture);
}

struct Dab {
    std::shared_ptr<RenderTexture> canvas = RenderTexture::create(FRAME_WIDTH, FRAME_HEIGHT);
    std::shared_ptr<Sprite> picture = spriteOf(makeLayer(FRAME_WIDTH, FRAME_HEIGHT, 3));
    std::shared_ptr<Sprite> brush = spriteOf(makeDisc(64, 64, 7));
    Scribble painter{brush};
    Dab() {
        canvas->setPosition(FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f);
        canvas->clear(1, 1, 1, 1);
    }
};

void BM_BrushPaint(benchmark::State& state) {
    Dab dab;
    dab.brush->setOpacity(static_cast<uint8_t>(state.range(0)));
    dab.painter.setBrushType(eScribbleBrushTypeBrush, false);
    for (auto _ : state) {
        dab.painter.paint(*dab.picture, *dab.canvas, {320.5f, 568.5f});
        benchmark::DoNotOptimize(dab.canvas->image()->pixels());
    }
}
BENCHMARK(BM_BrushPaint)->Arg(255)->Arg(230);

void BM_BrushErase(benchmark::State& state) {
    Dab dab;
    dab.brush->setOpacity(static_cast<uint8_t>(state.range(0)));
    dab.painter.setBrushType(eScribbleBrushTypeEaser, false);
    for (auto _ : state) {
        dab.painter.paint(*dab.picture, *dab.canvas, {320, 568});
        benchmark::DoNotOptimize(dab.canvas->image()->pixels());
    }
}
BENCHMARK(BM_BrushErase)->Arg(0)->Arg(178);

void BM_BrushRepaint(benchmark::State& state) {
    Dab dab;
    for (auto _ : state) {
        dab.brush->setOpacity(0);
        dab.painter.setBrushType(eScribbleBrushTypeEaser, false);
        dab.painter.paint(*dab.picture, *dab.canvas, {320, 568});
        dab.brush->setOpacity(255);
        dab.painter.setBrushType(eScribbleBrushTypeBrush, false);
        dab.painter.paint(*dab.picture, *dab.canvas, {320, 568});
        benchmark::DoNotOptimize(dab.canvas->image()->pixels());
    }
}
BENCHMARK(BM_BrushRepaint);

// A long fast stroke: 24 touch events about 29 points apart, from lower left to upper right
// (700 points). Arguments: the brush's size (the game's small, medium and large dots), whether
// the stretch between events is filled at a quarter of it (else one dab per event), and paint
// (1) or erase (0).
void BM_BrushStroke(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool filled = state.range(1) != 0;
    const bool paint = state.range(2) != 0;
    Dab dab;
    dab.brush = spriteOf(makeDisc(size, size, 7));
    Scribble painter{dab.brush};
    painter.setBrushType(paint ? eScribbleBrushTypeBrush : eScribbleBrushTypeEaser, false);
    dab.brush->setOpacity(paint ? 255 : 178);
    const Vec2 from{100, 300}, to{540, 840};
    constexpr int events = 24;
    std::vector<Vec2> dabs;
    const float spacing = std::max(1.0f, size / 4.0f);
    Vec2 last = from;
    dabs.push_back(from);
    for (int e = 1; e <= events; ++e) {
        const float t = static_cast<float>(e) / events;
        const Vec2 point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        const int steps = filled ? std::max(1, static_cast<int>(std::ceil(
                                                   std::hypot(point.x - last.x, point.y - last.y) / spacing)))
                                 : 1;
        for (int i = 1; i <= steps; ++i) {
            const float u = static_cast<float>(i) / steps;
            dabs.push_back({last.x + (point.x - last.x) * u, last.y + (point.y - last.y) * u});
        }
        last = point;
    }
    for (auto _ : state) {
        for (const Vec2& point : dabs) {
            painter.paint(*dab.picture, *dab.canvas, point);
        }
        benchmark::DoNotOptimize(dab.canvas->image()->pixels());
    }
    state.counters["dabs"] = static_cast<double>(dabs.size());
}
BENCHMARK(BM_BrushStroke)
    ->ArgNames({"size", "filled", "paint"})
    ->ArgsProduct({{12, 40, 64}, {0, 1}, {1}})
    ->Args({64, 0, 0})
    ->Args({64, 1, 0});

void BM_BrushDabMemcpy(benchmark::State& state) {
    auto from = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
    auto to = makeBackground(FRAME_WIDTH, FRAME_HEIGHT);
    for (auto _ : state) {
        for (int y = 0; y < 64; ++y) {
            std::memcpy(to->row(536 + y) + 288, from->row(536 + y) + 288, 64 * sizeof(uint32_t));
        }
        benchmark::DoNotOptimize(to->pixels());
    }
}
BENCHMARK(BM_BrushDabMemcpy);

} // namespace
} // namespace sparkle::bench
