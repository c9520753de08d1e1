/*
 * Keeps a list of the characters inside the area and heals the squad formations of the player
 * characters on it. The enter and exit callbacks maintain the list; Update runs the base
 * interaction first and then HealStep, which scales the stat by frame time. The particle effect is
 * switched separately, by the begin and finish handlers that Awake adds.
 */
#include "foundation/world/HealZone.h"

#include <algorithm>

#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Time.h"
#include "progression/upgrades/StatUpgradeScriptable.h"

void HealZone::Awake() {
    EnterInteraction::Awake();
    AddBeginCharacterHandler([this](CharacterBase*) { SetEmission(true); }, this);
    AddFinishCharacterHandler(
        [this](CharacterBase*) {
            // With two or more players still listed the effect stays on; with one or none it goes
            // off.
            if (playersInArea.size() <= 1) SetEmission(false);
        },
        this);
    SetEmission(false);
}

void HealZone::SetEmission(bool on) {
    if (engine::ParticleSystem* particles = healParticles.get()) particles->emission().enabled = on;
}

void HealZone::OnPlayerEnteredArea(engine::GameObject* object) {
    // A character that is dead on entry is not listed, though the base class still gets the event.
    if (CharacterBase* character = object ? object->GetComponent<CharacterBase>() : nullptr)
        if (!character->IsDead()) charactersInside.push_back(character);
    EnterInteraction::OnPlayerEnteredArea(object);
}

void HealZone::OnPlayerExitedArea(engine::GameObject* object) {
    if (CharacterBase* character = object ? object->GetComponent<CharacterBase>() : nullptr) {
        auto it = std::find_if(charactersInside.begin(), charactersInside.end(),
                               [character](const auto& entry) { return entry.get() == character; });
        // A character that was never listed gives end(), which must not reach erase.
        if (it != charactersInside.end()) charactersInside.erase(it);
    }
    EnterInteraction::OnPlayerExitedArea(object);
}

void HealZone::Update() {
    EnterInteraction::Update();
    HealStep();
}

void HealZone::HealStep() {
    const StatUpgradeScriptable* upgrade = statUpgrade.get();
    if (!upgrade) return;
    // A stat of 20 and a frame of 0.05 s give 1 point, so a second adds 20 at any frame rate.
    const double amount = upgrade->GetAffect() * static_cast<double>(engine::Time::deltaTime());
    AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    for (const auto& entry : charactersInside) {
        // The cast gives null for other character types and for an empty reference, and both are
        // skipped.
        auto* player = dynamic_cast<PlayerCharacter*>(entry.get());
        if (!player || !player->squad) continue;
        SquadFormation::Formation* formation = player->squad->GetCurrentFormation();
        if (!formation) continue;
        for (Slot& slot : formation->slots) {
            SquadFollower* follower = slot.assignedFollower.get();
            CharacterBase* character = follower ? follower->followerCharacter.get() : nullptr;
            if (!character) continue;
            HealthComponent* health = character->Health.get();
            // Followers at zero health are passed over, so standing here does not revive them.
            if (health && health->health > 0) health->Heal(amount);
            // Runs after the heal, so the stored fraction includes this frame's gain.
            if (auto* helper = dynamic_cast<AICharacter*>(character); helper && database)
                database->StoreHealthFraction(helper->currentAnimal.Resolve(), health);
        }
    }
}

ENGINE_REGISTER(HealZone, "HealZone", EnterInteraction) {
    type.Field("healParticles", &HealZone::healParticles).Field("statUpgrade", &HealZone::statUpgrade);
}
