// Instantiate: copies a game object's subtree (objects, components, field values) or a settings
// asset. The copy is built completely before any of its callbacks run, so Awake already sees the
// copied fields; references into the template are redirected to the copy, others are kept.
#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "core/LifecycleDriver.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Copies a template in two passes: first the objects and components are created and each original
// is recorded against its copy, then the field values are copied through that record. The order
// matters because a field may refer to an object that is cloned later in the tree. A reference
// found in the map is swapped for the copy, while one that isn't found comes back unchanged. Game
// objects and components go through LifecycleDriver::Instantiate, and settings assets take a
// shorter path in InstantiateObject.
class CopyRemap : public ObjectRemap {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

// One pending field copy. The pointers own nothing, and type is the source's registered type, used
// to read the source and write the copy alike.
struct FieldCopy {
    const Component* source;
    Component* copy;
    const TypeInfo* type;
};

// The object as its registered type's `void*`, for a type that is the object's own (most
// derived) type: the most derived object's address, which the type's own cast would search the
// hierarchy for.
void* AsOwnType(const Object* obj) {
    return const_cast<void*>(dynamic_cast<const void*>(obj));
}

// Falls back to the raw type name if demangling fails. The demangled buffer comes from malloc, so
// it is copied into the string and then released with free.
std::string TypeName(const Object& obj) {
    const char* raw = typeid(obj).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    return name;
}

}  // namespace

// One instance serves a whole Instantiate call and is passed down the recursion, so references
// between different branches of the template can be resolved.
struct LifecycleDriver::CopyState {
    CopyRemap remap;
    std::vector<FieldCopy> fields;
};

// Clones a node and its subtree. Each clone is first adopted as a scene root; the caller then
// moves it under its parent. Field values aren't copied here, only queued in copy.fields.
GameObject* LifecycleDriver::CloneNode(const GameObject* src, Scene* scene, CopyState& copy) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(src->name()));
    GameObject* go = owned.get();
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    AdoptRoot(scene, std::move(owned));
    // A richer transform (a UI rectangle) is made first, so the components see it when attached.
    if (typeid(*src->transform_) != typeid(Transform)) {
        const TypeInfo* type = src->transform_->GetType();
        std::unique_ptr<Object> made = type && type->createObject ? type->createObject() : nullptr;
        if (auto* t = dynamic_cast<Transform*>(made.get())) {
            made.release();
            go->ReplaceTransform(std::unique_ptr<Transform>(t));
            copy.fields.push_back({src->transform_, go->transform_, type});
        }
    }
    // Recorded after a possible ReplaceTransform, so the map leads to the transform in use and not
    // to the retired plain one.
    copy.remap.map[src] = go;
    copy.remap.map[src->transform_] = go->transform_;
    go->transform_->localPosition_ = src->transform_->localPosition_;
    go->transform_->localRotation_ = src->transform_->localRotation_;
    go->transform_->localScale_ = src->transform_->localScale_;
    go->transform_->InvalidateWorld();

    for (const auto& component : src->components_) {
        const Component* from = component.get();
        if (from == src->transform_) continue;
        const TypeInfo* type = from->GetType();
        // Such a component is logged and left out, while the rest of the object is still copied.
        if (!type || !type->createObject || !type->fromObject || type->isAbstract) {
            Debug::LogError("Instantiate: component type '" + TypeName(*from) +
                                "' is not registered, so the copy of '" + src->name() + "' goes without it",
                            src);
            continue;
        }
        // The type is the component's own, so what it makes is a component of that type.
        auto* to = static_cast<Component*>(type->createObject().release());
        // The flag is set before Attach so that the component is attached with the template's
        // enabled state. The static_cast holds because both objects have the same type.
        if (auto* b = ComponentAs<Behaviour>(to))
            b->enabled_ = static_cast<const Behaviour*>(from)->enabled_;
        if (!go->Attach(std::unique_ptr<Component>(to))) continue;
        // Only attached components are mapped; references to one that was left out keep pointing
        // at the template's component.
        copy.remap.map[from] = to;
        copy.fields.push_back({from, to, type});
    }
    for (Transform* child : src->transform_->children_) {
        GameObject* c = CloneNode(child->gameObject(), scene, copy);
        // The recursive call made the child a root, so it leaves the root list before being linked
        // here. Appending in template order keeps the sibling order.
        RemoveRoot(c);
        c->transform_->parent_ = go->transform_;
        go->transform_->children_.push_back(c->transform_);
        c->transform_->InvalidateWorld();
    }
    return go;
}

// Works from the top down, as each child reads its parent's finished flag. With an inactive
// parent, a child whose activeSelf_ is true still gets activeInHierarchy_ false.
void LifecycleDriver::RefreshActive(GameObject* go) {
    const Transform* parent = go->transform_->parent_;
    go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    for (Transform* child : go->transform_->children_) RefreshActive(child->gameObject());
}

