/*
 * Supplies the shared behaviour of carried items: display text, ownership, JSON state, random
 * rolls and the rebuild of an equipable item's stat sum. ItemDatabase::Create makes a copy by id
 * and rolls it, while SavedItemList::Read makes a copy by id and fills it from JSON without a
 * roll. Either way the item's own variation lives in bakedStats, and stats is derived from that
 * plus the fixed and dynamic stats. Code that changes one of these inputs must run
 * RecalculateStats afterwards, directly or through SetLevel, before stats reflects it.
 */
#include "characters/items/Item.h"

#include "characters/character/AICharacterBase.h"
#include "characters/character/CharacterBase.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"

using Vanto::Stats::StatCollection;

ENGINE_REGISTER(Item, "Vanto.ItemSystem.Item", Vanto::Core::BaseScriptableType) {
    type.Field("name", &Item::name)
        .Field("value", &Item::value)
        .Field("icon", &Item::icon)
        .Field("worldModelTemplate", &Item::worldModelTemplate);
}
// bakedStats and stats are not registered as fields: the first is filled by Roll or LoadFromJson,
// the second is derived by RecalculateStats.
ENGINE_REGISTER(EquipableItem, "Vanto.ItemSystem.EquipableItem", Item) {
    type.Field("fixedStats", &EquipableItem::fixedStats)
        .Field("dynamicStats", &EquipableItem::dynamicStats)
        .Field("craftStats", &EquipableItem::craftStats)
        .Field("level", &EquipableItem::level)
        .Field("rarity", &EquipableItem::rarity);
}
ENGINE_REGISTER(ItemDatabase, "Vanto.ItemSystem.ItemDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<ItemDatabase>(type);
}

// ---- Item ----------------------------------------------------------------------------------

std::string Item::GetDisplayName() const {
    return name;
}

engine::Sprite* Item::GetIcon() const {
    return icon.get();
}

// Each successful call makes another instance. Callers must handle null, which is the result when
// the definition has no template.
engine::GameObject* Item::CreateWorldModel() const {
    if (!worldModelTemplate) {
        engine::Debug::LogError("Item '" + type + "' has no world model", this);
        return nullptr;
    }
    return engine::Object::Instantiate(worldModelTemplate.get());
}

const engine::TypeInfo* Item::GetItemType() const {
    return engine::TypeRegistry::Find<Item>();
}

std::string Item::GetTypeText() const {
    return "Item";
}

void Item::SetOwner(CharacterBase* character) {
    owner = character;
}

void Item::Roll(const ItemRollOptions*) {}

// Writes only the id and the value; the name, icon and world model come back from the definition
// that the id selects on loading.
engine::Json Item::SaveToJson() {
    engine::Json node = engine::Json::object();
    node["id"] = type;
    node["value"] = value;
    return node;
}

void Item::LoadFromJson(const engine::Json& node) {
    if (!node.is_object()) {
        engine::Debug::LogError("Saved item '" + type + "' is not an object; it keeps its authored state", this);
        return;
    }
    // Each key is optional, and one that is missing or of the wrong type leaves its field alone:
    // {"id": "x", "value": "12"} changes type but not value, because "12" is a string.
    if (const auto id = node.find("id"); id != node.end() && id->is_string()) type = id->get<std::string>();
    if (const auto saved = node.find("value"); saved != node.end() && saved->is_number())
        value = saved->get<double>();
}

CharacterBase* Item::GetOwner() const {
    return owner.get();
}

namespace {
// Null has two meanings here: an item without an owner gives it silently, while an owner of
// another class also logs an error. The kind argument serves only the log text.
template <class T>
T* OwnerAs(const Item& item, const char* kind) {
    CharacterBase* character = item.GetOwner();
    if (!character) return nullptr;
    T* viewed = dynamic_cast<T*>(character);
    if (!viewed)
        engine::Debug::LogError("The owner of item '" + item.type + "' is not a " + kind, &item);
    return viewed;
}
}  // namespace

HostileAICharacter* Item::GetOwnerAsHostile() const {
    return OwnerAs<HostileAICharacter>(*this, "hostile character");
}

PlayerCharacterBase* Item::GetOwnerAsPlayer() const {
    return OwnerAs<PlayerCharacterBase>(*this, "player character");
}

// ---- EquipableItem -------------------------------------------------------------------------

std::string RarityName(EquipableItem::Rarity rarity) {
    switch (rarity) {
        case EquipableItem::Rarity::Standard: return "Standard";
        case EquipableItem::Rarity::Rare: return "Rare";
        case EquipableItem::Rarity::Unique: return "Unique";
        case EquipableItem::Rarity::Epic: return "Epic";
    }
    return "";
}

std::string EquipableItem::GetDisplayName() const {
    // Standard and numbers outside the enumeration share the default branch, so no stray leading
    // space appears: "Blade" is shown as "Rare Blade" for 1 but as "Blade" for 0 or 7.
    switch (rarity) {
        case Rarity::Rare:
        case Rarity::Unique:
        case Rarity::Epic: return RarityName(rarity) + " " + name;
        default: return name;
    }
}

