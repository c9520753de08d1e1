// Object: the base of everything the engine owns (game objects, components, settings assets), and
// Ref<T>, the handle game code keeps to one. A Ref reads as absent once its target is destroyed,
// wherever it is stored (a field, a static, a list, an event), so nothing dangles.
// Objects are owned by the engine (game objects by their scene, components by their game object,
// assets by the resource cache); game code never deletes them, it calls Object::Destroy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;
class Transform;
struct TypeInfo;

namespace detail {
// Shared between an object and every handle to it; the object clears `target` when it dies.
struct ObjectAnchor {
    Object* target = nullptr;
};
}  // namespace detail

// A weak, typed handle. Copyable and cheap; compares by identity; false once the target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj);  // defined below, after Object
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor_), ptr_(other.ptr_) {}

    T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Identity of the target, stable after destruction (two refs to one dead object stay equal).
    const void* identity() const { return anchor_.get(); }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == nullptr ? o.get() == nullptr : identity() == o.identity();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::ObjectAnchor> anchor_;
    T* ptr_ = nullptr;
};

// Maps objects of a template to their copies during Instantiate; objects outside the template map
// to themselves.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual Object* Map(Object* original) const = 0;
    template <class T>
    Ref<T> MapRef(const Ref<T>& r) const {
        Object* o = r.get();
        if (!o) return Ref<T>();
        return Ref<T>(dynamic_cast<T*>(Map(o)));
    }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual so a component answers with its game object's name wherever it is seen as an Object.
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string name) { name_ = std::move(name); }
    // Unique for the process; never reused.
    int64_t GetInstanceID() const { return instanceId_; }
    // The registered type of this object (nullptr when its class was never registered).
    const TypeInfo* GetType() const;
    // True once Destroy was called on it (it still reads present until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

    // Destroys at the end of the current frame: for a game object, the whole subtree; for a
    // component, that component. A delay > 0 waits that many seconds of scaled time first.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys at once (OnDisable, then OnDestroy, children included).
    static void DestroyImmediate(Object* obj);
    // Keeps a root game object (or the object of a component) across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Copies a game object's whole subtree (or the subtree of a component's object, returning the
    // copy's matching component) with the serialised field values of its components; references
    // into the template point into the copy, others are kept. The copy's active state is the
    // template's; it belongs to the active scene unless given a parent.
    static GameObject* Instantiate(const GameObject* original);
    static GameObject* Instantiate(const GameObject* original, Transform* parent,
                                   bool instantiateInWorldSpace = false);
    // A component's copy is the matching component of the copied object; a settings asset is
    // copied field by field. Copying a component type that was never registered logs an error and
    // leaves that component out (it has no factory).
    template <class T>
    static T* Instantiate(const T* original);
    template <class T>
    static T* Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace = false);
    // With a world position and rotation (declared in Transform.h, which has the maths types).

    // Every object of (or derived from) T, in creation order; inactive ones only when asked.
    // Assets count as always active. (Defined in ObjectFind.h, included by GameObject.h.)
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    const std::shared_ptr<detail::ObjectAnchor>& anchor() const { return anchor_; }

protected:
    // Called by the engine when the object really goes away (after OnDestroy for behaviours).
    virtual void OnObjectDestroyed() {}

private:
    friend class ObjectRegistry;
    std::string name_;
    int64_t instanceId_;
    bool destroyPending_ = false;
    size_t registrySlot_ = 0;  // position in the object registry
    std::shared_ptr<detail::ObjectAnchor> anchor_;

public:
    // Engine-internal: mark/unmark destroy pending (used by the object registry).
    void MarkDestroyPending() { destroyPending_ = true; }
};

template <class T>
Ref<T>::Ref(T* obj) {
    if (obj) {
        anchor_ = static_cast<const Object*>(obj)->anchor();
        ptr_ = obj;
    }
}

// Engine-internal view of all live objects, used by the Find* calls and by destruction.
class ObjectRegistry {
public:
    static void Add(Object* obj);
    static void Remove(Object* obj);  // clears the anchor: every Ref now reads absent
    // Calls fn for each live object in creation order; objects added during the walk are skipped,
    // removed ones are not visited.
    static void ForEach(const std::function<void(Object*)>& fn);
    static size_t Count();
    // Whole-registry searches (FindObjectOfType, FindObjectsOfType, GameObject::Find and the tag
    // finds) since the process began: a frame that should search nothing can be checked by it.
    static uint64_t SearchCount();
    static void CountSearch();
    // Whether the object that had instance id `id` at `obj` is still live. `obj` may have been
    // freed since: only live objects are read. Made for error paths; costs a registry walk when the
    // object is not found at its last known place.
    static bool StillLive(const Object* obj, size_t slotHint, int64_t id);
    static size_t SlotOf(const Object* obj) { return obj->registrySlot_; }
};

namespace detail {
// Shared by the Find and Instantiate templates (ObjectFind.h).
bool CountsAsActive(const Object* obj);
Object* InstantiateObject(const Object* original, Transform* parent, bool worldPositionStays);
}  // namespace detail

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.identity());
    }
};
