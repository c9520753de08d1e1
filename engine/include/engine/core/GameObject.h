// GameObject: a named node of a scene, with a tag, a layer, its own and its hierarchy's active
// state, a transform (always its first component) and components. Owned by its scene; game code
// creates one with GameObject::Create and ends it with Object::Destroy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
struct TypeInfo;

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene, with a Transform.
    static GameObject* Create(std::string name = "New Game Object");
    ~GameObject() override;

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    // Activating wakes the subtree's components (Awake, OnEnable); deactivating raises OnDisable and
    // stops the coroutines of its behaviours.
    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // How many of its components are MonoBehaviours (the receivers of messages and physics reports).
    size_t monoBehaviourCount() const { return monoBehaviours_; }

    // Components. AddComponent wakes the component at once when the object is active. Adding a
    // kind of Transform (RectTransform) replaces the plain Transform, keeping pose and hierarchy
    // (handles to the old one read absent); once it has such a transform, another is refused.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::string_view typeName);  // nullptr (and an error log) when unknown

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    // Searches this object then its children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every behaviour of this object that has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {}) const;
    // Same, on this object and all its descendants.
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {}) const;

    // The first active object with that name anywhere, in creation order (a path "A/B" walks from
    // a root of a loaded scene).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class SceneManager;
    friend class LifecycleDriver;
    friend class Object;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    size_t monoBehaviours_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date by SetActive and re-parenting
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;  // position in its scene's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Transforms replaced by a richer kind: out of the registry (their handles read absent) but
    // freed only with the object, so a pointer still held to one never dangles.
    std::vector<std::unique_ptr<Component>> replacedTransforms_;
};

inline Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
bool GameObject::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}

// Component forwarding.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}

// Sets a referenced object active or inactive; a missing or destroyed one is left alone.
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* target = object.get()) target->SetActive(active);
}

}  // namespace engine

// The hierarchy walks need Transform; they are defined there.
#include "engine/core/Transform.h"
// Find and Instantiate templates of Object.
#include "engine/core/ObjectFind.h"