GameObject* LifecycleDriver::Instantiate(const GameObject* original, Transform* parent,
                                         bool worldPositionStays, const Vector3* position,
                                         const Quaternion* rotation, const Object* want,
                                         Ref<Object>* mapped) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    if (original->destroying_) {
        Debug::LogError("Instantiate: the object to copy is being destroyed", original);
        return nullptr;
    }
    if (parent && parent->gameObject()->destroying_) {
        Debug::LogError("Instantiate: the parent is being destroyed", original);
        return nullptr;
    }
    Ref<GameObject> result;
    {
        // Opened before cloning and closed after the fields are copied, so the attached components
        // don't wake half built.
        WakeScope wake;
        Scene* scene = parent ? parent->gameObject()->scene_ : SceneManager::EnsureActiveScene();
        CopyState copy;
        GameObject* go = CloneNode(original, scene, copy);
        result = go;
        go->set_name(original->name() + "(Clone)");
        Transform* t = go->transform_;
        const Transform* from = original->transform_;
        // A given position must come with a rotation, since both pointers are read. The clone is
        // linked to its parent first, so the setters work out the local pose against that parent;
        // its local scale stays the template's.
        if (position) {
            if (parent) {
                RemoveRoot(go);
                t->parent_ = parent;
                parent->children_.push_back(t);
            }
            t->set_position(*position);
            t->set_rotation(*rotation);
        } else if (parent && !worldPositionStays) {
            RemoveRoot(go);
            t->parent_ = parent;
            parent->children_.push_back(t);
            t->InvalidateWorld();
        } else {
            // The template's world pose becomes the local pose while the clone is still a root,
            // and SetParent then keeps that pose under the new parent.
            t->localPosition_ = from->position();
            t->localRotation_ = from->rotation();
            t->localScale_ = from->lossyScale();
            t->InvalidateWorld();
            if (parent) t->SetParent(parent, true);
        }
        // Runs after parenting because the result depends on the final parent.
        RefreshActive(go);
        for (const FieldCopy& f : copy.fields)
            Guarded(f.copy, [&] {
                TypeRegistry::CopyFields(*f.type, AsOwnType(f.copy), AsOwnType(f.source), copy.remap);
            });
        if (mapped) {
            // Map returns its argument when nothing was recorded, so getting want back means that
            // component has no copy and the caller receives null.
            Object* m = copy.remap.Map(const_cast<Object*>(want));
            *mapped = m == want ? nullptr : m;
        }
        wake.WakeFirst(go);
    }
    // Read after the wake scope has closed: if a callback destroyed the clone, the Ref gives null
    // instead of a dangling pointer.
    return result.get();
}

namespace detail {

Object* InstantiateObject(const Object* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    if (auto* go = dynamic_cast<const GameObject*>(original))
        return LifecycleDriver::Instantiate(go, parent, worldPositionStays);
    // Copying a component copies its whole game object with the subtree, then returns the matching
    // component of the clone.
    if (auto* c = dynamic_cast<const Component*>(original)) {
        Ref<Object> copy;
        LifecycleDriver::Instantiate(c->gameObject(), parent, worldPositionStays, nullptr, nullptr, c, &copy);
        return copy.get();
    }
    auto* asset = dynamic_cast<const ScriptableObject*>(original);
    const TypeInfo* type = original->GetType();
    if (!asset || !type || !type->createObject || !type->fromObject) {
        Debug::LogError(
            "Instantiate: '" + TypeName(*original) + "' can't be copied (not a registered asset type)",
            original);
        return nullptr;
    }
    std::unique_ptr<Object> made = type->createObject();
    // Ownership is released only after the cast succeeds; on failure, made still frees the object.
    auto* copy = dynamic_cast<ScriptableObject*>(made.get());
    if (!copy) return nullptr;
    made.release();
    CopyRemap remap;
    // An asset that refers to itself will refer to its copy; its other references stay shared with
    // the original.
    remap.map[original] = copy;
    LifecycleDriver::Guarded(copy, [&] {
        TypeRegistry::CopyFields(*type, type->fromObject(copy),
                                 type->fromObject(const_cast<Object*>(original)), remap);
    });
    copy->set_name(original->name() + "(Clone)");
    ScriptableObject* kept = ObjectRegistryAdopt(std::unique_ptr<ScriptableObject>(copy));
    // OnEnable comes last, when the copy has its fields and name and has been handed over.
    LifecycleDriver::Guarded(kept, [kept] { kept->OnEnable(); });
    return kept;
}

}  // namespace detail

}  // namespace engine
