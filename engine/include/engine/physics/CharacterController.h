// CharacterController: an upright capsule moved by game code (Move, SimpleMove) that slides along
// the solid colliders it meets instead of passing through them, climbs steps up to stepOffset and
// stands on the ground: the top of the solid collider below it or, where there is none, the
// walkable area of the navigation mesh. It is a collider too (triggers report it). Moves happen
// when called, on the main thread; the game object owns it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
    CollidedSides = Sides,
    CollidedAbove = Above,
    CollidedBelow = Below
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class CharacterController : public Collider {
public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void set_slopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void set_stepOffset(float value) { stepOffset_ = value < 0 ? 0 : value; }
    float skinWidth() const { return skinWidth_; }
    void set_skinWidth(float value) { skinWidth_ = value < 0 ? 0 : value; }
    float minMoveDistance() const { return minMoveDistance_; }
    void set_minMoveDistance(float value) { minMoveDistance_ = value < 0 ? 0 : value; }

    // Moves by `motion` (world units), stopping at and sliding along solid colliders. Returns
    // which sides touched something. A disabled controller does not move.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (units per second, vertical part ignored) for this frame's delta time,
    // falling under gravity while not grounded. Returns isGrounded.
    bool SimpleMove(Vector3 speed);
    bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // Displacement of the last move divided by the frame's delta time.
    Vector3 velocity() const { return velocity_; }

    physics::WorldShape BuildShape(const ColliderPose& pose) const override;

private:
    friend struct detail::PhysicsFields;
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's accumulated downward speed
};

}  // namespace engine
