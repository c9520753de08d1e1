// InteractionFixture: the production fixture (resources, stepped frames) with helpers for the
// interaction layer: a local player carrying a collider, trigger points, and an interactable that
// writes every handler call into one shared log, so tests can read the order of calls.
#pragma once

#include <string>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Resources.h"
#include "progression/economy/Currency.h"
#include "production/tests/ProductionFixture.h"
#include "world/interaction/EnterInteraction.h"
#include "world/interaction/Interactable.h"
#include "world/pickups/PickupFactory.h"

class RecordingInteractable : public Interactable {
public:
    void OnBeginCharacterInteraction(CharacterBase*) override { Note("begin character"); }
    void OnFinishCharacterInteraction(CharacterBase*) override { Note("finish character"); }
    void OnBeginObjectInteraction(engine::GameObject*) override { Note("begin object"); }
    void OnFinishObjectInteraction(engine::GameObject*) override { Note("finish object"); }
    void OnBeginInteraction() override { Note("begin"); }
    void OnFinishInteraction() override { Note("finish"); }

    std::vector<std::string>* log = nullptr;
    std::string label;

private:
    void Note(const std::string& what) {
        if (log) log->push_back(label + " " + what);
    }
};

class InteractionFixture : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        currencies = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies")) currencies->list.emplace_back(currency);
        player = SpawnPlayer();
        playerCollider = player->gameObject()->AddComponent<engine::SphereCollider>();
    }

    // A point on a new object; it has already counted its first frames unless `fresh`.
    static EnterInteraction* MakePoint(const std::string& name = "Point", bool fresh = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        auto* point = object->AddComponent<EnterInteraction>();
        if (!fresh) Frames(3);
        return point;
    }
    // A started interactable of the point that logs into `log`.
    RecordingInteractable* Record(InteractionController* point, const std::string& label) {
        engine::GameObject* object = engine::GameObject::Create(label);
        object->SetActive(false);
        auto* recorder = object->AddComponent<RecordingInteractable>();
        recorder->interactionPoint = point;
        recorder->log = &log;
        recorder->label = label;
        object->SetActive(true);
        Frames(1);
        return recorder;
    }
    // An inactive pickup template: the pickup with its own trigger point.
    template <class T>
    static engine::GameObject* PickupTemplate(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
        auto* point = object->AddComponent<EnterInteraction>();
        object->AddComponent<T>()->interactionPoint = point;
        return object;
    }
    static PickupFactory* MakePickupFactory() {
        auto* factory = engine::GameObject::Create("PickupFactory")->AddComponent<PickupFactory>();
        factory->templatePickupGeneric = PickupTemplate<Pickup>("GenericPickup");
        factory->templatePickupCurrency = PickupTemplate<CurrencyPickup>("CurrencyPickup");
        factory->templatePickupResource = PickupTemplate<ResourcePickup>("ResourcePickup");
        return factory;
    }
    // A second collider of the player, on a child object.
    engine::Collider* ChildCollider(const std::string& name = "Foot") {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(player->transform(), false);
        return child->AddComponent<engine::SphereCollider>();
    }
    static bool Lists(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
        for (const auto& entry : list)
            if (entry.get() == object) return true;
        return false;
    }

    CurrencyDatabase* currencies = nullptr;
    PlayerCharacterBase* player = nullptr;
    engine::Collider* playerCollider = nullptr;
    std::vector<std::string> log;
};
