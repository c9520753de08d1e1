// MissionObjective: one of an island's short goals ("Capture" a creature, pay a gate, defeat the
// first wild creature): an authored definition with a target count whose progress and started
// flag live in the encrypted preferences. Game events count it up; completing it can pay a reward
// (once) and heal the squad, and it opens islands and shows gate prices. MissionObjectiveRegistry
// lists all objectives in the order the objective box takes them. Definitions are shared assets
// kept for the process; main thread.
//
// Saved form (SecurePrefs ints): "MO.<type>.Progress" (count so far, 0) and "MO.<type>.Started"
// (1 = shown by the objective box, 0).
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "progression/economy/Currency.h"

class MissionObjective : public Vanto::Core::BaseScriptableType {
public:
    std::string ProgressKey() const { return "MO." + type + ".Progress"; }
    std::string StartedKey() const { return "MO." + type + ".Started"; }

    int GetProgress() const;
    // 1 once the stored count has reached a target above 0, else 0.
    float GetFraction() const;
    bool IsComplete() const;
    // Ignored once complete: a complete objective's count never changes again.
    void SetProgress(int value);
    bool IsStarted() const;
    void SetStarted(int value);

    // Counts one step. The count is stored first; the increment that completes the objective then
    // raises onMissionCompleted and pays the reward. onValueChanged follows every increment.
    void Increment();
    // Finishes at once (the saved-game import): stores the target, raises onMissionCompleted
    // (also when complete before) and heals the squad when asked to.
    void Complete();

    static inline engine::Event<MissionObjective*> onMissionCompleted;
    static inline engine::Event<MissionObjective*> onValueChanged;

    float incrementAmount = 1;  // authored step; completion follows the stored count
    bool offerRewardOnComplete = false;
    CurrencyReference rewardCurrency;
    float rewardAmount = 0;
    bool healSquadOnComplete = true;
    bool useResource = false;                   // show the creature of `resource`'s spawner
    engine::Ref<engine::GameObject> resource;  // a template carrying a creature spawner
    std::string objectivePrefix = "Capture";
    engine::Ref<engine::Sprite> missionSpr;
    std::string missionTask;
    int target = 0;

private:
    void PayReward();
};

class MissionObjectiveRegistry : public Vanto::Core::DefinitionRegistry<MissionObjective> {};

class MissionObjectiveReference : public Vanto::Core::BaseScriptableTypeReference<MissionObjective> {
public:
    MissionObjectiveReference() = default;
    explicit MissionObjectiveReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(MissionObjectiveReference);
