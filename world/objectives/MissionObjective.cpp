/*
 * Keeps an objective's count and started flag in SecurePrefs and reads them back on each query,
 * with no copy in the shared definition. Increment stores one step, and on the step that reaches
 * the target it announces the completion and may pay the local player's wallet. Complete jumps
 * straight to the target instead. Listeners follow through two static events that are cleared
 * between runs.
 */
#include "world/objectives/MissionObjective.h"

#include "engine/core/Engine.h"
#include "characters/character/CharacterBase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(MissionObjective, "MissionObjective", Vanto::Core::BaseScriptableType) {
    type.Field("incrementAmount", &MissionObjective::incrementAmount)
        .Field("offerRewardOnComplete", &MissionObjective::offerRewardOnComplete)
        .Field("rewardCurrency", &MissionObjective::rewardCurrency)
        .Field("rewardAmount", &MissionObjective::rewardAmount)
        .Field("healSquadOnComplete", &MissionObjective::healSquadOnComplete)
        .Field("useResource", &MissionObjective::useResource)
        .Field("resource", &MissionObjective::resource)
        .Field("objectivePrefix", &MissionObjective::objectivePrefix)
        .Field("missionSpr", &MissionObjective::missionSpr)
        .Field("missionTask", &MissionObjective::missionTask)
        .Field("target", &MissionObjective::target);
}
ENGINE_REGISTER(MissionObjectiveRegistry, "MissionObjectiveRegistry", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<MissionObjectiveRegistry>(type);
}
ENGINE_REGISTER(MissionObjectiveReference, "MissionObjectiveReference") {
    type.Field<MissionObjectiveReference, std::string>("type", &MissionObjectiveReference::type);
}

int MissionObjective::GetProgress() const {
    return SecurePrefs::GetInt(ProgressKey(), 0);
}

float MissionObjective::GetFraction() const {
    return IsComplete() ? 1.0f : 0.0f;
}

// The test of target keeps an objective without one from counting as complete at once, since 0 >=
// 0 would hold. With a target of 3, a count of 2 is incomplete and 3 is complete.
bool MissionObjective::IsComplete() const {
    return target > 0 && GetProgress() >= target;
}

void MissionObjective::SetProgress(int value) {
    if (IsComplete()) return;
    SecurePrefs::SetInt(ProgressKey(), value);
}

bool MissionObjective::IsStarted() const {
    return SecurePrefs::GetInt(StartedKey(), 0) == 1;
}

void MissionObjective::SetStarted(int value) {
    SecurePrefs::SetInt(StartedKey(), value);
}

void MissionObjective::Increment() {
    // Read before the write to recognise the step that crosses the target: going from 2 to 3 of 3
    // announces and pays, while a further call leaves 3 stored and raises only onValueChanged.
    const bool wasComplete = IsComplete();
    SetProgress(GetProgress() + 1);
    if (!wasComplete && IsComplete()) {
        onMissionCompleted.Raise(this);
        if (offerRewardOnComplete) PayReward();
    }
    onValueChanged.Raise(this);
}

void MissionObjective::Complete() {
    SetProgress(target);
    onMissionCompleted.Raise(this);
    if (healSquadOnComplete) {
        engine::Debug::Log("heal squad on complete");
        if (SquadManager* squad = SquadManager::instance.get()) squad->HealAllCreatures();
    }
}

// Without a local player or wallet the reward is logged and not paid. The count is already stored
// by then, so a later Increment does not come here again.
void MissionObjective::PayReward() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player || !player->currencies) {
        engine::Debug::LogError("MissionObjective " + type + ": no local player wallet to pay the reward into");
        return;
    }
    player->currencies->Add(rewardCurrency, rewardAmount);
}

namespace {
// Listeners of one run never hear the next run's objectives.
ENGINE_RUN_RESET([] {
    MissionObjective::onMissionCompleted.Clear();
    MissionObjective::onValueChanged.Clear();
});
}  // namespace
