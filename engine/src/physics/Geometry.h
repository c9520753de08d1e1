// Geometry of the physics world: the three convex shapes every collider reduces to (sphere,
// oriented box, capsule), in world space, and the tests the world needs on them: bounds, closest
// points, overlap within a tolerance, ray casts and sphere casts. Plain values; no clock, no owner.
#pragma once

#include "engine/math/Math.h"

namespace engine::physics {

enum class ShapeKind { Sphere, Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;                              // sphere and box centre, capsule midpoint
    Quaternion rotation = Quaternion::identity;  // box orientation
    Vector3 halfExtents;                         // box
    float radius = 0;                            // sphere and capsule
    Vector3 p0, p1;                              // capsule segment ends
    Bounds aabb;

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static WorldShape Capsule(Vector3 p0, Vector3 p1, float radius);
};

// A hit of a ray (or of a swept sphere) on a shape: distance along the ray, the contact point on
// the shape's surface and the surface normal there.
struct CastResult {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

// The point itself when it lies inside the shape, else the nearest point of its surface.
Vector3 ClosestPoint(const WorldShape& shape, Vector3 point);
float DistanceToPoint(const WorldShape& shape, Vector3 point);
// True when the shapes overlap or are closer than `tolerance`.
bool Overlaps(const WorldShape& a, const WorldShape& b, float tolerance = 0.0f);
// Distance from segment ab to the shape (0 when they meet), with the segment's nearest point.
float SegmentDistance(Vector3 a, Vector3 b, const WorldShape& shape, Vector3* nearest = nullptr);
// A point where the shapes touch and the normal pointing from b toward a (approximate for boxes).
void ContactBetween(const WorldShape& a, const WorldShape& b, Vector3& point, Vector3& normal);
// A ray starting inside the shape does not hit it. `direction` has unit length.
bool Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, CastResult& out);
// A sphere of `radius` swept along the ray; shapes it overlaps at the start are not hit.
bool SphereCast(const WorldShape& shape, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                CastResult& out);
// Slab test of a ray against a box: the entry distance (0 when starting inside).
bool RayHitsBounds(const Bounds& box, Vector3 origin, Vector3 direction, float maxDistance);

}  // namespace engine::physics
