/*
 * Builds pickups from pooled copies of template objects. Each typed creator writes a JSON
 * description, chooses its template and goes through CreatePickup to CreatePickupHere, which
 * resets the copy and has Initialize read the description. The type check, the model and the item
 * callback come after that, so code running during Initialize can't rely on them. Failure is
 * reported as null, which callers must test for.
 */
#include "world/pickups/PickupFactory.h"

#include "characters/items/Item.h"
#include "characters/items/ItemInventoryComponent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "production/spawning/ResourceModelFactory.h"

ENGINE_REGISTER(PickupFactory, "PickupFactory", engine::MonoBehaviour) {
    type.Field("templatePickupGeneric", &PickupFactory::templatePickupGeneric)
        .Field("templatePickupCurrency", &PickupFactory::templatePickupCurrency)
        .Field("templatePickupResource", &PickupFactory::templatePickupResource)
        .Field("templatePickupItem", &PickupFactory::templatePickupItem);
}

namespace {

// The description's common part: the expiry only when above 0.
engine::Json Description(float expirySeconds, PickupExpiryMode mode) {
    engine::Json description = engine::Json::object();
    // Pickup::Initialize schedules an expiry whenever the key exists, even for 0 seconds, so
    // "never expires" has to be written as no key at all.
    if (expirySeconds > 0) description["expiry"] = expirySeconds;
    // Stored as an int because Pickup::Expire reads it back as one; without an expiry nothing in
    // the base pickup reads it.
    description["expiryMode"] = static_cast<int>(mode);
    return description;
}

template <class T>
T* As(Pickup* pickup, const char* kind) {
    // Null passes through without a message, since CreatePickup has already logged why it failed.
    if (!pickup) return nullptr;
    T* typed = dynamic_cast<T*>(pickup);
    if (!typed) engine::Debug::LogError(std::string("The pickup template is not a ") + kind, pickup);
    return typed;
}

}  // namespace

// ---- PickupFactory ---------------------------------------------------------------------------------

Pickup* PickupFactory::CreatePickupHere(engine::GameObject* pickupTemplate, engine::Vector3 position,
                                        engine::Json description, std::function<void(CharacterBase*)> onPickup) {
    // The typed creators pass on whatever their template field holds, so a field left unassigned
    // in the scene ends here.
    if (!pickupTemplate) {
        engine::Debug::LogError("The pickup factory has no template for this kind of pickup", this);
        return nullptr;
    }
    engine::GameObject* copy = ObjectPoolManager::Get(pickupTemplate, position, engine::Quaternion::identity);
    Pickup* pickup = copy ? copy->GetComponentInChildren<Pickup>(true) : nullptr;
    if (!pickup) {
        engine::Debug::LogError("The pickup template '" + pickupTemplate->name() + "' has no Pickup", this);
        // The copy was already taken from the pool, so it has to go back before giving up.
        if (copy) ObjectPoolManager::Release(copy);
        return nullptr;
    }
    // A copy handed out again starts its new life from the template's state.
    pickup->pooled = true;
    // TryPickup and Expire both refuse a pickup marked as collected, so a reused copy would
    // otherwise lie there inert.
    pickup->pickedUp = false;
    pickup->onPickupAnimationFinished.clear();
    // Listeners and finish callbacks belong to whoever used the previous life; left in place, they
    // would fire again for this one.
    pickup->onExpired.Clear();
    pickup->onInitialize.Clear();
    // Also resets hasPhysics; while that is set, the Add...Physics methods return null and no new
    // burst could start.
    pickup->ClearPhysics();
    pickup->data = std::move(description);
    // Replaced even when empty, so the previous life's callback can't run. It is in place before
    // SetCollectible, which can let a player standing inside collect at once.
    pickup->onPickup = std::move(onPickup);
    pickup->SetCollectible(true);
    // Needs the new data in place, as it reads the expiry and the kind's fields immediately. It
    // also marks the pickup initialized, so a later Start doesn't read them again.
    pickup->Initialize();
    return pickup;
}

Pickup* PickupFactory::CreatePickup(engine::GameObject* pickupTemplate, engine::Vector3 position, engine::Json description,
                                    std::function<void(CharacterBase*)> onPickup) {
    PickupFactory* factory = instance();
    if (!factory) {
        engine::Debug::LogError("No pickup factory is in the scene");
        return nullptr;
    }
    // Both arguments are moved on, so the description and the callback are not copied on the way.
    return factory->CreatePickupHere(pickupTemplate, position, std::move(description), std::move(onPickup));
}

