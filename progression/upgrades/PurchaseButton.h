// PurchaseButton: the button that buys the next level of a purchasable. This form keeps the bound
// purchasable, the purchase completed without payment (a level up, the completion event, a
// refresh) and the refresh hook; the button's looks, paying and rewarded offer join here with the
// upgrades store. A screen component; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/purchasables/IPurchasable.h"

class PurchaseButton : public engine::MonoBehaviour {
public:
    void Bind(Vanto::Core::IPurchasable* value);
    virtual void Refresh() {}
    // One level without payment, then onPurchaseCompleted and a refresh.
    virtual void CompletePurchase();

    engine::Event<> onPurchaseCompleted;
    Vanto::Core::IPurchasable* purchasable = nullptr;  // owned by its authored object
};
