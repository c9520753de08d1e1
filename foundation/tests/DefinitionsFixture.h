// DefinitionsFixture: definition kinds made for the tests (a scriptable critter, a behaviour
// station, their registries and references) and an engine fixture holding a critter registry.
#pragma once

#include <string>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

using engine::GameObject;
using engine::Json;
using engine::ScriptableObject;
using engine::testing::EngineFixture;
using Vanto::Core::BaseBehaviourType;
using Vanto::Core::BaseBehaviourTypeReference;
using Vanto::Core::BaseScriptableType;
using Vanto::Core::BaseScriptableTypeReference;

// A definition kind with authored data and per-player state.
class Critter : public BaseScriptableType {
public:
    // The flag shows whether Init ran, which tells an instantiated copy from a plain clone.
    void Init() override { initialised = true; }
    // Keeps the present level when the key is missing.
    void LoadFromJson(const Json& node) override { level = node.value("level", level); }
    // Leaves out title, which is authored data and not saved state.
    Json SaveToJson() override { return Json{{"level", level}}; }

    int level = 0;
    std::string title;
    bool initialised = false;
};
class CritterRegistry : public Vanto::Core::DefinitionRegistry<Critter> {};
// The inherited constructors let a reference be built straight from an id string.
class CritterReference : public BaseScriptableTypeReference<Critter> {
public:
    using BaseScriptableTypeReference::BaseScriptableTypeReference;
};

class Station : public BaseBehaviourType {};
class StationRegistry : public Vanto::Core::BehaviourTypeRegistry<Station> {};
class StationReference : public BaseBehaviourTypeReference<Station> {
public:
    using BaseBehaviourTypeReference::BaseBehaviourTypeReference;
};

// Makes a definition of a scriptable kind and gives it the id both as type, which lookups compare,
// and as object name.
template <class T>
T* Definition(const std::string& id) {
    T* made = ScriptableObject::CreateInstance<T>();
    made->type = id;
    made->set_name(id);
    return made;
}

class DefinitionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The object's name is also the first part of the registry's save key, so tests that read
        // "CritterRegistry.data" depend on it.
        registry = GameObject::Create("CritterRegistry")->AddComponent<CritterRegistry>();
        first = Definition<Critter>("Sparkit");
        first->level = 1;
        first->title = "first";
        second = Definition<Critter>("Mossle");
        // Shares its id with first and comes later in the list, so lookups must pass it over; its
        // level stays 0.
        duplicate = Definition<Critter>("Sparkit");
        duplicate->title = "duplicate";
        registry->list = {first, second, duplicate};
    }
    CritterRegistry* registry = nullptr;
    Critter* first = nullptr;
    Critter* second = nullptr;
    Critter* duplicate = nullptr;
};
