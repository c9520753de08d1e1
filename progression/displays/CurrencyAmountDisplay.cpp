#include "progression/displays/CurrencyAmountDisplay.h"

ENGINE_REGISTER(CurrencyAmountDisplay, "CurrencyAmountDisplay", engine::MonoBehaviour) {
    RegisterAmountDisplayFields<CurrencyAmountDisplay>(type);
    type.Field("displayAmount", &CurrencyAmountDisplay::displayAmount);
}

void CurrencyAmountDisplay::SetAmountText(double value) {
    if (displayAmount) displayAmount->set_text(reference.FormatAmount(value));
}

void CurrencyAmountDisplay::SetColour(engine::Color colour) {
    if (displayAmount) displayAmount->set_color(colour);
}
