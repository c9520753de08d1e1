/*
 * Adds a floating amount text to the shared collect point and registers both currency points with
 * the fields of their templates.
 */
#include "progression/points/CurrencyPoints.h"

#include "foundation/effects/FXManager.h"

ENGINE_REGISTER(CurrencyCollectPoint, "CurrencyCollectPoint", Interactable) {
    RegisterCollectPointFields<CurrencyCollectPoint>(type);
    type.Field("showAmountFloatingText", &CurrencyCollectPoint::showAmountFloatingText);
}

ENGINE_REGISTER(CurrencyPaymentPad, "CurrencyPaymentPad", Interactable) {
    RegisterPaymentPadFields<CurrencyPaymentPad>(type);
}

void CurrencyCollectPoint::OnCollected(CharacterBase* character, double amount) {
    CollectPoint::OnCollected(character, amount);
    // The base collection has already run, so a missing character or a switched-off text skips
    // nothing but the effect.
    if (!showAmountFloatingText || !character) return;
    engine::Transform* at = character->GetTransform();
    FXManager::ShowCurrencyText(at->position() + engine::Vector3(0, 0.5f, 0), reference, amount);
}
