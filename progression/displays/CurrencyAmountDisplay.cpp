/*
 * Supplies the currency-specific parts of the amount label: text written through the bound
 * reference, its colour, and the mesh and materials of the model stack. The base class calls these
 * hooks, setting up the stack on binding and writing text and colour on refresh.
 */
#include "progression/displays/CurrencyAmountDisplay.h"

#include "engine/render/Renderer.h"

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

void CurrencyAmountDisplay::SetUpModelStack() {
    if (!modelStack) return;
    // The lookup is non-const, so it runs on a copy and the bound reference stays untouched.
    CurrencyReference lookup = reference;
    const Currency* currency = lookup.GetCurrency();
    engine::GameObject* model = currency ? currency->worldModel.get() : nullptr;
    // Without a definition or a world model the stack keeps the mesh and materials it had.
    if (!model) return;
    if (auto* filter = model->GetComponent<engine::MeshFilter>())
        modelStack->objectMesh = filter->sharedMesh();
    if (auto* renderer = model->GetComponent<engine::Renderer>()) {
        // Emptied first so that binding again replaces the materials instead of adding to them.
        modelStack->objectMaterials.clear();
        for (engine::Material* material : renderer->sharedMaterials())
            modelStack->objectMaterials.emplace_back(material);
    }
}
