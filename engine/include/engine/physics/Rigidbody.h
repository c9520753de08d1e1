// Rigidbody: puts its object (and the colliders on it and its children) under the physics world's
// motion: gravity, forces, drag, axis constraints, integrated at each fixed step (semi-implicit
// Euler), and resting on static colliders below it. A kinematic body moves only when told
// (MovePosition, MoveRotation, its transform). FixedJoint holds a body at a fixed pose relative
// to another body (or to the world). Owned by the game object; the physics world steps them.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace physics {
class World;
}
namespace detail {
struct PhysicsFields;
}

enum class ForceMode {
    Force,          // continuous, mass-dependent: applied over the next fixed step
    Acceleration,   // continuous, mass-independent
    Impulse,        // instantaneous, mass-dependent: velocity changes at once
    VelocityChange  // instantaneous, mass-independent
};

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) != 0;
}

// Kept for the game's settings; the headless world draws nothing, so it changes nothing.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void set_mass(float value);
    float drag() const { return drag_; }
    void set_drag(float value) { drag_ = value < 0 ? 0 : value; }
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value) { angularDrag_ = value < 0 ? 0 : value; }
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value) { useGravity_ = value; }
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints value) { constraints_ = value; }
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void set_interpolation(RigidbodyInterpolation value) { interpolation_ = value; }

    // World velocity in units per second; angular velocity in radians per second about world axes.
    Vector3 velocity() const { return velocity_; }
    void set_velocity(Vector3 value);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void set_angularVelocity(Vector3 value);

    // The body's pose is its transform's world pose. Setting it moves the transform at once.
    Vector3 position() const;
    void set_position(Vector3 value);
    Quaternion rotation() const;
    void set_rotation(Quaternion value);
    // Moves there at the next fixed step (a kinematic body's speed meanwhile counts for contacts).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Torque uses an inertia of the body's mass about every axis.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not integrated until woken (by WakeUp, a force, or a velocity set).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::PhysicsFields;
    friend class physics::World;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 contactVelocity_;  // the velocity before this step's landing, for contact reports
    Vector3 pendingForce_;     // accelerations to apply over the next step
    Vector3 pendingTorque_;
    bool hasMovePosition_ = false;
    Vector3 movePosition_;
    bool hasMoveRotation_ = false;
    Quaternion moveRotation_ = Quaternion::identity;
    bool sleeping_ = false;
    int32_t worldSlot_ = -1;
};

// Holds this object's rigid body so that its `anchor` (local point) stays on the connected body's
// `connectedAnchor` (a local point of that body, or a world point without one) and its rotation
// relative to that body stays as it was when connected. With autoConfigureConnectedAnchor the
// connected anchor is taken from the current poses, so the relative pose is kept as it is. Acts
// on non-kinematic bodies only, after each fixed step's motion.
class FixedJoint : public Component {
public:
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void set_connectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void set_anchor(Vector3 value);
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void set_connectedAnchor(Vector3 value);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void set_autoConfigureConnectedAnchor(bool value);
    bool enablePreprocessing() const { return enablePreprocessing_; }
    void set_enablePreprocessing(bool value) { enablePreprocessing_ = value; }

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::PhysicsFields;
    friend class physics::World;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool enablePreprocessing_ = true;
    // The relative pose, captured on the first step after (re)connecting.
    bool captured_ = false;
    Quaternion relativeRotation_ = Quaternion::identity;
    int32_t worldSlot_ = -1;
};

}  // namespace engine
