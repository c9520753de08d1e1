// UpgradesStore: the store behind an upgrades screen. It binds each listed purchasable to its
// purchase button, keeps every listed level in the save store ("<saveStore>.<id>" = {"level": n},
// all of them written whenever any listed level changes, read once when the screen starts), and
// shows a tip while everything listed is affordable with the player's money. A scene component;
// main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "progression/upgrades/PurchaseButton.h"

class UpgradesStore : public engine::MonoBehaviour, public Vanto::Core::ISaveable {
public:
    struct PurchaseButtonLink {
        // A purchasable definition or a purchasable component; none for anything else.
        Vanto::Core::IPurchasable* Purchasable() const;
        void BindButton() const;

        engine::Ref<engine::Object> purchasableObject;
        engine::Ref<PurchaseButton> button;
    };

    void Save() override;
    void Load() override;
    // Shown while the player's money covers every listed cost (or nothing is listed).
    void UpdateBuyTip();
    void Start() override;
    void OnDestroy() override;

    std::vector<PurchaseButtonLink> purchasables;
    bool autoSave = true;
    bool autoLoad = true;
    std::string saveStore = "Upgrades";
    engine::Ref<engine::GameObject> buyAvailableTip;

private:
    void RequestTipCheck();

    struct LevelWatch {
        engine::Ref<engine::Object> purchasable;
        Vanto::Core::IPurchasable* listener = nullptr;
        engine::SubscriptionId id = 0;
    };
    std::vector<LevelWatch> levelWatches_;
    std::shared_ptr<CurrencyAmountStack> money_;
    engine::SubscriptionId moneySubscription_ = 0;
};

FOUNDATION_RECORD_JSON(UpgradesStore::PurchaseButtonLink)
