/*
 * Gives the engine its small geometry and colour values, with the arithmetic that moves points
 * between coordinate spaces. The types are plain values without ownership, and everything is
 * defined inline, so the header stands by itself. Affine ties the geometry together: transforms
 * are built by its factories, chained with the product, undone by the inverse, and applied to a
 * Vec2 or to the four corners of a Rect. Comparisons are exact, without a tolerance, so results of
 * float arithmetic that differ only by rounding count as different.
 */
#pragma once
// Points, sizes, rectangles, 2x3 affine transforms and colours: the value types every layer shares.
// World space is in points with the origin at the lower left and y up; rotation is in degrees,
// clockwise positive, as the game writes it.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>

namespace sparkle {

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // A zero divisor gives infinities or NaN rather than an error, so callers that normalise a
    // vector must check its length first.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 other) const { return (*this - other).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;
    constexpr Vec2 toVec2() const { return {width, height}; }
};

// Width and height are taken as not negative and are never normalised. With a negative width
// maxX() lies below minX(), and containsPoint() is then false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr Vec2 center() const { return {midX(), midY()}; }

    // Edges count as inside, as a touch on the border of a button is a touch on the button.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that merely touch count as intersecting: one spanning x 0 to 10 and another
    // starting at x 10 meet, since 10 < 10 is false.
    constexpr bool intersects(const Rect& other) const {
        return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
                 other.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    // The defaults form the identity. Brace initialisers across the engine rely on this order, a,
    // b, c, d, tx, ty, so the fields cannot be rearranged freely.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise in a y-up space, matching the game's rotation property.
    static Affine rotationClockwiseDegrees(float degrees) {
        // At 90 degrees the cosine is about 0 and the sine 1, so (1, 0) goes to (0, -1): from
        // right to down, which is clockwise with y up.
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        return {cosine, -sine, sine, cosine, 0, 0};
    }

    // (*this * other) applies other first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), while the
        // reverse product takes it to (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, because a direction or an offset must not change when the space is
    // shifted.
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float determinant() const { return a * d - b * c; }
    constexpr Affine inverse() const {
        const float det = determinant();
        // A transform that flattens the plane, such as a scale of 0, cannot be undone. The
        // identity avoids the division by zero, but it is no real inverse, so a caller that cares
        // must test determinant() itself.
        if (det == 0) {
            return identity();
        }
        const float inv = 1.0f / det;
        // For a scale of 2 with tx 10, det is 4 and the result has a = 0.5 and tx = -5, which
        // takes 12 back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The bounding box of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;
    // Exact on purpose of use: a turn by 360 degrees leaves a tiny sine behind and so does not
    // qualify.
    constexpr bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    constexpr bool operator==(const Affine&) const = default;
};

inline Rect Affine::applyToRect(const Rect& r) const {
    // All four corners are needed, as a turn can make any of them the outermost. A 10 x 20
    // rectangle at the origin turned by 90 degrees becomes the box (0, -10, 20, 10).
    const Vec2 p0 = apply({r.minX(), r.minY()});
    const Vec2 p1 = apply({r.maxX(), r.minY()});
    const Vec2 p2 = apply({r.minX(), r.maxY()});
    const Vec2 p3 = apply({r.maxX(), r.maxY()});
    const float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
    const float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
    const float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
    const float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
    return {minX, minY, maxX - minX, maxY - minY};
}

struct Color3B {
    // Starts as white, which leaves a picture unchanged when used as a multiplying tint; Color4B
    // and Color4F start fully transparent instead.
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// Straight (not premultiplied) colour with alpha, as the game writes colours.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4F&) const = default;
    constexpr Color4B toColor4B() const {
        auto channel = [](float v) {
            // Limits come first because converting a float outside the byte's range is undefined.
            // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
            return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
        };
        return {channel(r), channel(g), channel(b), channel(a)};
    }
};

inline std::ostream& operator<<(std::ostream& out, Vec2 p) {
    return out << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, Size s) {
    return out << "(" << s.width << " x " << s.height << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
               << ")";
}
inline std::ostream& operator<<(std::ostream& out, Color4B c) {
    // The int casts matter, since a stream prints a uint8_t as a character.
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline std::ostream& operator<<(std::ostream& out, Color3B c) {
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

} // namespace sparkle
