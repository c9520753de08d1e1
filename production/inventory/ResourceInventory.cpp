/*
 * Holds resource amounts in one list and keeps a JSON copy of it in the player preferences.
 * Construction loads that copy; additions, removals and clearing change the list and then go
 * through Changed, which tells listeners and writes the whole list again. Additions can be cut to
 * a cap per resource or to a total capacity, while removals by amount all come down to Apply, one
 * transfer at a time.
 */
#include "production/inventory/ResourceInventory.h"

#include <algorithm>
#include <utility>

#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/JsonText.h"

namespace {

// FromJson reads this same shape, so the two have to change together. Only the items are written;
// caps and capacity are not stored.
engine::Json ToJson(const std::vector<ResourceInventoryItem>& items) {
    engine::Json list = engine::Json::array();
    for (const ResourceInventoryItem& item : items) {
        engine::Json entry = engine::Json::object();
        entry["resource"] = engine::Json{{"type", item.resource.type}};
        entry["amount"] = item.amount;
        list.push_back(std::move(entry));
    }
    return engine::Json{{"list", std::move(list)}};
}

// Entries that are not objects or carry no whole amount are skipped with a warning; the others
// load. An id that no definition knows is skipped too, when a registry is there to ask.
ResourceInventorySaveData FromJson(const engine::Json& node, const std::string& key) {
    ResourceInventorySaveData data;
    if (!node.is_object() || !node.contains("list") || !node["list"].is_array()) {
        engine::Debug::LogWarning("Stored inventory " + key + " has no item list; it starts empty");
        return data;
    }
    const bool canCheckIds = ResourceDatabase::instance() != nullptr;
    for (const engine::Json& entry : node["list"]) {
        if (!entry.is_object() || !entry.contains("amount") || !entry["amount"].is_number_integer()) {
            engine::Debug::LogWarning("Skipped an unreadable item of stored inventory " + key);
            continue;
        }
        ResourceInventoryItem item;
        if (entry.contains("resource")) from_json(entry["resource"], item.resource);
        item.amount = entry["amount"].get<int>();
        if (canCheckIds && !item.resource.GetResource()) {
            engine::Debug::LogWarning("Skipped unknown resource \"" + item.resource.type + "\" of stored inventory " +
                                      key);
            continue;
        }
        data.list.push_back(std::move(item));
    }
    return data;
}

}  // namespace

ResourceInventory::ResourceInventory(std::string inventoryName) : name(std::move(inventoryName)) { Load(); }

ResourceInventory::AddResult ResourceInventory::Add(const ResourceReference& resource, int amount,
                                                    bool ignoreLimits) {
    ResourceInventoryItem* item = Find(resource);
    if (item) {
        item->amount += amount;
    } else {
        items.push_back({resource, amount});
        // push_back can move the whole array, so the pointer is taken afterwards.
        item = &items.back();
    }
    AddResult result;
    if (!ignoreLimits) {
        if (const ResourceCap* cap = FindCap(resource); cap && cap->cap < item->amount) {
            result.overflow = static_cast<float>(cap->cap - item->amount);
            result.overflowed = true;
            item->amount = cap->cap;
        } else if (const int total = GetTotal(); capacity > 0 && total > capacity) {
            // With a capacity of 20 and 18 held, 5 of them this resource, adding 4 makes a total
            // of 22; the excess of 2 comes off this item, leaving 7.
            const int excess = total - capacity;
            // A total already above the capacity before this addition cuts no further than 0.
            item->amount = std::max(item->amount - excess, 0);
            result.overflow = static_cast<float>(excess);
            result.overflowed = true;
        }
    }
    // Listeners get the amount asked for, even when a limit cut it; the returned result tells of
    // the cut.
    onItemAdded.Raise(ResourceInventoryItem{resource, amount});
    Changed();
    return result;
}

int ResourceInventory::GetAddableAmount(const ResourceReference& resource, int amount) const {
    // The floor of 0 also serves std::clamp below, whose upper bound must not lie under its lower
    // one. Asked for 5 with a cap of 10 and 8 held, it gives 2; a capacity of 20 with 19 held in
    // all then leaves 1.
    int addable = std::max(amount, 0);
    const int held = GetAmount(resource);
    if (const ResourceCap* cap = FindCap(resource)) addable = std::clamp(cap->cap - held, 0, addable);
    if (capacity > 0) addable = std::clamp(capacity - GetTotal(), 0, addable);
    return addable;
}

void ResourceInventory::Remove(const ResourceReference& resource, int amount, std::optional<engine::Vector3> flyTo,
                               bool haptics, Action onDone) {
    RemoveTransfer(ResourceTransfer(resource, amount), flyTo, haptics, std::move(onDone));
}

