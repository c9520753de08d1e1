/*
 * Builds a quest object for each authored mission, keeps the active set filled and stores the
 * state of the whole list together. Awake runs Setup first, because loading needs the quests to
 * exist, then loads the saved state, which activates missions and writes the result back. From
 * then on the quests drive the manager through three events: a save request writes all states,
 * completed progress is passed on, and a completion is announced before the active set is
 * refilled. Missions are identified by their index, both in the event handlers and in the saved
 * array.
 */
#include "progression/missions/MissionManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/text/NumberFormat.h"
#include "foundation/save/SaveStore.h"
#include "progression/quests/QuestHelpers.h"

using Vanto::Missions::MissionData;

ENGINE_REGISTER(MissionValueQuest, "Glimmora.MissionValueQuest", ValueQuest) {}
// Only the authored fields are registered; quest and manager are filled in by Setup.
ENGINE_REGISTER(MissionManager::Mission, "Glimmora.MissionManager.Mission") {
    type.Field("type", &MissionManager::Mission::type)
        .Field("goal", &MissionManager::Mission::goal)
        .Field("rewardQuantity", &MissionManager::Mission::rewardQuantity);
}
ENGINE_REGISTER(MissionManager, "Glimmora.MissionManager", engine::MonoBehaviour) {
    type.Field("maxActiveMissions", &MissionManager::maxActiveMissions).Field("missions", &MissionManager::missions);
}

// ---- Mission ----------------------------------------------------------------------------------------

MissionData* MissionManager::Mission::GetData() const {
    // Resolves a local copy, so the authored reference is left untouched by this const method.
    Vanto::Missions::MissionDataReference lookup = type;
    return lookup.Resolve();
}

void MissionManager::Mission::CreateQuest(engine::Transform* parent, int index) {
    const MissionData* data = GetData();
    if (!data) engine::Debug::LogError("Mission " + std::to_string(index) + " names the mission data '" + type.type +
                                       "', which is not registered; it keeps the default texts");
    // With unregistered data the quest still gets made from these default texts, but no counting
    // helper is added, so it advances only through AddProgress.
    const MissionData defaults;
    const MissionData& texts = data ? *data : defaults;
    // The title goes in as the raw template, for example "Collect {t} bone(s).2" for index 2. The
    // name also becomes the quest's type, and the index keeps two missions of the same data apart.
    engine::GameObject* object = engine::GameObject::Create(texts.title + "." + std::to_string(index));
    object->transform()->SetParent(parent, false);
    auto* made = object->AddComponent<MissionValueQuest>();
    made->type = object->name();
    made->title = texts.title;
    made->progressString = texts.progressString;
    made->progressTargetValue = goal;
    quest = made;
    auto* reward = object->AddComponent<RewardCollectable>();
    reward->rewardQuantity = rewardQuantity;
    reward->Bind(made);  // bound before the manager, so the reward is paid first
    // The helpers that count what the mission's kind names.
    if (data && data->resource.type != Vanto::Core::kNoneId && !data->resource.type.empty())
        object->AddComponent<ResourceQuestHelper>()->resource = data->resource;
    if (data && data->countsTamedCreatures) object->AddComponent<TameQuestHelper>();
}

void MissionManager::Mission::Activate() {
    if (MissionValueQuest* own = quest.get()) own->SetActive();
}

// ---- Manager ------------------------------------------------------------------------------------------

void MissionManager::Awake() {
    Setup();
    LoadSavedState();
}

// Both Awake and ActivateMissions may come first, so the flag makes later calls return without
// creating or subscribing twice.
void MissionManager::Setup() {
    if (isSetUp) return;
    isSetUp = true;
    for (size_t i = 0; i < missions.size(); ++i) {
        Mission& mission = missions[i];
        mission.manager = this;
        mission.CreateQuest(transform(), static_cast<int>(i));
        MissionValueQuest* quest = mission.quest.get();
        if (!quest) continue;
        // The handlers capture the index rather than a pointer to the element, so they look the
        // mission up afresh when the event fires.
        const int index = static_cast<int>(i);
        quest->onSaveRequested.Subscribe(this, [this] { SaveState(); });
        quest->onComplete.Subscribe(this, [this, index] { OnMissionQuestCompleted(index); });
        quest->onProgressComplete.Subscribe(this, [this, index] { OnMissionQuestProgressCompleted(index); });
    }
}

