// Rigidbody and FixedJoint components: their settings, the forces they collect for the next fixed
// step, and how they join and leave the physics world with their object's active state.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "physics/PhysicsWorld.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Zeroes the axes that k freezes. The rotation flag picks which set of flags is tested, so a body
// frozen in position along X still takes an angular change about X.
Vector3 Masked(Vector3 v, RigidbodyConstraints k, bool rotation) {
    const RigidbodyConstraints x =
        rotation ? RigidbodyConstraints::FreezeRotationX : RigidbodyConstraints::FreezePositionX;
    const RigidbodyConstraints y =
        rotation ? RigidbodyConstraints::FreezeRotationY : RigidbodyConstraints::FreezePositionY;
    const RigidbodyConstraints z =
        rotation ? RigidbodyConstraints::FreezeRotationZ : RigidbodyConstraints::FreezePositionZ;
    if (HasConstraint(k, x)) v.x = 0;
    if (HasConstraint(k, y)) v.y = 0;
    if (HasConstraint(k, z)) v.z = 0;
    return v;
}

// Continuous modes wait for the next step; instantaneous ones change the velocity at once.
void Apply(Vector3 amount, ForceMode mode, float mass, Vector3& pending, Vector3& velocity,
           RigidbodyConstraints constraints, bool rotation) {
    // Force and Impulse divide by mass, the other two don't. With mass 2 and amount (4, 0, 0),
    // Force adds (2, 0, 0) to pending and Impulse adds (2, 0, 0) to velocity, while Acceleration
    // and VelocityChange add the full (4, 0, 0).
    switch (mode) {
        case ForceMode::Force:
            // Frozen axes stay in the pending sum; only the direct velocity changes below are
            // masked here.
            pending += amount / mass;
            break;
        case ForceMode::Acceleration:
            pending += amount;
            break;
        case ForceMode::Impulse:
            velocity += Masked(amount / mass, constraints, rotation);
            break;
        case ForceMode::VelocityChange:
            velocity += Masked(amount, constraints, rotation);
            break;
    }
}
}  // namespace

void Rigidbody::set_mass(float value) {
    // Apply divides by mass_, so zero and negative values are raised to a tiny positive mass.
    mass_ = std::max(value, 1e-7f);
}

void Rigidbody::set_isKinematic(bool value) {
    isKinematic_ = value;
    sleeping_ = false;
}

void Rigidbody::set_velocity(Vector3 value) {
    velocity_ = value;
    // Sleep zeroes both velocities, so writing one wakes the body, even when the new value is
    // zero.
    sleeping_ = false;
}

void Rigidbody::set_angularVelocity(Vector3 value) {
    angularVelocity_ = value;
    sleeping_ = false;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
void Rigidbody::set_position(Vector3 value) {
    transform()->set_position(value);
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::set_rotation(Quaternion value) {
    transform()->set_rotation(value);
}

// Only notes the target: the transform is untouched here, and a second call before the target is
// used replaces the first. set_position, by contrast, writes the transform at once.
void Rigidbody::MovePosition(Vector3 position) {
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    sleeping_ = false;
    Apply(force, mode, mass_, pendingForce_, velocity_, constraints_, false);
}

// Shares Apply with AddForce, passing the angular sums and selecting the rotation constraints.
// mass_ is the divisor here too.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    sleeping_ = false;
    Apply(torque, mode, mass_, pendingTorque_, angularVelocity_, constraints_, true);
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // With both velocities cleared, a later WakeUp starts from rest and doesn't bring back the old
    // motion.
    velocity_ = angularVelocity_ = Vector3::zero;
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
}

void Rigidbody::OnAttached() {
    physics::World::Get().EnsureInLoop();
}

void Rigidbody::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        physics::World::Get().AddBody(this);
    else
        physics::World::Get().RemoveBody(this);
}

void Rigidbody::OnBeforeDestroy() {
    // AddBody was given a bare pointer, so the world has to let go of it before the body is gone.
    physics::World::Get().RemoveBody(this);
}

// ---- FixedJoint --------------------------------------------------------------------------------

void FixedJoint::set_connectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // All four setters of the joint clear captured_, so what was captured for the old body or
    // anchors no longer counts as current.
    captured_ = false;
}
void FixedJoint::set_anchor(Vector3 value) {
    anchor_ = value;
    captured_ = false;
}
void FixedJoint::set_connectedAnchor(Vector3 value) {
    connectedAnchor_ = value;
    captured_ = false;
}
void FixedJoint::set_autoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    captured_ = false;
}

void FixedJoint::OnAttached() {
    physics::World::Get().EnsureInLoop();
}

void FixedJoint::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        physics::World::Get().AddJoint(this);
    else
        physics::World::Get().RemoveJoint(this);
}

void FixedJoint::OnBeforeDestroy() {
    // The world must drop its pointer to the joint, as it does for a body.
    physics::World::Get().RemoveJoint(this);
}

}  // namespace engine
