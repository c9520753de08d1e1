// Collider components: their shapes at a pose, their queries, and how they join and leave the
// physics world with their enabled state. Also the type registration of every physics component,
// so copies (Instantiate) and authored data carry their settings.
#include <algorithm>
#include <cmath>

#include "physics/Geometry.h"
#include "physics/PhysicsWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/math/MathJson.h"
#include "engine/render/Mesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
// Registration needs the private members behind the properties.
struct PhysicsFields {
    // The fields are named by pointers to private members, so values set through the registry
    // bypass the setters and their clamping.
    static void Collider_(TypeInfo& t) { t.Field("isTrigger", &Collider::isTrigger_); }
    static void Sphere(TypeInfo& t) {
        t.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
    }
    static void Box(TypeInfo& t) {
        t.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
    }
    static void Capsule(TypeInfo& t) {
        t.Field("center", &CapsuleCollider::center_)
            .Field("radius", &CapsuleCollider::radius_)
            .Field("height", &CapsuleCollider::height_)
            .Field("direction", &CapsuleCollider::direction_);
    }
    static void Mesh(TypeInfo& t) {
        // meshCenter and meshSize are registered beside sharedMesh because meshBounds falls back
        // to them when there is no mesh.
        t.Field("convex", &MeshCollider::convex_)
            .Field("sharedMesh", &MeshCollider::sharedMesh_)
            .Field("meshCenter", &MeshCollider::meshCenter_)
            .Field("meshSize", &MeshCollider::meshSize_);
    }
    static void Controller(TypeInfo& t) {
        t.Field("center", &CharacterController::center_)
            .Field("radius", &CharacterController::radius_)
            .Field("height", &CharacterController::height_)
            .Field("slopeLimit", &CharacterController::slopeLimit_)
            .Field("stepOffset", &CharacterController::stepOffset_)
            .Field("skinWidth", &CharacterController::skinWidth_)
            .Field("minMoveDistance", &CharacterController::minMoveDistance_);
    }
    static void Body(TypeInfo& t) {
        t.Field("mass", &Rigidbody::mass_)
            .Field("drag", &Rigidbody::drag_)
            .Field("angularDrag", &Rigidbody::angularDrag_)
            .Field("useGravity", &Rigidbody::useGravity_)
            .Field("isKinematic", &Rigidbody::isKinematic_)
            .Field("constraints", &Rigidbody::constraints_)
            .Field("interpolation", &Rigidbody::interpolation_);
    }
    static void Joint(TypeInfo& t) {
        t.Field("connectedBody", &FixedJoint::connectedBody_)
            .Field("anchor", &FixedJoint::anchor_)
            .Field("connectedAnchor", &FixedJoint::connectedAnchor_)
            .Field("autoConfigureConnectedAnchor", &FixedJoint::autoConfigureConnectedAnchor_)
            .Field("enablePreprocessing", &FixedJoint::enablePreprocessing_);
    }
};
}  // namespace detail

ENGINE_REGISTER(Collider, "Engine.Collider", Behaviour) {
    detail::PhysicsFields::Collider_(type);
}
ENGINE_REGISTER(SphereCollider, "Engine.SphereCollider", Collider) {
    detail::PhysicsFields::Sphere(type);
}
ENGINE_REGISTER(BoxCollider, "Engine.BoxCollider", Collider) {
    detail::PhysicsFields::Box(type);
}
ENGINE_REGISTER(CapsuleCollider, "Engine.CapsuleCollider", Collider) {
    detail::PhysicsFields::Capsule(type);
}
ENGINE_REGISTER(MeshCollider, "Engine.MeshCollider", Collider) {
    detail::PhysicsFields::Mesh(type);
}
ENGINE_REGISTER(CharacterController, "Engine.CharacterController", Collider) {
    detail::PhysicsFields::Controller(type);
}
ENGINE_REGISTER(Rigidbody, "Engine.Rigidbody", Component) {
    detail::PhysicsFields::Body(type);
}
ENGINE_REGISTER(FixedJoint, "Engine.FixedJoint", Component) {
    detail::PhysicsFields::Joint(type);
}