void MissionManager::ActivateMissions() {
    Setup();
    if (maxActiveMissions == 0) {
        for (Mission& mission : missions) mission.Activate();
        return;
    }
    // Missions already active, such as those restored from a save, use up places. With a maximum
    // of 3 and 2 active, the loop starts one more and then stops.
    int active = static_cast<int>(GetActiveMissions().size());
    for (Mission& mission : missions) {
        if (active >= maxActiveMissions) break;
        MissionValueQuest* quest = mission.quest.get();
        if (!quest || quest->IsActive || quest->IsCompleted()) continue;
        mission.Activate();
        // Counted only if the quest really became active; otherwise the place goes to the next
        // candidate.
        if (quest->IsActive) ++active;
    }
}

// Each matching active mission receives the full amount: two missions with the same id and an
// amount of 5 both gain 5.
void MissionManager::AddProgress(const std::string& missionDataId, double amount) {
    for (Mission& mission : missions)
        if (MissionValueQuest* quest = mission.quest.get(); quest && quest->IsActive && mission.type == missionDataId)
            quest->AddProgress(amount);
}

// The pointers refer to elements of missions, so they hold only while that vector is not resized.
std::vector<MissionManager::Mission*> MissionManager::GetActiveMissions() {
    std::vector<Mission*> active;
    for (Mission& mission : missions)
        if (const MissionValueQuest* quest = mission.quest.get(); quest && quest->IsActive) active.push_back(&mission);
    return active;
}

bool MissionManager::HasMissionReadyToCollect() const {
    for (const Mission& mission : missions)
        if (const MissionValueQuest* quest = mission.quest.get();
            quest && quest->IsActive && quest->IsProgressComplete())
            return true;
    return false;
}

int MissionManager::CountCompletedMissions() const {
    int completed = 0;
    for (const Mission& mission : missions)
        if (const MissionValueQuest* quest = mission.quest.get(); quest && quest->IsCompleted()) ++completed;
    return completed;
}

// Listeners hear of the completed mission before its successor is activated. The end of all
// missions is checked on each completion; a mission without a quest never counts as completed and
// so holds that event back.
void MissionManager::OnMissionQuestCompleted(int index) {
    Mission* mission = &missions[static_cast<size_t>(index)];
    RaiseMissionCompleted(mission);
    if (CountCompletedMissions() == MissionCount()) RaiseAllMissionsCompleted();
    ActivateMissions();
}

void MissionManager::OnMissionQuestProgressCompleted(int index) {
    RaiseMissionProgressCompleted(&missions[static_cast<size_t>(index)]);
}

// ---- State -------------------------------------------------------------------------------------------

engine::Json MissionManager::ToJson() {
    engine::Json state = engine::Json::array();
    for (Mission& mission : missions) {
        MissionValueQuest* quest = mission.quest.get();
        // A mission without a quest still writes an entry, because loading matches elements to
        // missions by position. Reordering the authored list would likewise move saved progress to
        // other missions.
        state.push_back(quest ? quest->SaveToJson() : engine::Json{{"active", false}, {"progress", 0.0}});
    }
    return state;
}

void MissionManager::LoadFromJson(const engine::Json& node) {
    if (!node.is_array()) return;
    Setup();
    loading_ = true;
    // The shorter of the two lists sets the limit: surplus saved elements are ignored, and
    // missions beyond the saved array keep their current state.
    for (size_t i = 0; i < node.size() && i < missions.size(); ++i) {
        MissionValueQuest* quest = missions[i].quest.get();
        if (!quest) continue;
        quest->LoadFromJson(node[i]);
        // A quest that had started before the load would not list itself again.
        if (quest->IsActive) quest->Assign();
    }
    // Cleared before activation, so the final SaveState is no longer suppressed and writes the
    // loaded and newly activated missions together.
    loading_ = false;
    ActivateMissions();
    SaveState();
}

void MissionManager::SaveState() {
    if (loading_ || !isSetUp) return;
    SaveStore::Set(name(), kSaveKey, ToJson());
}

void MissionManager::LoadSavedState() {
    engine::Json state;
    try {
        // With nothing stored, the empty array loads no element, but LoadFromJson still activates
        // the first missions and writes an initial state.
        state = SaveStore::Get<engine::Json>(name(), kSaveKey, "[]");
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saved missions of '" + name() + "' are corrupt; they start anew (" + e.what() + ")",
                                this);
        state = engine::Json::array();
    }
    LoadFromJson(state);
}
