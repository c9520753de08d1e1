// Transform: local pose stored, world pose derived through the parent chain and cached until a
// change marks the subtree stale; the hierarchy (parent, ordered children) and re-parenting with
// or without keeping the world pose.
#include "engine/core/Transform.h"

#include <algorithm>

#include "core/LifecycleDriver.h"
#include "engine/diag/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// A pose field read and written through the setters, so data and copies mark the transform
// changed like code does; a partial object changes only the components it names.
template <class V>
FieldInfo PoseField(std::string name, V (Transform::*get)() const, void (Transform::*set)(const V&)) {
    FieldInfo f;
    f.name = std::move(name);
    f.cppType = typeid(V);
    // Reads through the getter, so the JSON holds the local value. None of the three lambdas uses
    // the resolver or remap argument, since a pose value refers to no other object.
    f.toJson = [get](const void* obj, const ReferenceResolver*) {
        return Json((static_cast<const Transform*>(obj)->*get)());
    };
    f.fromJson = [get, set](void* obj, const Json& j, const ReferenceResolver*) {
        auto* t = static_cast<Transform*>(obj);
        // Starting from the current value is what lets a partial object work: reading only y as 5
        // into (1, 2, 3) stores (1, 5, 3). The whole value then goes through the setter once.
        V value = (t->*get)();
        j.get_to(value);
        (t->*set)(value);
    };
    // Copies the local value, not the world one, so a copy placed under a different parent can end
    // up with a different world pose.
    f.copy = [get, set](void* dst, const void* src, const ObjectRemap&) {
        (static_cast<Transform*>(dst)->*set)((static_cast<const Transform*>(src)->*get)());
    };
    return f;
}

}  // namespace

// Scene documents find the type by this name and its values by the field names below, so renaming
// any of them breaks the documents that use them.
ENGINE_REGISTER(Transform, "Engine.Transform", Component) {
    type.fields.push_back(
        PoseField<Vector3>("localPosition", &Transform::localPosition, &Transform::set_localPosition));
    type.fields.push_back(
        PoseField<Quaternion>("localRotation", &Transform::localRotation, &Transform::set_localRotation));
    type.fields.push_back(
        PoseField<Vector3>("localScale", &Transform::localScale, &Transform::set_localScale));
}

// Visits the whole subtree every time, even where it is already stale, because a descendant's
// world pose depends on each ancestor. A setter on a transform with many descendants therefore
// costs a walk over all of them.
void Transform::MarkChanged() {
    hasChanged = true;
    worldStale_ = inverseStale_ = true;
    if (isRect_) ++rectChanges_;
    for (Transform* child : children_) child->MarkChanged();
}

// Same walk as MarkChanged but leaves hasChanged alone: cached poses are recomputed without the
// transforms being reported as changed.
void Transform::InvalidateWorld() {
    worldStale_ = inverseStale_ = true;
    if (isRect_) ++rectChanges_;
    for (Transform* child : children_) child->InvalidateWorld();
}

void Transform::UpdateWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // parent_->World() has to come first: it brings the parent's cache up to date, and the
        // next two lines read the parent's worldRotation_ and worldScale_ directly.
        world_ = parent_->World() * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // inverseStale_ stays set here; the inverse is worked out only when worldToLocalMatrix asks
    // for it.
    worldStale_ = false;
}

namespace {
// A parent scaled to zero on an axis gives a local scale of 0 there instead of infinity or NaN; 2
// over 4 gives 0.5, 2 over 0 gives 0.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

void Transform::set_localPosition(const Vector3& v) {
    localPosition_ = v;
    MarkChanged();
}
void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = q;
    MarkChanged();
}
void Transform::set_localScale(const Vector3& v) {
    localScale_ = v;
    MarkChanged();
}
Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}
void Transform::set_localEulerAngles(const Vector3& euler) {
    set_localRotation(Quaternion::Euler(euler));
}

void Transform::set_position(const Vector3& v) {
    // Only local values are stored, so the world point is taken into the parent's space. Under an
    // unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0, 0).
    set_localPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(v) : v);
}
void Transform::set_rotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::set_eulerAngles(const Vector3& euler) {
    set_rotation(Quaternion::Euler(euler));
}
// The product of the scales up the chain: exact unless a rotated parent skews a non-uniform scale.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Called for its refresh alone: worldScale_ is valid only after a stale cache has been
    // rebuilt.
    World();
    return worldScale_;
}
// Both local values first, then one change over the subtree (the parent's pose does not depend on
// this transform's, so the values are those of set_position then set_rotation).
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(position) : position;
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
    MarkChanged();
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
void Transform::set_forward(const Vector3& v) {
    // World up is the fixed reference, so any roll the transform had around its forward axis is
    // not kept.
    set_rotation(Quaternion::LookRotation(v, Vector3::up));
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return World();
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    // A world matrix that was rebuilt since the last change clears only worldStale_, which is why
    // the inverse needs its own flag.
    if (worldStale_ || inverseStale_) {
        worldInverse_ = World().inverse();
        inverseStale_ = false;
    }
    return worldInverse_;
}

