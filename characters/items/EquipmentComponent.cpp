/*
 * Keeps a character's worn items in named slots, together with the merged stats of those items.
 * SetOwner finds the character first, then applies the default equipment once the animation is
 * ready. Defaults and items chosen by id go through Equip, which takes off the old item, stores
 * the new one, runs its hooks and rebuilds the stats. LoadFromJson fills the slots directly and
 * leaves the hooks to Start. The base class's SetOwner is defined here too, and supplies the
 * character that PutOn hands to each item.
 */
#include "characters/items/EquipmentComponent.h"

#include <algorithm>
#include <typeinfo>

#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"

using EquipSlot = EquipmentComponent::EquipmentSlot;

// Authored default equipment: [{"slot": text, "item": asset reference}, ...].
template <>
struct engine::FieldTraits<std::vector<EquipSlot>> {
    using ItemTraits = FieldTraits<Ref<EquipableItem>>;
    static Json ToJson(const std::vector<EquipSlot>& v, const ReferenceResolver* refs) {
        Json array = Json::array();
        for (const EquipSlot& entry : v) array.push_back(Json{{"slot", entry.slot}, {"item", ItemTraits::ToJson(entry.item, refs)}});
        return array;
    }
    static void FromJson(std::vector<EquipSlot>& v, const Json& j, const ReferenceResolver* refs) {
        v.clear();
        if (!j.is_array()) return;
        for (const Json& entry : j) {
            // Entries that are not objects are dropped. One without an item is kept with an empty
            // reference, which ApplyDefaultEquipment later reports by slot name.
            if (!entry.is_object()) continue;
            EquipSlot slot;
            slot.slot = entry.value("slot", std::string());
            if (entry.contains("item")) ItemTraits::FromJson(slot.item, entry["item"], refs);
            v.push_back(slot);
        }
    }
    static void Copy(std::vector<EquipSlot>& dst, const std::vector<EquipSlot>& src, const ObjectRemap& remap) {
        dst = src;
        // The assignment brings over the source's references unchanged; this pass then puts each
        // one through the remap for the copied object.
        for (size_t i = 0; i < src.size(); ++i) ItemTraits::Copy(dst[i].item, src[i].item, remap);
    }
};

ENGINE_REGISTER(CharacterModelComponent, "CharacterModelComponent", CharacterComponent) {}
ENGINE_REGISTER(EquipmentComponent, "Vanto.ItemSystem.EquipmentComponent", CharacterModelComponent) {
    type.Field("defaultEquipment", &EquipmentComponent::defaultEquipment).FormerName("EquipmentComponent");
}

void CharacterModelComponent::SetOwner(SaveableEntity* entity) {
    CharacterComponent::SetOwner(entity);
    // The cast gives null for an entity that is not a character. The owner is still kept, but
    // character stays empty and EquipmentComponent goes no further with its setup.
    character = dynamic_cast<CharacterBase*>(entity);
    if (entity && !character)
        engine::Debug::LogError("'" + GetSaveName() + "' belongs on a character, not on " + entity->name(), this);
}

void EquipmentComponent::SetOwner(SaveableEntity* entity) {
    CharacterModelComponent::SetOwner(entity);
    if (!character) return;
    // The callback may run after this component is destroyed, so it holds a Ref and tests it.
    engine::Ref<EquipmentComponent> self = this;
    character->WhenAnimationReady([self] {
        if (self) self->ApplyDefaultEquipment();
    });
}

void EquipmentComponent::ApplyDefaultEquipment() {
    for (const EquipmentSlot& entry : defaultEquipment) {
        if (!entry.item) {
            engine::Debug::LogError("Default equipment of slot '" + entry.slot + "' names no item", this);
            continue;
        }
        // The copy gets the level; the shared definition stays as authored.
        auto* copy = dynamic_cast<EquipableItem*>(ItemDatabase::InstantiateById(entry.item->type));
        if (!copy) {
            engine::Debug::LogError("Default equipment '" + entry.item->type + "' is not an equipable item", this);
            continue;
        }
        // A negative level means none has been set, and the copy keeps the level it was created
        // with.
        if (level >= 0) copy->SetLevel(level);
        Equip(entry.slot, copy);
    }
}

void EquipmentComponent::EquipById(const std::string& slot, const std::string& id) {
    // The cast turns a null result and an item of another kind into the same null, so one test
    // covers both. It comes before Equip, which leaves the worn item in place on failure.
    auto* copy = dynamic_cast<EquipableItem*>(ItemDatabase::InstantiateById(id));
    if (!copy) {
        engine::Debug::LogError("No equipable item has the id \"" + id + "\"; slot '" + slot + "' is unchanged", this);
        return;
    }
    Equip(slot, copy);
}

