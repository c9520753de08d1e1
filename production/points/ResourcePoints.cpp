/*
 * Registers the three resource points and turns a converter's conversions into currency, which
 * OnConverted sends to the character's wallet.
 */
#include "production/points/ResourcePoints.h"

#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(ResourceCollectPoint, "ResourceCollectPoint", Interactable) {
    RegisterCollectPointFields<ResourceCollectPoint>(type);
}
ENGINE_REGISTER(ResourcePaymentPad, "ResourcePaymentPad", Interactable) {
    RegisterPaymentPadFields<ResourcePaymentPad>(type);
}
ENGINE_REGISTER(ResourceConverterPoint, "ResourceConverterPoint", Interactable) {
    RegisterConverterPointFields<ResourceConverterPoint>(type);
    type.Field("currency", &ResourceConverterPoint::currency)
        .Field("showAmountFloatingText", &ResourceConverterPoint::showAmountFloatingText);
}

// The input reference is unnamed because the pay depends on the count alone: 3 conversions pay 3
// units, whichever resource went in.
void ResourceConverterPoint::OnConverted(CharacterBase* character, const ResourceReference&, int conversions) {
    Wallet* wallet = character ? character->currencies.get() : nullptr;
    // Without a character or a wallet the payment is dropped with a logged error; nothing is kept
    // to pay later.
    if (!wallet) {
        engine::Debug::LogError("A converter point paid a character without a wallet", this);
        return;
    }
    const double paid = conversions;
    if (showAmountFloatingText)
        wallet->AddWithFlightAndText(currency, paid, transform(), true, nullptr, std::nullopt, false);
    else
        wallet->AddWithFlight(currency, paid, transform(), true, nullptr, std::nullopt, false);
}
