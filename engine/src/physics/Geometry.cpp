// Shape tests of the physics world. Everything is closed-form except the capsule-box distance,
// which minimises the (convex) distance from the capsule's segment to the box with a fixed number
// of golden-section steps, so results are the same on every run.
#include "physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

// The starting best distance in searches for the nearest hit, so that the first finite hit
// replaces it.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Projects p onto the line and clamps to the ends. For a segment from (0, 0, 0) to (4, 0, 0) and p
// at (6, 1, 0), t is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of almost no length counts as the point a, which avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points of segments p1q1 and p2q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    // The points sought are p1 + d1 * s and p2 + d2 * t with s and t in 0 to 1. The cases below
    // keep zero-length segments out of the divisions.
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    // The first segment is a point, so s stays 0 and only t is solved.
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            // Zero when the segments are parallel. Many pairs are then equally near, so s is
            // simply taken as 0 and t follows from it.
            const float denom = a * e - b * b;
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it falls off the second segment, t is pinned to that
            // end and s must be solved again for it, or the pair would not be the closest.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 BoxLocal(const WorldShape& box, Vector3 p) {
    // The inverse rotation turns the offset into the box's own axes, where the box is a plain
    // range of -h to h on each axis.
    return Quaternion::Inverse(box.rotation) * (p - box.center);
}

Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
    const Vector3 local = BoxLocal(box, p);
    const Vector3 h = box.halfExtents;
    // A point inside is not changed by the clamp, so it is its own closest point.
    const Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                          std::clamp(local.z, -h.z, h.z)};
    return box.center + box.rotation * clamped;
}

// The point of segment ab nearest to the shape, and its distance to the shape (0 when touching).
float SegmentToShape(Vector3 a, Vector3 b, const WorldShape& shape, Vector3* nearest = nullptr) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            const Vector3 q = ClosestOnSegment(a, b, shape.center);
            if (nearest) *nearest = q;
            return std::max(Vector3::Distance(q, shape.center) - shape.radius, 0.0f);
        }
        case ShapeKind::Capsule: {
            Vector3 c1, c2;
            ClosestSegmentSegment(a, b, shape.p0, shape.p1, c1, c2);
            // The reported point lies on ab, not on the other capsule's segment.
            if (nearest) *nearest = c1;
            return std::max(Vector3::Distance(c1, c2) - shape.radius, 0.0f);
        }
        case ShapeKind::Box:
            break;
    }
    // Distance to a convex set along a segment is convex in the segment parameter.
    constexpr float kGolden = 0.6180339887f;
    float lo = 0, hi = 1;
    // Only boxes get this far; the other kinds have returned.
    auto at = [&](float t) { return DistanceToPoint(shape, a + (b - a) * t); };
    // The first probes sit at about 0.382 and 0.618. With this ratio one old probe lands where the
    // next round needs one, so each round costs a single distance test.
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 32; ++i) {
        // The minimum lies in lo to x2, so hi moves in and the old x1 serves as the new x2. On a
        // tie the search goes towards a, so a segment wholly inside the box reports a point next
        // to a.
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    // After 32 rounds the bracket is about 2e-7 of the segment. The ends are tested separately
    // because the search only closes in on them, and the minimum is often exactly there.
    float bestT = (lo + hi) * 0.5f, best = at(bestT);
    for (float t : {0.0f, 1.0f}) {
        const float d = at(t);
        if (d < best) best = d, bestT = t;
    }
    if (nearest) *nearest = a + (b - a) * bestT;
    return best;
}

