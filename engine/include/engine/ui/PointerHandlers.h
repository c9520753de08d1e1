// The handler interfaces a behaviour implements to receive pointer and selection events, and
// ExecuteEvents, which raises such an event on objects by hand as the event system's routing does.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Handler interfaces: a MonoBehaviour implements the ones it needs.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Raising an event on objects by hand (as routing does). Only active and enabled behaviours
// handle; an exception from a handler is logged and the others still run.
namespace ExecuteEvents {

namespace detail {
// The components of `go` that are active and enabled behaviours, in component order.
std::vector<Ref<Component>> Receivers(const GameObject* go);
void Guard(Component* handler, const std::function<void()>& call);
}  // namespace detail

template <class Handler>
bool CanHandleEvent(const GameObject* go) {
    for (const Ref<Component>& c : detail::Receivers(go))
        if (dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// Every handler on `target`; true when there was one.
template <class Handler, class Data>
bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
    if (!target) return false;
    bool handled = false;
    for (const Ref<Component>& c : detail::Receivers(target)) {
        auto* h = dynamic_cast<Handler*>(c.get());
        if (!h || !c) continue;
        handled = true;
        detail::Guard(c.get(), [&] { (h->*method)(data); });
    }
    return handled;
}

// The first object from `root` upwards with a handler.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Raises on the first object from `root` upwards that handles it; returns that object.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target) Execute(target, data, method);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
