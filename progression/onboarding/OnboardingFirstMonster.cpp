/*
 * Drives the step around the player's first creature fight. Start hands out the starter creature,
 * Begin puts up the pointers to the fight, and the static defeat event ends the step through
 * OnWildCreatureDefeated. Starting and completing stay with the base class, which also raises the
 * events that lead to a save.
 */
#include "progression/onboarding/OnboardingFirstMonster.h"

#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/definitions/AnimalOriginTracker.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/squad/SquadManager.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "world/islands/IslandSceneManager.h"
#include "world/map/UIIslandPopup.h"
#include "world/objectives/MissionObjective.h"

ENGINE_REGISTER(OnboardingFirstMonster, "Glimmora.OnboardingFirstMonster", GameOnboardingStep) {
    type.Field("FTUECanvas", &OnboardingFirstMonster::FTUECanvas)
        .Field("animalToOnboard", &OnboardingFirstMonster::animalToOnboard)
        .Field("starterAnimal", &OnboardingFirstMonster::starterAnimal)
        .Field("starterIsland", &OnboardingFirstMonster::starterIsland)
        .Field("mission", &OnboardingFirstMonster::mission);
}

namespace {
void RebuildSquad() {
    if (SquadManager* squad = SquadManager::instance.get()) squad->RebuildSquad();
}
}  // namespace

void OnboardingFirstMonster::Awake() {
    WildCreatureCharacter::OnEnemyCharacterDead.Subscribe(this, [this] { OnWildCreatureDefeated(); });
}

void OnboardingFirstMonster::OnDestroy() {
    WildCreatureCharacter::OnEnemyCharacterDead.UnsubscribeAll(this);
}

void OnboardingFirstMonster::Start() {
    // This depends on completion alone, so the starter is given even if the step has not begun.
    // The squad is rebuilt afterwards, so that the rebuild comes after the addition.
    if (!isCompleted)
        if (Animal* starter = starterAnimal.get()) {
            CreatureInfoOverlay::AddToSquadOnce(starter);
            if (IslandSceneManager* islands = IslandSceneManager::instance())
                AnimalOriginTracker::RecordOrigin(starter, islands->GetCurrentIsland());
        }
    RebuildSquad();
}

void OnboardingFirstMonster::Begin(engine::Transform* target) {
    // The base raises onStarted, and a handler may complete the step at once; checking isCompleted
    // afterwards covers that case too.
    GameOnboardingStep::Begin(target);
    // A done step shows no first-time pointers again.
    if (isCompleted) return;
    if (FTUECanvas) FTUECanvas->SetActive(true);
    if (Animal* creature = animalToOnboard.get()) UIIslandPopup::ShowFightTarget(creature);
    RebuildSquad();
}

void OnboardingFirstMonster::OnWildCreatureDefeated() {
    if (starterIsland) {
        // The callback captures the island and not this, so the reveal does not depend on the step
        // still existing.
        engine::Ref<engine::GameObject> island = starterIsland;
        DelayedInvoker::Schedule(
            [island] {
                if (engine::GameObject* shown = island.get()) shown->SetActive(true);
            },
            1.0f);
    }
    // Neither the reveal nor this count checks the step's state, so a further defeat counts again,
    // while Complete ignores a step that is not running.
    if (MissionObjective* objective = mission.get()) objective->Increment();
    Complete();
}
