/*
 * Emits particles, moves them and draws each as a scaled, tinted copy of one texture. create()
 * turns a description file into a configuration and a texture; update() then emits what is due,
 * advances the emission clock, moves the living particles and erases the dead, in that order.
 * emit() fixes a particle's random values and its rates of change at birth, so update() only has
 * to add steps. Positions are stored in a space chosen by the position type: emissionOrigin()
 * writes in that space and toNodeSpace() reads it back, so the two must change together.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

// Spinning particles are drawn from copies of their texture turned in steps of 360/32 degrees:
// a turned draw costs several times a scaled one, and a step of 11 degrees does not show on
// particles this small.
constexpr int ROTATION_STEPS = 32;

// A value spread evenly within its variance either side.
float spread(float value, float variance) {
    // With value 10 and variance 2 the result lies between 8 and 12. A zero variance draws no
    // random number, so giving a property a variance also shifts the numbers that later draws from
    // the shared generator get.
    return variance == 0 ? value : value + variance * Random::shared().range(-1.0f, 1.0f);
}

float clampUnit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F spreadColor(const Color4F& value, const Color4F& variance) {
    // Clamped after spreading, because a start of 1 with any variance could land above 1. Braces
    // evaluate left to right, so the random draws come in the order red, green, blue, alpha.
    return {clampUnit(spread(value.r, variance.r)), clampUnit(spread(value.g, variance.g)),
            clampUnit(spread(value.b, variance.b)), clampUnit(spread(value.a, variance.a))};
}

BlendFactor blendFactorOf(ParticleBlendFactor factor) {
    // There is no default label, so a compiler can warn when a new factor is not handled; the
    // return after the switch covers values outside the enumeration.
    switch (factor) {
    case ParticleBlendFactor::Zero:
        return BlendFactor::Zero;
    case ParticleBlendFactor::One:
        return BlendFactor::One;
    case ParticleBlendFactor::SourceAlpha:
        return BlendFactor::SourceAlpha;
    case ParticleBlendFactor::OneMinusSourceAlpha:
        return BlendFactor::OneMinusSourceAlpha;
    case ParticleBlendFactor::DestinationAlpha:
        return BlendFactor::DestinationAlpha;
    case ParticleBlendFactor::OneMinusDestinationAlpha:
        return BlendFactor::OneMinusDestinationAlpha;
    }
    return BlendFactor::One;
}

} // namespace

ParticleSystem::ParticleSystem() {
    scheduleUpdate();
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
    // Failures do not yield null. An unreadable or invalid file is logged and gives an emitter
    // with the default configuration and no texture, which callers can use like any other.
    Result<std::string> text = FileUtils::getInstance().getStringFromFile(plistName);
    if (!text) {
        log("particles %s: %s", plistName.c_str(), text.error().c_str());
        return createWithConfig(ParticleConfig{}, nullptr);
    }
    Result<ParticleConfig> config = parseParticleConfig(text.value());
    if (!config) {
        log("particles %s: %s", plistName.c_str(), config.error().c_str());
        return createWithConfig(ParticleConfig{}, nullptr);
    }
    std::shared_ptr<Texture> texture;
    if (!config.value().texture.empty()) {
        texture = TextureCache::getInstance().addImage(config.value().texture);
    }
    // Also reached when the description names no texture. The parsed configuration is still kept,
    // so duration and stopping follow the file.
    if (!texture) {
        log("particles %s: no texture \"%s\"", plistName.c_str(), config.value().texture.c_str());
    }
    return createWithConfig(config.value(), texture);
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                                 std::shared_ptr<Texture> texture) {
    auto system = std::make_shared<ParticleSystem>();
    system->config_ = config;
    system->texture_ = std::move(texture);
    // Room for the full count up front, so emitting does not reallocate during play. The count
    // must not be negative: the cast would turn it into a huge size.
    system->particles_.reserve(static_cast<size_t>(config.maxParticles));
    // An emitter without a picture still runs its clock, so scripts that stop and restart it
    // behave the same; it just never emits.
    system->active_ = true;
    return system;
}

// Restarts emission from time zero without touching particles already alive; they go on beside the
// new ones.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Ends emission only. Living particles play out their lives in update() and are still drawn.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Free stores the emitter's current position, so particles already born stay behind when it moves.
// Relative counts from zero and Grouped from the anchor point, so neither records where the
// emitter was.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (config_.positionType) {
    case ParticlePositionType::Free:
        return getPosition();
    case ParticlePositionType::Relative:
        return {};
    case ParticlePositionType::Grouped:
        return getAnchorPointInPoints();
    }
    return {};
}

// Stored positions back into the emitter's own space for drawing. The emitter is never scaled
// or turned by the game (that would move particles already emitted), so translations suffice.
Vec2 ParticleSystem::toNodeSpace(Vec2 stored, const Affine& parentToNode) const {
    switch (config_.positionType) {
    case ParticlePositionType::Free:
        return parentToNode.apply(stored);
    case ParticlePositionType::Relative:
        return stored + getAnchorPointInPoints();
    case ParticlePositionType::Grouped:
        return stored;
    }
    return stored;
}

std::vector<Vec2> ParticleSystem::particlePositionsInParentSpace() const {
    std::vector<Vec2> positions;
    // Goes through the emitter's own space and out again, so the three storage forms end up in one
    // common space.
    const Affine toParent = nodeToParentTransform();
    const Affine toNode = toParent.inverse();
    for (const Particle& particle : particles_) {
        positions.push_back(toParent.apply(toNodeSpace(particle.position, toNode)));
    }
    return positions;
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(0.0f, spread(c.life, c.lifeVariance));
    // The steps below divide by the life: one too short to ever be seen would make them
    // infinite, and the particle's place not a number.
    constexpr float SHORTEST_LIFE = 1e-4f;
    // The caller still spends the interval for this particle, so its loop ends even if every life
    // comes out too short.
    if (p.life < SHORTEST_LIFE) {
        return;
    }
    const Vec2 origin = emissionOrigin();
    p.position = {spread(origin.x, c.sourcePositionVariance.x), spread(origin.y, c.sourcePositionVariance.y)};
    // Keeps the origin without the random offset: gravity mode measures radial acceleration from
    // it, and radial mode circles around it.
    p.start = origin;

    p.color = spreadColor(c.startColor, c.startColorVariance);
    const Color4F end = spreadColor(c.endColor, c.endColorVariance);
    // Change per second, so that the end colour is reached as life runs out: alpha going from 1 to
    // 0 over 2 seconds gives a step of -0.5.
    p.colorStep = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                   (end.a - p.color.a) / p.life};

    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
    // A negative end size takes this particle's own start size, variance included, which makes the
    // step exactly 0.
    const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, spread(c.endSize, c.endSizeVariance));
    p.sizeStep = (endSize - p.size) / p.life;

    p.spin = spread(c.startSpin, c.startSpinVariance);
    p.spinStep = (spread(c.endSpin, c.endSpinVariance) - p.spin) / p.life;

    const float angle = spread(c.angle, c.angleVariance) * DEGREES_TO_RADIANS;
    if (c.mode == EmitterMode::Gravity) {
        const float speed = spread(c.speed, c.speedVariance);
        // The angle runs counter-clockwise from +x, so 90 degrees with speed 50 gives a velocity
        // of about (0, 50).
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    } else {
        p.angle = angle;
        p.radius = spread(c.startRadius, c.startRadiusVariance);
        p.radiusStep = (spread(c.endRadius, c.endRadiusVariance) - p.radius) / p.life;
        p.angleStep = spread(c.rotatePerSecond, c.rotatePerSecondVariance) * DEGREES_TO_RADIANS;
        // Replaces the position set above, so the source position variance has no effect in radial
        // mode.
        p.position = p.start + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && texture_) {
        const float rate = config_.emissionRate;
        if (rate > 0) {
            // Time is saved up between frames to keep the rate independent of the frame length. At
            // 10 per second the interval is 0.1, so a dt of 0.25 emits two and carries 0.05 over.
            emitCounter_ += dt;
            const float interval = 1.0f / rate;
            while (emitCounter_ >= interval &&
                   particles_.size() < static_cast<size_t>(config_.maxParticles)) {
                emit();
                emitCounter_ -= interval;
            }
            // A full emitter does not save up particles for later.
            emitCounter_ = std::min(emitCounter_, interval);
        }
    }
    // The clock runs after emission, so the frame in which the duration ends still emits. A
    // negative duration never ends by itself.
    if (active_) {
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration) {
            stopSystem();
        }
    }

    const ParticleConfig& c = config_;
    for (Particle& p : particles_) {
        // Particles emitted just above age and move by the full dt as well. Expired ones are only
        // skipped here and erased after the loop, as erasing inside it would upset the iteration.
        p.life -= dt;
        if (p.life <= 0) {
            continue;
        }
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial = p.position - p.start;
            const float length = radial.length();
            // A particle exactly on its origin has no outward direction; dividing by its zero
            // length would give NaN and spoil its position for good.
            radial = length > 0 ? radial / length : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 acceleration =
                c.gravity + radial * c.radialAcceleration + tangential * c.tangentialAcceleration;
            // Velocity changes first and the new one moves the particle: at rest under gravity
            // -100 with dt 0.1, it reaches -10 and falls 1 point.
            p.velocity += acceleration * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.angleStep * dt;
            p.radius += p.radiusStep * dt;
            p.position = p.start + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
        }
        // Clamped at each step because rounding may carry a channel slightly past 0 or 1, and
        // draw() converts these values to bytes.
        p.color = {clampUnit(p.color.r + p.colorStep.r * dt), clampUnit(p.color.g + p.colorStep.g * dt),
                   clampUnit(p.color.b + p.colorStep.b * dt), clampUnit(p.color.a + p.colorStep.a * dt)};
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        p.spin += p.spinStep * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });

    // Waits for the last particle to die, so the effect fades out before it leaves. Removal comes
    // last, as nothing here may use the emitter after it.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && getParent()) {
        removeFromParent();
    }
}

// Needs a texture with an image and a step from 0 to 31. Each turned copy is made on first use and
// kept in turned_, so later frames only look it up.
const Image& ParticleSystem::turnedTexture(int step) {
    const Image& base = *texture_->image;
    if (step == 0) {
        return base;
    }
    if (turned_.empty()) {
        turned_.resize(ROTATION_STEPS);
    }
    std::shared_ptr<Image>& turned = turned_[static_cast<size_t>(step)];
    if (!turned) {
        const auto width = static_cast<float>(base.width());
        const auto height = static_cast<float>(base.height());
        // The diagonal is the smallest square side that holds the picture at every angle: 30 x 40
        // pixels need 50.
        const int side = static_cast<int>(std::ceil(std::sqrt(width * width + height * height)));
        turned = Image::create(side, side);
        // Pixels y down: turning clockwise on screen is the same matrix with the angle negated.
        const float half = static_cast<float>(side) / 2;
        DrawOptions options;
        // Read from right to left: the picture's centre moves to zero, the picture turns about it,
        // then it moves to the middle of the square.
        options.transform =
            Affine::translation(half, half) *
            Affine::rotationClockwiseDegrees(-360.0f * static_cast<float>(step) / ROTATION_STEPS) *
            Affine::translation(-width / 2, -height / 2);
        drawImage(*turned, base, IntRect{0, 0, base.width(), base.height()}, options);
    }
    return *turned;
}

void ParticleSystem::draw(RenderContext& context, const DrawState& state) {
    if (!texture_ || !texture_->image || particles_.empty()) {
        return;
    }
    const Image& base = *texture_->image;
    // Taken from the unturned picture, since turned copies have wider canvases. For 30 x 40 at
    // size 20 the scale is 0.5; the 50-pixel copy covers 25 points, but the picture in it keeps
    // its size.
    const float longest = static_cast<float>(std::max(base.width(), base.height()));
    DrawOptions options;
    options.blend =
        blendModeFor(BlendFunc{blendFactorOf(config_.blendSource), blendFactorOf(config_.blendDestination)});
    options.clip = Renderer::pixelClip(state);
    options.region = state.region;
    // The same for all particles, so it is computed once before the loop.
    const Affine parentToNode = nodeToParentTransform().inverse();
    // Storage order is birth order, which erasing preserves, so newer particles are drawn over
    // older ones.
    for (const Particle& p : particles_) {
        if (p.size <= 0 || p.color.a <= 0) {
            continue;
        }
        // Taking away the floor brings any spin into one turn, negative ones too: -90 degrees
        // gives 0.75 and step 24. At 359 degrees rounding gives 32, which the remainder wraps to
        // step 0.
        const float turns = p.spin / 360.0f;
        const int step =
            static_cast<int>(std::lround((turns - std::floor(turns)) * ROTATION_STEPS)) % ROTATION_STEPS;
        const Image& image = turnedTexture(step);
        const auto width = static_cast<float>(image.width());
        const auto height = static_cast<float>(image.height());
        // Picture pixels (y down) centred on the particle, sized by the texture's longest side.
        const Vec2 at = toNodeSpace(p.position, parentToNode);
        const float scale = p.size / longest;
        // The rightmost matrix acts first: it puts the image's centre at zero and flips y, so the
        // top pixel row lands at +height / 2. Scaling and moving follow.
        const Affine placement = Affine::translation(at.x, at.y) * Affine::scaling(scale, scale) *
                                 Affine{1, 0, 0, -1, -width / 2, height / 2};
        options.transform = state.transform * placement;
        // The particle's alpha multiplies the inherited opacity: 0.5 with 200 gives 100. Since
        // channels stay within 0 to 1, these products fit a byte.
        options.opacity = static_cast<uint8_t>(std::lround(p.color.a * static_cast<float>(state.opacity)));
        options.tint = {static_cast<uint8_t>(std::lround(p.color.r * state.color.r)),
                        static_cast<uint8_t>(std::lround(p.color.g * state.color.g)),
                        static_cast<uint8_t>(std::lround(p.color.b * state.color.b))};
        drawImage(context.target(), image, IntRect{0, 0, image.width(), image.height()}, options);
    }
}

} // namespace sparkle