// Separating axis test: two boxes are apart if their projections on some axis do not meet. The
// axes that matter are three face normals of each box and nine cross products of their edges. A
// gap of up to the tolerance on an axis still counts as meeting: unit half extents with centres
// 2.01 apart along x need a tolerance of about 0.01.
bool BoxBox(const WorldShape& a, const WorldShape& b, float tolerance) {
    const Vector3 axesA[3] = {a.rotation * Vector3::right, a.rotation * Vector3::up,
                              a.rotation * Vector3::forward};
    const Vector3 axesB[3] = {b.rotation * Vector3::right, b.rotation * Vector3::up,
                              b.rotation * Vector3::forward};
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    const Vector3 t = b.center - a.center;
    auto separated = [&](Vector3 axis) {
        const float len2 = axis.sqrMagnitude();
        if (len2 < 1e-10f) return false;  // parallel edges: covered by the face axes
        axis = axis / std::sqrt(len2);
        // The half widths of the two boxes when projected on the axis.
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::fabs(Vector3::Dot(axesA[i], axis));
            rb += hb[i] * std::fabs(Vector3::Dot(axesB[i], axis));
        }
        return !(std::fabs(Vector3::Dot(t, axis)) <= ra + rb + tolerance);  // NaN: apart
    };
    // The face axes go first: they need no cross products, and the edge test relies on them when
    // edges are parallel.
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(axesA[i], axesB[j]))) return false;
    return true;
}

// Ray against a sphere; no hit when the origin is inside.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxDistance, CastResult& out) {
    // With d of unit length the hit solves t * t + 2 * b * t + cc = 0, so d must be normalised by
    // the caller.
    const Vector3 m = o - c;
    // Comparisons are written so that NaN (a broken pose, an overflow) means "no hit".
    const float cc = m.sqrMagnitude() - r * r;
    if (!(cc >= 0)) return false;
    const float b = Vector3::Dot(m, d);
    // The origin is outside and the ray heads away from the centre.
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (!(disc >= 0)) return false;
    // The smaller root is the entry point. For a unit sphere at the origin, o = (-3, 0, 0) and d =
    // (1, 0, 0): b = -3, cc = 8, disc = 1, so t = 3 - 1 = 2 and the point is (-1, 0, 0).
    const float t = std::max(-b - std::sqrt(disc), 0.0f);
    if (!(t <= maxDistance)) return false;
    out.distance = t;
    out.point = o + d * t;
    out.normal = (out.point - c).normalized();
    return true;
}

// Clips the ray against the three pairs of faces in box space. The latest entry and the earliest
// exit bound the part inside the box.
bool RayBox(const WorldShape& box, Vector3 o, Vector3 d, float maxDistance, CastResult& out) {
    const Quaternion inv = Quaternion::Inverse(box.rotation);
    const Vector3 lo = inv * (o - box.center), ld = inv * d;
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float tmin = -kInfinity, tmax = kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it must already be between
        // them. This also avoids the division by zero.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i], t2 = (h[i] - lo[i]) / ld[i];
        float s = -1;  // entering through the negative face
        if (t1 > t2) std::swap(t1, t2), s = 1;
        // The face entered last is the one actually hit, so its axis and side are kept for the
        // normal.
        if (t1 > tmin) tmin = t1, axis = i, sign = s;
        tmax = std::min(tmax, t2);
        if (!(tmin <= tmax)) return false;
    }
    if (axis < 0 || !(tmin >= 0) || !(tmin <= maxDistance)) return false;  // inside, behind, or NaN
    Vector3 n;
    n[axis] = sign;
    out.distance = tmin;
    // Rotation keeps lengths, so the distance found in box space holds in world space.
    out.point = o + d * tmin;
    out.normal = box.rotation * n;
    return true;
}

