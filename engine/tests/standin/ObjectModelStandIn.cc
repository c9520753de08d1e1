// TEMPORARY stand-in for the object model (Object, ObjectRegistry, Component names) so that the
// registry, resource and scheduler tests link before the object model is in this tree. It is
// linked as a fallback archive after the engine: once the engine defines these symbols nothing
// here is pulled in. Delete this folder and its lines in engine/CMakeLists.txt after merging.
#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
std::vector<Object*>& live() {
    static std::vector<Object*> v;
    return v;
}
int64_t gNextId = 0;
}  // namespace

Object::Object() : instanceId_(++gNextId), anchor_(std::make_shared<detail::ObjectAnchor>()) {
    anchor_->target = this;
    ObjectRegistry::Add(this);
}
Object::~Object() {
    ObjectRegistry::Remove(this);
}
const TypeInfo* Object::GetType() const {
    return TypeRegistry::Find(typeid(*this));
}

void ObjectRegistry::Add(Object* obj) {
    live().push_back(obj);
}
void ObjectRegistry::Remove(Object* obj) {
    std::erase(live(), obj);
    if (obj->anchor_) obj->anchor_->target = nullptr;
}
void ObjectRegistry::ForEach(const std::function<void(Object*)>& fn) {
    auto copy = live();
    for (Object* o : copy)
        if (std::find(live().begin(), live().end(), o) != live().end()) fn(o);
}
size_t ObjectRegistry::Count() {
    return live().size();
}

void Component::set_name(std::string name) {
    Object::set_name(std::move(name));
}

GameObject::~GameObject() = default;
bool GameObject::activeInHierarchy() const {
    return activeSelf();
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
    auto handler = it->second;
    handler(arg);
    return true;
}

}  // namespace engine
