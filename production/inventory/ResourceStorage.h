// The economy's generic amount pieces bound to resources: the amount stack of one resource, the
// resource storage (the typed inventory a character or a point keeps of resources, saved under
// "inventory.resources" in its owner's record) and the world-space amount label of a resource.
// Scene components of their owners (the stack is a shared plain object); main thread.
#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"
#include "production/resources/Resource.h"
#include "progression/displays/AmountDisplay.h"
#include "progression/inventory/AmountStack.h"
#include "progression/inventory/TypedInventory.h"

class ResourceAmountStack : public Vanto::Core::AmountStack<ResourceReference, Resource> {
public:
    explicit ResourceAmountStack(ResourceReference resource) : AmountStack(std::move(resource)) {}
    ResourceAmountStack(ResourceReference resource, double count) : AmountStack(std::move(resource), count) {}
};

class ResourceStorage : public Vanto::Core::TypedInventory<Resource, ResourceReference, ResourceAmountStack> {
public:
    std::string GetSaveName() const override { return "inventory.resources"; }
    // The stack's amount of copies of the resource's backpack model fly between the transforms.
    void FlyModels(StackPtr stack, engine::Transform* from, engine::Transform* to, bool haptics, Action onComplete,
                   Action onEach, FlightCallbackTiming timing, bool showModels) override;
};

class ResourceAmountDisplay
    : public AmountDisplay<Resource, ResourceReference, ResourceAmountStack, ResourceStorage> {
public:
    // The base refresh; then, once bound to a resource, its icon.
    void Refresh() override;
    // Two decimals, no prefix.
    void SetAmountText(double value) override;
    void SetColour(engine::Color colour) override;
    // The mesh of the first mesh filter and the materials of the first renderer under the
    // resource's default world model.
    void SetUpModelStack() override;

    engine::Ref<engine::Image> displayIcon;
    engine::Ref<engine::Text> displayAmount;
};
