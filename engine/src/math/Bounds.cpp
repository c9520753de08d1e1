/*
 * Answers geometric questions about planes, axis-aligned boxes and 2D rectangles: which side,
 * whether inside, whether overlapping and where a ray hits. A plane is a unit normal and an
 * offset, with Dot(normal, p) + distance being zero for points on it. A box is held as a centre
 * and half sizes, and its queries work on the min and max corners derived from them. Boxes include
 * their whole surface, whereas rectangles leave out their max edges.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

// Plane

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()) {
    // The offset is the negated projection of a point on the plane: normal (0, 1, 0) through a
    // point at y = 5 gives -5.
    distance = -Vector3::Dot(normal, inPoint);
}

// d is taken as it is and not rescaled with the normal, so it must be given for the unit normal.
Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

// The order of the points picks the side the normal faces; swapping b and c flips it.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : normal(Vector3::Cross(b - a, c - a).normalized()) {
    distance = -Vector3::Dot(normal, a);
}

bool Plane::SameSide(Vector3 a, Vector3 b) const {
    float da = GetDistanceToPoint(a);
    float db = GetDistanceToPoint(b);
    // A point exactly on the plane counts with the negative side.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

// Solves for the ray parameter at which the plane equation becomes zero. Plane y = 0 facing up,
// origin at y = 10, direction down: -10 / -1 gives 10. With the plane behind the origin the result
// is false but enter holds the negative value; 0 with false means parallel.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), normal);
    float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

// Bounds

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough to cover an axis-aligned box.
    Encapsulate(other.center_ - other.extents_);
    Encapsulate(other.center_ + other.extents_);
}

void Bounds::Expand(float amount) {
    // The amount is growth of the full size, so 2 moves each face out by 1.
    extents_ += Vector3(amount, amount, amount) * 0.5f;
}

void Bounds::Expand(Vector3 amount) {
    extents_ += amount * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

// A point inside comes back unchanged, which makes SqrDistance zero there.
Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

// distance is written only on a hit. It is negative when the ray starts inside: from the centre of
// a box spanning -1 to 1 along x it is -1.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the last entry and the first exit over the axes.
    Vector3 origin = ray.origin(), dir = ray.direction(), lo = min(), hi = max();
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = dir[axis];
        // Dividing by zero would give NaN for an origin lying on a face, so a parallel axis is
        // only tested for containment.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d;
        float t2 = (hi[axis] - o) / d;
        // A ray running towards lower coordinates meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;  // the box is behind the ray
    // A ray without direction is a point: it meets the box where it stands.
    distance = std::isinf(tNear) ? 0.0f : tNear;
    return true;
}

// Rect

bool Rect::Contains(Vector2 p, bool allowInverse) const {
    float x0 = xMin(), x1 = xMax(), y0 = yMin(), y1 = yMax();
    if (allowInverse) {
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
    }
    // The max edges are excluded, so a point on the border of two adjoining rectangles belongs to
    // one of them.
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    Rect a = *this, b = other;
    if (allowInverse) {
        for (Rect* r : {&a, &b}) {
            *r = MinMaxRect(Mathf::Min(r->xMin(), r->xMax()), Mathf::Min(r->yMin(), r->yMax()),
                            Mathf::Max(r->xMin(), r->xMax()), Mathf::Max(r->yMin(), r->yMax()));
        }
    }
    // Strict comparisons: rectangles that only share an edge don't overlap.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center() << ", Extents: " << b.extents();
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}

}  // namespace engine
