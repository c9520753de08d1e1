// CurrencyAmountDisplay: the amount label of a currency (a price in coins), written with the
// currency's symbol and suffixes. A scene component.
#pragma once

#include "engine/ui/UI.h"
#include "progression/displays/AmountDisplay.h"
#include "progression/economy/Wallet.h"

class CurrencyAmountDisplay : public AmountDisplay<Currency, CurrencyReference, CurrencyAmountStack, Wallet> {
public:
    void SetAmountText(double value) override;
    void SetColour(engine::Color colour) override;
    // The stack draws the currency's world model: the mesh and materials on that object itself.
    void SetUpModelStack() override;

    engine::Ref<engine::Text> displayAmount;
};
