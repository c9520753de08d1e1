/*
 * Builds the squad's row of slot views from the squad manager and runs the popups for unlocking a
 * slot and swapping a creature. A squad change or a revive leads to SquadSlotGrid::Refresh, which
 * copies the template, hands out the slots and then the creatures; that order matters because
 * SetSlot hides the health bar and disables the button that SetAnimal turns on. The first locked
 * slot opens UIUnlockSlot, whose static onSlotUnlocked event makes the subscribed views read their
 * slots again. Slots travel as raw pointers and are compared by address, so the manager's slot
 * vector must not reallocate while a view or the popup holds one.
 */
#include "creatures/screens/SquadSlotGrid.h"

#include "ads/core/AdsManager.h"
#include "creatures/definitions/Animal.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SlotData.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/TextFormat.h"
#include "progression/economy/NumberFormatter.h"
#include "engine/core/Engine.h"

// ---- SquadSlotView -------------------------------------------------------------------------------

void SquadSlotView::Awake() {
    // The view starts out looking empty, with the icon off and the overlay on; SetAnimal flips
    // both once a creature takes the slot.
    if (icon) icon->gameObject()->SetActive(false);
    if (overlay) overlay->SetActive(true);
    UIUnlockSlot::onSlotUnlocked.Subscribe(this, [this](const SlotData* slot) { OnSlotUnlocked(slot); });
}

// The event is static and outlives the view, and the listener captured a raw this, so it has to be
// removed before the view goes.
void SquadSlotView::OnDestroy() { UIUnlockSlot::onSlotUnlocked.UnsubscribeAll(this); }

// Runs again after every unlock as well as on a grid refresh, so it first undoes earlier state:
// without RemoveAllListeners a single click would open the popup once per earlier call. A null
// slot leaves the view with its health bar hidden, its button disabled and currentSlot unchanged.
void SquadSlotView::SetSlot(const SlotData* slot) {
    if (btn) btn->onClick.RemoveAllListeners();
    if (health) health->gameObject()->SetActive(false);
    if (slotButton) slotButton->set_enabled(false);
    if (!slot) return;
    const SquadManager* squad = SquadManager::instance.get();
    // This branch runs for open slots too whenever some slot is still locked. What it does to
    // their lock picture stays out of sight, because lockedSlotOverlay is switched off further
    // down for an unlocked slot.
    if (const SlotData* firstLocked = squad ? squad->GetFirstLockedSlot() : nullptr) {
        const bool isFirst = firstLocked == slot;
        if (lockedSlotAnimator) lockedSlotAnimator->set_enabled(isFirst);
        if (lockSpr) lockSpr->set_sprite(isFirst ? lockedSpr.get() : unlockedSpr.get());
        if (slotButton) slotButton->set_enabled(false);
        if (isFirst) {
            // The listener keeps the slot pointer itself, so it opens the popup for this slot even
            // if currentSlot is assigned later.
            if (btn) btn->onClick.AddListener(this, [slot] {
                if (UIUnlockSlot* popup = UIUnlockSlot::Instance.get()) popup->Open(slot);
            });
            if (genTag) genTag->SetActive(false);
        }
    }
    currentSlot = slot;
    if (slotId) slotId->set_text(slot->id);
    const bool locked = !slot->IsUnlocked();
    // The button is enabled on any locked slot, but the popup listener above was added just for
    // the first locked one, so slots open in order.
    if (btn) btn->set_enabled(locked);
    if (lockedSlotOverlay) lockedSlotOverlay->SetActive(locked);
}

void SquadSlotView::SetAnimal(Animal* animal) {
    if (!animal) return;
    if (icon) {
        icon->gameObject()->SetActive(true);
        icon->set_sprite(animal->Icon.get());
    }
    if (overlay) overlay->SetActive(false);
    // Without the health database the icon is already shown, but slotAnimal is not assigned and no
    // listener for OpenInfo is added.
    const AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    if (!database) return;
    slotAnimal = animal;
    if (slotButton) {
        slotButton->set_enabled(true);
        // Clearing first keeps one OpenInfo listener however often a creature is set on this view.
        slotButton->onClick.RemoveAllListeners();
        slotButton->onClick.AddListener(this, [this] { OpenInfo(); });
    }
    if (genText) genText->set_text(engine::StringFormat("Ev. #{0}", animal->generation));
    if (genTag) genTag->SetActive(true);
    // One cached value drives both displays. The knocked-out overlay needs exactly 0, so a
    // creature with a sliver of health left shows a nearly empty bar instead.
    const double cached = database->GetCachedHealth(animal);
    if (deadOverlay) deadOverlay->SetActive(cached == 0);
    if (health) {
        health->gameObject()->SetActive(true);
        health->set_value(static_cast<float>(cached));
    }
}

