// OnboardingFirstMonster: the first-creature step. It gives the new player the starter creature,
// points at the first wild creature to fight and, whenever a wild creature of the island is
// defeated, reveals the starter island 1 second later, counts the island mission and completes
// itself. A GameOnboardingStep in the scene; delays on real time; main thread.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "progression/onboarding/GameOnboardingStep.h"

class Animal;
class MissionObjective;

class OnboardingFirstMonster : public GameOnboardingStep {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Begin(engine::Transform* target = nullptr) override;

    void OnWildCreatureDefeated();

    engine::Ref<engine::GameObject> FTUECanvas;
    engine::Ref<Animal> animalToOnboard;
    engine::Ref<Animal> starterAnimal;
    engine::Ref<engine::GameObject> starterIsland;
    engine::Ref<MissionObjective> mission;
};
