// CharacterController moves. A move is three sweeps of the capsule: up (the motion's rise plus the
// step offset when moving sideways), sideways (sliding along what it meets, up to four times;
// walkable slopes are climbed), and down (the motion's fall plus the step lift). Sweeps test
// spheres spaced along the capsule against the solid colliders in the way (not triggers, not the
// controller's own object or children), stopping a millimetre short. Overlaps at the start are
// pushed out first. Where no collider is below, the walkable area of the navigation mesh is the
// floor.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "physics/Geometry.h"
#include "physics/NavMeshInternal.h"
#include "physics/PhysicsWorld.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using physics::ColliderRecord;
using physics::World;
using physics::WorldShape;

constexpr float kSkin = 1e-3f;

enum class Spheres { All, Bottom, Top };

struct Mover {
    CharacterController* self;
    World& world;
    Quaternion rotation;
    Vector3 scale;
    int layer;

    WorldShape ShapeAt(Vector3 position) const { return self->BuildShape({position, rotation, scale}); }

    bool Blocks(const ColliderRecord& o) const {
        return o.collider != self && !o.trigger && world.LayersCollide(layer, o.Layer()) &&
               !o.transform->IsChildOf(self->transform());
    }

    // How far the capsule at `position` can travel along `dir` (unit) up to `distance`.
    float Sweep(Vector3 position, Vector3 dir, float distance, Spheres which, Vector3& normal, bool& hit,
                Vector3* point = nullptr) const {
        hit = false;
        if (distance <= 0) return 0;
        const WorldShape s = ShapeAt(position);
        // The spheres' centres, in a list kept between sweeps (a move sweeps three times a frame).
        static thread_local std::vector<Vector3> centers;
        centers.clear();
        if (which == Spheres::Bottom) {
            centers.push_back(s.p0);
        } else if (which == Spheres::Top) {
            centers.push_back(s.p1);
        } else {
            const float len = Vector3::Distance(s.p0, s.p1);
            const int n = std::max(1, static_cast<int>(std::ceil(len / std::max(s.radius * 0.5f, 1e-3f))));
            for (int i = 0; i <= n; ++i)
                centers.push_back(Vector3::Lerp(s.p0, s.p1, static_cast<float>(i) / n));
        }
        Bounds area = s.aabb;
        area.Encapsulate(ShapeAt(position + dir * distance).aabb);
        area.Expand(4 * kSkin);
        float best = distance + kSkin;
        world.ForEachCandidate(area, [&](ColliderRecord& o) {
            if (!Blocks(o)) return;
            for (const Vector3& c : centers) {
                physics::CastResult r;
                if (physics::SphereCast(o.shape, c, s.radius, dir, best, r) && r.distance < best) {
                    best = r.distance;
                    normal = r.normal;
                    hit = true;
                    if (point) *point = r.point;
                }
            }
        });
        return hit ? std::max(best - kSkin, 0.0f) : distance;
    }

    // Pushes the capsule out of solid colliders it overlaps (the deepest first, a few rounds).
    Vector3 Depenetrate(Vector3 position) const {
        for (int round = 0; round < 3; ++round) {
            const WorldShape s = ShapeAt(position);
            Vector3 push;
            world.ForEachCandidate(s.aabb, [&](ColliderRecord& o) {
                if (!Blocks(o)) return;
                Vector3 q;
                const float d = physics::SegmentDistance(s.p0, s.p1, o.shape, &q);
                if (d >= s.radius) return;
                const Vector3 c = physics::ClosestPoint(o.shape, q);
                const Vector3 away = q - c;
                const float len = away.magnitude();
                const Vector3 out = len > 1e-6f
                                        ? away / len * (s.radius - len + kSkin)
                                        : Vector3(0, o.shape.aabb.max().y - (s.p0.y - s.radius) + kSkin, 0);
                if (out.sqrMagnitude() > push.sqrMagnitude()) push = out;
            });
            if (push == Vector3::zero) break;
            position += push;
        }
        return position;
    }

