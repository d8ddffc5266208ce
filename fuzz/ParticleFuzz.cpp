// The particle description reader, and an emitter made from what it accepts: a second of its
// life, drawn twice into a small target.

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Random.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sparkle;
    fuzz::quietLog();
    Result<ParticleConfig> config = parseParticleConfig(fuzz::text(data, size));
    if (!config) {
        return 0;
    }
    static const std::shared_ptr<Texture> dot = [] {
        auto texture = std::make_shared<Texture>();
        auto image = Image::create(4, 4);
        image->fill(0xffffffffu);
        texture->image = image;
        texture->key = "fuzz-dot";
        return texture;
    }();
    Random::shared().seed(1);
    auto system = ParticleSystem::createWithConfig(config.value(), dot);
    system->setPosition(16, 16);
    auto target = Image::create(32, 32);
    for (int frame = 0; frame < 60; ++frame) {
        system->update(1.0f / 60);
        if (frame % 30 == 29) {
            Renderer::drawTree(*system, *target);
        }
    }
    return 0;
}