// The nearest of three hits wins: the cylinder's side and the spheres at both ends.
bool RayCapsule(Vector3 p0, Vector3 p1, float r, Vector3 o, Vector3 d, float maxDistance, CastResult& out) {
    // The end spheres alone would not catch a start in the middle of the cylinder, and a ray along
    // the axis would then hit an end cap from within.
    if (Vector3::Distance(ClosestOnSegment(p0, p1, o), o) < r) return false;
    bool hit = false;
    CastResult best;
    best.distance = kInfinity;
    const Vector3 axis = p1 - p0;
    const float len = axis.magnitude();
    if (len > 1e-6f) {
        const Vector3 n = axis / len;
        const Vector3 m = o - p0;
        // Removing the part along the axis leaves a ray against a circle in the plane across it.
        const Vector3 dp = d - n * Vector3::Dot(d, n), mp = m - n * Vector3::Dot(m, n);
        const float a = dp.sqrMagnitude();
        // A ray along the axis cannot meet the side, only the ends.
        if (a > 1e-12f) {
            const float b = Vector3::Dot(mp, dp), c = mp.sqrMagnitude() - r * r;
            const float disc = b * b - a * c;
            if (disc >= 0) {
                const float t = (-b - std::sqrt(disc)) / a;
                // How far along the axis the hit lies. Outside 0 to len the infinite cylinder was
                // hit beyond the capsule, and the end spheres decide.
                const float s = Vector3::Dot(m + d * t, n);
                if (t >= 0 && t <= maxDistance && s >= 0 && s <= len) {
                    hit = true;
                    best.distance = t;
                    best.point = o + d * t;
                    best.normal = (best.point - (p0 + n * s)).normalized();
                }
            }
        }
    }
    // The part of an end sphere hidden within the cylinder does no harm: a ray from outside
    // reaches the capsule's surface before it.
    for (Vector3 c : {p0, p1}) {
        CastResult r2;
        if (RaySphere(c, r, o, d, maxDistance, r2) && r2.distance < best.distance) best = r2, hit = true;
    }
    if (hit) out = best;
    return hit;
}

}  // namespace

// The shape's own radius is already taken off, but ab has no thickness here. Callers compare the
// result with their capsule's radius, as Depenetrate does.
float SegmentDistance(Vector3 a, Vector3 b, const WorldShape& shape, Vector3* nearest) {
    return SegmentToShape(a, b, shape, nearest);
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    // Bounds takes a full size, hence twice the radius.
    s.aabb = Bounds(center, Vector3::one * (2 * radius));
    return s;
}

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    // Each box axis adds its absolute reach to each world axis. Unit half extents turned 45
    // degrees about y reach 0.707 + 0.707 = 1.414 along x.
    const Vector3 ex = Abs(rotation * Vector3::right) * halfExtents.x +
                       Abs(rotation * Vector3::up) * halfExtents.y +
                       Abs(rotation * Vector3::forward) * halfExtents.z;
    s.aabb = Bounds(center, ex * 2.0f);
    return s;
}

WorldShape WorldShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    // The ends are in world space, so the rotation is not needed. The midpoint serves
    // ContactBetween as a reference.
    s.center = (p0 + p1) * 0.5f;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = radius;
    Bounds b;
    b.SetMinMax(Vector3::Min(p0, p1) - Vector3::one * radius, Vector3::Max(p0, p1) + Vector3::one * radius);
    s.aabb = b;
    return s;
}

Vector3 ClosestPoint(const WorldShape& shape, Vector3 point) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            const Vector3 d = point - shape.center;
            const float len = d.magnitude();
            // Returning the point itself when it is inside also keeps a zero length out of the
            // division.
            return len <= shape.radius ? point : shape.center + d * (shape.radius / len);
        }
        case ShapeKind::Capsule: {
            const Vector3 q = ClosestOnSegment(shape.p0, shape.p1, point);
            const Vector3 d = point - q;
            const float len = d.magnitude();
            return len <= shape.radius ? point : q + d * (shape.radius / len);
        }
        case ShapeKind::Box:
            return ClosestOnBox(shape, point);
    }
    return point;
}

float DistanceToPoint(const WorldShape& shape, Vector3 point) {
    return Vector3::Distance(ClosestPoint(shape, point), point);
}

// The order of the tests matters: each line can assume that the kinds above it are ruled out. A
// sphere is reduced to its centre and a capsule to its segment, with the radius moved to the other
// side of the comparison.
bool Overlaps(const WorldShape& a, const WorldShape& b, float tolerance) {
    if (a.kind == ShapeKind::Sphere) return DistanceToPoint(b, a.center) <= a.radius + tolerance;
    if (b.kind == ShapeKind::Sphere) return DistanceToPoint(a, b.center) <= b.radius + tolerance;
    if (a.kind == ShapeKind::Capsule) return SegmentToShape(a.p0, a.p1, b) <= a.radius + tolerance;
    if (b.kind == ShapeKind::Capsule) return SegmentToShape(b.p0, b.p1, a) <= b.radius + tolerance;
    return BoxBox(a, b, tolerance);
}

