#include "sound/Particles.h"

#include "core/Canvas.h"
#include "core/Palette.h"
#include "core/WriteFile.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace art::sound {

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string colour(const Rgba& c) {
    return "{" + number(c.r) + "," + number(c.g) + "," + number(c.b) + "," + number(c.a) + "}";
}

std::string point(const Point& p) {
    return "{" + number(p.x) + "," + number(p.y) + "}";
}

// iPad points are about 1.2 phone points across the portrait width; emitters are never scaled
// at run time, so the iPad files carry the larger sizes, speeds and spreads themselves.
constexpr double ipad = 1.2;

Emitter shower(double k) {
    Emitter e;
    e.texture = "particles/shower.png";
    e.maxParticles = 220;
    e.emissionRate = 150;
    e.life = 0.6; // long enough to fall past the chin
    e.lifeVariance = 0.15;
    e.angle = 270;        // the nozzle points down at the face
    e.angleVariance = 18; // a cone, as from a shower head's many holes
    e.speed = 420 * k;
    e.speedVariance = 70 * k;
    e.gravity = {0, -700 * k};
    e.startSize = 16 * k;
    e.startSizeVariance = 5 * k;
    e.endSize = 22 * k;
    e.endSizeVariance = 6 * k;
    e.startColor = {0.78, 0.92, 1.0, 0.95};
    e.startColorVariance = {0.05, 0.04, 0, 0.05};
    e.endColor = {0.6, 0.85, 1.0, 0.0};
    e.sourcePositionVariance = {16 * k, 4 * k};
    e.startSpinVariance = 8;
    return e;
}

Emitter steam(double k) {
    Emitter e;
    e.texture = "particles/steam.png";
    e.maxParticles = 90;
    e.emissionRate = 18;
    e.life = 2.0;
    e.lifeVariance = 0.5;
    e.angle = 90;
    e.angleVariance = 20;
    e.speed = 70 * k;
    e.speedVariance = 20 * k;
    e.gravity = {0, 20 * k};
    e.tangentialAccelerationVariance = 12 * k;
    e.startSize = 36 * k;
    e.startSizeVariance = 10 * k;
    e.endSize = 150 * k;
    e.endSizeVariance = 30 * k;
    e.startColor = {1, 1, 1, 0.35};
    e.startColorVariance = {0, 0, 0, 0.1};
    e.endColor = {1, 1, 1, 0};
    e.startSpinVariance = 180;
    e.endSpinVariance = 90;
    e.sourcePositionVariance = {8 * k, 3 * k};
    return e;
}

Emitter dressblink(double k) {
    Emitter e;
    e.texture = "particles/dressblink.png";
    e.maxParticles = 70;
    e.emissionRate = 28;
    e.life = 1.6;
    e.lifeVariance = 0.6;
    e.angle = 270;
    e.angleVariance = 30;
    e.speed = 14 * k;
    e.speedVariance = 8 * k;
    e.startSize = 30 * k;
    e.startSizeVariance = 16 * k;
    e.endSize = 4 * k;
    e.endSizeVariance = 2 * k;
    e.startColor = {1.0, 0.92, 0.6, 1.0};
    e.startColorVariance = {0, 0.08, 0.4, 0};
    e.endColor = {1.0, 0.7, 0.9, 0.0};
    e.endColorVariance = {0, 0.1, 0.1, 0};
    e.startSpin = 0;
    e.startSpinVariance = 45;
    e.endSpin = 180;
    e.endSpinVariance = 90;
    // Born anywhere over the stage's upper half and twinkling there; added light, so the
    // sparkles glow over the stage lights.
    e.sourcePositionVariance = {290 * k, 230 * k};
    e.blendDestination = "one";
    return e;
}

// Soft-edged round shape: a radial gradient from a colour to transparent.
void softDisc(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour, double alpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, colour.r, colour.g, colour.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A water drop, round end down, with a light glint: the emitter tints it light blue.
void drawDrop(const std::filesystem::path& file) {
    Canvas canvas(24, 32);
    cairo_t* cr = canvas.cr();
    cairo_move_to(cr, 12, 30);
    cairo_curve_to(cr, 14, 22, 21, 17, 21, 11);
    cairo_arc_negative(cr, 12, 11, 9, 0, std::numbers::pi);
    cairo_curve_to(cr, 3, 17, 10, 22, 12, 30);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 2, 0, 30);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.85, 0.95, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(body, 1, 1, 1, 1, 0.55);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 0.55, 0.75, 0.95, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    softDisc(cr, 8.5, 13, 4, palette::white, 0.95);
    canvas.savePng(file);
}

// A puff of steam: overlapping soft discs, white, faint at the edge.
void drawPuff(const std::filesystem::path& file) {
    Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 32, 30, palette::white, 0.55);
    softDisc(cr, 24, 36, 16, palette::white, 0.45);
    softDisc(cr, 40, 28, 15, palette::white, 0.4);
    softDisc(cr, 34, 40, 12, palette::white, 0.35);
    canvas.savePng(file);
}

