// One dab of the brush painter into a 640x1136 canvas with a 64x64 soft brush: painting a
// picture through the brush (at full and at reduced opacity, which copies the dab's part of the
// picture first), erasing, and the repaint that clears the spot before painting. The memcpy of
// a dab-sized block of rows is the bound the figures read against.

#include "FrameScene.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "native/Scribble.h"

#include <benchmark/benchmark.h>

#include <cstring>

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
