/*
 * Fills in what the generic storage and amount label leave open for resources. A storage passes a
 * stack's reference and amount on to FXManager, which flies the models. A label resolves its
 * reference to a resource and copies the icon, mesh and materials from it, while its number goes
 * through NumberFormatter.
 */
#include "production/inventory/ResourceStorage.h"

#include "engine/render/Renderer.h"
#include "foundation/effects/FXManager.h"
#include "progression/economy/NumberFormatter.h"

ENGINE_REGISTER(ResourceStorage, "ResourceStorage", CharacterComponent) {}

ENGINE_REGISTER(ResourceAmountDisplay, "ResourceAmountDisplay", engine::MonoBehaviour) {
    RegisterAmountDisplayFields<ResourceAmountDisplay>(type);
    type.Field("displayIcon", &ResourceAmountDisplay::displayIcon)
        .Field("displayAmount", &ResourceAmountDisplay::displayAmount);
}

void ResourceStorage::FlyModels(StackPtr stack, engine::Transform* from, engine::Transform* to, bool haptics,
                                Action onComplete, Action onEach, FlightCallbackTiming timing, bool showModels) {
    if (!stack) return;
    FXManager::FlyResource(stack->reference, stack->Amount(), from, to, haptics, std::move(onComplete),
                           std::move(onEach), timing, showModels);
}

void ResourceAmountDisplay::Refresh() {
    AmountDisplay::Refresh();
    // An unbound label has no resource to look up, so its icon keeps the last sprite, as it does
    // when the reference resolves to nothing.
    if (!bound || !displayIcon) return;
    if (const Resource* resource = reference.GetResource()) displayIcon->set_sprite(resource->icon.get());
}

void ResourceAmountDisplay::SetAmountText(double value) {
    if (displayAmount) displayAmount->set_text(NumberFormatter::Format(value, 2));
}

void ResourceAmountDisplay::SetColour(engine::Color colour) {
    if (displayAmount) displayAmount->set_color(colour);
}

void ResourceAmountDisplay::SetUpModelStack() {
    if (!modelStack) return;
    const Resource* resource = reference.GetResource();
    engine::GameObject* model = resource ? resource->GetWorldModel() : nullptr;
    // The stack is untouched up to here, so without a world model it keeps its earlier mesh and
    // materials.
    if (!model) return;
    if (auto* filter = model->GetComponentInChildren<engine::MeshFilter>(true))
        modelStack->objectMesh = filter->sharedMesh();
    if (auto* renderer = model->GetComponentInChildren<engine::Renderer>(true)) {
        // Emptied first so that a repeated set-up replaces the materials instead of appending to
        // them.
        modelStack->objectMaterials.clear();
        for (engine::Material* material : renderer->sharedMaterials()) modelStack->objectMaterials.emplace_back(material);
    }
}
