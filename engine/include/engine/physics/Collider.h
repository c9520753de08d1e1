// Colliders: the shapes of game objects in the physics world. A collider takes part in ray casts,
// overlap queries, trigger and collision reports while it is enabled on an active object; its
// world shape follows its transform (position, rotation, lossy scale) at the moment of each query
// and physics step. Owned by its game object; the physics world (PhysicsWorld) lists the active
// ones and runs on the fixed step.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Mesh;
class Rigidbody;
namespace physics {
class World;
struct WorldShape;
}  // namespace physics
namespace detail {
struct PhysicsFields;
}

// One hit of a ray or a swept shape.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;  // the collider's transform
    Ref<Rigidbody> rigidbody;  // the collider's attached rigid body, if any
};

// The world pose a collider's shape is built from.
struct ColliderPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    Vector3 TransformPoint(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

class Collider : public Behaviour {
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and blocks nothing.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    // The rigid body on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider, at its transform's current pose.
    Bounds bounds() const;
    // The position itself when inside the collider, else the nearest point on its surface.
    Vector3 ClosestPoint(Vector3 position) const;
    Vector3 ClosestPointOnBounds(Vector3 position) const;
    // This collider only; masks and trigger settings do not apply. A ray starting inside misses.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // Engine-internal: the world shape at a given pose (scale included).
    virtual physics::WorldShape BuildShape(const ColliderPose& pose) const = 0;
    ColliderPose CurrentPose() const;
    physics::WorldShape CurrentShape() const;

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;
    void OnTransformReplaced() override;
    // Every setter that changes the shape calls this, so the world rebuilds it.
    void ShapeChanged();

private:
    friend struct detail::PhysicsFields;
    friend class physics::World;
    bool isTrigger_ = false;
    int32_t worldSlot_ = -1;  // index in the physics world's list while enabled
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    float radius() const { return radius_; }
    void set_radius(float value);
    physics::WorldShape BuildShape(const ColliderPose& pose) const override;

private:
    friend struct detail::PhysicsFields;
    Vector3 center_;
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    Vector3 size() const { return size_; }
    void set_size(Vector3 value);
    physics::WorldShape BuildShape(const ColliderPose& pose) const override;

private:
    friend struct detail::PhysicsFields;
    Vector3 center_;
    Vector3 size_ = Vector3::one;
};

// Upright along `direction` (0 = X, 1 = Y, 2 = Z of the object); height includes the end caps.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    int direction() const { return direction_; }
    void set_direction(int axis);
    physics::WorldShape BuildShape(const ColliderPose& pose) const override;

private:
    friend struct detail::PhysicsFields;
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Stands for its mesh by the mesh's local bounds: an oriented box at the object's pose (convex
// or not). Added beside a MeshFilter it takes that filter's mesh; without a mesh it uses the
// bounds set with set_meshBounds. A mesh whose bounds change later needs set_sharedMesh again.
class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void set_convex(bool value) { convex_ = value; }
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void set_sharedMesh(Mesh* mesh);
    // The local box the collider stands for: the mesh's bounds, else the ones set here.
    Bounds meshBounds() const;
    void set_meshBounds(const Bounds& localBounds);
    physics::WorldShape BuildShape(const ColliderPose& pose) const override;

protected:
    void OnAttached() override;

private:
    friend struct detail::PhysicsFields;
    bool convex_ = false;
    Ref<Mesh> sharedMesh_;
    Vector3 meshCenter_;
    Vector3 meshSize_ = Vector3::one;
};

}  // namespace engine
