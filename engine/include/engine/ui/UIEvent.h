// UIEvent<Args...>: the events of UI controls (a button's onClick, a slider's onValueChanged).
// Two kinds of listeners: authored calls (a method by name on a behaviour or game object, saved
// and copied with the control, references remapped by Instantiate) and listeners added by code
// (AddListener, identified by the returned id or by an owner object, never saved or copied).
// Invoke calls the authored ones first, then the code ones, with the engine Event's rules: a
// listener removed during the call is not called, one added waits for the next Invoke, one whose
// owner is gone is dropped. Main thread.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// An authored call. With no argument, the event's own value is passed when it is a number, a
// flag (as 0/1) or a text.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MessageArg argument;
};

namespace detail {
void InvokePersistent(const PersistentCall& call, const MessageArg& eventValue);

inline MessageArg EventValue() {
    return {};
}
template <class A>
MessageArg EventValue(const A& a) {
    if constexpr (std::is_same_v<A, bool>)
        return MessageArg(a ? 1 : 0);
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
        return MessageArg(static_cast<int>(a));
    else if constexpr (std::is_floating_point_v<A>)
        return MessageArg(static_cast<float>(a));
    else if constexpr (std::is_convertible_v<const A&, std::string>)
        return MessageArg(std::string(a));
    else
        return MessageArg();
}
template <class A, class B, class... Rest>
MessageArg EventValue(const A&, const B&, const Rest&...) {
    return {};
}

Json PersistentCallsToJson(const std::vector<PersistentCall>& calls, const ReferenceResolver* refs);
void PersistentCallsFromJson(std::vector<PersistentCall>& calls, const Json& j,
                             const ReferenceResolver* refs);
}  // namespace detail

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    SubscriptionId AddListener(Listener listener) { return listeners_.Subscribe(std::move(listener)); }
    // The listener lives only as long as `owner` does.
    SubscriptionId AddListener(const Object* owner, Listener listener) {
        return listeners_.Subscribe(owner, std::move(listener));
    }
    void RemoveListener(SubscriptionId id) { listeners_.Unsubscribe(id); }
    void RemoveListeners(const Object* owner) { listeners_.UnsubscribeAll(owner); }
    // Every listener added by code; authored calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) const {
        if (!persistentCalls.empty()) {
            const std::vector<PersistentCall> calls = persistentCalls;
            const MessageArg value = detail::EventValue(args...);
            for (const PersistentCall& call : calls) detail::InvokePersistent(call, value);
        }
        listeners_.Raise(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    Event<Args...> listeners_;
};

template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
    static Json ToJson(const UIEvent<Args...>& v, const ReferenceResolver* refs) {
        return detail::PersistentCallsToJson(v.persistentCalls, refs);
    }
    static void FromJson(UIEvent<Args...>& v, const Json& j, const ReferenceResolver* refs) {
        detail::PersistentCallsFromJson(v.persistentCalls, j, refs);
    }
    static void Copy(UIEvent<Args...>& dst, const UIEvent<Args...>& src, const ObjectRemap& remap) {
        dst.persistentCalls = src.persistentCalls;
        for (PersistentCall& call : dst.persistentCalls) {
            call.target = remap.MapRef(call.target);
            if (auto* o = std::get_if<Object*>(&call.argument)) *o = remap.Map(*o);
        }
    }
};

}  // namespace engine