namespace {
// Drops the sign of each component, so a mirrored object still gets positive sizes: (-2, 1, 3)
// becomes (2, 1, 3).
Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float MaxComponent(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

// ---- Collider ----------------------------------------------------------------------------------

void Collider::set_isTrigger(bool value) {
    // The trigger flag changes no geometry, but it takes the same route as a shape change so that
    // the world hears of it.
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Only marks the collider; no shape is built here. CharacterController::Move, for one, calls
    // World::Sync before it sweeps.
    physics::World::Get().MarkDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Looked up on every call and not cached, so the answer follows changes of parent.
    return GetComponentInParent<Rigidbody>(true);
}

ColliderPose Collider::CurrentPose() const {
    const Transform* t = transform();
    return {t->position(), t->rotation(), t->lossyScale()};
}

physics::WorldShape Collider::CurrentShape() const {
    // Built afresh from the live transform, so the queries below see the current pose and do not
    // wait for the world to sync.
    return BuildShape(CurrentPose());
}

Bounds Collider::bounds() const {
    return CurrentShape().aabb;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    // A position inside the collider comes back unchanged.
    return physics::ClosestPoint(CurrentShape(), position);
}

Vector3 Collider::ClosestPointOnBounds(Vector3 position) const {
    // Uses the axis-aligned box, so for a rotated or round collider the result can lie off its
    // real surface.
    return bounds().ClosestPoint(position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    physics::CastResult r;
    // A zero direction is a miss. On any miss hitInfo keeps what the caller had in it.
    if (ray.direction() == Vector3::zero ||
        !physics::Raycast(CurrentShape(), ray.origin(), ray.direction(), maxDistance, r))
        return false;
    // The cast is needed because this query is const while the hit carries a non-const reference
    // to the collider.
    hitInfo = RaycastHit{r.point,
                         r.normal,
                         r.distance,
                         Ref<Collider>(const_cast<Collider*>(this)),
                         Ref<Transform>(transform()),
                         Ref<Rigidbody>(attachedRigidbody())};
    return true;
}

void Collider::OnAttached() {
    // Attaching does not add the collider to the world; that waits for OnComponentEnabledChanged.
    physics::World::Get().EnsureInLoop();
}

void Collider::OnTransformReplaced() {
    // The world's records carry a transform of their own, which the controller's Blocks test
    // reads, so the world must be told when the collider's transform is replaced.
    physics::World::Get().Retarget(this);
}

void Collider::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        physics::World::Get().AddCollider(this);
    else  // a collider being destroyed reports its exits now, while its hierarchy is intact
        physics::World::Get().RemoveCollider(this, IsDestroyPending());
}

void Collider::OnBeforeDestroy() {
    // Passes true outright, the value the disable path passes for a pending destroy, so exits are
    // reported at once here too.
    physics::World::Get().RemoveCollider(this, true);
}

// ---- shapes --------------------------------------------------------------------------------------

void SphereCollider::set_center(Vector3 value) {
    center_ = value;
    ShapeChanged();
}
void SphereCollider::set_radius(float value) {
    radius_ = std::max(value, 0.0f);
    ShapeChanged();
}
// A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale (1,
// -3, 2) gives 1.5.
physics::WorldShape SphereCollider::BuildShape(const ColliderPose& pose) const {
    return physics::WorldShape::Sphere(pose.TransformPoint(center_),
                                       radius_ * MaxComponent(AbsScale(pose.scale)));
}

void BoxCollider::set_center(Vector3 value) {
    center_ = value;
    ShapeChanged();
}
void BoxCollider::set_size(Vector3 value) {
    // Negative sizes are folded to positive rather than clamped to zero as a radius is.
    size_ = AbsScale(value);
    ShapeChanged();
}
// The shape wants half extents. Size (2, 1, 4) with scale (1, -2, 0.5) gives (2, -2, 2), then (2,
// 2, 2) without signs, then (1, 1, 1) halved.
physics::WorldShape BoxCollider::BuildShape(const ColliderPose& pose) const {
    return physics::WorldShape::Box(pose.TransformPoint(center_), pose.rotation,
                                    AbsScale(Vector3::Scale(size_, pose.scale)) * 0.5f);
}

void CapsuleCollider::set_center(Vector3 value) {
    center_ = value;
    ShapeChanged();
}
void CapsuleCollider::set_radius(float value) {
    radius_ = std::max(value, 0.0f);
    ShapeChanged();
}
void CapsuleCollider::set_height(float value) {
    height_ = std::max(value, 0.0f);
    ShapeChanged();
}
void CapsuleCollider::set_direction(int axis) {
    // The value indexes a Vector3, 0 for x, 1 for y and 2 for z, so anything else is pulled to the
    // nearest end.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}
physics::WorldShape CapsuleCollider::BuildShape(const ColliderPose& pose) const {
    // Clamped again because the registered field can be filled without passing through
    // set_direction, and a bad index would reach past the vector.
    const int axis = std::clamp(direction_, 0, 2);
    Vector3 local;
    local[axis] = 1;
    const Vector3 s = AbsScale(pose.scale);
    // The radius follows the larger scale of the two axes across the capsule. For axis 1 the
    // modulo picks 2 and 0, that is z and x.
    const float radius = radius_ * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half is the distance from the centre to each end sphere's centre. Height 2 and radius 0.5 at
    // scale 1 give 0.5, so the ends reach 1 each way. When the radius exceeds half the height this
    // is 0 and the capsule becomes a sphere taller than the height.
    const float half = std::max(height_ * s[axis] * 0.5f - radius, 0.0f);
    const Vector3 c = pose.TransformPoint(center_);
    const Vector3 along = pose.rotation * local * half;
    return physics::WorldShape::Capsule(c - along, c + along, radius);
}

void MeshCollider::OnAttached() {
    Collider::OnAttached();
    // The filter's mesh is adopted only when none is set, so a mesh chosen earlier is kept.
    if (const auto* filter = GetComponent<MeshFilter>(); filter && !sharedMesh_)
        sharedMesh_ = filter->sharedMesh();
}

void MeshCollider::set_sharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    ShapeChanged();
}

Bounds MeshCollider::meshBounds() const {
    // A mesh takes precedence, so bounds stored by set_meshBounds count only while there is none.
    if (const Mesh* mesh = sharedMesh_.get()) return mesh->bounds();
    return Bounds(meshCenter_, meshSize_);
}

void MeshCollider::set_meshBounds(const Bounds& localBounds) {
    meshCenter_ = localBounds.center();
    meshSize_ = AbsScale(localBounds.size());
    ShapeChanged();
}
// Collision uses the oriented box around the mesh bounds, not the triangles. Extents are already
// half sizes, so there is no halving as in BoxCollider: extents (1, 1, 1) with scale (3, 1, 1)
// give (3, 1, 1).
physics::WorldShape MeshCollider::BuildShape(const ColliderPose& pose) const {
    const Bounds local = meshBounds();
    return physics::WorldShape::Box(pose.TransformPoint(local.center()), pose.rotation,
                                    AbsScale(Vector3::Scale(local.extents(), pose.scale)));
}

}  // namespace engine
