// Component, Behaviour and MonoBehaviour: what game code attaches to game objects.
// The engine calls a MonoBehaviour's callbacks on the main thread in its frame order
// (see Engine.h): Awake once when its object is first active in the hierarchy (even when the
// behaviour is disabled), OnEnable when active and enabled, Start once before its first Update,
// then FixedUpdate / Update / LateUpdate each frame, OnDisable when deactivated or disabled, and
// OnDestroy when destroyed. An exception escaping a callback is logged with the object's name and
// stops only that callback. Components are owned by their game object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
struct Collision;
class Coroutine;
class Routine;
using CoroutineHandle = std::shared_ptr<Coroutine>;

// The argument of a message sent by name (SendMessage, animation events).
using MessageArg = std::variant<std::monostate, int, float, std::string, Object*>;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    inline Transform* transform() const;  // defined with GameObject
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const override;  // the game object's name
    void set_name(std::string name) override;

    // Same lookups as GameObject's, from this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    bool TryGetComponent(T*& out) const;

    void SendMessage(std::string_view method, const MessageArg& arg = {}) const;

    // Components come from pools by size, so the behaviours the frame loop walks lie close
    // together in memory (sanitizer builds use the plain heap, to keep use-after-free reports).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

protected:
    // Engine-side hooks that built-in components (colliders, animators, cameras, ...) use to join
    // and leave their systems. Lifecycle for every component, not only behaviours.
    virtual void OnAttached() {}                  // right after AddComponent, before Awake
    virtual void OnComponentEnabledChanged(bool)  // active-and-enabled state changed
    {}
    virtual void OnBeforeDestroy() {}  // just before the component is freed
    virtual void OnTransformReplaced() {}  // the object's transform became a richer kind (a UI rectangle)

private:
    friend class GameObject;
    friend class LifecycleDriver;
    GameObject* gameObject_ = nullptr;
    // Lifecycle state kept by the engine's lifecycle driver.
    bool enabledNotified_ = false;  // OnEnable / OnComponentEnabledChanged(true) delivered, not undone
    bool destroying_ = false;       // destruction under way: no callback may re-enable it
    bool wakeDeferred_ = false;     // waiting for a scene load or a copy to finish before waking
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    inline bool isActiveAndEnabled() const;  // defined with GameObject

private:
    friend class LifecycleDriver;
    bool enabled_ = true;
};

class MonoBehaviour : public Behaviour {
public:
    // Lifecycle (override what you need).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions of the three per-frame methods do nothing and tell the engine so: a
    // behaviour that does not override one is not called for it again (an override has no base
    // work to call).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics, animation and particle callbacks, raised by the world runtime. The base versions
    // of the five physics messages do nothing and tell the engine so, as the per-frame methods
    // do: a behaviour that does not override one is not sent it again.
    virtual void OnTriggerEnter(Collider* other);
    virtual void OnTriggerStay(Collider* other);
    virtual void OnTriggerExit(Collider* other);
    virtual void OnCollisionEnter(const Collision& collision);
    virtual void OnCollisionExit(const Collision& collision);
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnParticleSystemStopped() {}

    // Coroutines owned by this behaviour: stopped by StopCoroutine / StopAllCoroutines and by
    // deactivating or destroying the object, not by disabling the behaviour.
    CoroutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const CoroutineHandle& coroutine);
    void StopAllCoroutines();

    // Calls a method by name after a delay of scaled seconds (and then every `repeatRate`).
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Methods reachable by name (SendMessage, Invoke, animation events). A behaviour registers
    // them, usually in its constructor.
    using MessageHandler = std::function<void(const MessageArg&)>;
    void RegisterMessage(std::string name, MessageHandler handler);
    void RegisterMessage(std::string name, std::function<void()> handler);
    // Returns true when this behaviour has the method (it is then called).
    bool ReceiveMessage(std::string_view method, const MessageArg& arg);

    // Engine-internal: the physics messages, as bits, and whether this behaviour may have a
    // handler for one (false once the base version was called).
    enum ContactMessage : uint8_t {
        kTriggerEnterMessage = 1,
        kTriggerStayMessage = 2,
        kTriggerExitMessage = 4,
        kCollisionEnterMessage = 8,
        kCollisionExitMessage = 16,
    };
    bool MayHandle(ContactMessage message) const { return (noContactHandler_ & message) == 0; }

private:
    friend class LifecycleDriver;
    std::unordered_map<std::string, MessageHandler> messages_;
    // Lifecycle state kept by the engine's lifecycle driver.
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int32_t runSlot_ = -1;  // index in the per-frame dispatch list, -1 when not listed
    uint8_t notOverridden_ = 0;  // per-frame methods found not overridden (the driver's phase bits)
    uint8_t noContactHandler_ = 0;  // physics messages found not overridden (ContactMessage bits)
};

namespace detail {

struct Overflow;

// What each concrete component class answered to "is it a T?", keyed by its type_info: after the
// first look, a component lookup costs a read of the object's type and a probe of a small table
// instead of a walk of the class hierarchy comparing type names.
struct ComponentKinds {
    static constexpr size_t kSlots = 64;
    static constexpr size_t kProbes = 8;
    const std::type_info* type[kSlots] = {};
    bool isT[kSlots] = {};
    // Classes that found this table full around their slot (a wide base such as MonoBehaviour
    // meets every class of the game) go to a larger table, which grows as needed. It is made on
    // first need and kept until the program ends.
    Overflow* overflow = nullptr;
};

// The overflow table's answer for `type`: 1 a T, 0 not, -1 not known yet.
int KnownKind(const ComponentKinds& kinds, const std::type_info* type);
void RememberKind(ComponentKinds& kinds, const std::type_info* type, bool isT);

template <class T>
ComponentKinds& KindsOf() {
    static thread_local ComponentKinds kinds;
    return kinds;
}

}  // namespace detail

// `c` as a T, or nullptr: what dynamic_cast<T*> answers.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (requires(Component* p) { static_cast<T*>(p); }) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        detail::ComponentKinds& kinds = detail::KindsOf<std::remove_const_t<T>>();
        size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % detail::ComponentKinds::kSlots;
        for (size_t probe = 0; probe < detail::ComponentKinds::kProbes;
             ++probe, slot = (slot + 1) % detail::ComponentKinds::kSlots) {
            if (kinds.type[slot] == type) return kinds.isT[slot] ? static_cast<T*>(c) : nullptr;
            if (!kinds.type[slot]) {
                T* t = dynamic_cast<T*>(c);
                kinds.type[slot] = type;
                kinds.isT[slot] = t != nullptr;
                return t;
            }
        }
        // The table is full around this slot: the larger one answers, or learns the answer.
        if (kinds.overflow)
            if (const int known = detail::KnownKind(kinds, type); known >= 0)
                return known ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        detail::RememberKind(kinds, type, t != nullptr);
        return t;
    } else {
        return dynamic_cast<T*>(c);  // T is not a component class (an interface): a cross cast
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace engine

// The lookup templates above are defined with GameObject; a file that includes only this header
// still gets their definitions (an optimised build inlines them elsewhere and emits no copy).
#include "engine/core/GameObject.h"
