/*
 * Steps particle systems through simulated time in sixtieths of a second and checks how many
 * particles live, where they are and what they draw. Most tests start from one emitter without
 * variance, so counts and positions can be predicted, and change only the settings they examine.
 * No Director or scene is involved: update is called directly, and drawing goes straight into an
 * image.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

using namespace sparkle;

namespace {

std::shared_ptr<Texture> dot() {
    auto image = Image::create(4, 4);
    image->fill(0xffffffff);
    return TextureCache::getInstance().addImage(image, "test-particle-dot");
}

// Straight up at 100 points a second, no variance, half a second of life.
ParticleConfig fountain() {
    ParticleConfig c;
    // Far above what this emitter reaches: 10 a second living 0.5 s leaves about 5 in the air, so
    // the cap plays no part unless a test lowers it.
    c.maxParticles = 100;
    c.emissionRate = 10;
    c.life = 0.5f;
    c.angle = 90;
    c.speed = 100;
    c.startSize = 4;
    c.positionType = ParticlePositionType::Free;
    return c;
}

void run(ParticleSystem& system, float seconds) {
    // Adding 0.5 rounds to the nearest step count, so a product that lands just under a whole
    // number does not lose a step.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
        system.update(1.0f / 60);
    }
}

} // namespace

TEST(ParticleSystem, FreeParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    auto system = ParticleSystem::createWithConfig(fountain(), dot());
    system->setPosition(100, 100);
    run(*system, 0.25f);
    const size_t early = system->getParticleCount();
    ASSERT_GT(early, 0u);
    system->setPosition(300, 100);
    // The two runs last 0.35 s together, less than the 0.5 s life, so no early particle has died
    // when the places are counted.
    run(*system, 0.1f);
    const std::vector<Vec2> positions = system->particlePositionsInParentSpace();
    size_t atOldPlace = 0, atNewPlace = 0;
    for (Vec2 p : positions) {
        atOldPlace += std::fabs(p.x - 100) < 0.01f;
        atNewPlace += std::fabs(p.x - 300) < 0.01f;
        EXPECT_GT(p.y, 100); // all rising
    }
    // Every particle is at one of the two places; none was dragged along or left in between.
    EXPECT_EQ(atOldPlace + atNewPlace, positions.size());
    EXPECT_EQ(atOldPlace, early);
    EXPECT_GT(atNewPlace, 0u);
}

TEST(ParticleSystem, GroupedParticlesMoveWithTheEmitter) {
    ParticleConfig config = fountain();
    config.positionType = ParticlePositionType::Grouped;
    auto system = ParticleSystem::createWithConfig(config, dot());
    system->setPosition(100, 100);
    run(*system, 0.25f);
    system->setPosition(300, 100);
    for (Vec2 p : system->particlePositionsInParentSpace()) {
        EXPECT_NEAR(p.x, 300, 0.01f);
    }
}

TEST(ParticleSystem, StopLetsParticlesInTheAirFinishTheirLife) {
    auto system = ParticleSystem::createWithConfig(fountain(), dot());
    run(*system, 0.3f);
    const size_t inTheAir = system->getParticleCount();
    ASSERT_GT(inTheAir, 0u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    run(*system, 0.1f);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), inTheAir);
    // Longer than a whole life without emission, so even the youngest particle is gone.
    run(*system, 0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    run(*system, 0.2f);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST(ParticleSystem, DurationEndsEmissionAndMaxParticlesCapsIt) {
    ParticleConfig config = fountain();
    config.duration = 0.2f;
    config.emissionRate = 1000;
    config.maxParticles = 7;
    auto system = ParticleSystem::createWithConfig(config, dot());
    run(*system, 0.1f);
    // At 1000 a second, 0.1 s would give about 100 particles; the cap holds them at 7.
    EXPECT_EQ(system->getParticleCount(), 7u);
    run(*system, 0.2f);
    // By now 0.3 s have passed, beyond the 0.2 s duration, so the system has stopped by itself.
    EXPECT_FALSE(system->isActive());
}

TEST(ParticleSystem, MissingDescriptionGivesAQuietEmitter) {
    auto system = ParticleSystem::create("particles/no-such-file.plist");
    ASSERT_TRUE(system);
    run(*system, 0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST(ParticleSystem, DrawsItsParticlesAtTheirPlaces) {
    ParticleConfig config = fountain();
    // With no speed the particles stay on the emitter, so their 4-point square covers a known spot
    // around (10, 10).
    config.speed = 0;
    config.startColor = {1, 0, 0, 1};
    config.endColor = {1, 0, 0, 1};
    config.blendSource = ParticleBlendFactor::One;
    auto system = ParticleSystem::createWithConfig(config, dot());
    system->setPosition(10, 10);
    run(*system, 0.2f);
    auto target = Image::create(20, 20);
    Renderer::drawTree(*system, *target);
    // (10, 10) in points, y up, is row 9 or 10 from the top.
    EXPECT_EQ(target->pixel(10, 9) >> 24, 0xffu);
    // The white dot takes the particle's colour: full red here, and no green or blue in the next
    // check.
    EXPECT_EQ((target->pixel(10, 9) >> 16) & 0xff, 0xffu);
    EXPECT_EQ(target->pixel(10, 9) & 0xffff, 0u);
    EXPECT_EQ(target->pixel(2, 2), 0u);
}
