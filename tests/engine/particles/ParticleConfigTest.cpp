/*
 * Parses small particle descriptions with parseParticleConfig and checks the resulting values or
 * the error text. Good input covers the kinds of value a description can hold: words, numbers,
 * pairs and colours. Missing keys must fall back to defaults, while a bad value must fail the
 * whole parse with a message that contains its key. A helper wraps the keys under test in a
 * complete property list.
 */
#include "engine/particles/ParticleConfig.h"

#include <gtest/gtest.h>

using namespace sparkle;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

} // namespace

TEST(ParticleConfig, ReadsEveryKindOfValue) {
    Result<ParticleConfig> config =
        parseParticleConfig(plist("<key>texture</key><string>particles/shower.png</string>"
                                  "<key>mode</key><string>radial</string>"
                                  "<key>maxParticles</key><integer>200</integer>"
                                  "<key>duration</key><real>-1</real>"
                                  "<key>life</key><real>0.8</real>"
                                  "<key>gravity</key><string>{0,-600}</string>"
                                  "<key>startColor</key><string>{0.5,0.75,1,1}</string>"
                                  "<key>blendDestination</key><string>one</string>"
                                  "<key>positionType</key><string>grouped</string>"));
    ASSERT_TRUE(config.ok()) << config.error();
    const ParticleConfig& c = config.value();
    EXPECT_EQ(c.texture, "particles/shower.png");
    EXPECT_EQ(c.mode, EmitterMode::Radial);
    EXPECT_EQ(c.maxParticles, 200);
    // A duration of -1 is a legal value, while other negative numbers such as -5 are refused
    // further down.
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.gravity, Vec2(0, -600));
    EXPECT_EQ(c.startColor, (Color4F{0.5f, 0.75f, 1, 1}));
    EXPECT_EQ(c.blendDestination, ParticleBlendFactor::One);
    EXPECT_EQ(c.positionType, ParticlePositionType::Grouped);
    // Without a rate, the emitter keeps its particle count steady.
    EXPECT_FLOAT_EQ(c.emissionRate, 250);
}

TEST(ParticleConfig, DefaultsAreAFreeGravityEmitter) {
    // An empty dictionary is valid: no key is required, not even a texture.
    Result<ParticleConfig> config = parseParticleConfig(plist(""));
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(config.value().mode, EmitterMode::Gravity);
    EXPECT_EQ(config.value().positionType, ParticlePositionType::Free);
}

TEST(ParticleConfig, BadValuesNameTheirKey) {
    // Each body holds a single bad entry, so the key named in the message can only come from that
    // entry.
    const struct {
        const char* body;
        const char* key;
    } cases[] = {
        {"<key>mode</key><string>spiral</string>", "mode"},
        {"<key>positionType</key><string>sticky</string>", "positionType"},
        {"<key>maxParticles</key><integer>0</integer>", "maxParticles"},
        {"<key>maxParticles</key><integer>99999999</integer>", "maxParticles"},
        {"<key>gravity</key><string>{1}</string>", "gravity"},
        {"<key>endColor</key><string>red</string>", "endColor"},
        {"<key>blendSource</key><string>two</string>", "blendSource"},
        {"<key>life</key><string>long</string>", "life"},
        {"<key>life</key><real>-2</real>", "life"},
        // Numbers are checked before they are narrowed, and bounded so the particles' sums stay
        // finite: a size of 3e38 would reach the compositor as not a number.
        {"<key>maxParticles</key><real>1e300</real>", "maxParticles"},
        {"<key>maxParticles</key><real>inf</real>", "maxParticles"},
        {"<key>startSize</key><real>3e38</real>", "startSize"},
        {"<key>endSizeVariance</key><real>1e10</real>", "endSizeVariance"},
        {"<key>speed</key><real>1e300</real>", "speed"},
        {"<key>gravity</key><string>{0,1e30}</string>", "gravity"},
        {"<key>startSpin</key><real>-1e20</real>", "startSpin"},
        {"<key>emissionRate</key><real>1e12</real>", "emissionRate"},
        {"<key>duration</key><real>-5</real>", "duration"},
    };
    for (const auto& c : cases) {
        Result<ParticleConfig> config = parseParticleConfig(plist(c.body));
        // Must stop the test here, because the next line reads an error that exists only when
        // parsing failed.
        ASSERT_FALSE(config.ok()) << c.body;
        EXPECT_NE(config.error().find(c.key), std::string::npos) << config.error();
    }
    // Broken markup is reported through the same failed result.
    EXPECT_FALSE(parseParticleConfig("<plist>").ok());
}
