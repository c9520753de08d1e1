// Transform: position, rotation and scale of a game object, and the hierarchy (parent, children
// in sibling order). Every game object has exactly one, as its first component; it cannot be
// removed. World values are derived from the parent chain and kept until a change of this
// transform's local pose, of an ancestor's or of the hierarchy makes them stale.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/MathJson.h"  // serialised pose fields

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& v);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(const Vector3& v);
    Vector3 localEulerAngles() const;
    void set_localEulerAngles(const Vector3& euler);

    // World pose.
    // The translation of the world matrix (the parent's world matrix applied to the local position).
    Vector3 position() const {
        if (!parent_) return localPosition_;
        const Matrix4x4& w = World();
        return {w.m03, w.m13, w.m23};
    }
    void set_position(const Vector3& v);
    Quaternion rotation() const {
        if (!parent_) return localRotation_;
        World();
        return worldRotation_;
    }
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void set_eulerAngles(const Vector3& euler);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // Axes in world space.
    Vector3 forward() const;
    void set_forward(const Vector3& v);
    Vector3 right() const;
    Vector3 up() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    // Hierarchy. Re-parenting updates activeInHierarchy and raises OnEnable/OnDisable as needed.
    Transform* parent() const { return parent_; }
    void set_parent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view pathOrName) const;  // direct child by name, or "a/b" path
    bool IsChildOf(const Transform* other) const;        // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped whenever the local pose of this transform or of an ancestor changes.
    bool hasChanged = false;

    // Counts the changes that can leave a UI rectangle out of line with its values: a change of a
    // RectTransform's local pose, of its place in the hierarchy or of its rectangle values.
    static uint64_t rectChanges() { return rectChanges_; }

private:
    friend class GameObject;
    friend class LifecycleDriver;
    friend class RectTransform;
    // The world pose, brought up to date from the parent's when stale.
    const Matrix4x4& World() const {
        if (worldStale_) UpdateWorld();
        return world_;
    }
    void UpdateWorld() const;
    // After the local pose or the parent changed outside the setters: the world values of the
    // subtree are stale (hasChanged is left as it is).
    void InvalidateWorld();
    // After a change through the setters: hasChanged over the subtree, and its world values stale.
    void MarkChanged();

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // Cached world values; a stale transform has only stale descendants.
    mutable Matrix4x4 world_;
    mutable Matrix4x4 worldInverse_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;

    bool isRect_ = false;  // this is a RectTransform
    static inline uint64_t rectChanges_ = 0;
};

// ---- Hierarchy walks of GameObject (need Transform) ----------------------------------------

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform()->children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform()->children())
        for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

// Instantiate with a pose.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
