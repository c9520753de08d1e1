// PickupFactory: makes pickups from the scene's templates (pooled copies), each with its
// description and collect handler: generic, currency, resource and item pickups.
#pragma once

#include <functional>
#include <string>

#include "foundation/util/SafeInstancedBehaviour.h"
#include "world/pickups/Pickup.h"

class PickupFactory : public SafeInstancedBehaviour<PickupFactory> {
public:
    // A pooled copy of the template at the position carrying the description and handler; none
    // (logged) without a template or a pickup on it.
    virtual Pickup* CreatePickupHere(engine::GameObject* pickupTemplate, engine::Vector3 position,
                                     engine::Json description, std::function<void(CharacterBase*)> onPickup);
    static Pickup* CreatePickup(engine::GameObject* pickupTemplate, engine::Vector3 position, engine::Json description,
                                std::function<void(CharacterBase*)> onPickup);

    static Pickup* CreateGenericPickup(engine::Vector3 position, std::function<void(CharacterBase*)> onPickup,
                                       const std::string& value, float expirySeconds, PickupExpiryMode expiryMode);
    static Pickup* CreateGenericPickup(engine::GameObject* model, engine::Vector3 position,
                                       std::function<void(CharacterBase*)> onPickup, const std::string& value,
                                       float expirySeconds, PickupExpiryMode expiryMode);
    static CurrencyPickup* CreateCurrencyPickup(engine::Vector3 position, const CurrencyReference& currency, double amount,
                                                float expirySeconds, PickupExpiryMode expiryMode,
                                                bool showAmountOnPickup);
    static ResourcePickup* CreateResourcePickup(engine::GameObject* model, engine::Vector3 position,
                                                const ResourceReference& resource, int amount, bool showUI,
                                                float expirySeconds, PickupExpiryMode expiryMode);
    static ResourcePickup* CreateResourcePickup(engine::Vector3 position, const ResourceReference& resource, int amount,
                                                bool showUI, float expirySeconds, PickupExpiryMode expiryMode);
    // Collecting it puts the item into the character's first free item slot.
    static ItemPickup* CreateItemPickup(engine::Vector3 position, Item* item, float expirySeconds,
                                        PickupExpiryMode expiryMode);

    engine::Ref<engine::GameObject> templatePickupGeneric;
    engine::Ref<engine::GameObject> templatePickupCurrency;
    engine::Ref<engine::GameObject> templatePickupResource;
    engine::Ref<engine::GameObject> templatePickupItem;
};
