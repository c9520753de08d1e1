// Definition registries: one scene object per kind of definition that holds the authored list of
// all definitions of that kind, finds them by id (first match in list order, ordinal text
// comparison, no index), makes run-time copies, and saves the per-player state of all of them as
// one JSON object {id: state} in the save store under (its scene object's name, "data"); saved
// text that does not parse is logged and restores nothing.
// BehaviourTypeRegistry does the same for placed scene objects (BaseBehaviourType). A registry
// registers itself as the one of its kind when it wakes; it lives with its scene. Main thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diag/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionCopy.h"
#include "foundation/save/SaveStore.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "foundation/util/TypeNames.h"

namespace Vanto::Core {

// Every owner of saved state that saves as a whole.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};

// The first live definition in the list with the id, or nullptr: the lookup every registry uses.
template <class T>
T* FindInList(const std::vector<engine::Ref<T>>& list, std::string_view id) {
    for (const engine::Ref<T>& entry : list)
        if (T* item = entry.get(); item && item->type == id) return item;
    return nullptr;
}

namespace detail {

// Restores each listed item whose id is a key of the node; other keys are skipped, and a node
// that is not an object restores nothing.
template <class T>
void LoadListFromJson(const std::vector<engine::Ref<T>>& list, const engine::Json& node) {
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items())
        if (T* item = FindInList(list, key)) item->LoadFromJson(value);
}

// One entry per listed item in list order; a later item with an id already present replaces
// the earlier entry's state.
template <class T>
engine::Json ListToJson(const std::vector<engine::Ref<T>>& list) {
    engine::Json out = engine::Json::object();
    for (const engine::Ref<T>& entry : list)
        if (T* item = entry.get()) out[item->type] = item->SaveToJson();
    return out;
}

// The saved {id: state} object of a registry, from (its scene object's name, "data"). A stored value
// that does not parse is logged and restores nothing: the definitions keep their authored state.
inline engine::Json SavedStateOrLogged(const engine::Object& registry) {
    try {
        return SaveStore::Get<engine::Json>(registry.name(), "data", "{}");
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saved state of '" + registry.name() + "' is corrupt; it starts from " +
                                    "the authored definitions (" + e.what() + ")",
                                &registry);
        return engine::Json::object();
    }
}

template <class Registry>
Registry* RegisteredOrLogged() {
    Registry* registry = Registry::instance();
    if (!registry) engine::Debug::LogError("No " + TypeNames::FullNameOf<Registry>() + " is in the scene");
    return registry;
}

}  // namespace detail

template <class T>
class DefinitionRegistryBase : public SafeInstancedBehaviour<DefinitionRegistryBase<T>> {
public:
    using DefinitionType = T;

    // Folders the authoring tools fill `list` from; unused while the game runs.
    std::vector<std::string> autoFillPaths{"Assets/"};
    std::vector<engine::Ref<T>> list;
};

template <class T>
class DefinitionRegistry : public DefinitionRegistryBase<T>, public ISaveable {
public:
    // In the registered registry of kind T; nullptr when no definition has the id (or no
    // registry of the kind is in the scene, which is logged).
    static T* FindById(std::string_view id) {
        auto* registry = detail::RegisteredOrLogged<DefinitionRegistryBase<T>>();
        return registry ? FindInList(registry->list, id) : nullptr;
    }
    // A new copy of the definition with its authored fields, after its Init hook; the caller
    // owns it. An unknown id logs an error and gives nullptr.
    static T* InstantiateById(std::string_view id) {
        T* copy = CopyOf(id);
        if (copy) copy->Init();
        return copy;
    }

    T* Lookup(std::string_view id) const { return FindById(id); }
    // As InstantiateById, without the Init hook.
    T* CloneById(std::string_view id) const { return CopyOf(id); }

    void Save() final { SaveStore::Set(this->name(), "data", ToJson()); }
    void Load() final { LoadFromJson(detail::SavedStateOrLogged(*this)); }

    virtual void LoadFromJson(const engine::Json& node) { detail::LoadListFromJson(this->list, node); }
    virtual engine::Json ToJson() { return detail::ListToJson(this->list); }

private:
    static T* CopyOf(std::string_view id) {
        const T* original = FindById(id);
        if (!original) {
            engine::Debug::LogError("No " + TypeNames::FullNameOf<T>() + " has the id \"" + std::string(id) +
                                    "\"");
            return nullptr;
        }
        return CopyDefinition(original);
    }
};

template <class T>
class BehaviourTypeRegistryBase : public SafeInstancedBehaviour<BehaviourTypeRegistryBase<T>> {
public:
    using BehaviourType = T;

    std::vector<engine::Ref<T>> list;
};

template <class T>
class BehaviourTypeRegistry : public BehaviourTypeRegistryBase<T> {
public:
    static T* FindById(std::string_view id) {
        auto* registry = detail::RegisteredOrLogged<BehaviourTypeRegistryBase<T>>();
        return registry ? FindInList(registry->list, id) : nullptr;
    }

    virtual void LoadFromJson(const engine::Json& node) { detail::LoadListFromJson(this->list, node); }
    virtual engine::Json ToJson() { return detail::ListToJson(this->list); }
    virtual void Load() { LoadFromJson(detail::SavedStateOrLogged(*this)); }
    virtual void Save() { SaveStore::Set(this->name(), "data", ToJson()); }
};

// Declares the serialised fields of a concrete registry class R inside its ENGINE_REGISTER block.
template <class R>
void RegisterDefinitionRegistryFields(engine::TypeInfo& type) {
    using T = typename R::DefinitionType;
    type.Field<R, std::vector<std::string>>("autoFillPaths", &R::autoFillPaths)
        .template Field<R, std::vector<engine::Ref<T>>>("list", &R::list);
}
template <class R>
void RegisterBehaviourTypeRegistryFields(engine::TypeInfo& type) {
    using T = typename R::BehaviourType;
    type.Field<R, std::vector<engine::Ref<T>>>("list", &R::list);
}

}  // namespace Vanto::Core