void SquadSlotView::OpenInfo() {
    CreatureInfoOverlay* overlayScreen = CreatureInfoOverlay::instance.get();
    if (!overlayScreen || !slotAnimal) return;
    overlayScreen->Refresh(slotAnimal.get());
    overlayScreen->Show();
}

// Each view redoes its slot, not just the one unlocked, because the first locked slot moves on. If
// slots 0 to 2 are open and slot 3 is unlocked, view 3 drops its lock and view 4 becomes the one
// with the animated lock and the popup listener.
void SquadSlotView::OnSlotUnlocked(const SlotData* slot) {
    SetSlot(currentSlot);
    if (!slot || slot != currentSlot) return;
    if (lockedSlotOverlay) lockedSlotOverlay->SetActive(false);
    if (health) health->gameObject()->SetActive(false);
    if (genTag) genTag->SetActive(true);
}

// ---- SquadSlotGrid -------------------------------------------------------------------------------

void SquadSlotGrid::Awake() {
    if (squadSlotTemplate) squadSlotTemplate->gameObject()->SetActive(false);
    SquadManager::onSquadChanged.Subscribe(this, [this] { Refresh(); });
}

void SquadSlotGrid::Start() {
    started_ = true;
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance())
        database->pnReviveEvent.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void SquadSlotGrid::OnEnable() {
    // Start does the first build, after it has subscribed to the revive event. The flag keeps an
    // earlier OnEnable from building too, while later enables do rebuild the grid.
    if (started_) Refresh();
}

void SquadSlotGrid::OnDestroy() {
    SquadManager::onSquadChanged.UnsubscribeAll(this);
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->pnReviveEvent.UnsubscribeAll(this);
}

void SquadSlotGrid::Refresh() {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad || !gridBuilder || !squadSlotTemplate) return;
    slotViews.clear();
    const std::vector<Animal*> animals = squad->GetSquadAnimals();
    for (engine::GameObject* copy : gridBuilder->Build(squadSlotTemplate->gameObject(), squad->GetSlotCount(), 0))
        slotViews.push_back(copy->GetComponent<SquadSlotView>());
    // The loop stops at the shorter of the two lists, so a view without slot data is left as the
    // template made it.
    for (size_t i = 0; i < slotViews.size() && i < squad->animalSlotData.size(); ++i)
        if (SquadSlotView* view = slotViews[i].get()) view->SetSlot(&squad->animalSlotData[i]);
    // Creatures fill the views from the front, by position in the squad list and not by slot id.
    // With 5 slots and 3 creatures, views 0 to 2 get one and views 3 and 4 show just their slot;
    // creatures beyond the last view are dropped. A null creature still uses up its view.
    size_t next = 0;
    for (Animal* animal : animals) {
        if (next >= slotViews.size()) break;
        if (SquadSlotView* view = slotViews[next].get()) view->SetAnimal(animal);
        ++next;
    }
}

// ---- UIUnlockSlot --------------------------------------------------------------------------------

void UIUnlockSlot::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UIUnlockSlot::Open(const SlotData* slot) {
    UIPanel::Show();
    // RefreshPurchase reads currentSlot, so the slot must be stored before the call.
    currentSlot = slot;
    if (slot && slot->unlockType == SlotData::SlotUnlockType::RV) RefreshPurchase();
}

// The same price text goes on both buttons' labels, and exactly one of the two buttons is then
// active, depending on whether the slot can be afforded.
void UIUnlockSlot::RefreshPurchase() {
    const SlotData* slot = currentSlot;
    if (!slot) return;
    const std::string text = "Purchase ($" + NumberFormatter::Format(slot->cost, 2) + ")";
    if (purchaseText) purchaseText->set_text(text);
    if (cantAffrodText) cantAffrodText->set_text(text);
    const bool affordable = slot->CanAfford();
    if (canAffordBtn) canAffordBtn->SetActive(affordable);
    if (cantAffordBtn) cantAffordBtn->SetActive(!affordable);
}