int EquipableItem::GetRarityValueOf(int rarityNumber) {
    switch (rarityNumber) {
        case 0: return 50;
        case 1: return 70;
        case 2: return 90;
        case 3: return 100;
        default: return 0;
    }
}

// RecalculateStats calls this virtually, so an override's values flow into stats without further
// wiring.
StatCollection EquipableItem::GetDynamicStats() const {
    StatCollection dynamic;
    for (const engine::Ref<Vanto::Stats::Stat>& stat : dynamicStats) dynamic.Add(stat.get(), 0, true, false);
    return dynamic;
}

void EquipableItem::RecalculateStats() {
    // Clearing first keeps the rebuild repeatable: with 5 fixed and 3 baked of one stat, every
    // call ends at 8, where merging onto the old sum would give 16 the second time. NotifyChanged
    // comes last so that listeners read the complete sum.
    stats.Clear(false);
    stats.Merge(StatCollection(fixedStats), false);
    stats.Merge(GetDynamicStats(), false);
    stats.Merge(bakedStats, false);
    stats.NotifyChanged();
}

void EquipableItem::SetLevel(int newLevel) {
    level = newLevel;
    RecalculateStats();
}

void EquipableItem::Roll(const ItemRollOptions* options) {
    // This path resets only the rarity; bakedStats and stats stay as they were, so no rebuild is
    // needed.
    if (!options) {
        rarity = Rarity::Standard;
        return;
    }
    rarity = static_cast<Rarity>(engine::Random::Range(0, 4));
    for (const Vanto::Stats::Stat::MinMaxRarityValue& range : craftStats)
        bakedStats.AddRolled(range, *options, true, true);
    RecalculateStats();
}

engine::Json EquipableItem::SaveToJson() {
    engine::Json node = Item::SaveToJson();
    node["level"] = level;
    node["rarity"] = static_cast<int>(rarity);
    // Only the baked part is saved, because the fixed stats return with the definition. With 5
    // fixed and 3 baked, 3 is written and the next rebuild gives 8; saving the full 8 would make
    // it 13.
    node["stats"] = bakedStats.ToJson();
    return node;
}

void EquipableItem::LoadFromJson(const engine::Json& node) {
    Item::LoadFromJson(node);
    // The base method has already logged a node that is not an object; returning here also keeps
    // the current baked stats.
    if (!node.is_object()) return;
    if (const auto saved = node.find("level"); saved != node.end() && saved->is_number_integer())
        level = saved->get<int>();
    if (const auto saved = node.find("rarity"); saved != node.end() && saved->is_number_integer())
        rarity = static_cast<Rarity>(saved->get<int>());
    // For an object node the saved stats replace the baked ones, even when "stats" is missing,
    // which leaves none. Entries without a string "stat" are skipped, and a missing "value" counts
    // as 0.
    bakedStats.Clear(false);
    if (const auto saved = node.find("stats"); saved != node.end() && saved->is_array())
        for (const engine::Json& entry : *saved) {
            if (!entry.is_object() || !entry.contains("stat") || !entry["stat"].is_string()) continue;
            bakedStats.AddById(entry["stat"].get<std::string>(), entry.value("value", 0.0), false);
        }
}

// ---- ItemDatabase --------------------------------------------------------------------------

Item* ItemDatabase::Create(std::string_view id, const ItemRollOptions* options) {
    Item* copy = InstantiateById(id);
    // Roll runs even when options is null, so an equipable copy made here becomes Standard
    // whatever rarity its definition carries.
    if (copy) copy->Roll(options);
    return copy;
}

// ---- Saved item lists ----------------------------------------------------------------------

bool SavedItemList::Read(const engine::Json& node, const engine::Object* context,
                         bool (*slotIs)(const engine::Json&),
                         const std::function<void(const engine::Json& slot, Item* copy)>& add) {
    // The result tells whether a "list" key was present, not whether items were loaded: a list of
    // the wrong type is logged and still returns true.
    if (!node.is_object() || !node.contains("list")) return false;
    const engine::Json& list = node["list"];
    if (!list.is_array()) {
        engine::Debug::LogError("Saved item list is not an array: " + list.dump(), context);
        return true;
    }
    for (const engine::Json& entry : list) {
        const engine::Json* item = entry.is_object() && entry.contains("item") ? &entry["item"] : nullptr;
        // The order of these tests matters: a null item stops the chain before it is dereferenced,
        // and slotIs runs last so that it is only given a slot that exists.
        if (!item || !item->is_object() || !item->contains("id") || !(*item)["id"].is_string() ||
            !entry.contains("slot") || !slotIs(entry["slot"])) {
            engine::Debug::LogError("Saved item entry skipped: " + entry.dump(), context);
            continue;
        }
        Item* copy = ItemDatabase::InstantiateById((*item)["id"].get<std::string>());
        if (!copy) continue;  // logged by the registry; the rest of the list loads
        // The saved state goes in before the copy is handed over, so add receives a loaded item.
        // An equipable one still needs its stats rebuilt.
        copy->LoadFromJson(*item);
        add(entry["slot"], copy);
    }
    return true;
}
