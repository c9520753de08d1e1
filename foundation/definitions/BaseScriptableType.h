// BaseScriptableType: the base of every authored definition (creatures, currencies, items, stats,
// missions, ...): a settings asset with a text id `type`, unique within its kind, and hooks for
// per-player state saved as JSON by its registry. BaseBehaviourType is the scene-object twin,
// for saveable entities and other placed objects found by id. Definitions are owned by the
// resource cache and shared by every user of the kind; run-time copies by whoever asked for them.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Vanto::Core {

class BaseScriptableType : public engine::ScriptableObject {
public:
    // Runs on a fresh copy made by DefinitionRegistry::InstantiateById.
    virtual void Init() {}
    virtual void LoadFromJson(const engine::Json& /*node*/) {}
    virtual engine::Json SaveToJson() { return engine::Json::object(); }

    std::string type;
};

class BaseBehaviourType : public engine::MonoBehaviour {
public:
    virtual void LoadFromJson(const engine::Json& /*node*/) {}
    virtual engine::Json SaveToJson() { return engine::Json::object(); }

    std::string type;
};

}  // namespace Vanto::Core
