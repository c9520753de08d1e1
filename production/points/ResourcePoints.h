// The world points bound to resources: a collect point and a payment pad of resources, and a
// converter point that takes resources and pays a currency for every conversion. Saveable scene
// entities; main thread.
#pragma once

#include "production/inventory/ResourceStorage.h"
#include "progression/economy/Currency.h"
#include "progression/points/EconomyPoints.h"

class ResourceCollectPoint
    : public CollectPoint<Resource, ResourceReference, ResourceAmountStack, ResourceStorage, ResourceAmountDisplay> {};

class ResourcePaymentPad
    : public PaymentPad<Resource, ResourceReference, ResourceAmountStack, ResourceStorage, ResourceAmountDisplay> {};

class ResourceConverterPoint : public ConverterPoint<Resource, ResourceReference, ResourceAmountStack,
                                                     ResourceStorage, ResourceAmountDisplay> {
public:
    // `conversions` units of the currency fly from the point into the character's wallet in one
    // flight; then, when asked, one floating text of the amount over the character.
    void OnConverted(CharacterBase* character, const ResourceReference& input, int conversions) override;

    CurrencyReference currency;
    bool showAmountFloatingText = true;
};
