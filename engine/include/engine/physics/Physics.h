// Physics: the world's queries (ray and sphere casts, overlap tests, closest points), its settings
// (gravity, whether queries hit triggers, which layer pairs ignore each other) and the records of
// collision reports. Queries see every enabled collider at its transform's current pose, and may
// be called at any time on the main thread. Settings are process-wide.
//
// Reports, at each fixed step: two touching colliders report OnTriggerEnter / OnTriggerStay (each
// step after the enter) / OnTriggerExit when one of them is a trigger and one has a rigid body or
// is a character controller, and OnCollisionEnter / OnCollisionExit when neither is a trigger and
// one has a non-kinematic body. Each report goes to every behaviour of both objects, disabled ones
// included, and to those of a compound body's object, with the OTHER collider. A collider that is
// disabled, or whose object is deactivated, ends its contacts at the next step (back on and still
// touching by then, nothing is reported); one that is destroyed reports its exits at once.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Whether a query reports trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider toward this one
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
    float separation = 0;
};

// What OnCollisionEnter / OnCollisionExit receive: the OTHER side of the contact.
struct Collision {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // this side's velocity minus the other's
    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void set_gravity(Vector3 value);  // default (0, -9.81, 0)
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);  // default true
    // Colliders on these layers neither report triggers nor collisions with each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Gravity, trigger setting and the layer table of ignored pairs back to their defaults.
    static void ResetSettings();

    // Nearest hit first. `direction` need not be unit length (a zero direction hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; colliders it overlaps where it starts are not hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Overlap tests (touching counts). Results are ordered by the colliders' instance ids.
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills at most results.size() colliders and returns how many it stored.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
        int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The point of the collider nearest to `point` were the collider placed at that position and
    // rotation (its scale kept); the point itself when inside. An absent collider gives `point`.
    static Vector3 ClosestPoint(Vector3 point, const Collider* collider, Vector3 position,
                                Quaternion rotation);
};

}  // namespace engine
