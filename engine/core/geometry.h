#pragma once
// Plain value types of the design space: points, sizes, rectangles, colours and 2D affine
// transforms. Design space is 960 by 640 units, origin bottom left.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    /// True when the rectangle has no area (a node scaled to 0 has such a box).
    constexpr bool isEmpty() const { return !(size.width > 0.f && size.height > 0.f); }
    /// True when `p` lies inside or on the edge. An empty rectangle contains nothing, so a
    /// button scaled to 0 cannot be hit, not even at its very position.
    constexpr bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    /// True when the two rectangles overlap or touch; an empty rectangle meets nothing.
    constexpr bool intersectsRect(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() &&
               !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this ∘ other: applies `other` first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// Inverse; a singular transform (scale 0) inverts to the zero map at its translation.
    AffineTransform inverted() const {
        float det = a * d - b * c;
        if (det == 0.f || !std::isfinite(det)) return {0.f, 0.f, 0.f, 0.f, -tx, -ty};
        float inv = 1.f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

inline Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p1 = apply({r.minX(), r.minY()});
    Vec2 p2 = apply({r.maxX(), r.minY()});
    Vec2 p3 = apply({r.minX(), r.maxY()});
    Vec2 p4 = apply({r.maxX(), r.maxY()});
    float minX = std::fmin(std::fmin(p1.x, p2.x), std::fmin(p3.x, p4.x));
    float maxX = std::fmax(std::fmax(p1.x, p2.x), std::fmax(p3.x, p4.x));
    float minY = std::fmin(std::fmin(p1.y, p2.y), std::fmin(p3.y, p4.y));
    float maxY = std::fmax(std::fmax(p1.y, p2.y), std::fmax(p3.y, p4.y));
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
