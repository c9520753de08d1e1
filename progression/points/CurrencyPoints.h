// The world points bound to currencies: a collect point that hands its coins to the character
// standing in it (with a floating text of the amount when asked), and a payment pad priced in a
// currency. Saveable scene entities; main thread.
#pragma once

#include "progression/displays/CurrencyAmountDisplay.h"
#include "progression/economy/Wallet.h"
#include "progression/points/EconomyPoints.h"

class CurrencyCollectPoint
    : public CollectPoint<Currency, CurrencyReference, CurrencyAmountStack, Wallet, CurrencyAmountDisplay> {
public:
    // The collection, then the collected amount written 0.5 units above the character.
    void OnCollected(CharacterBase* character, double amount) override;

    bool showAmountFloatingText = true;
};

class CurrencyPaymentPad
    : public PaymentPad<Currency, CurrencyReference, CurrencyAmountStack, Wallet, CurrencyAmountDisplay> {};
