/*
 * Turns the JSON description in `data` into a pickup's payload and labels, then pays currency and
 * resources out when a character collects them. Payment goes through a wallet or storage call that
 * starts a flight and takes a landing callback; that callback runs the finish handlers and
 * discards the pickup. A pickup therefore outlives its own collection, hidden, until the landing.
 * Labels and icons are optional scene references, so they are tested before use.
 */
#include "world/pickups/Pickup.h"

#include "characters/items/Item.h"
#include "characters/items/ItemInfoView.h"
#include "engine/core/RecordKeys.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/text/JsonText.h"
#include "foundation/effects/FXManager.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "production/inventory/ResourceStorage.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(CurrencyPickup, "CurrencyPickup", Pickup) {
    type.Field("displayAmount", &CurrencyPickup::displayAmount);
}
ENGINE_REGISTER(ValuePickup, "ValuePickup", Pickup) { type.Field("displayValue", &ValuePickup::displayValue); }
ENGINE_REGISTER(ItemPickup, "ItemPickup", Pickup) { type.Field("itemDisplay", &ItemPickup::itemDisplay); }
// `resource` and `amount` are registered fields too, but ReadDescription overwrites both, falling
// back to an empty id and 0 when the description lacks them.
ENGINE_REGISTER(ResourcePickup, "ResourcePickup", Pickup) {
    type.Field("displayIcon", &ResourcePickup::displayIcon)
        .Field("displayAmount", &ResourcePickup::displayAmount)
        .Field("resource", &ResourcePickup::resource)
        .Field("amount", &ResourcePickup::amount);
}

// ---- CurrencyPickup -------------------------------------------------------------------------------

void CurrencyPickup::ReadDescription() {
    showAmountOnPlayerPickup = engine::RecordValue(data, "CurrencyPickup", "showAmountOnPlayerPickup", false);
    amount = engine::RecordValue(data, "CurrencyPickup", "amount", 0.0);
    currency = CurrencyReference(engine::RecordValue(data, "CurrencyPickup", "currency", std::string()));
    if (displayAmount) displayAmount->set_text(currency.FormatAmount(amount));
}

void CurrencyPickup::SetAmountColor(engine::Color color) {
    if (displayAmount) displayAmount->set_color(color);
}

// Hides the pickup first and pays afterwards, so it is out of sight while the flight runs.
void CurrencyPickup::Collect(CharacterBase* character, engine::Transform*) {
    Wallet* wallet = character ? character->currencies.get() : nullptr;
    gameObject()->SetActive(false);
    Pickup::Collect(character, nullptr);
    if (!wallet) {
        engine::Debug::LogError("The collecting character has no wallet; the currency pickup is lost", this);
        Discard();
        return;
    }
    // The landing comes later, so the callback holds references it can test and its own copies of
    // the values. The text over the collector needs neither the pickup nor its fields and still
    // appears if the pickup has gone.
    engine::Ref<CurrencyPickup> self(this);
    engine::Ref<CharacterBase> collector(character);
    const CurrencyReference paid = currency;
    const double paidAmount = amount;
    const bool showText = showAmountOnPlayerPickup;
    const double added = wallet->AddWithFlight(
        currency, amount, transform(), false,
        [self, collector, paid, paidAmount, showText] {
            if (showText && collector)
                FXManager::ShowCurrencyText(collector->transform()->position() + engine::Vector3::up * 2, paid,
                                            paidAmount);
            if (self) {
                self->RunPickupFinished();
                self->Discard();
            }
        },
        std::nullopt, false);
    // Nothing added means nothing flies, so the landing never comes.
    if (!(added > 0)) Discard();
}

// ---- ValuePickup -----------------------------------------------------------------------------------

void ValuePickup::ReadDescription() {
    // Only a string is shown: {"value": "5"} sets the label to 5, while {"value": 5} leaves its
    // text as it was.
    if (displayValue && data.contains("value") && data["value"].is_string())
        displayValue->set_text(data["value"].get<std::string>());
}

// ---- ItemPickup ------------------------------------------------------------------------------------

