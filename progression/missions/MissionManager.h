// MissionManager: an authored list of missions, each made into a value quest on a child object of
// the manager when it is set up, with at most `maxActiveMissions` active at once (0: all); it
// announces missions whose progress reached the goal, missions collected, and the end of all of
// them. Mission quests never complete by themselves: the player collects them from the mission
// panel. A scene component; its quest objects live and end with it. Main thread.
//
// Saved form: SaveStore <the manager's object name> . "missions" = the JSON state, an array with
// one {"active": bool, "progress": number} per mission in list order; loaded when the manager
// wakes (which activates missions up to the maximum), written whenever a mission quest saves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/save/IJsonState.h"
#include "foundation/util/RecordJson.h"
#include "progression/missions/MissionData.h"
#include "progression/quests/QuestBase.h"
#include "progression/rewards/Reward.h"

class MissionManager;

// A mission's quest: its saves go to the manager, which holds the state of all of them.
class MissionValueQuest : public ValueQuest {
public:
    void Save() override { onSaveRequested.Raise(); }
    void Load() override {}

    engine::Event<> onSaveRequested;
};

class MissionManager : public engine::MonoBehaviour, public IJsonState {
public:
    static constexpr const char* kSaveKey = "missions";

    struct Mission {
        Vanto::Missions::MissionDataReference type;
        double goal = 0;
        Vanto::Rewards::RewardQuantity rewardQuantity;
        engine::Ref<MissionValueQuest> quest;  // made by Setup
        engine::Ref<MissionManager> manager;   // made by Setup

        // The quest object "<title>.<index>" under `parent`, with its reward collectable.
        void CreateQuest(engine::Transform* parent, int index);
        void Activate();
        Vanto::Missions::MissionData* GetData() const;
    };

    void Awake() override;

    // ---- IJsonState -----------------------------------------------------------------------------
    engine::Json ToJson() override;
    // An array: each element loads into the mission of its index; then missions are activated.
    void LoadFromJson(const engine::Json& node) override;
    // Called whenever a mission quest saves.
    virtual void SaveState();

    virtual void RaiseMissionProgressCompleted(Mission* mission) { onMissionProgressCompleted.Raise(mission); }
    virtual void RaiseMissionCompleted(Mission* mission) { onMissionCompleted.Raise(mission); }
    // Creates the mission quests, once.
    virtual void Setup();
    virtual void RaiseAllMissionsCompleted() { onAllMissionsCompleted.Raise(); }

    // Fills the active set up to the maximum, in list order; completed missions stay completed.
    void ActivateMissions();
    // Every active mission of that mission data id gets the progress.
    void AddProgress(const std::string& missionDataId, double amount);
    std::vector<Mission*> GetActiveMissions();
    bool HasMissionReadyToCollect() const;
    int CountCompletedMissions() const;
    int MissionCount() const { return static_cast<int>(missions.size()); }

    int maxActiveMissions = 0;
    std::vector<Mission> missions;
    engine::Event<Mission*> onMissionProgressCompleted;
    engine::Event<Mission*> onMissionCompleted;
    engine::Event<> onAllMissionsCompleted;
    bool isSetUp = false;

private:
    void OnMissionQuestCompleted(int index);
    void OnMissionQuestProgressCompleted(int index);
    void LoadSavedState();
    bool loading_ = false;  // quest saves during a load are not written back
};
FOUNDATION_RECORD_JSON(MissionManager::Mission)
