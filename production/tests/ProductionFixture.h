// ProductionFixture: a started engine (one frame already run, so game time is not 0) with a
// resource registry of two resources, each with a one-unit cube world model, and the value
// factors beside it; helpers place a local player and step whole frames of an exact length.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "characters/character/CharacterBase.h"
#include "characters/tests/EntitySpawn.h"
#include "engine/render/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UI.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "production/inventory/ResourceInventory.h"
#include "production/resources/Resource.h"
#include "production/resources/ResourceValueFactors.h"

inline constexpr float kProductionFrame = 0.125f;

class ProductionFixture : public engine::testing::EngineFixture {
protected:
    // A list's row template under a list parent: icon and amount on the row object; a goal row
    // (`Row` = `GoalRow`) also has a target text and a red/green background as children.
    template <class Row, class GoalRow>
    static Row* MakeRowTemplate() {
        engine::GameObject* parent = engine::GameObject::Create("Rows");
        engine::GameObject* row = engine::GameObject::Create("Row");
        row->transform()->SetParent(parent->transform(), false);
        auto* view = row->AddComponent<Row>();
        view->icon = row->AddComponent<engine::Image>();
        view->amount = row->AddComponent<engine::Text>();
        if constexpr (std::is_same_v<Row, GoalRow>) {
            engine::GameObject* target = engine::GameObject::Create("Target");
            target->transform()->SetParent(row->transform(), false);
            view->targetAmount = target->AddComponent<engine::Text>();
            engine::GameObject* back = engine::GameObject::Create("Background");
            back->transform()->SetParent(row->transform(), false);
            view->background = back->AddComponent<engine::Image>();
            view->backgroundColorComplete = engine::Color::green;
            view->backgroundColorIncomplete = engine::Color::red;
        }
        return view;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        Step(1, kProductionFrame);
        registryObject = engine::GameObject::Create("Resources");
        registryObject->SetActive(false);
        database = registryObject->AddComponent<ResourceDatabase>();
        wood = AddResource("wood", 2, 3);
        stone = AddResource("stone", 18, 0);
        factors = registryObject->AddComponent<ResourceValueFactors>();
        registryObject->SetActive(true);
    }

    // A resource whose world model is a cube of the given side with one material.
    Resource* AddResource(const std::string& id, float tier, float baseValue, float side = 1) {
        auto* resource = engine::ScriptableObject::CreateInstance<Resource>();
        resource->type = id;
        resource->set_name(id);
        resource->tier = tier;
        resource->baseValue = baseValue;
        resource->worldModel = MakeModel(id + "Model", side);
        resource->worldModels.emplace_back(resource->worldModel.get());
        database->list.emplace_back(resource);
        return resource;
    }
    static engine::GameObject* MakeModel(const std::string& name, float side) {
        engine::GameObject* model = engine::GameObject::Create(name);
        auto* mesh = engine::AssetStore::New<engine::Mesh>();
        const float h = side / 2;
        mesh->set_vertices({{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});
        mesh->set_triangles({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7});
        model->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
        engine::Material* materials[] = {engine::AssetStore::New<engine::Material>()};
        model->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
        model->SetActive(false);
        return model;
    }
    // A component woken only after its id is set, as a placed scene object would be.
    template <class T>
    static T* Spawn(const std::string& objectName, const std::string& id) {
        return SpawnEntity<T>(objectName, id);
    }
    // The local player with its resource storage switched on.
    PlayerCharacterBase* SpawnPlayer(const std::string& id = "Player") {
        return SpawnPlayerEntity(id, [](PlayerCharacterBase& player) { player.useResourceInventoryModule = true; });
    }
    static void Frames(int count) { Step(count, kProductionFrame); }

    engine::GameObject* registryObject = nullptr;
    ResourceDatabase* database = nullptr;
    ResourceValueFactors* factors = nullptr;
    Resource* wood = nullptr;
    Resource* stone = nullptr;
    const ResourceReference woodRef{"wood"};
    const ResourceReference stoneRef{"stone"};
};
