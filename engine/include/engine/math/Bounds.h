// Shapes for hit tests and layout: rays, planes, axis-aligned boxes (Bounds) and 2D rectangles
// (Rect). Plain values with no clock and no owner.
#pragma once

#include <iosfwd>

#include "engine/math/Vector.h"

namespace engine {

// A half-line; its direction is always of unit length (or zero when built from a zero vector).
class Ray {
public:
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    void set_origin(Vector3 origin) { origin_ = origin; }
    Vector3 direction() const { return direction_; }
    void set_direction(Vector3 direction) { direction_ = direction.normalized(); }
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_{0, 0, 1};
};

// The points p with Dot(normal, p) + distance == 0; normal points to the positive side.
struct Plane {
    Vector3 normal;
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points, with the normal along Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const;
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    // True when the ray meets the plane ahead of its origin; enter is the distance along the ray
    // (negative for a plane behind, 0 for a ray parallel to the plane).
    bool Raycast(const Ray& ray, float& enter) const;
};

// An axis-aligned box, kept as centre and half-size.
class Bounds {
public:
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}

    Vector3 center() const { return center_; }
    void set_center(Vector3 center) { center_ = center; }
    Vector3 size() const { return extents_ * 2.0f; }
    void set_size(Vector3 size) { extents_ = size * 0.5f; }
    Vector3 extents() const { return extents_; }
    void set_extents(Vector3 extents) { extents_ = extents; }
    Vector3 min() const { return center_ - extents_; }
    void set_min(Vector3 min) { SetMinMax(min, max()); }
    Vector3 max() const { return center_ + extents_; }
    void set_max(Vector3 max) { SetMinMax(min(), max); }
    void SetMinMax(Vector3 min, Vector3 max) {
        extents_ = (max - min) * 0.5f;
        center_ = min + extents_;
    }

    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Adds amount to the size on every axis (half on each side).
    void Expand(float amount);
    void Expand(Vector3 amount);

    // Faces count as inside.
    bool Contains(Vector3 point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(Vector3 point) const;
    // 0 inside.
    float SqrDistance(Vector3 point) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is where the ray enters the box; negative when the ray starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center_ == b.center_ && a.extents_ == b.extents_;
    }

private:
    Vector3 center_;
    Vector3 extents_;
};

// A screen or texture rectangle from the corner (x, y) over width and height.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static const Rect zero;
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    void set_position(Vector2 p) { x = p.x, y = p.y; }
    constexpr Vector2 size() const { return {width, height}; }
    void set_size(Vector2 s) { width = s.x, height = s.y; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    void set_center(Vector2 c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    // Moving one edge keeps the opposite edge where it is.
    void set_xMin(float v) { width += x - v, x = v; }
    void set_yMin(float v) { height += y - v, y = v; }
    void set_xMax(float v) { width = v - x; }
    void set_yMax(float v) { height = v - y; }

    // Minimum edges inside, maximum edges outside; a rectangle of negative size contains
    // nothing unless allowInverse.
    bool Contains(Vector2 point, bool allowInverse = false) const;
    bool Contains(Vector3 point, bool allowInverse = false) const {
        return Contains(Vector2(point), allowInverse);
    }
    // Sharing only an edge is not overlapping.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

inline constexpr Rect Rect::zero{};

std::ostream& operator<<(std::ostream& os, const Bounds& b);
std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