void UIUnlockSlot::OnClickPurchaseButton() {
    const SlotData* slot = currentSlot;
    // A failed purchase raises nothing and leaves the popup open.
    if (!slot || !slot->BuyWithCoins()) return;
    onSlotUnlocked.Raise(slot);
    Hide();
}

void UIUnlockSlot::OnClickRV() {
    // The video ends later, when the popup may have been destroyed with its scene; the Ref then
    // gives null and the result is dropped.
    engine::Ref<UIUnlockSlot> self = this;
    AdsManager::ShowRewarded(AdVariantReference("RV_UnlockSlot"), [self](bool success) {
        if (UIUnlockSlot* popup = self.get()) popup->OnRewardResult(success);
    }, "");
}

// Counts one finished video towards the slot. With RVsRequired at 3, the first two store 1 and 2
// and leave the popup open; the third stores 3, raises the event and hides it. The count is stored
// before the event, so views that read the slot again see the new number.
void UIUnlockSlot::OnRewardResult(bool success) {
    const SlotData* slot = currentSlot;
    if (!success || !slot) return;
    const int watched = slot->GetRVsWatched() + 1;
    slot->SetRVsWatched(watched);
    if (watched != slot->RVsRequired) return;
    onSlotUnlocked.Raise(slot);
    Hide();
}

void UIUnlockSlot::HideInstant() { Hide(); }

// ---- UISwapeCreature -----------------------------------------------------------------------------

void UISwapeCreature::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void UISwapeCreature::SetCreature(Animal* animal) {
    if (!animal) return;
    if (creatureName) creatureName->set_text(animal->name());
    if (creatureIMG) creatureIMG->set_sprite(animal->Icon.get());
}

void UISwapeCreature::WatchToSwap() {
    // The callback touches just the static event, so it needs no reference to the popup, which may
    // be gone when the video ends.
    AdsManager::ShowRewarded(AdVariantReference("RV_FightRevive"), [](bool success) {
        if (success) onSwapAnimal.Raise();
    }, "");
}

ENGINE_REGISTER(SquadSlotView, "Glimmora.SquadSlotView", engine::MonoBehaviour) {
    type.Field("slotButton", &SquadSlotView::slotButton)
        .Field("icon", &SquadSlotView::icon)
        .Field("overlay", &SquadSlotView::overlay)
        .Field("lockedSlotOverlay", &SquadSlotView::lockedSlotOverlay)
        .Field("lockedSlotAnimator", &SquadSlotView::lockedSlotAnimator)
        .Field("lockedSpr", &SquadSlotView::lockedSpr)
        .Field("unlockedSpr", &SquadSlotView::unlockedSpr)
        .Field("lockSpr", &SquadSlotView::lockSpr)
        .Field("btn", &SquadSlotView::btn)
        .Field("deadOverlay", &SquadSlotView::deadOverlay)
        .Field("health", &SquadSlotView::health)
        .Field("genTag", &SquadSlotView::genTag)
        .Field("genText", &SquadSlotView::genText)
        .Field("slotId", &SquadSlotView::slotId);
}
ENGINE_REGISTER(SquadSlotGrid, "Glimmora.SquadSlotGrid", engine::MonoBehaviour) {
    type.Field("gridBuilder", &SquadSlotGrid::gridBuilder).Field("squadSlotTemplate", &SquadSlotGrid::squadSlotTemplate);
}
ENGINE_REGISTER(UIUnlockSlot, "Glimmora.UIUnlockSlot", UIPanel) {
    RegisterUIPanelFields<UIUnlockSlot>(type);
    type.Field("purchaseText", &UIUnlockSlot::purchaseText)
        .Field("cantAffrodText", &UIUnlockSlot::cantAffrodText)
        .Field("cantAffordBtn", &UIUnlockSlot::cantAffordBtn)
        .Field("canAffordBtn", &UIUnlockSlot::canAffordBtn);
}
ENGINE_REGISTER(UISwapeCreature, "Glimmora.UISwapeCreature", UIPanel) {
    RegisterUIPanelFields<UISwapeCreature>(type);
    type.Field("creatureName", &UISwapeCreature::creatureName).Field("creatureIMG", &UISwapeCreature::creatureIMG);
}

namespace {
// A new run starts with no one listening for unlocked slots.
ENGINE_RUN_RESET([] {
    UIUnlockSlot::onSlotUnlocked.Clear();
});
}  // namespace
