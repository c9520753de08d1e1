#include "progression/upgrades/PurchaseButton.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(PurchaseButton, "PurchaseButton", engine::MonoBehaviour) {}

void PurchaseButton::Bind(Vanto::Core::IPurchasable* value) {
    purchasable = value;
    Refresh();
}

void PurchaseButton::CompletePurchase() {
    if (!purchasable) {
        engine::Debug::LogError(name() + ": the purchase button has no purchasable", this);
        return;
    }
    purchasable->LevelUp();
    onPurchaseCompleted.Raise();
    Refresh();
}
