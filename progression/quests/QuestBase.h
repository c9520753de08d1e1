// Quests: a component that runs from assignment to completion against a numeric progress target.
// QuestBase holds the lifecycle, the events and the saved form; ValueQuest keeps its own progress
// value; ProgressFunctionQuest asks a function. Every assigned, uncompleted quest is in the static
// `activeQuests` list, once. A scene component; main thread.
//
// Saved form: SaveStore "quest" . <id> = {"active": bool} (ValueQuest adds "progress": number);
// absent state reads as "{}".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/definitions/BaseScriptableType.h"

class RewardCollectable;

class QuestBase : public Vanto::Core::BaseBehaviourType {
public:
    static constexpr const char* kSaveSection = "quest";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Saved form -----------------------------------------------------------------------------
    void LoadFromJson(const engine::Json& node) override;
    engine::Json SaveToJson() override;
    virtual void Save();
    virtual void Load();

    // ---- Lifecycle --------------------------------------------------------------------------------
    // Neither active nor progress-complete: becomes active, is assigned and saved.
    void SetActive();
    // Joins activeQuests and raises the assignment events; a quest already listed is left as it is.
    virtual void Assign();
    // When the progress is complete: completes and saves. Returns whether it was complete.
    virtual bool TryComplete();
    // Inactive, out of activeQuests, raises the list change and onComplete; saves nothing.
    virtual void Complete();
    // Raises onProgress when the progress moved; at the target raises onProgressComplete and, with
    // autoComplete, completes. Returns whether the target is reached.
    virtual bool CheckProgress();

    virtual double GetProgress() const { return 0; }
    bool IsProgressComplete() const { return GetProgress() >= progressTargetValue; }
    bool IsCompleted() const { return IsProgressComplete() && !IsActive; }
    // progressString with {p} (capped at the target), {t} and the plural marker filled in.
    virtual std::string GetProgressText() const;
    RewardCollectable* GetRewardCollectable() const;

    virtual void RaiseProgress() { onProgress.Raise(); }
    virtual void RaiseProgressComplete() { onProgressComplete.Raise(); }

    static inline std::vector<engine::Ref<QuestBase>> activeQuests;
    static inline engine::Event<> onActiveQuestListChanged;

    double progressTargetValue = 1;
    bool autoComplete = false;
    std::string title = "Collect {t} bone(s)";
    std::string progressString = "{p}/{t} Bone(s)";
    bool IsActive = false;
    engine::Event<> onAssigned;
    engine::Event<> onProgress;
    engine::Event<> onProgressComplete;
    engine::Event<> onComplete;
    double lastProgress = -1;

private:
    bool IsListed() const;
    void Unlist();
};

class ValueQuest : public QuestBase {
public:
    void LoadFromJson(const engine::Json& node) override;
    engine::Json SaveToJson() override;
    double GetProgress() const override { return progressValue; }
    // Only while active and incomplete; the value may pass the target. Checks and saves.
    virtual void AddProgress(double amount);

    double progressValue = 0;
};

class ProgressFunctionQuest : public QuestBase {
public:
    double GetProgress() const override { return GetProgressFunction ? GetProgressFunction() : 0; }

    std::function<double()> GetProgressFunction;
};

// "{p}", "{t}" and "(s)" filled into a template: the plural follows the target.
std::string FillProgressTemplate(std::string_view text, double progress, double target);