Pickup* PickupFactory::CreateGenericPickup(engine::Vector3 position, std::function<void(CharacterBase*)> onPickup,
                                           const std::string& value, float expirySeconds, PickupExpiryMode expiryMode) {
    PickupFactory* factory = instance();
    // The creators go on without a factory and pass a null template; CreatePickup then stops at
    // the missing factory and logs that, not the template.
    engine::Json description = Description(expirySeconds, expiryMode);
    // An empty value leaves the key out, so a reader can tell "no value" from a given one.
    if (!value.empty()) description["value"] = value;
    return CreatePickup(factory ? factory->templatePickupGeneric.get() : nullptr, position, std::move(description),
                        std::move(onPickup));
}

Pickup* PickupFactory::CreateGenericPickup(engine::GameObject* model, engine::Vector3 position,
                                           std::function<void(CharacterBase*)> onPickup, const std::string& value,
                                           float expirySeconds, PickupExpiryMode expiryMode) {
    Pickup* pickup = CreateGenericPickup(position, std::move(onPickup), value, expirySeconds, expiryMode);
    // Scale 1 keeps the model's own size. When creation failed the model is left untouched and
    // remains the caller's.
    if (pickup) pickup->SetModel(model, 1);
    return pickup;
}

CurrencyPickup* PickupFactory::CreateCurrencyPickup(engine::Vector3 position, const CurrencyReference& currency,
                                                    double amount, float expirySeconds, PickupExpiryMode expiryMode,
                                                    bool showAmountOnPickup) {
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    // Only the currency's type goes into the description; the definition is looked up separately
    // below, for the model.
    description["currency"] = currency.type;
    description["amount"] = amount;
    description["showAmountOnPlayerPickup"] = showAmountOnPickup;
    // No onPickup is given: CurrencyPickup pays the wallet in its own Collect.
    auto* pickup = As<CurrencyPickup>(CreatePickup(factory ? factory->templatePickupCurrency.get() : nullptr, position,
                                                   std::move(description), nullptr),
                                      "CurrencyPickup");
    if (!pickup) return nullptr;
    const Currency* definition = const_cast<CurrencyReference&>(currency).GetCurrency();
    // A copy is attached, not the definition's shared model, because SetModel reparents and
    // rescales what it gets and Discard destroys it. A currency without a world model keeps just
    // the template's look.
    if (definition && definition->worldModel) pickup->SetModel(engine::Object::Instantiate(definition->worldModel.get()), 1);
    return pickup;
}

ResourcePickup* PickupFactory::CreateResourcePickup(engine::GameObject* model, engine::Vector3 position,
                                                    const ResourceReference& resource, int amount, bool showUI,
                                                    float expirySeconds, PickupExpiryMode expiryMode) {
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    description["resource"] = resource.type;
    description["amount"] = amount;
    description["showUI"] = showUI;
    auto* pickup = As<ResourcePickup>(CreatePickup(factory ? factory->templatePickupResource.get() : nullptr, position,
                                                   std::move(description), nullptr),
                                      "ResourcePickup");
    // The model is attached as given, not copied, and the pickup disposes of it when discarded, so
    // pass an instance made for this pickup and never a shared prefab.
    if (pickup) pickup->SetModel(model, 1);
    return pickup;
}

ResourcePickup* PickupFactory::CreateResourcePickup(engine::Vector3 position, const ResourceReference& resource,
                                                    int amount, bool showUI, float expirySeconds,
                                                    PickupExpiryMode expiryMode) {
    // Makes a fresh world model for each pickup, as the overload above requires.
    return CreateResourcePickup(ResourceModelFactory::InstantiateWorldModel(resource), position, resource, amount,
                                showUI, expirySeconds, expiryMode);
}

ItemPickup* PickupFactory::CreateItemPickup(engine::Vector3 position, Item* item, float expirySeconds,
                                            PickupExpiryMode expiryMode) {
    // Returns quietly, before the item's type is read; unlike a missing template, this logs
    // nothing.
    if (!item) return nullptr;
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    description["item"] = item->type;
    // The item's saved state is stored as JSON text inside the description, not as a nested
    // object, so a reader has to parse it again.
    description["data"] = item->SaveToJson().dump();
    auto* pickup = As<ItemPickup>(CreatePickup(factory ? factory->templatePickupItem.get() : nullptr, position,
                                               std::move(description), nullptr),
                                  "ItemPickup");
    if (!pickup) return nullptr;
    // The callback is stored in the pickup itself, so it holds a Ref that can be tested rather
    // than a bare pointer.
    engine::Ref<ItemPickup> self(pickup);
    pickup->onPickup = [self](CharacterBase* character) {
        ItemInventoryComponent* items = character ? character->itemInventory.get() : nullptr;
        // Adds the item the pickup holds at that moment, not the `item` argument, which served
        // only to write the description.
        if (self && items && self->item) items->Add(self->item.get(), -1);
    };
    return pickup;
}