// The point lies on or in b, and the normal points from b towards a.
void ContactBetween(const WorldShape& a, const WorldShape& b, Vector3& point, Vector3& normal) {
    Vector3 ref = a.center;
    // A long capsule may touch far from its middle, so its segment's nearest point replaces the
    // centre as the reference.
    if (a.kind == ShapeKind::Capsule) SegmentToShape(a.p0, a.p1, b, &ref);
    point = ClosestPoint(b, ref);
    normal = (ref - point).normalized();
    // When the reference is inside b, ClosestPoint returns it unchanged and the difference is
    // zero. The line between the centres then gives a direction, and up is the last resort for
    // equal centres.
    if (normal == Vector3::zero) normal = (a.center - b.center).normalized();
    if (normal == Vector3::zero) normal = Vector3::up;
}

bool Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, CastResult& out) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return RaySphere(shape.center, shape.radius, origin, direction, maxDistance, out);
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance, out);
        case ShapeKind::Capsule:
            return RayCapsule(shape.p0, shape.p1, shape.radius, origin, direction, maxDistance, out);
    }
    return false;
}

// Moving a sphere against a shape equals casting a ray against the shape grown by the sphere's
// radius. A sphere of radius 0.5 heading for one of radius 1 whose centre is 5 away meets a grown
// radius of 1.5 at distance 3.5.
bool SphereCast(const WorldShape& shape, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                CastResult& out) {
    bool hit = false;
    CastResult best;
    best.distance = kInfinity;
    auto consider = [&](const WorldShape& inflated) {
        CastResult r;
        if (Raycast(inflated, origin, direction, maxDistance, r) && r.distance < best.distance)
            best = r, hit = true;
    };
    switch (shape.kind) {
        case ShapeKind::Sphere:
            consider(WorldShape::Sphere(shape.center, shape.radius + radius));
            break;
        case ShapeKind::Capsule:
            consider(WorldShape::Capsule(shape.p0, shape.p1, shape.radius + radius));
            break;
        case ShapeKind::Box: {
            // An overlap at the start is a miss, as in the ray tests. It must be checked on the
            // whole box, because the origin may be inside one grown piece yet outside another,
            // which would then report a hit.
            if (DistanceToPoint(shape, origin) < radius) return false;
            // The box grown by a sphere is the union of the box grown along each axis and the
            // capsules around its twelve edges.
            const Vector3 h = shape.halfExtents;
            for (int i = 0; i < 3; ++i) {
                Vector3 grown = h;
                grown[i] += radius;
                consider(WorldShape::Box(shape.center, shape.rotation, grown));
            }
            // Four edges run along each axis i, one for each pair of signs on the other two axes j
            // and k.
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                for (float sj : {-1.0f, 1.0f})
                    for (float sk : {-1.0f, 1.0f}) {
                        Vector3 a, b;
                        a[i] = -h[i], b[i] = h[i];
                        a[j] = b[j] = sj * h[j];
                        a[k] = b[k] = sk * h[k];
                        consider(WorldShape::Capsule(shape.center + shape.rotation * a,
                                                     shape.center + shape.rotation * b, radius));
                    }
            }
            break;
        }
    }
    if (!hit) return false;
    out.distance = best.distance;
    out.normal = best.normal;
    // The ray gives the sphere's centre at the hit; stepping back along the normal by the radius
    // gives the contact. In the example above that is 3.5 + 0.5 = 4, the target's surface.
    out.point = origin + direction * best.distance - best.normal * radius;
    return true;
}

bool RayHitsBounds(const Bounds& box, Vector3 origin, Vector3 direction, float maxDistance) {
    const Vector3 mn = box.min(), mx = box.max();
    // Starting at 0 makes an origin inside the bounds count as a hit, unlike RayBox. The result is
    // only yes or no, with no distance or normal.
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(direction[i]) < 1e-12f) {
            if (origin[i] < mn[i] || origin[i] > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - origin[i]) / direction[i], t2 = (mx[i] - origin[i]) / direction[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

}  // namespace engine::physics
