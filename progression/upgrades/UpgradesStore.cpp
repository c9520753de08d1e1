/*
 * Connects a list of purchasables to their buttons, their saved state and a tip object. Start
 * loads the levels, binds the buttons and then listens for money and level changes; a level change
 * saves the list, a money change schedules a new check of the tip. OnDestroy takes the listeners
 * off again.
 */
#include "progression/upgrades/UpgradesStore.h"

#include <exception>

#include "engine/diag/Debug.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/save/SaveStore.h"
#include "foundation/scheduling/PausableScheduler.h"

ENGINE_REGISTER(UpgradesStore::PurchaseButtonLink, "UpgradesStore.PurchaseButtonLink") {
    type.Field("purchasableObject", &UpgradesStore::PurchaseButtonLink::purchasableObject)
        .Field("button", &UpgradesStore::PurchaseButtonLink::button);
}

ENGINE_REGISTER(UpgradesStore, "UpgradesStore", engine::MonoBehaviour) {
    type.Field("purchasables", &UpgradesStore::purchasables)
        .Field("autoSave", &UpgradesStore::autoSave)
        .Field("autoLoad", &UpgradesStore::autoLoad)
        .Field("saveStore", &UpgradesStore::saveStore)
        .Field("buyAvailableTip", &UpgradesStore::buyAvailableTip);
}

namespace {

using Vanto::Core::IPurchasable;

// The saved-state operations of a purchasable object: definitions and components both have them.
engine::Json StateOf(engine::Object* object) {
    if (auto* definition = dynamic_cast<Vanto::Core::BaseScriptableType*>(object)) return definition->SaveToJson();
    if (auto* component = dynamic_cast<Vanto::Core::BaseBehaviourType*>(object)) return component->SaveToJson();
    // An object of neither kind is saved as an empty object, and LoadState passes over it.
    return engine::Json::object();
}

void LoadState(engine::Object* object, const engine::Json& node) {
    if (auto* definition = dynamic_cast<Vanto::Core::BaseScriptableType*>(object))
        definition->LoadFromJson(node);
    else if (auto* component = dynamic_cast<Vanto::Core::BaseBehaviourType*>(object))
        component->LoadFromJson(node);
}

}  // namespace

IPurchasable* UpgradesStore::PurchaseButtonLink::Purchasable() const {
    // Null for an empty link or an object that is not purchasable; the loops below skip such
    // links.
    return dynamic_cast<IPurchasable*>(purchasableObject.get());
}

void UpgradesStore::PurchaseButtonLink::BindButton() const {
    if (PurchaseButton* target = button.get()) target->Bind(Purchasable());
}

void UpgradesStore::Load() {
    if (!autoLoad) return;
    for (const PurchaseButtonLink& link : purchasables) {
        IPurchasable* purchasable = link.Purchasable();
        if (!purchasable) continue;
        const std::string id = purchasable->Id();
        // The try sits inside the loop, so one unreadable entry is logged and the links after it
        // still load.
        try {
            LoadState(link.purchasableObject.get(), SaveStore::Get<engine::Json>(saveStore, id, "{}"));
        } catch (const std::exception& e) {
            engine::Debug::LogError("Saved level of '" + id + "' is corrupt; it keeps its level (" + e.what() + ")",
                                    this);
        }
    }
}

void UpgradesStore::Save() {
    if (!autoSave) return;
    for (const PurchaseButtonLink& link : purchasables)
        if (IPurchasable* purchasable = link.Purchasable())
            SaveStore::Set(saveStore, purchasable->Id(), StateOf(link.purchasableObject.get()));
}

void UpgradesStore::UpdateBuyTip() {
    const std::shared_ptr<CurrencyAmountStack> money = Currency::GetPlayerMoney();
    // Each cost is held against the full balance, not against what the others would leave: with
    // 100 in hand, costs of 60 and 80 show the tip, while 60 and 120 hide it. With no purchasable
    // linked, the flag stays true.
    bool everyCostAffordable = true;
    for (const PurchaseButtonLink& link : purchasables) {
        IPurchasable* purchasable = link.Purchasable();
        if (!purchasable) continue;
        if (!money || !money->Has(purchasable->Cost())) {
            everyCostAffordable = false;
            break;
        }
    }
    if (engine::GameObject* tip = buyAvailableTip.get()) tip->SetActive(everyCostAffordable);
}

void UpgradesStore::RequestTipCheck() {
    // The check runs later from the scheduler, when the store may be gone, so the callback holds a
    // reference it can test instead of a bare this.
    engine::Ref<UpgradesStore> self(this);
    PausableScheduler::Schedule(0, [self] {
        if (UpgradesStore* store = self.get()) store->UpdateBuyTip();
    });
}

void UpgradesStore::Start() {
    // Loading comes before the listeners are added, so it cannot trigger a save of a half-loaded
    // list, and the buttons are bound to loaded levels.
    Load();
    money_ = Currency::GetPlayerMoney();
    if (money_) moneySubscription_ = money_->onChanged.Subscribe(this, [this] { RequestTipCheck(); });
    for (const PurchaseButtonLink& link : purchasables) link.BindButton();
    engine::Ref<UpgradesStore> self(this);
    for (const PurchaseButtonLink& link : purchasables) {
        IPurchasable* purchasable = link.Purchasable();
        if (!purchasable) continue;
        const engine::SubscriptionId id = purchasable->AddLevelChangedListener([self] {
            if (UpgradesStore* store = self.get()) store->Save();
        });
        // The object reference is kept beside the bare interface pointer because only the
        // reference can tell, in OnDestroy, whether the purchasable still exists.
        levelWatches_.push_back({link.purchasableObject, purchasable, id});
    }
    RequestTipCheck();
}

void UpgradesStore::OnDestroy() {
    // Uses the stack remembered in Start, so the subscription is removed from the very object it
    // was made on.
    if (money_) money_->onChanged.Unsubscribe(moneySubscription_);
    for (const LevelWatch& watch : levelWatches_)
        if (watch.purchasable) watch.listener->RemoveLevelChangedListener(watch.id);
    levelWatches_.clear();
}