// A four-pointed twinkle with a glowing core, white so the emitter's colours tint it.
void drawStar(const std::filesystem::path& file) {
    Canvas canvas(48, 48);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 24, 24, 22, palette::white, 0.45);
    const double c = 24;
    auto spike = [&](double length, double waist, double rotation, double alpha) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, rotation);
        cairo_move_to(cr, 0, length);
        for (int i = 1; i <= 4; ++i) {
            const double a = i * std::numbers::pi / 2;
            const double b = a - std::numbers::pi / 4;
            cairo_curve_to(cr, waist * std::sin(b) * 0.4, waist * std::cos(b) * 0.4,
                           waist * std::sin(b) * 0.4, waist * std::cos(b) * 0.4, length * std::sin(a),
                           length * std::cos(a));
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    spike(23, 9, 0, 1.0);
    spike(13, 14, std::numbers::pi / 4, 0.75);
    softDisc(cr, c, c, 6, palette::white, 1.0);
    canvas.savePng(file);
}

} // namespace

std::vector<ParticleFile> particleFiles() {
    return {
        {"particles/shower.plist", shower(1)},         {"particles/shower-ipad.plist", shower(ipad)},
        {"particles/steam.plist", steam(1)},           {"particles/steam-ipad.plist", steam(ipad)},
        {"particles/dressblink.plist", dressblink(1)}, {"particles/dressblink-ipad.plist", dressblink(ipad)},
    };
}

// The emitter description: an XML property list of one dictionary, each <key> followed by its
// value as <real>, <integer> or <string>.
//   texture                        picture name of one particle ("particles/shower.png")
//   mode                           "gravity" or "radial"
//   maxParticles                   particles alive at once at most
//   emissionRate                   particles per second
//   duration                       seconds of emission, -1 for ever
//   life, lifeVariance             seconds each particle lives
//   angle, angleVariance           direction of emission, degrees, 0 = +x, counter-clockwise, 90 = up
//   speed, speedVariance           points per second
//   startSize(Variance), endSize(Variance)    points; endSize -1 keeps the start size
//   startColor(Variance), endColor(Variance)  "{r,g,b,a}", components 0..1
//   gravity                        "{x,y}", points per second squared
//   radialAcceleration(Variance), tangentialAcceleration(Variance)   points per second squared
//   startSpin(Variance), endSpin(Variance)    degrees
//   sourcePositionVariance         "{x,y}": how far from the emitter a particle may be born
//   startRadius(Variance), endRadius(Variance), rotatePerSecond(Variance)   radial mode only
//   blendSource, blendDestination  "zero", "one", "sourceAlpha", "oneMinusSourceAlpha",
//                                  "destinationAlpha", "oneMinusDestinationAlpha"
//   positionType                   "free", "relative" or "grouped"
std::string particlePlist(const Emitter& e) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    auto entry = [&](const char* key, const std::string& type, const std::string& value) {
        xml += "    <key>" + std::string(key) + "</key>\n    <" + type + ">" + value + "</" + type + ">\n";
    };
    auto real = [&](const char* key, double v) { entry(key, "real", number(v)); };
    auto text = [&](const char* key, const std::string& v) { entry(key, "string", v); };
    text("texture", e.texture);
    text("mode", e.mode);
    entry("maxParticles", "integer", std::to_string(e.maxParticles));
    real("emissionRate", e.emissionRate);
    real("duration", e.duration);
    real("life", e.life);
    real("lifeVariance", e.lifeVariance);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("startSize", e.startSize);
    real("startSizeVariance", e.startSizeVariance);
    real("endSize", e.endSize);
    real("endSizeVariance", e.endSizeVariance);
    text("startColor", colour(e.startColor));
    text("startColorVariance", colour(e.startColorVariance));
    text("endColor", colour(e.endColor));
    text("endColorVariance", colour(e.endColorVariance));
    text("gravity", point(e.gravity));
    real("radialAcceleration", e.radialAcceleration);
    real("radialAccelerationVariance", e.radialAccelerationVariance);
    real("tangentialAcceleration", e.tangentialAcceleration);
    real("tangentialAccelerationVariance", e.tangentialAccelerationVariance);
    real("startSpin", e.startSpin);
    real("startSpinVariance", e.startSpinVariance);
    real("endSpin", e.endSpin);
    real("endSpinVariance", e.endSpinVariance);
    text("sourcePositionVariance", point(e.sourcePositionVariance));
    if (e.mode == "radial") {
        real("startRadius", e.startRadius);
        real("startRadiusVariance", e.startRadiusVariance);
        real("endRadius", e.endRadius);
        real("endRadiusVariance", e.endRadiusVariance);
        real("rotatePerSecond", e.rotatePerSecond);
        real("rotatePerSecondVariance", e.rotatePerSecondVariance);
    }
    text("blendSource", e.blendSource);
    text("blendDestination", e.blendDestination);
    text("positionType", e.positionType);
    xml += "</dict>\n</plist>\n";
    return xml;
}

void writeParticlePlist(const std::filesystem::path& file, const Emitter& emitter) {
    writeFile(file, particlePlist(emitter));
}

const std::vector<ParticleTexture>& particleTextures() {
    static const std::vector<ParticleTexture> all{
        {"particles/dressblink.png", drawStar},
        {"particles/shower.png", drawDrop},
        {"particles/steam.png", drawPuff},
    };
    return all;
}

} // namespace art::sound
