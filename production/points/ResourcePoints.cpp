#include "production/points/ResourcePoints.h"

#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"
#include "progression/economy/Wallet.h"

namespace {

template <class Point>
void RegisterPointFields(engine::TypeInfo& type) {
    type.Field<Point, ResourceReference>("reference", &Point::reference)
        .template Field<Point, engine::Ref<ResourceAmountDisplay>>("display", &Point::display);
}

}  // namespace

ENGINE_REGISTER(ResourceCollectPoint, "ResourceCollectPoint", SaveableEntity) {
    RegisterPointFields<ResourceCollectPoint>(type);
}
ENGINE_REGISTER(ResourcePaymentPad, "ResourcePaymentPad", SaveableEntity) {
    RegisterPointFields<ResourcePaymentPad>(type);
    type.Field("paymentFrequency", &ResourcePaymentPad::paymentFrequency);
}
ENGINE_REGISTER(ResourceConverterPoint, "ResourceConverterPoint", SaveableEntity) {
    type.Field("canDepositPartialAmounts", &ResourceConverterPoint::canDepositPartialAmounts)
        .Field("currency", &ResourceConverterPoint::currency)
        .Field("showAmountFloatingText", &ResourceConverterPoint::showAmountFloatingText);
}

void ResourceConverterPoint::OnConverted(CharacterBase* character, const ResourceReference&, int conversions) {
    Wallet* wallet = character ? character->currencies.get() : nullptr;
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
