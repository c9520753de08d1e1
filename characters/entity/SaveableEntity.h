// SaveableEntity: a scene object with a text id (`type`) made of registered character
// components, whose states it saves together as one compact JSON record under the save-store
// key "<type>.saveData" (one member per component save name, in registration order). It loads
// that record when it wakes; components save it through their owner whenever their state
// changes. DamageableEntity is the entity that always has a health component: the base of every
// character. Owned by the scene; main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "engine/math/Color.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/util/TypeNames.h"

class HealthComponent;

class SaveableEntity : public Vanto::Core::BaseBehaviourType, public Vanto::Core::ISaveable {
public:
    void LoadFromJson(const engine::Json& node) override;
    engine::Json SaveToJson() override;
    virtual engine::Transform* GetTransform() const { return transform(); }

    // The given component when there is one, else the first on this object or its active
    // children, else a new one on this object; registered with this entity and returned.
    template <class T>
    T* GetModule(T* existing);
    template <class T>
    T* RegisterModule(T* existing) {
        return GetModule(existing);
    }

    void Awake() override { Load(); }
    void Start() override {}
    // Writes the record unless it would be empty ("{}"), which leaves an earlier record in place.
    void Save() override;
    // Reads the record; one that is corrupt is logged and the components keep their defaults.
    void Load() override;

    const std::vector<ICharacterComponent*>& components() const { return components_; }

    // Authoring flag; nothing reads it while the game runs.
    bool useAutomaticType = false;

private:
    void Register(ICharacterComponent* component, engine::Component* asComponent);
    // Registered components still alive, in order, each with its JSON side.
    template <class Fn>
    void ForEachLive(Fn&& fn);

    std::vector<ICharacterComponent*> components_;
    std::vector<engine::Ref<engine::Component>> alive_;  // parallel to components_
};

class DamageableEntity : public SaveableEntity {
public:
    // Registers the health component, then loads the record.
    void Awake() override;
    bool IsDead() const;

    int baseHealth = 100;
    engine::Color damageNumberColor{1, 0, 0, 1};
    engine::Ref<HealthComponent> Health;
};

template <class T>
T* SaveableEntity::GetModule(T* existing) {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<ICharacterComponent, T>,
                  "a module is a component with a save name");
    T* module = existing;
    if (!module) module = gameObject()->template GetComponentInChildren<T>(false);
    if (!module) module = gameObject()->template AddComponent<T>();
    if (!module) {
        engine::Debug::LogError("Failed To Initialize Module of type '" + TypeNames::ShortNameOf<T>() + "'",
                                this);
        return nullptr;
    }
    module->SetOwner(this);
    Register(module, module);
    return module;
}
