// Object identity and the registry of live objects. Handles (Ref) share an anchor with their
// object; the registry clears it when the object is destroyed, so every handle reads absent at
// once, wherever it is kept.
#include "engine/core/Object.h"

#include <atomic>

#include "core/LifecycleDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

std::atomic<int64_t> nextInstanceId{0};

// Creation-ordered slots; a removed object leaves a tombstone until no walk is running, so a walk
// visits every object that was live when it began and is still live when reached.
struct RegistryState {
    std::vector<Object*> slots;
    size_t live = 0;
    int walking = 0;
};

// Never destroyed: objects released during static destruction still find it.
RegistryState& Registry() {
    static RegistryState* state = new RegistryState();
    return *state;
}

}  // namespace

Object::Object() : instanceId_(++nextInstanceId), anchor_(std::make_shared<detail::ObjectAnchor>()) {
    anchor_->target = this;
    ObjectRegistry::Add(this);
}

Object::~Object() {
    ObjectRegistry::Remove(this);
}

const TypeInfo* Object::GetType() const {
    return TypeRegistry::Find(std::type_index(typeid(*this)));
}

void Object::Destroy(Object* obj, float delaySeconds) {
    LifecycleDriver::QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    LifecycleDriver::DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    SceneManager::MakePersistent(obj);
}

GameObject* Object::Instantiate(const GameObject* original) {
    return static_cast<GameObject*>(detail::InstantiateObject(original, nullptr, true));
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return static_cast<GameObject*>(detail::InstantiateObject(original, parent, instantiateInWorldSpace));
}

void ObjectRegistry::Add(Object* obj) {
    RegistryState& r = Registry();
    obj->registrySlot_ = r.slots.size();
    r.slots.push_back(obj);
    ++r.live;
}

void ObjectRegistry::Remove(Object* obj) {
    RegistryState& r = Registry();
    if (!obj || !obj->anchor_ || obj->anchor_->target != obj) return;
    obj->anchor_->target = nullptr;
    if (obj->registrySlot_ < r.slots.size() && r.slots[obj->registrySlot_] == obj) {
        r.slots[obj->registrySlot_] = nullptr;
        --r.live;
    }
    if (r.walking == 0 && r.slots.size() > 64 && r.live * 2 < r.slots.size()) {
        size_t out = 0;
        for (Object* o : r.slots) {
            if (!o) continue;
            o->registrySlot_ = out;
            r.slots[out++] = o;
        }
        r.slots.resize(out);
    }
}

void ObjectRegistry::ForEach(const std::function<void(Object*)>& fn) {
    RegistryState& r = Registry();
    struct Walk {
        RegistryState& r;
        explicit Walk(RegistryState& s) : r(s) { ++r.walking; }
        ~Walk() { --r.walking; }
    } walk(r);
    const size_t n = r.slots.size();
    for (size_t i = 0; i < n; ++i)
        if (Object* o = r.slots[i]) fn(o);
}

size_t ObjectRegistry::Count() {
    return Registry().live;
}

namespace {
std::atomic<uint64_t> searches{0};
}  // namespace

uint64_t ObjectRegistry::SearchCount() {
    return searches.load(std::memory_order_relaxed);
}

bool ObjectRegistry::StillLive(const Object* obj, size_t slotHint, int64_t id) {
    if (!obj) return false;
    const RegistryState& r = Registry();
    if (slotHint < r.slots.size() && r.slots[slotHint] == obj) return obj->instanceId_ == id;
    for (const Object* o : r.slots)
        if (o == obj) return o->instanceId_ == id;
    return false;
}

void ObjectRegistry::CountSearch() {
    searches.fetch_add(1, std::memory_order_relaxed);
}

namespace detail {

bool CountsAsActive(const Object* obj) {
    if (auto* go = dynamic_cast<const GameObject*>(obj)) return go->activeInHierarchy();
    if (auto* c = dynamic_cast<const Component*>(obj))
        return c->gameObject() && c->gameObject()->activeInHierarchy();
    return true;
}

}  // namespace detail

}  // namespace engine
