// HealZone: an island area where the player's squad recovers. While the player character stands
// inside, every living follower of the player's current formation regains health at the rate of
// an upgradeable stat (points per scaled second), and each follower's health fraction is written
// to the creature health table so that it keeps it when spawned again. A particle effect runs while
// a character interaction is under way. A trigger volume of the island scenes; main thread.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "world/interaction/EnterInteraction.h"

class CharacterBase;
class StatUpgradeScriptable;

class HealZone : public EnterInteraction {
public:
    void Awake() override;
    void Update() override;

    void OnPlayerEnteredArea(engine::GameObject* object) override;
    void OnPlayerExitedArea(engine::GameObject* object) override;

    engine::Ref<engine::ParticleSystem> healParticles;
    engine::Ref<StatUpgradeScriptable> statUpgrade;
    std::vector<engine::Ref<CharacterBase>> charactersInside;

private:
    void SetEmission(bool on);
    void HealStep();
};