void ResourceInventory::RemoveTransfer(const ResourceTransfer& transfer, std::optional<engine::Vector3> flyTo,
                                       bool haptics, Action onDone) {
    RemoveMany({transfer}, flyTo, haptics, std::move(onDone));
}

void ResourceInventory::RemoveMany(const std::vector<ResourceTransfer>& transfers,
                                   std::optional<engine::Vector3> flyTo, bool haptics, Action onDone) {
    // The handler sees the amounts before the removal.
    if (flyTo && flyOutHandler) flyOutHandler(transfers, *flyTo, haptics, std::move(onDone));
    // One Changed call covers the whole list, so removing many resources saves once. Listeners of
    // onItemRemoved run between the transfers and see the later ones not yet applied.
    for (const ResourceTransfer& transfer : transfers) Apply(transfer);
    Changed();
}

// Takes at most what is held: removing 5 of 3 erases the entry, and the event still carries 5. A
// resource that is not held is skipped without an event.
void ResourceInventory::Apply(const ResourceTransfer& transfer) {
    ResourceInventoryItem* item = Find(transfer.resource);
    if (!item) return;
    const int left = item->amount - transfer.amount;
    item->amount = std::max(left, 0);
    if (left <= 0) items.erase(items.begin() + (item - items.data()));
    onItemRemoved.Raise(transfer);
}

void ResourceInventory::RemoveResource(const ResourceReference& resource) { RemoveResources({resource}); }

// Drops whole entries and raises onChanged but not onItemRemoved, so a listener such as the portal
// building's prompt refresh hears nothing.
void ResourceInventory::RemoveResources(const std::vector<ResourceReference>& resources) {
    std::erase_if(items, [&](const ResourceInventoryItem& item) {
        return std::any_of(resources.begin(), resources.end(),
                           [&](const ResourceReference& r) { return r == item.resource; });
    });
    Changed();
}

void ResourceInventory::Clear() {
    items.clear();
    Changed();
}

int ResourceInventory::GetAmount(const ResourceReference& resource) const {
    const ResourceInventoryItem* item = Find(resource);
    return item ? item->amount : 0;
}

int ResourceInventory::GetTotal() const {
    int total = 0;
    for (const ResourceInventoryItem& item : items) total += item.amount;
    return total;
}

// A second call for a resource replaces its cap, so FindCap has one entry to find. The held amount
// is not cut here; the cap takes effect with the next Add that heeds limits.
void ResourceInventory::SetCap(const ResourceReference& resource, int cap) {
    for (ResourceCap& entry : caps)
        if (entry.resource == resource) {
            entry.cap = cap;
            return;
        }
    caps.push_back({resource, cap});
}

void ResourceInventory::Load() {
    // Clearing first leaves the inventory empty on each early return. Loaded items bypass Add, so
    // no limit applies and no event is raised.
    items.clear();
    const std::string text = engine::PlayerPrefs::GetString(StoredKey(), "");
    if (text.empty()) return;
    const engine::Json node = engine::ParseLimitedJson(text);
    if (node.is_discarded()) {
        engine::Debug::LogWarning("Stored inventory " + StoredKey() + " is not JSON; it starts empty");
        return;
    }
    items = FromJson(node, StoredKey()).list;
}

void ResourceInventory::Save() const { engine::PlayerPrefs::SetString(StoredKey(), ToJson(items).dump()); }

void ResourceInventory::LogContents() const {
    engine::Debug::Log("Inventory " + name + ":");
    for (const ResourceInventoryItem& item : items)
        engine::Debug::Log(item.resource.type + ": " + std::to_string(item.amount));
}

ResourceInventoryItem* ResourceInventory::Find(const ResourceReference& resource) {
    // The cast is valid because this overload runs on a non-const object. The pointer holds only
    // until entries are added or erased.
    return const_cast<ResourceInventoryItem*>(std::as_const(*this).Find(resource));
}

const ResourceInventoryItem* ResourceInventory::Find(const ResourceReference& resource) const {
    for (const ResourceInventoryItem& item : items)
        if (item.resource == resource) return &item;
    return nullptr;
}

const ResourceCap* ResourceInventory::FindCap(const ResourceReference& resource) const {
    for (const ResourceCap& cap : caps)
        if (cap.resource == resource) return &cap;
    return nullptr;
}

// Listeners run before the save, so a change they make to the items is written too.
void ResourceInventory::Changed() {
    onChanged.Raise();
    Save();
}