// The pointer leads into the slots vector and is good only until a slot is added or the list is
// cleared.
EquipSlot* EquipmentComponent::FindSlot(const std::string& slot) {
    for (EquipmentSlot& entry : slots)
        if (entry.slot == slot) return &entry;
    return nullptr;
}

void EquipmentComponent::Equip(const std::string& slot, EquipableItem* item) {
    if (!item) {
        engine::Debug::LogError("Nothing to put into slot '" + slot + "'", this);
        return;
    }
    if (EquipmentSlot* existing = FindSlot(slot)) {
        // The old item's hook and event run while it still occupies the slot; it is replaced only
        // afterwards.
        if (EquipableItem* old = existing->item.get()) Dequip(old);
        existing->item = item;
    } else {
        slots.push_back({slot, item});
    }
    PutOn(item);
    RecalculateStats();
}

void EquipmentComponent::PutOn(EquipableItem* item) {
    // The owner is set before the hook and the event, so both find the item already attached to
    // its character.
    item->SetOwner(character.get());
    item->OnEquipped();
    RaiseItemEquipped(item);
}

// Runs only the hook and the event. The slot's content and the stats are the caller's to update,
// as Equip does.
void EquipmentComponent::Dequip(EquipableItem* item) {
    if (!item) return;
    item->OnDequipped();
    RaiseItemDequipped(item);
}

void EquipmentComponent::Start() {
    // Loops over a copy, because a hook or listener may equip something and make the slots vector
    // reallocate.
    for (const EquipmentSlot& entry : std::vector<EquipmentSlot>(slots))
        if (EquipableItem* item = entry.item.get()) PutOn(item);
}

EquipableItem* EquipmentComponent::GetItem(const std::string& slot) const {
    for (const EquipmentSlot& entry : slots)
        if (entry.slot == slot) return entry.item.get();
    return nullptr;
}

bool EquipmentComponent::HasSlot(const std::string& slot) const {
    return std::any_of(slots.begin(), slots.end(), [&](const EquipmentSlot& entry) { return entry.slot == slot; });
}

Weapon* EquipmentComponent::GetWeapon() const {
    // Asked by every armed creature each frame: no text made for the slot's name, and a plain
    // weapon told by its exact type before any cast.
    static const std::string kWeaponSlot = "weapon";
    EquipableItem* item = GetItem(kWeaponSlot);
    // A null item skips typeid, which would throw on it, and the cast below returns null. A class
    // derived from Weapon fails the exact match and is found by the cast.
    if (item && typeid(*item) == typeid(Weapon)) return static_cast<Weapon*>(item);
    return dynamic_cast<Weapon*>(item);
}

void EquipmentComponent::SetLevel(int value) {
    // Remembered as well as applied, so default equipment created later gets the same level.
    level = value;
    for (const EquipmentSlot& entry : slots)
        if (entry.item) entry.item->SetLevel(value);
    if (Weapon* weapon = GetWeapon()) weapon->SetLevel(value);
}

std::vector<EquipableItem*> EquipmentComponent::GetItems() const {
    std::vector<EquipableItem*> items;
    // One entry per slot in slot order, so a slot without an item yields a null that callers must
    // expect.
    for (const EquipmentSlot& entry : slots) items.push_back(entry.item.get());
    return items;
}

void EquipmentComponent::RecalculateStats() {
    // The totals are rebuilt from nothing, so the share of a replaced item disappears. Listeners
    // are notified after the loop, when the sum is complete.
    stats.Clear(false);
    for (const EquipmentSlot& entry : slots)
        if (entry.item) stats.Merge(entry.item->stats, false);
    stats.NotifyChanged();
}

engine::Json EquipmentComponent::SaveToJson() {
    return SavedItemList::Write(
        slots, [](const EquipmentSlot& entry) { return entry.slot; },
        [](const EquipmentSlot& entry) -> Item* { return entry.item.get(); });
}

void EquipmentComponent::LoadFromJson(const engine::Json& node) {
    slots.clear();
    const bool listed = SavedItemList::Read(
        node, this, [](const engine::Json& slot) { return slot.is_string(); },
        [this](const engine::Json& slot, Item* copy) {
            auto* equipable = dynamic_cast<EquipableItem*>(copy);
            if (!equipable) {
                engine::Debug::LogError("Saved equipment '" + copy->type + "' is no equipable item; skipped", this);
                return;
            }
            // No hooks run at this point; Start puts on whatever the slots hold by then.
            slots.push_back({slot.get<std::string>(), equipable});
        });
    if (listed) RecalculateStats();
}
