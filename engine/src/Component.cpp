// Components, behaviours and the message table of a MonoBehaviour (SendMessage, Invoke).
#include "engine/Component.h"

#include "LifecycleDriver.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER(Component, "Engine.Component", Object) {
    type.Abstract();
}
ENGINE_REGISTER(Behaviour, "Engine.Behaviour", Component) {
    type.Abstract();
}
ENGINE_REGISTER(MonoBehaviour, "Engine.MonoBehaviour", Behaviour) {
    type.Abstract();
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::set_name(std::string name) {
    if (gameObject_)
        gameObject_->set_name(std::move(name));
    else
        Object::set_name(std::move(name));
}

void Component::SendMessage(std::string_view method, const MessageArg& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    LifecycleDriver::Reconcile(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void MonoBehaviour::RegisterMessage(std::string name, MessageHandler handler) {
    messages_[std::move(name)] = std::move(handler);
}

void MonoBehaviour::RegisterMessage(std::string name, std::function<void()> handler) {
    messages_[std::move(name)] = [h = std::move(handler)](const MessageArg&) { h(); };
}

bool MonoBehaviour::ReceiveMessage(std::string_view method, const MessageArg& arg) {
    auto it = messages_.find(std::string(method));
    if (it == messages_.end()) return false;
    MessageHandler handler = it->second;  // the handler may re-register itself
    handler(arg);
    return true;
}

}  // namespace engine