void ItemPickup::ReadDescription() {
    const std::string id = engine::RecordValue(data, "ItemPickup", "item", std::string());
    // Without an id there is no item, and the saved state and the display are both left alone.
    item = id.empty() ? nullptr : ItemDatabase::InstantiateById(id);
    if (Item* made = item.get()) {
        // The saved state is JSON text held inside a string field, so it is parsed a second time
        // here. A failure is logged and the item made from its id is kept.
        if (data.contains("data") && data["data"].is_string()) {
            try {
                made->LoadFromJson(engine::ParseLimitedJsonOrThrow(data["data"].get<std::string>()));
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("The dropped item's saved state could not be read: ") + e.what(), this);
            }
        }
        // Comes after the load so that the display is given the item with its saved state applied.
        if (itemDisplay) itemDisplay->Refresh(made);
    }
}

void ItemPickup::PlayPickupAnimation(engine::Transform* target, Action onDone) {
    const engine::Vector3 at = transform()->position();
    FXManager::PlayCollectStart(at);
    if (const Item* shown = item.get())
        FXManager::ShowFloatingText(at + engine::Vector3::up * 1.5f, shown->name, engine::Color(0, 1, 0, 1));
    // `onDone` runs first and may discard the pickup, hence the test of `self` before its position
    // is read for the closing effect.
    engine::Ref<ItemPickup> self(this);
    Pickup::PlayPickupAnimation(target, [self, onDone] {
        if (onDone) onDone();
        if (self) FXManager::PlayCollectEnd(self->transform()->position());
    });
}

// ---- ResourcePickup --------------------------------------------------------------------------------

void ResourcePickup::ReadDescription() {
    resource = ResourceReference(engine::RecordValue(data, "ResourcePickup", "resource", std::string()));
    amount = engine::RecordValue(data, "ResourcePickup", "amount", 0);
    if (engine::RecordValue(data, "ResourcePickup", "showUI", false)) {
        const Resource* definition = resource.GetResource();
        if (displayIcon && definition) displayIcon->set_sprite(definition->icon.get());
        if (displayAmount) displayAmount->set_text("x " + NumberFormatter::Format(amount, 2));
    } else if (displayAmount) {
        // Switches off the label's parent, so whatever else sits under that parent disappears with
        // the number.
        if (engine::Transform* parent = displayAmount->transform()->parent()) parent->gameObject()->SetActive(false);
    }
}

// Takes as much as the storage has room for. With amount 10 and room for 4, 4 fly off, amount
// becomes 6 and the pickup stays out for another visit; with room for 10, amount becomes 0 and the
// pickup is hidden now and discarded on landing. A character without a resource storage changes
// nothing.
void ResourcePickup::Collect(CharacterBase* character, engine::Transform*) {
    ResourceStorage* storage = character ? character->resourceInventory.get() : nullptr;
    if (!storage) return;
    const int accepted = static_cast<int>(storage->GetAddableAmount(resource, amount, false));
    // Reduced before the flight starts, so a second collection during the flight can claim only
    // the remainder.
    amount -= accepted;
    const bool taken = amount <= 0;
    if (taken) Pickup::Collect(character, nullptr);
    if (accepted <= 0) return;
    engine::Ref<ResourcePickup> self(this);
    storage->AddWithFlight(
        resource, accepted, transform(), true,
        [self, taken] {
            if (!self) return;
            // Runs after a partial collection too, so finish handlers can fire more than once for
            // one pickup.
            self->RunPickupFinished();
            if (taken) self->Discard();
        },
        std::nullopt, false);
    if (taken) gameObject()->SetActive(false);
}

// A pooled pickup's model is released on its own, so it is detached before the pickup itself is
// discarded. Clearing `model` keeps a later call from releasing the same object twice.
void ResourcePickup::Discard() {
    if (!pooled) {
        Pickup::Discard();
        return;
    }
    if (model) {
        model->transform()->SetParent(nullptr, true);
        ObjectPoolManager::Release(model.get());
        model = nullptr;
    }
    Pickup::Discard();
}