    float Bottom(Vector3 position) const {
        const WorldShape s = ShapeAt(position);
        return std::min(s.p0.y, s.p1.y) - s.radius;
    }
};

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// One attempt at a move from `pos`; false when a step lift ended on an unwalkable ledge (then
// `pos` and `flags` are left as they were).
bool MoveFrom(const Mover& m, float stepOffset, float slopeLimit, Vector3& pos, Vector3 motion,
              bool allowStep, CollisionFlags& flags) {
    const float cosSlope = std::cos(slopeLimit * Mathf::Deg2Rad);
    CollisionFlags f = CollisionFlags::None;
    Vector3 p = pos;
    const float startBottom = m.Bottom(p);
    Vector3 normal;
    bool hit = false;

    const Vector3 sideways = Flat(motion);
    const float lift = allowStep && sideways.sqrMagnitude() > 1e-12f ? stepOffset : 0.0f;
    const float rise = std::max(motion.y, 0.0f);
    float lifted = 0;
    if (rise + lift > 0) {
        const float d = m.Sweep(p, Vector3::up, rise + lift, Spheres::Top, normal, hit);
        p.y += d;
        if (hit && d < rise) f = f | CollisionFlags::Above;
        lifted = std::max(d - rise, 0.0f);
    }

    Vector3 remaining = sideways;
    for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
        const float dist = remaining.magnitude();
        const Vector3 dir = remaining / dist;
        const float d = m.Sweep(p, dir, dist, Spheres::All, normal, hit);
        p += dir * d;
        if (!hit) break;
        const Vector3 rest = dir * (dist - d);
        if (normal.y >= cosSlope) {
            remaining = Vector3::ProjectOnPlane(rest, normal);  // a walkable slope: go up it
            continue;
        }
        f = f | CollisionFlags::Sides;
        const Vector3 across = Flat(normal).normalized();
        if (across == Vector3::zero) break;
        remaining = Flat(rest - across * Vector3::Dot(rest, across));
    }

    const float fall = std::max(-motion.y, 0.0f) + lifted;
    if (fall > 0) {
        Vector3 contact;
        const float d = m.Sweep(p, Vector3::down, fall, Spheres::Bottom, normal, hit, &contact);
        p.y -= d;
        // Standing on a steep contact (a ledge's edge) is fine while it is no higher than a step.
        if (hit && lifted > 0 && normal.y < cosSlope && contact.y > startBottom + stepOffset + kSkin)
            return false;
        if (hit && normal.y > 0) f = f | CollisionFlags::Below;
    }
    if (!HasFlag(f, CollisionFlags::Below)) {
        float ground = 0;
        const float bottom = m.Bottom(p);
        if (nav::GroundHeight(p.x, p.z, startBottom + stepOffset + kSkin, ground) &&
            bottom <= ground + kSkin && (fall > 0 || bottom < ground)) {
            p.y += ground - bottom;
            f = f | CollisionFlags::Below;
        }
    }
    pos = p;
    flags = f;
    return true;
}

}  // namespace

void CharacterController::set_center(Vector3 value) {
    center_ = value;
    ShapeChanged();
}
void CharacterController::set_radius(float value) {
    radius_ = std::max(value, 0.0f);
    ShapeChanged();
}
void CharacterController::set_height(float value) {
    height_ = std::max(value, 0.0f);
    ShapeChanged();
}

// Always upright (the object's rotation turns only the centre offset); radius scales with the
// larger horizontal scale, height with the vertical one.
physics::WorldShape CharacterController::BuildShape(const ColliderPose& pose) const {
    const Vector3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    const float radius = radius_ * std::max(s.x, s.z);
    const float half = std::max(height_ * s.y * 0.5f - radius, 0.0f);
    const Vector3 c = pose.TransformPoint(center_);
    return physics::WorldShape::Capsule(c - Vector3::up * half, c + Vector3::up * half, radius);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("CharacterController.Move called on inactive controller", this);
        return CollisionFlags::None;
    }
    Transform* t = transform();
    const Vector3 start = t->position();
    const float dt = Time::deltaTime();
    if (motion.magnitude() < minMoveDistance_) {
        velocity_ = Vector3::zero;
        collisionFlags_ = CollisionFlags::None;
        return collisionFlags_;
    }
    World& world = World::Get();
    world.Sync();
    const Mover m{this, world, t->rotation(), t->lossyScale(), gameObject()->layer()};
    Vector3 pos = m.Depenetrate(start);
    CollisionFlags flags = CollisionFlags::None;
    // A step lift that ends on a ledge too steep to stand on is undone: the move is made again flat.
    if (!MoveFrom(m, stepOffset_, slopeLimit_, pos, motion, true, flags))
        MoveFrom(m, stepOffset_, slopeLimit_, pos, motion, false, flags);

    t->set_position(pos);
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3::zero;
    collisionFlags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace engine
