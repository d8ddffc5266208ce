#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <optional>

namespace sparkle {

namespace {

std::optional<ParticleBlendFactor> blendFactorNamed(const std::string& name) {
    if (name == "zero") {
        return ParticleBlendFactor::Zero;
    }
    if (name == "one") {
        return ParticleBlendFactor::One;
    }
    if (name == "sourceAlpha") {
        return ParticleBlendFactor::SourceAlpha;
    }
    if (name == "oneMinusSourceAlpha") {
        return ParticleBlendFactor::OneMinusSourceAlpha;
    }
    if (name == "destinationAlpha") {
        return ParticleBlendFactor::DestinationAlpha;
    }
    if (name == "oneMinusDestinationAlpha") {
        return ParticleBlendFactor::OneMinusDestinationAlpha;
    }
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(const PropertyDict& dict) : dict_(dict) {}

    void number(const char* key, float& into) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<double> n = value->number();
            if (!n || !std::isfinite(*n)) {
                fail(key, "a number");
                return;
            }
            into = static_cast<float>(*n);
        }
    }
    void point(const char* key, Vec2& into) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<Vec2> p = parsePointString(value->string());
            p ? void(into = *p) : fail(key, "a point \"{x,y}\"");
        }
    }
    void colour(const char* key, Color4F& into) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<Color4F> c = parseColorString(value->string());
            c ? void(into = *c) : fail(key, "a colour \"{r,g,b,a}\"");
        }
    }
    void blend(const char* key, ParticleBlendFactor& into) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<ParticleBlendFactor> factor = blendFactorNamed(value->string());
            factor ? void(into = *factor) : fail(key, "a blend factor name");
        }
    }
    void fail(const char* key, const char* expected) {
        if (error_.empty()) {
            error_ = std::string("key \"") + key + "\" should be " + expected;
        }
    }
    const std::string& error() const { return error_; }

private:
    const PropertyDict& dict_;
    std::string error_;
};

} // namespace

Result<ParticleConfig> particleConfigFromPropertyList(const PropertyDict& dict) {
    ParticleConfig config;
    Reader read(dict);
    config.texture = stringFor(dict, "texture");

    const std::string mode = stringFor(dict, "mode", "gravity");
    if (mode == "gravity" || mode == "radial") {
        config.mode = mode == "radial" ? EmitterMode::Radial : EmitterMode::Gravity;
    } else {
        read.fail("mode", "\"gravity\" or \"radial\"");
    }
    const std::string positionType = stringFor(dict, "positionType", "free");
    if (positionType == "free") {
        config.positionType = ParticlePositionType::Free;
    } else if (positionType == "relative") {
        config.positionType = ParticlePositionType::Relative;
    } else if (positionType == "grouped") {
        config.positionType = ParticlePositionType::Grouped;
    } else {
        read.fail("positionType", "\"free\", \"relative\" or \"grouped\"");
    }

    float maxParticles = static_cast<float>(config.maxParticles);
    read.number("maxParticles", maxParticles);
    read.number("emissionRate", config.emissionRate);
    read.number("duration", config.duration);
    read.number("life", config.life);
    read.number("lifeVariance", config.lifeVariance);
    read.number("angle", config.angle);
    read.number("angleVariance", config.angleVariance);
    read.number("speed", config.speed);
    read.number("speedVariance", config.speedVariance);
    read.number("startSize", config.startSize);
    read.number("startSizeVariance", config.startSizeVariance);
    read.number("endSize", config.endSize);
    read.number("endSizeVariance", config.endSizeVariance);
    read.colour("startColor", config.startColor);
    read.colour("startColorVariance", config.startColorVariance);
    read.colour("endColor", config.endColor);
    read.colour("endColorVariance", config.endColorVariance);
    read.point("gravity", config.gravity);
    read.number("radialAcceleration", config.radialAcceleration);
    read.number("radialAccelerationVariance", config.radialAccelerationVariance);
    read.number("tangentialAcceleration", config.tangentialAcceleration);
    read.number("tangentialAccelerationVariance", config.tangentialAccelerationVariance);
    read.number("startSpin", config.startSpin);
    read.number("startSpinVariance", config.startSpinVariance);
    read.number("endSpin", config.endSpin);
    read.number("endSpinVariance", config.endSpinVariance);
    read.point("sourcePositionVariance", config.sourcePositionVariance);
    read.number("startRadius", config.startRadius);
    read.number("startRadiusVariance", config.startRadiusVariance);
    read.number("endRadius", config.endRadius);
    read.number("endRadiusVariance", config.endRadiusVariance);
    read.number("rotatePerSecond", config.rotatePerSecond);
    read.number("rotatePerSecondVariance", config.rotatePerSecondVariance);
    read.blend("blendSource", config.blendSource);
    read.blend("blendDestination", config.blendDestination);

    // A file could ask for millions of particles; a few thousand is far beyond any effect here.
    constexpr float maxAllowed = 10000;
    if (maxParticles < 1 || maxParticles > maxAllowed) {
        read.fail("maxParticles", "a count from 1 to 10000");
    }
    config.maxParticles = static_cast<int>(maxParticles);
    if (config.life < 0 || config.emissionRate < 0) {
        read.fail(config.life < 0 ? "life" : "emissionRate", "zero or more");
    }
    if (!read.error().empty()) {
        return Error{read.error()};
    }
    if (config.emissionRate == 0 && config.life > 0) {
        config.emissionRate = static_cast<float>(config.maxParticles) / config.life;
    }
    return config;
}

Result<ParticleConfig> parseParticleConfig(const std::string& xml) {
    Result<PropertyDict> dict = parsePropertyList(xml);
    if (!dict) {
        return Error{dict.error()};
    }
    return particleConfigFromPropertyList(dict.value());
}

} // namespace sparkle