// Points take translation, rotation and scale; directions take rotation only; vectors take
// rotation and scale. With no rotation, position (5, 0, 0) and scale 2, the input (1, 0, 0)
// becomes (7, 0, 0) as a point, (1, 0, 0) as a direction and (2, 0, 0) as a vector.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    return World().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return World().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Compares a squared length, so a target closer than about 1e-6 units gives no usable
    // direction and the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(direction, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns around the transform's own axes, on the left around the
    // world's. The Self case can stay in local space, because parent * (local * q) equals (parent
    // * local) * q.
    if (relativeTo == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        set_rotation(rotation() * Quaternion::AngleAxis(angle, axis));
    else
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot and adds the pivot back: around (1, 0, 0), a half turn about
    // the y axis takes (3, 0, 0) to (-1, 0, 0). The next line turns the object itself by the same
    // amount.
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // Self uses TransformDirection, so the distance moved is in world units and the object's scale
    // does not stretch it.
    set_position(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// ---- hierarchy ---------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Giving the current parent again, or null to a root, changes nothing, not even the sibling
    // order.
    if (parent == parent_) return;
    GameObject* go = gameObject();
    // IsChildOf also counts the transform itself, so this refuses a transform as its own parent
    // too. A cycle would make the walks up the parent chain and down the children endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: a transform can't become a child of its own descendant", go);
        return;
    }
    if (go->destroying_ || (parent && parent->gameObject()->destroying_)) {
        Debug::LogError("SetParent: the hierarchy of a game object that is being destroyed can't change", go);
        return;
    }
    // The world pose must be read before the links change, since it is derived through the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    // A transform is listed either in its parent's children_ or among its scene's roots, so it
    // leaves one list before joining the other. The erase relies on a set parent_ having this
    // transform in its children_.
    if (parent_)
        parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
    else
        LifecycleDriver::RemoveRoot(go);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // A child lives in the scene of its parent, so the whole subtree moves along when the
        // scenes differ. An object that becomes a root stays in the scene it was in.
        if (parent->gameObject()->scene() != go->scene())
            LifecycleDriver::MoveSubtree(go, parent->gameObject()->scene());
    } else {
        LifecycleDriver::AddRoot(go);
    }
    // Without this the local values stay as they are and the object moves with its new parent, as
    // the scene documents rely on. The fields are written directly so that the single MarkChanged
    // below covers the whole change.
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRotation : worldRotation;
        if (parent) {
            const Vector3 ps = parent->lossyScale();
            // Matches the product of scales that lossyScale reports: world scale 6 under a parent
            // of 3 becomes local 2.
            localScale_ = Vector3(SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                                  SafeDivide(worldScale.z, ps.z));
        } else {
            localScale_ = worldScale;
        }
    }
    MarkChanged();
    // Comes last, when the links, the scene and the pose are all settled.
    LifecycleDriver::HierarchyChanged(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild: index " + std::to_string(index) + " is out of range", gameObject());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Walks one level per path segment and takes the first child of that name without backtracking: if
// two children are named "Arm", "Arm/Hand" looks only in the first. A trailing slash is ignored,
// while a leading or doubled one looks for a child with an empty name.
Transform* Transform::Find(std::string_view pathOrName) const {
    const Transform* at = this;
    while (!pathOrName.empty()) {
        const size_t slash = pathOrName.find('/');
        const std::string_view part = pathOrName.substr(0, slash);
        pathOrName = slash == std::string_view::npos ? std::string_view() : pathOrName.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // An empty path never leaves this transform and counts as nothing found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// True for the transform itself as well as for any ancestor; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

namespace {
std::vector<Transform*> RootTransforms(const Transform* t) {
    std::vector<Transform*> out;
    for (GameObject* go : t->gameObject()->scene()->GetRootGameObjects()) out.push_back(go->transform());
    return out;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    // The roots are held in a named local because list below is a reference to it when there is no
    // parent.
    const std::vector<Transform*> roots = parent_ ? std::vector<Transform*>() : RootTransforms(this);
    const auto& list = parent_ ? parent_->children_ : roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        // Clamped after the removal, so the size is the last valid position: moving A to 2 in A,
        // B, C leaves B, C and inserts at 2, giving B, C, A.
        const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    } else {
        LifecycleDriver::RemoveRoot(gameObject());
        LifecycleDriver::AddRoot(gameObject(), std::max(index, 0));
    }
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    // childCount() still includes this transform, so it is one too many after the removal and the
    // clamp brings it to the end. For a root the large index stands for "after all others".
    SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30);
}

void Transform::DetachChildren() {
    // Iterates over a copy, because SetParent erases each child from children_ during the loop.
    const std::vector<Transform*> children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return LifecycleDriver::Instantiate(original, parent, false, &position, &rotation);
}

}  // namespace engine
