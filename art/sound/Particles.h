#pragma once
// The particle emitters of the game (shower spray, steam, show-stage sparkles), written as
// property-list files, and the small soft pictures they emit.

#include <filesystem>
#include <string>
#include <vector>

namespace art::sound {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

// Every value of an emitter description; the writer's comment says what each key means.
struct Emitter {
    std::string texture;
    std::string mode = "gravity";
    int maxParticles = 100;
    double emissionRate = 50;
    double duration = -1;
    double life = 1, lifeVariance = 0;
    double angle = 90, angleVariance = 0;
    double speed = 0, speedVariance = 0;
    double startSize = 16, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
    Rgba startColor, startColorVariance{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    Point gravity;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    double startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Point sourcePositionVariance;
    double startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    std::string blendSource = "sourceAlpha", blendDestination = "oneMinusSourceAlpha";
    std::string positionType = "free";
};

struct ParticleFile {
    std::string path; // under the resource root, e.g. "particles/shower.plist"
    Emitter emitter;
};

// The six emitter files: each effect for the phones and, in iPad points, for the iPad.
std::vector<ParticleFile> particleFiles();

// The text of an emitter's property list.
std::string particlePlist(const Emitter& emitter);
void writeParticlePlist(const std::filesystem::path& file, const Emitter& emitter);

struct ParticleTexture {
    std::string path; // picture name, e.g. "particles/shower.png"
    void (*draw)(const std::filesystem::path& file);
};

const std::vector<ParticleTexture>& particleTextures();

} // namespace art::sound
