#pragma once
// A particle emitter made from a particle description: it emits while active, moves and fades
// its particles every frame, and draws each as its texture, tinted, sized and spun.

#include "engine/particles/ParticleConfig.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace sparkle {
class Image;
}

namespace sparkle {

class ParticleSystem : public Node {
public:
    // From a description file found through the search paths. A missing or broken file (or
    // texture) is logged with its path and gives an emitter that emits nothing.
    static std::shared_ptr<ParticleSystem> create(const std::string& plistName);
    static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config,
                                                            std::shared_ptr<Texture> texture);

    ParticleSystem();

    // Starts emitting again from the beginning of its duration; particles in the air stay.
    void resetSystem();
    // No new particles; those in the air finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    const ParticleConfig& config() const { return config_; }
    // Removes the emitter from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }

    void update(float dt) override;
    void draw(RenderContext& context, const DrawState& state) override;

    // Where particles live: free ones in the parent's space, relative ones relative to the
    // emitter's position, grouped ones in the emitter's own space. For tests.
    std::vector<Vec2> particlePositionsInParentSpace() const;

private:
    struct Particle {
        Vec2 position; // in the space of the position type
        Vec2 start;    // where it was born, in the same space (radial and tangential forces)
        Vec2 velocity;
        Color4F color, colorStep;
        float size = 0, sizeStep = 0;
        float spin = 0, spinStep = 0;
        float life = 0;
        // Radial mode.
        float angle = 0, angleStep = 0, radius = 0, radiusStep = 0;
    };

    void emit();
    // The texture turned by one of ROTATION_STEPS steps, made on first use.
    const Image& turnedTexture(int step);
    Vec2 emissionOrigin() const;
    // parentToNode: the inverse of nodeToParentTransform(), taken once per walk of the particles.
    Vec2 toNodeSpace(Vec2 stored, const Affine& parentToNode) const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Image>> turned_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

} // namespace sparkle
