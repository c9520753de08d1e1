// Portal: the scene object at the end of an island; the player deposits the required resources
// at it and then travels on. This holds what the island's producers ask of it: the scene's
// portal, whether its requirements are met, whether the deposit introduction was shown, and the
// two static events. A scene object (the last to wake is the scene's); main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/storage/PlayerPrefs.h"
#include "production/inventory/ResourceInventory.h"

class Portal : public engine::MonoBehaviour {
public:
    void Awake() override { EndPortal = this; }

    // True without requirements, or when the portal's inventory holds every required amount.
    bool HasAllInputs() const {
        for (const ResourceInventoryItem& input : inputResources)
            if (!inventory || inventory->GetAmount(input.resource) < input.amount) return false;
        return true;
    }
    // Plain stored setting "Onboarded.DepositResource" is 1.
    static bool IsDepositOnboarded() { return engine::PlayerPrefs::GetInt("Onboarded.DepositResource", 0) == 1; }

    static inline engine::Ref<Portal> EndPortal;
    static inline engine::Event<> onResourceOnboarded;
    static inline engine::Event<Portal*> onCompletedPortal;

    std::vector<ResourceInventoryItem> inputResources;
    std::shared_ptr<ResourceInventory> inventory;  // deposited resources
};
