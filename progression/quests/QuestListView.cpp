/*
 * Keeps the on-screen quest rows in step with the quests through two events. A change of the
 * active list makes the view rebuild its rows, while a quest's progress event refreshes just the
 * row that follows it.
 */
#include "progression/quests/QuestListView.h"

ENGINE_REGISTER(QuestListItem, "Glimmora.QuestListItem", engine::MonoBehaviour) {
    type.Field("title", &QuestListItem::title)
        .Field("progress", &QuestListItem::progress)
        .Field("uncompleteTitleColor", &QuestListItem::uncompleteTitleColor)
        .Field("completeTitleColor", &QuestListItem::completeTitleColor)
        .Field("uncompleteNumberColor", &QuestListItem::uncompleteNumberColor)
        .Field("completeNumberColor", &QuestListItem::completeNumberColor);
}
ENGINE_REGISTER(QuestListView, "Glimmora.QuestListView", engine::MonoBehaviour) {
    RegisterUiListViewFields<QuestListView>(type);
}

void QuestListItem::SetData(const engine::Ref<QuestBase>& record) {
    // Must run while data still names the old quest. After the base call it names the new one, and
    // the old quest would keep calling this row.
    OnRemoved();
    UiListItem::SetData(record);
    if (QuestBase* followed = data.get()) followed->onProgress.Subscribe(this, [this] { Refresh(); });
}

void QuestListItem::OnRemoved() {
    if (QuestBase* followed = data.get()) followed->onProgress.UnsubscribeAll(this);
}

void QuestListItem::Refresh() {
    const QuestBase* shown = data.get();
    if (!shown) return;
    const bool complete = shown->IsProgressComplete();
    if (engine::Text* text = title.get()) {
        text->set_text(shown->title);
        text->set_color(complete ? completeTitleColor : uncompleteTitleColor);
    }
    if (engine::Text* text = progress.get()) {
        text->set_text(shown->GetProgressText());
        text->set_color(complete ? completeNumberColor : uncompleteNumberColor);
    }
}

void QuestListView::Awake() {
    UiListView::Awake();
    QuestBase::onActiveQuestListChanged.Subscribe(this, [this] { Clear(); });
}

void QuestListView::OnDestroy() {
    // The event is static and outlives the view, so its handler must be removed here.
    QuestBase::onActiveQuestListChanged.UnsubscribeAll(this);
}

void QuestListView::Clear() {
    DestroyItems();
    // Loops over a copy, so a change to the active list while rows are being added cannot
    // invalidate the iteration.
    for (const engine::Ref<QuestBase>& quest : std::vector<engine::Ref<QuestBase>>(QuestBase::activeQuests))
        if (quest) AddItem(quest);
}
