/*
 * Turns the XML text of a particle description into a checked ParticleConfig, or into an Error.
 * parseParticleConfig() parses the property list and hands the dictionary to
 * particleConfigFromPropertyList(), which starts from the struct's defaults and lets a Reader
 * overwrite the fields whose keys are present. A rejected value does not stop the reading: the
 * Reader remembers the first failure, and it is looked at once, after the last key and before the
 * values that depend on others are filled in.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace sparkle {

namespace {

// For error messages. %g keeps six significant digits and drops trailing zeros, so 4096 prints as
// "4096" and 1e6 as "1e+06", well within 32 characters.
std::string formatNumber(double n) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", n);
    return text;
}

// The match is exact, including case. An unknown name gives nullopt rather than a default, so that
// blend() can report it.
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

// Keeps a reference to the dictionary, not a copy, so the dictionary must outlive the Reader. A
// missing key or a rejected value leaves the target untouched, so a target holds either its
// default or an accepted value.
class Reader {
public:
    explicit Reader(const PropertyDict& dict) : dict_(dict) {}

    // A number from `lowest` to `highest`, checked before it is narrowed: a file's 1e300 must be
    // refused, not turned into infinity on the way.
    void number(const char* key, float& into, double lowest, double highest) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<double> n = value->number();
            if (!n || !std::isfinite(*n)) {
                fail(key, "a number");
                return;
            }
            // Both ends are allowed. The limits are compared as doubles, before the cast below can
            // round the value.
            if (!(*n >= lowest && *n <= highest)) {
                fail(key, ("a number from " + formatNumber(lowest) + " to " + formatNumber(highest)).c_str());
                return;
            }
            into = static_cast<float>(*n);
        }
    }
    // Any sign, at most `limit` either way.
    void number(const char* key, float& into, double limit) { number(key, into, -limit, limit); }
    void point(const char* key, Vec2& into, float limit) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<Vec2> p = parsePointString(value->string());
            // The test is written as "not within the limit" so that a NaN coordinate, for which
            // every comparison is false, is refused too.
            if (!p || !(std::fabs(p->x) <= limit && std::fabs(p->y) <= limit)) {
                fail(key, "a point \"{x,y}\" of moderate size");
                return;
            }
            into = *p;
        }
    }
    void colour(const char* key, Color4F& into) {
        if (const PropertyValue* value = findKey(dict_, key)) {
            const std::optional<Color4F> c = parseColorString(value->string());
            // Both branches of the conditional must have the same type; fail() returns void, so
            // the assignment is cast to void.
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
        // Only the first failure is kept. With a bad mode and a bad life the message names mode,
        // because it is read first, whatever the order in the file.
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

    // A missing mode reads as "gravity", so only a name that is present and unknown reaches the
    // error below.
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

    // Bounds far beyond any effect here, so the particles' sums stay finite: seconds, degrees,
    // points, points per second.
    constexpr double TIME = 1e4, ANGLE = 1e6, DISTANCE = 1e5, SPEED = 1e5, ACCELERATION = 1e6;
    // A particle larger than any picture would cover the screen many times over.
    constexpr double SIZE = 4096;
    // A file could ask for millions of particles; a few thousand is far beyond any effect here.
    constexpr double MAX_PARTICLES = 10000;
    // Starts from the struct's default, so a missing key keeps it. Counts up to 10000 are exact in
    // a float.
    float maxParticles = static_cast<float>(config.maxParticles);
    if (const PropertyValue* value = findKey(dict, "maxParticles")) {
        const std::optional<double> n = value->number();
        // NaN fails both comparisons and is refused with the rest. Zero is refused as well: an
        // emitter has room for at least one particle.
        if (n && *n >= 1 && *n <= MAX_PARTICLES) {
            maxParticles = static_cast<float>(*n);
        } else {
            read.fail("maxParticles", "a count from 1 to 10000");
        }
    }
    read.number("emissionRate", config.emissionRate, 0, 1e6);
    // A negative duration means endless emission to ParticleSystem::update(), so -0.5 is accepted
    // and works like -1.
    read.number("duration", config.duration, -1, TIME);
    read.number("life", config.life, 0, TIME);
    // Variances may have either sign: they are multiplied by a random factor from -1 to 1, so -5
    // and 5 give the same spread.
    read.number("lifeVariance", config.lifeVariance, TIME);
    read.number("angle", config.angle, ANGLE);
    read.number("angleVariance", config.angleVariance, ANGLE);
    read.number("speed", config.speed, SPEED);
    read.number("speedVariance", config.speedVariance, SPEED);
    // A negative size passes here; ParticleSystem::emit() raises it to 0 after adding the
    // variance.
    read.number("startSize", config.startSize, -SIZE, SIZE);
    read.number("startSizeVariance", config.startSizeVariance, SIZE);
    read.number("endSize", config.endSize, -SIZE, SIZE);
    read.number("endSizeVariance", config.endSizeVariance, SIZE);
    read.colour("startColor", config.startColor);
    read.colour("startColorVariance", config.startColorVariance);
    read.colour("endColor", config.endColor);
    read.colour("endColorVariance", config.endColorVariance);
    read.point("gravity", config.gravity, static_cast<float>(ACCELERATION));
    read.number("radialAcceleration", config.radialAcceleration, ACCELERATION);
    read.number("radialAccelerationVariance", config.radialAccelerationVariance, ACCELERATION);
    read.number("tangentialAcceleration", config.tangentialAcceleration, ACCELERATION);
    read.number("tangentialAccelerationVariance", config.tangentialAccelerationVariance, ACCELERATION);
    read.number("startSpin", config.startSpin, ANGLE);
    read.number("startSpinVariance", config.startSpinVariance, ANGLE);
    read.number("endSpin", config.endSpin, ANGLE);
    read.number("endSpinVariance", config.endSpinVariance, ANGLE);
    read.point("sourcePositionVariance", config.sourcePositionVariance, static_cast<float>(DISTANCE));
    read.number("startRadius", config.startRadius, DISTANCE);
    read.number("startRadiusVariance", config.startRadiusVariance, DISTANCE);
    read.number("endRadius", config.endRadius, DISTANCE);
    read.number("endRadiusVariance", config.endRadiusVariance, DISTANCE);
    read.number("rotatePerSecond", config.rotatePerSecond, ANGLE);
    read.number("rotatePerSecondVariance", config.rotatePerSecondVariance, ANGLE);
    read.blend("blendSource", config.blendSource);
    read.blend("blendDestination", config.blendDestination);

    // Must come before the derived values below, and it drops the partly filled config as a whole.
    if (!read.error().empty()) {
        return Error{read.error()};
    }
    // The fraction is cut off: 2.7 in the file becomes 2.
    config.maxParticles = static_cast<int>(maxParticles);
    // A rate of 0, whether missing or written in the file, asks for the rate that keeps the
    // emitter just full: 100 particles living 2 seconds give 50 per second. A life of 0 leaves the
    // rate at 0, which avoids the division and emits nothing.
    if (config.emissionRate == 0 && config.life > 0) {
        config.emissionRate = static_cast<float>(config.maxParticles) / config.life;
    }
    return config;
}

// An error from the XML parser is passed on unchanged, so the caller sees one kind of failure for
// broken XML and for bad values.
Result<ParticleConfig> parseParticleConfig(const std::string& xml) {
    Result<PropertyDict> dict = parsePropertyList(xml);
    if (!dict) {
        return Error{dict.error()};
    }
    return particleConfigFromPropertyList(dict.value());
}

} // namespace sparkle
