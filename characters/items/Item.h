// The item system: every carried thing is an authored definition used through private copies.
// Item: name, value, icon and world model. EquipableItem: stats (fixed, rolled and baked), a level
// and a rarity. ItemDatabase: the registry of item definitions, which makes (and rolls) copies.
// A copy is owned by whoever asked for it (equipment, inventory, pickup) and saved by it as JSON
// {"id","value","level","rarity","stats"} in that order. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "characters/items/ItemRollOptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "progression/stats/StatCollection.h"

class CharacterBase;
class HostileAICharacter;
class PlayerCharacterBase;

class Item : public Vanto::Core::BaseScriptableType {
public:
    virtual std::string GetDisplayName() const;
    virtual engine::Sprite* GetIcon() const;
    // A new instance of the world model; none without a template.
    virtual engine::GameObject* CreateWorldModel() const;
    // The item's class as the item system sorts it: Item or Weapon.
    virtual const engine::TypeInfo* GetItemType() const;
    virtual std::string GetTypeText() const;
    virtual void SetOwner(CharacterBase* character);
    // Nothing for a plain item.
    virtual void Roll(const ItemRollOptions* options);
    engine::Json SaveToJson() override;
    void LoadFromJson(const engine::Json& node) override;

    CharacterBase* GetOwner() const;
    // The owner as that kind of character; another kind logs an error and gives none.
    HostileAICharacter* GetOwnerAsHostile() const;
    PlayerCharacterBase* GetOwnerAsPlayer() const;

    std::string name;
    double value = 0;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::GameObject> worldModelTemplate;
    engine::Ref<CharacterBase> owner;  // set when equipped; not saved
};

class EquipableItem : public Item {
public:
    enum class Rarity { Standard = 0, Rare = 1, Unique = 2, Epic = 3 };

    // Rebuilds `stats`.
    void Init() override { RecalculateStats(); }
    // "Rare Blade" for the named rarities, the plain name for Standard.
    std::string GetDisplayName() const override;
    // No options: Standard and nothing rolled. Options: a random rarity, then each craft stat
    // rolled into the baked stats (added to what earlier rolls baked).
    void Roll(const ItemRollOptions* options) override;
    engine::Json SaveToJson() override;
    // Does not rebuild `stats`: the next SetLevel or RecalculateStats does.
    void LoadFromJson(const engine::Json& node) override;

    virtual int GetRarityValue() const { return GetRarityValueOf(static_cast<int>(rarity)); }
    virtual void OnEquipped() {}
    virtual void OnDequipped() {}
    // Each dynamic stat at 0 with zeros skipped: empty here.
    virtual Vanto::Stats::StatCollection GetDynamicStats() const;

    // stats := fixed + dynamic + baked (additive), one change notification.
    void RecalculateStats();
    void SetLevel(int newLevel);
    int GetLevel() const { return level; }
    // Standard 50, Rare 70, Unique 90, Epic 100; 0 for other numbers.
    static int GetRarityValueOf(int rarityNumber);

    std::vector<Vanto::Stats::StatValue> fixedStats;
    std::vector<engine::Ref<Vanto::Stats::Stat>> dynamicStats;
    std::vector<Vanto::Stats::Stat::MinMaxRarityValue> craftStats;
    Vanto::Stats::StatCollection bakedStats;
    Vanto::Stats::ObservableStatCollection stats;
    int level = 0;
    Rarity rarity = Rarity::Standard;
};

// The name of a rarity ("Rare"); empty for numbers outside the enumeration.
std::string RarityName(EquipableItem::Rarity rarity);

class ItemDatabase : public Vanto::Core::DefinitionRegistry<Item> {
public:
    // A fresh copy (its Init run), rolled with the options; none for an unknown id (logged).
    static Item* Create(std::string_view id, const ItemRollOptions* options = nullptr);
};

// The saved lists of item holders: {"list": [{"slot": ..., "item": item JSON}, ...]}.
namespace SavedItemList {

// One entry per (slot, item) pair with an item, in order.
template <class Entries, class SlotOf, class ItemOf>
engine::Json Write(const Entries& entries, SlotOf slotOf, ItemOf itemOf) {
    engine::Json list = engine::Json::array();
    for (const auto& entry : entries) {
        Item* item = itemOf(entry);
        if (!item) continue;
        engine::Json saved = engine::Json::object();
        saved["slot"] = slotOf(entry);
        saved["item"] = item->SaveToJson();
        list.push_back(std::move(saved));
    }
    engine::Json node = engine::Json::object();
    node["list"] = std::move(list);
    return node;
}

// For each entry whose "slot" passes slotIs and whose item id names a definition: a fresh copy
// loaded from the entry, handed to add with the entry's slot. Malformed entries and unknown ids
// are logged and skipped. False when the node holds no list (nothing is handed over then).
bool Read(const engine::Json& node, const engine::Object* context, bool (*slotIs)(const engine::Json&),
          const std::function<void(const engine::Json& slot, Item* copy)>& add);

}  // namespace SavedItemList
