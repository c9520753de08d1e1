// CreatureScreensFixture: the creature fixture with a water creature kind, and makers for the
// screens' widgets: grouped lists, creature cards and the info overlay.
#pragma once

#include <string>
#include <vector>

#include "CreatureFixture.h"
#include "creatures/building/CategoryTab.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "creatures/screens/UIAllSquadKO.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "engine/core/Transform.h"

// The component is added to an active host before its template and limit are set, so call Build
// only on the returned grid. The template row hangs under the host; `limit` is the number of items
// a row takes.
inline GroupedListBuilder* MakeGrid(const std::string& name, int limit = 3) {
    engine::GameObject* host = engine::GameObject::Create(name);
    auto* grid = host->AddComponent<GroupedListBuilder>();
    engine::GameObject* row = engine::GameObject::Create(name + "Row");
    row->transform()->SetParent(host->transform());
    grid->rowTemplate = row;
    grid->limit = limit;
    return grid;
}

// Counts the children of each row in order. A row that reads null gives -1, which keeps it apart
// from a live row with no items, which gives 0.
inline std::vector<int> RowSizes(const GroupedListBuilder* grid) {
    std::vector<int> sizes;
    for (const auto& row : grid->groups) sizes.push_back(row ? row->transform()->childCount() : -1);
    return sizes;
}

class CreatureScreensTest : public creatures_test::CreatureFixture {
protected:
    // The base goes first because it sets up the engine and steps a frame. The type must be in a
    // database list, since creatures refer to it by the id "WATER" and not by pointer.
    void SetUp() override {
        CreatureFixture::SetUp();
        water = engine::ScriptableObject::CreateInstance<AnimalType>();
        water->type = "WATER";
        water->set_name("WATER");
        auto* kinds = engine::GameObject::Create("Types")->AddComponent<AnimalTypeDatabase>();
        kinds->list.push_back(water);
    }

    // SetTamed(1) puts a creature at its first level, which GetLevel reports as 0. The creature is
    // in no squad manager's list until the test passes it to MakeSquad.
    Animal* Creature(const std::string& id, bool tamed) {
        Animal* animal = MakeAnimal(id);
        animal->animalType = AnimalTypeReference("WATER");
        if (tamed) animal->SetTamed(1);
        return animal;
    }

    CreatureCard* MakeCard() {
        engine::GameObject* host = engine::GameObject::Create("Card");
        auto* card = host->AddComponent<CreatureCard>();
        card->animalName = MakeWidget<engine::Text>("Name");
        card->level = MakeWidget<engine::Text>("Level");
        card->attackStat = MakeWidget<engine::Text>("Attack");
        card->defenseStat = MakeWidget<engine::Text>("Defense");
        card->health = MakeWidget<engine::Text>("Health");
        card->icon = MakeWidget<engine::Image>("Icon");
        card->lockedOverlay = engine::GameObject::Create("Locked");
        card->deadOverlay = engine::GameObject::Create("Dead");
        card->infobutton = MakeWidget<engine::Button>("Info");
        return card;
    }

    // MakePanel has already activated the screen when these widgets are assigned, so they are not
    // there yet while the overlay wakes. Refresh it only after this returns.
    CreatureInfoOverlay* MakeOverlay() {
        auto* overlay = MakePanel<CreatureInfoOverlay>("Info");
        overlay->title = MakeWidget<engine::Text>("Title");
        overlay->buttonText = MakeWidget<engine::Text>("ButtonText");
        overlay->addSquadButton = MakeWidget<engine::Button>("AddButton");
        overlay->KOTxt = engine::GameObject::Create("KO");
        overlay->noSlots = engine::GameObject::Create("NoSlots");
        overlay->RV = engine::GameObject::Create("RV");
        overlay->lvlUpRV = engine::GameObject::Create("LvlUpRV");
        return overlay;
    }

    AnimalType* water = nullptr;
};
