// QuestListView: the list of active quests, rebuilt whenever the active list changes; each
// QuestListItem shows a quest's title and progress text, in the complete colours once the
// progress is complete. Screen components; main thread.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UiListView.h"
#include "progression/quests/QuestBase.h"

class QuestListItem : public UiListItem<engine::Ref<QuestBase>> {
public:
    // Follows the quest's progress until removed.
    void SetData(const engine::Ref<QuestBase>& record) override;
    void OnRemoved() override;
    void Refresh() override;

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> progress;
    engine::Color uncompleteTitleColor{1, 1, 1, 1};
    engine::Color completeTitleColor{1, 1, 1, 1};
    engine::Color uncompleteNumberColor{1, 1, 1, 1};
    engine::Color completeNumberColor{1, 1, 1, 1};

    QuestBase* quest() const { return data.get(); }
};

class QuestListView : public UiListView<engine::Ref<QuestBase>, QuestListItem> {
public:
    void Awake() override;
    void OnDestroy() override;
    // Destroys the rows and adds one per active quest, in order.
    void Clear() override;
};
