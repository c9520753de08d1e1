/*
 * Shows the manager's active missions as rows and lets the player collect the finished ones.
 * MissionPanel fills the list when shown, and each row picks one of its two looks by whether the
 * quest's progress is complete. A click on the collect button plays the effect, waits for it to
 * end and only then completes the quest; the manager's completion event then makes the panel clear
 * its list. Rows hold pointers into the manager's mission list, so they depend on it staying in
 * place. The indicator is switched off while the panel opens and evaluated again when it hides.
 */
#include "progression/missions/MissionUI.h"

#include "engine/core/RecordFieldCopy.h"

#include "engine/async/Coroutine.h"
#include "engine/text/NumberFormat.h"

ENGINE_REGISTER(MissionStateSetup, "Glimmora.MissionStateSetup") {
    type.Field("baseObject", &MissionStateSetup::baseObject)
        .Field("icon", &MissionStateSetup::icon)
        .Field("title", &MissionStateSetup::title)
        .Field("progressDescription", &MissionStateSetup::progressDescription)
        .Field("progressSlider", &MissionStateSetup::progressSlider)
        .Field("progressSliderText", &MissionStateSetup::progressSliderText)
        .Field("rewardDisplay", &MissionStateSetup::rewardDisplay);
}
ENGINE_REGISTER(MissionStateSetupComplete, "Glimmora.MissionStateSetupComplete", MissionStateSetup) {
    type.Field("completeButton", &MissionStateSetupComplete::completeButton)
        .Field("collectParticles", &MissionStateSetupComplete::collectParticles);
}
// A row copied from the list's template: the objects of its looks are the copy's own.
ENGINE_RECORD_FIELD_COPY(MissionStateSetup);
ENGINE_RECORD_FIELD_COPY(MissionStateSetupComplete);
ENGINE_REGISTER(MissionListItem, "Glimmora.MissionListItem", engine::MonoBehaviour) {
    type.Field("inProgressState", &MissionListItem::inProgressState)
        .Field("completedState", &MissionListItem::completedState);
}
ENGINE_REGISTER(MissionListView, "Glimmora.MissionListView", engine::MonoBehaviour) {
    RegisterUiListViewFields<MissionListView>(type);
}
ENGINE_REGISTER(MissionIndicator, "Glimmora.MissionIndicator", engine::MonoBehaviour) {
    type.Field("missionManager", &MissionIndicator::missionManager)
        .Field("exclamationMark", &MissionIndicator::exclamationMark);
}
ENGINE_REGISTER(MissionPanel, "Glimmora.MissionPanel", UIPanel) {
    RegisterUIPanelFields<MissionPanel>(type);
    type.Field("missionManager", &MissionPanel::missionManager).Field("list", &MissionPanel::list);
}

// ---- Rows ---------------------------------------------------------------------------------------------

void MissionStateSetup::Refresh(const MissionManager::Mission& mission) const {
    const MissionValueQuest* quest = mission.quest.get();
    // Without a quest there is no progress to show, so the look keeps whatever it displayed
    // before.
    if (!quest) return;
    const Vanto::Missions::MissionData* data = mission.GetData();
    if (icon && data) icon->set_sprite(data->icon.get());
    // Icon and title need the mission data and stay as authored when it is not registered; the
    // texts below come from the quest and are still filled.
    if (title && data) title->set_text(data->GetTitle(quest->progressValue, mission.goal));
    if (progressDescription) progressDescription->set_text(quest->GetProgressText());
    if (progressSlider) {
        const double target = quest->progressTargetValue;
        // A target of 0 would divide by zero, so it shows as a full bar. Otherwise the value is
        // the plain ratio: 3 of 4 gives 0.75, and progress beyond the target gives more than 1.
        progressSlider->set_value(target != 0 ? static_cast<float>(quest->progressValue / target) : 1.0f);
    }
    if (progressSliderText)
        progressSliderText->set_text(engine::ToString(quest->progressValue) + " / " +
                                     engine::ToString(quest->progressTargetValue));
    if (rewardDisplay)
        if (const RewardCollectable* reward = quest->GetRewardCollectable())
            rewardDisplay->Refresh(&reward->rewardQuantity);
}

void MissionListItem::Awake() {
    if (engine::Button* button = completedState.completeButton.get())
        button->onClick.AddListener(this, [this] { OnClickCollect(); });
}

void MissionListItem::Refresh() {
    const MissionManager::Mission* shown = data;
    const MissionValueQuest* quest = shown ? shown->quest.get() : nullptr;
    if (!quest) return;
    // The same test guards OnClickCollect, so the completed look and the right to collect go
    // together.
    const bool complete = quest->IsProgressComplete();
    if (inProgressState.baseObject) inProgressState.baseObject->SetActive(!complete);
    if (completedState.baseObject) completedState.baseObject->SetActive(complete);
    (complete ? static_cast<const MissionStateSetup&>(completedState) : inProgressState).Refresh(*shown);
}

