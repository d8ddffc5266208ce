#pragma once
// What an emitter emits, read from a particle description file (an XML property list).
//
// Keys (numbers as <real> or <integer>, points "{x,y}", colours "{r,g,b,a}" with components 0..1):
//   texture                 picture of one particle, looked up through the search paths
//   mode                    "gravity" (default) or "radial"
//   maxParticles            particles alive at once at most
//   emissionRate            particles per second (default maxParticles / life)
//   duration                seconds of emission, -1 for ever
//   life, lifeVariance      seconds a particle lives
//   angle, angleVariance    direction of emission in degrees, 0 = +x, counter-clockwise (90 = up)
//   speed, speedVariance    points per second (gravity mode)
//   startSize, startSizeVariance, endSize, endSizeVariance   points; endSize -1 keeps the start size
//   startColor, startColorVariance, endColor, endColorVariance
//   gravity                 "{x,y}" points per second squared (gravity mode)
//   radialAcceleration, radialAccelerationVariance,
//   tangentialAcceleration, tangentialAccelerationVariance   (gravity mode)
//   startSpin, startSpinVariance, endSpin, endSpinVariance   degrees, clockwise
//   sourcePositionVariance  "{x,y}": particles are born this far around the emitter's position
//   startRadius, startRadiusVariance, endRadius, endRadiusVariance,
//   rotatePerSecond, rotatePerSecondVariance                  (radial mode)
//   blendSource, blendDestination   "zero", "one", "sourceAlpha", "oneMinusSourceAlpha",
//                                   "destinationAlpha", "oneMinusDestinationAlpha"
//   positionType            "free" (particles stay where they were born, in the emitter's parent
//                           space), "relative" (they follow the emitter's parent) or "grouped"
//                           (they move with the emitter itself)

#include "engine/base/Result.h"
#include "engine/data/PropertyList.h"
#include "engine/math/Vec2.h"

#include <string>

namespace sparkle {

enum class EmitterMode { Gravity, Radial };
enum class ParticlePositionType { Free, Relative, Grouped };
enum class ParticleBlendFactor {
    Zero,
    One,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha
};

struct ParticleConfig {
    std::string texture;
    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 100;
    float emissionRate = 0;
    float duration = -1;
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float startSize = 16, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{};
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    Vec2 sourcePositionVariance;
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    ParticleBlendFactor blendSource = ParticleBlendFactor::SourceAlpha;
    ParticleBlendFactor blendDestination = ParticleBlendFactor::OneMinusSourceAlpha;
    ParticlePositionType positionType = ParticlePositionType::Free;
};

// Unknown keys are ignored and missing ones keep their defaults; values outside their range
// (a negative count, an unknown mode name) are an error naming the key.
Result<ParticleConfig> particleConfigFromPropertyList(const PropertyDict& dict);
Result<ParticleConfig> parseParticleConfig(const std::string& xml);

} // namespace sparkle
