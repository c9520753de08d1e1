// Character components: the pluggable parts of a saveable entity (level and experience,
// inventories, the wallet, purchasables, ...). Each names the key of its state in its owner's
// saved record and writes and reads that state as JSON. Components are scene behaviours on the
// entity's object or its children; the entity registers them and keeps them in order.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class SaveableEntity;

class IJsonSaveable {
public:
    virtual ~IJsonSaveable() = default;
    virtual engine::Json SaveToJson() = 0;
    virtual void LoadFromJson(const engine::Json& node) = 0;
};

class ICharacterComponent {
public:
    virtual ~ICharacterComponent() = default;
    virtual SaveableEntity* GetOwner() const = 0;
    // The key of the component's state in its owner's record.
    virtual std::string GetSaveName() const = 0;
    virtual void SetOwner(SaveableEntity* entity) = 0;
};

class CharacterComponent : public engine::MonoBehaviour, public ICharacterComponent, public IJsonSaveable {
public:
    SaveableEntity* GetOwner() const override { return owner.get(); }
    // The component's object name unless overridden.
    std::string GetSaveName() const override { return engine::Component::name(); }
    // Hands the entity to Initialise; components that need more wiring extend either.
    void SetOwner(SaveableEntity* entity) override { Initialise(entity); }
    engine::Json SaveToJson() override { return engine::Json::object(); }
    void LoadFromJson(const engine::Json&) override {}

    // Remembers the owner.
    virtual void Initialise(SaveableEntity* entity);

    engine::Ref<SaveableEntity> owner;

protected:
    // Asks the owner, when there is one, to write its record.
    void SaveOwner();
};
