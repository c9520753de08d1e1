/*
 * Runs quests from activation to completion and keeps their state in the save store under the
 * quest's type. Awake loads the state, then Start lists a quest that is already active; SetActive
 * does the same for one activated later. Progress checks raise the events and complete the quest
 * at once with autoComplete, otherwise it waits for TryComplete. The static list of active quests
 * is shared by all quests and emptied for each run.
 */
#include "progression/quests/QuestBase.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/StringUtil.h"
#include "foundation/save/SaveStore.h"
#include "progression/quests/QuestHelpers.h"
#include "progression/rewards/Reward.h"

ENGINE_REGISTER(QuestBase, "Glimmora.QuestBase", Vanto::Core::BaseBehaviourType) {
    type.Field("progressTargetValue", &QuestBase::progressTargetValue)
        .Field("autoComplete", &QuestBase::autoComplete)
        .Field("title", &QuestBase::title)
        .Field("progressString", &QuestBase::progressString)
        .Field("IsActive", &QuestBase::IsActive);
}
ENGINE_REGISTER(ValueQuest, "Glimmora.ValueQuest", QuestBase) {
    type.Field("progressValue", &ValueQuest::progressValue);
}
ENGINE_REGISTER(ProgressFunctionQuest, "Glimmora.ProgressFunctionQuest", QuestBase) {}

std::string FillProgressTemplate(std::string_view text, double progress, double target) {
    std::string filled = engine::StringUtil::Replace(text, "{p}", engine::ToString(progress));
    filled = engine::StringUtil::Replace(filled, "{t}", engine::ToString(target));
    // The plural marker is resolved last and by the target, so progress 1 of 5 is still worded for
    // 5.
    return Vanto::Rewards::ApplyPluralMarker(filled, target);
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void QuestBase::Awake() {
    // Has to happen before Start, which decides by the loaded IsActive whether to list the quest.
    Load();
}

void QuestBase::Start() {
    if (IsActive) Assign();
}

void QuestBase::OnDestroy() {
    // A quest of a scene that ends leaves the list quietly (the list's screens end with the scene
    // too, and must not build rows while it is torn down); its saved state brings it back next time.
    Unlist();
}

void QuestBase::SetActive() {
    if (IsActive || IsProgressComplete()) return;
    // Set before Assign, so that handlers of the assignment events already find the quest active.
    IsActive = true;
    Assign();
    Save();
}

void QuestBase::Assign() {
    // Start and an activation in the same frame would otherwise list the quest twice.
    if (IsListed()) return;
    activeQuests.emplace_back(this);
    onActiveQuestListChanged.Raise();
    onAssigned.Raise();
}

bool QuestBase::TryComplete() {
    if (!IsProgressComplete()) return false;
    Complete();
    // Complete does not save, so without this the stored record would still say active and the
    // quest would be listed again on the next load.
    Save();
    return true;
}

void QuestBase::Complete() {
    // The flag and the list are updated before the events, so handlers see the quest as finished
    // and no longer listed.
    IsActive = false;
    Unlist();
    onActiveQuestListChanged.Raise();
    onComplete.Raise();
}

bool QuestBase::CheckProgress() {
    const double progress = GetProgress();
    // lastProgress starts at -1, so the first check raises onProgress even when the progress is 0.
    if (progress != lastProgress) {
        lastProgress = progress;
        RaiseProgress();
    }
    if (progress < progressTargetValue) return false;
    RaiseProgressComplete();
    // Without autoComplete the quest stays active and listed at its target. Nothing is saved here;
    // that is left to the caller, as in AddProgress.
    if (autoComplete) Complete();
    return true;
}

std::string QuestBase::GetProgressText() const {
    return FillProgressTemplate(progressString, std::min(GetProgress(), progressTargetValue), progressTargetValue);
}

RewardCollectable* QuestBase::GetRewardCollectable() const {
    return gameObject()->GetComponent<RewardCollectable>();
}

bool QuestBase::IsListed() const {
    return std::any_of(activeQuests.begin(), activeQuests.end(),
                       [this](const engine::Ref<QuestBase>& quest) { return quest.get() == this; });
}

void QuestBase::Unlist() {
    // Also drops entries whose quest no longer exists. It raises no event, so a caller that wants
    // the list redrawn raises the change itself.
    std::erase_if(activeQuests,
                  [this](const engine::Ref<QuestBase>& quest) { return !quest || quest.get() == this; });
}

// ---- Saved form -----------------------------------------------------------------------------------

void QuestBase::LoadFromJson(const engine::Json& node) {
    // A missing or non-boolean "active" keeps the value the quest was authored with.
    if (node.is_object() && node.contains("active") && node["active"].is_boolean())
        IsActive = node["active"].get<bool>();
}

engine::Json QuestBase::SaveToJson() {
    return engine::Json{{"active", IsActive}};
}

void QuestBase::Save() {
    SaveStore::Set(kSaveSection, type, SaveToJson());
}

void QuestBase::Load() {
    try {
        // Caught here so that an unreadable record does not stop Awake.
        LoadFromJson(SaveStore::Get<engine::Json>(kSaveSection, type, "{}"));
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saved state of quest '" + type + "' is corrupt; it starts anew (" + e.what() + ")",
                                this);
    }
}

void ValueQuest::LoadFromJson(const engine::Json& node) {
    QuestBase::LoadFromJson(node);
    if (node.is_object() && node.contains("progress") && node["progress"].is_number())
        progressValue = node["progress"].get<double>();
}

engine::Json ValueQuest::SaveToJson() {
    // Extends the base record, so both values share one entry, such as active true with progress
    // 3.
    engine::Json node = QuestBase::SaveToJson();
    node["progress"] = progressValue;
    return node;
}

void ValueQuest::AddProgress(double amount) {
    // With target 10 and progress 9, adding 5 stores 14 and reaches the target; later calls then
    // stop here.
    if (!IsActive || IsProgressComplete()) return;
    progressValue += amount;
    CheckProgress();
    // Saved after the check, so a completion by autoComplete is stored together with the new
    // progress.
    Save();
}

namespace {
// Each run starts with no quest assigned.
ENGINE_RUN_RESET([] {
    QuestBase::activeQuests.clear();
    // The event is static like the list, so subscriptions would otherwise carry over from the
    // previous run.
    QuestBase::onActiveQuestListChanged.Clear();
});
}  // namespace