namespace {
// Completes the mission once the collect effect has played out; a refused completion gives the
// button back and removes the effect.
engine::Routine CompleteWhenParticlesEnd(engine::Ref<engine::ParticleSystem> effect,
                                         engine::Ref<MissionValueQuest> quest, engine::Ref<engine::Button> button) {
    // A destroyed effect counts as finished, so the wait cannot hang on it. The references are
    // taken by value and live in the coroutine, independent of the row that started it.
    auto finished = [effect] { return !effect || !effect->IsAlive(); };
    co_yield engine::WaitUntil(finished);
    // The quest may have been destroyed during the wait; in that case nothing is completed.
    MissionValueQuest* owner = quest.get();
    if (!owner || owner->TryComplete()) co_return;
    if (button) button->set_interactable(true);
    if (effect) engine::Object::Destroy(effect->gameObject());
}
}  // namespace

void MissionListItem::OnClickCollect() {
    MissionManager::Mission* collected = data;
    MissionValueQuest* quest = collected ? collected->quest.get() : nullptr;
    if (!quest || !quest->IsProgressComplete()) return;
    engine::Button* button = completedState.completeButton.get();
    // Blocks further clicks while the effect plays, since the quest is not yet completed and would
    // still pass the check above.
    if (button) button->set_interactable(false);
    engine::ParticleSystem* particles = completedState.collectParticles.get();
    if (!particles) {
        // A successful completion makes the panel clear its list, this row included, so the button
        // is touched only after a refusal.
        if (!quest->TryComplete() && button) button->set_interactable(true);
        return;
    }
    particles->gameObject()->SetActive(true);
    particles->Play();
    // Under the list, the effect and its wait outlive this row, which the collection removes.
    engine::MonoBehaviour* host = this;
    // A row that belongs to no list runs the wait itself and leaves the effect where it is.
    if (MissionListView* view = listView.get()) {
        particles->transform()->SetParent(view->transform(), true);
        host = view;
    }
    host->StartCoroutine(CompleteWhenParticlesEnd(particles, quest, completedState.completeButton));
}

// Null entries are skipped. The rows keep the given pointers, so the missions must outlive them.
void MissionListView::SetMissions(const std::vector<MissionManager::Mission*>& shown) {
    DestroyItems();
    for (MissionManager::Mission* mission : shown)
        if (mission) AddItem(mission);
}

void MissionListView::AddItem(MissionManager::Mission* const& record) {
    UiListView::AddItem(record);
    // The last item is the row the base call has just added, so its list is not yet known during
    // that call.
    if (!Items.empty() && Items.back()) Items.back()->listView = this;
}

// ---- Indicator and panel ------------------------------------------------------------------------------

void MissionIndicator::Start() {
    Refresh();
}

// Reads the manager's state at the moment of the call; without a manager the mark is hidden.
void MissionIndicator::Refresh() {
    const MissionManager* manager = missionManager.get();
    SetVisible(manager && manager->HasMissionReadyToCollect());
}

void MissionIndicator::SetVisible(bool visible) {
    if (exclamationMark) exclamationMark->SetActive(visible);
}

MissionPanel::MissionPanel() { RegisterMessage("Show", [this] { Show(); }); }

void MissionPanel::Awake() {
    instance = this;
    UIPanel::Awake();
    // The event arrives before the manager refills the active set, so a list rebuilt here would
    // lack the newly activated missions. The rows are only cleared, and Show builds them again.
    if (MissionManager* manager = missionManager.get())
        manager->onMissionCompleted.Subscribe(this, [this](MissionManager::Mission*) {
            if (MissionListView* view = list.get()) view->Clear();
        });
}

void MissionPanel::OnDestroy() {
    // The handler captures this panel, so the manager must not keep it once the panel is gone.
    if (MissionManager* manager = missionManager.get()) manager->onMissionCompleted.UnsubscribeAll(this);
}

void MissionPanel::Show() {
    UIPanel::Show();
    // The open panel already shows what is waiting, so the mark is switched off even if finished
    // missions remain uncollected.
    if (MissionIndicator* indicator = MissionIndicator::instance()) indicator->SetVisible(false);
    if (MissionManager* manager = missionManager.get())
        if (MissionListView* view = list.get()) view->SetMissions(manager->GetActiveMissions());
}

void MissionPanel::Hide() {
    UIPanel::Hide();
    // Brings the mark back if a finished mission was left uncollected.
    if (MissionIndicator* indicator = MissionIndicator::instance()) indicator->Refresh();
}
