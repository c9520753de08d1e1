// Game objects: creation into the active scene, activation, components and lookups by name, path
// and tag. Lifecycle consequences are left to the lifecycle driver.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <utility>

#include "core/LifecycleDriver.h"
#include "engine/diag/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Builds game objects, attaches their components and finds objects again by name, path or tag.
// Every way of adding a component ends in Attach, which links it to its object before handing it
// to the lifecycle driver; a specialised transform is sent on to ReplaceTransform instead. The
// transform stays at the front of the component list, and transform_ points at that same entry.
// Messages and attachment can run code that destroys objects, so pointers needed afterwards are
// held as Ref and checked again. The searches walk the object registry and consider active objects
// only.
ENGINE_REGISTER(GameObject, "Engine.GameObject", Object) {}

// The transform goes in first because ReplaceTransform swaps components_.front() and then notifies
// components from index 1 onwards.
GameObject::GameObject(std::string name) {
    set_name(std::move(name));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// Ownership passes to the driver together with the active scene, so the returned pointer is for
// use only and must not be deleted by the caller.
GameObject* GameObject::Create(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    LifecycleDriver::AdoptRoot(SceneManager::EnsureActiveScene(), std::move(owned));
    return go;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    LifecycleDriver::HierarchyChanged(this);
}

// Takes ownership in every case: a refused component is freed when the parameter goes out of
// scope. The result is null for a refusal, and also when the component did not survive its own
// attachment.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroying_) {
        Debug::LogError("AddComponent: the game object is being destroyed", this);
        return nullptr;
    }
    if (auto* t = ComponentAs<Transform>(component.get())) {
        // The one swap let through is from a plain Transform to a derived one. A second plain
        // Transform is refused, and so is any transform once a derived one is in place.
        if (typeid(*transform_) != typeid(Transform) || typeid(*t) == typeid(Transform)) {
            Debug::LogError("AddComponent: a game object has exactly one Transform", this);
            return nullptr;
        }
        component.release();
        return ReplaceTransform(std::unique_ptr<Transform>(t));
    }
    Component* c = component.get();
    // The back pointer and the list entry must exist before Attached runs, since the component may
    // look up its object or its siblings from there.
    c->gameObject_ = this;
    if (ComponentAs<MonoBehaviour>(c)) ++monoBehaviours_;
    components_.push_back(std::move(component));
    Ref<Component> alive(c);
    LifecycleDriver::Attached(c);
    return alive.get();
}

// Moves the pose, parent and children to the new transform, leaving the hierarchy as it was. The
// old transform goes to replacedTransforms_ rather than being freed, so raw pointers to it stay
// valid.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = transform_;
    Transform* t = transform.get();
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->hasChanged = old->hasChanged;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    for (Transform* child : t->children_) child->parent_ = t;
    // The new transform takes over the old one's slot in the parent's list, which keeps the
    // sibling order.
    if (Transform* parent = t->parent_)
        std::replace(parent->children_.begin(), parent->children_.end(), old, t);
    t->InvalidateWorld();
    old->parent_ = nullptr;
    old->children_.clear();
    old->InvalidateWorld();  // kept for pointers still held: its pose stands alone now
    ObjectRegistry::Remove(old);  // its handles read absent from here on
    replacedTransforms_.push_back(std::exchange(components_.front(), std::move(transform)));
    transform_ = t;
    Ref<Component> alive(t);
    // Systems that hold the transform (the physics world) move over to the new one.
    for (size_t i = 1; i < components_.size(); ++i) components_[i]->OnTransformReplaced();
    LifecycleDriver::Attached(t);
    return static_cast<Transform*>(alive.get());
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    const TypeInfo* component = TypeRegistry::Find<Component>();
    // The IsA test applies only if Component itself is registered; otherwise the dynamic_cast on
    // the created object decides.
    if (!type.isObject || type.isAbstract || !type.createObject || (component && !type.IsA(*component))) {
        Debug::LogError("AddComponent: '" + type.fullName + "' is not a component type that can be added",
                        this);
        return nullptr;
    }
    std::unique_ptr<Object> obj = type.createObject();
    auto* c = dynamic_cast<Component*>(obj.get());
    if (!c) {
        Debug::LogError("AddComponent: '" + type.fullName + "' is not a component type", this);
        return nullptr;
    }
    obj.release();
    return Attach(std::unique_ptr<Component>(c));
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        Debug::LogError("AddComponent: no registered type named '" + std::string(typeName) + "'", this);
        return nullptr;
    }
    return AddComponent(*type);
}

namespace {

// Behaviours of one object that hold the method, in component order; dead ones are skipped.
bool Deliver(const GameObject* go, std::string_view method, const MessageArg& arg) {
    // Receivers are collected before the first call because a message handler may add or remove
    // components, which would invalidate a loop over the live list.
    std::vector<Ref<MonoBehaviour>> receivers;
    for (auto& c : go->components())
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) receivers.emplace_back(mb);
    bool received = false;
    for (auto& r : receivers) {
        if (!r) continue;
        LifecycleDriver::Guarded(r.get(), [&] { received |= r->ReceiveMessage(method, arg); });
    }
    return received;
}

// Lists a parent before its children, depth first, so a broadcast reaches the root's behaviours
// first.
void CollectTree(const GameObject* go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(const_cast<GameObject*>(go));
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject(), out);
}

}  // namespace

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) const {
    // Sending to an inactive object does nothing and logs nothing; the missing-receiver error is
    // for active objects.
    if (!activeInHierarchy()) return;
    if (!Deliver(this, method, arg))
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver", this);
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) const {
    std::vector<Ref<GameObject>> tree;
    CollectTree(this, tree);
    bool received = false;
    // Activity is tested at delivery, not at collection, so an earlier handler can switch off
    // objects further down the list.
    for (auto& go : tree)
        if (go && go->activeInHierarchy()) received |= Deliver(go.get(), method, arg);
    if (!received) Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver", this);
}

namespace {

GameObject* FindFirst(const std::function<bool(GameObject*)>& match) {
    GameObject* found = nullptr;
    ObjectRegistry::CountSearch();
    ObjectRegistry::ForEach([&](Object* o) {
        // The walk isn't cut short after a match; the remaining entries just return here, which
        // keeps the first match.
        if (found) return;
        if (auto* go = dynamic_cast<GameObject*>(o); go && go->activeInHierarchy() && match(go)) found = go;
    });
    return found;
}

}  // namespace

// A name without a slash matches an object at any depth. With a slash, the first part must name a
// root: "/UI/Panel/Button" gives first "UI" and rest "Panel/Button", which is looked up below that
// root.
GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') == std::string_view::npos)
        return FindFirst([&](GameObject* go) { return go->name() == name; });
    std::string_view path = name;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* result = nullptr;
    // FindFirst's own result would be the root, so the target is passed out through result.
    // Returning false moves on to the next root, so several roots of the same name are each tried.
    FindFirst([&](GameObject* go) {
        if (go->transform()->parent() || go->name() != first) return false;
        Transform* t = rest.empty() ? go->transform() : go->transform()->Find(rest);
        if (!t || !t->gameObject()->activeInHierarchy()) return false;
        result = t->gameObject();
        return true;
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](GameObject* go) { return go->CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ObjectRegistry::CountSearch();
    ObjectRegistry::ForEach([&](Object* o) {
        if (auto* go = dynamic_cast<GameObject*>(o); go && go->activeInHierarchy() && go->CompareTag(tag))
            out.push_back(go);
    });
    return out;
}

}  // namespace engine
