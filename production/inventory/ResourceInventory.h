// ResourceInventory: a named list of whole-number resource amounts: the player's backpack, and
// what each craft station and portal holds. Every change raises events and rewrites the plain
// stored setting "inventory." + name at once; removals with a fly-to point ask the one bound
// display (flyOutHandler) to fly the models first. Optional per-resource caps and a total
// capacity, not stored. A plain object owned by its owner; main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "production/resources/Resource.h"

// One held amount; saved as {"resource": {"type": id}, "amount": n}.
struct ResourceInventoryItem {
    ResourceReference resource;
    int amount = 0;
};

// The same form in authored data (a portal's requirements); a missing amount reads as 0.
template <class BasicJson>
void to_json(BasicJson& j, const ResourceInventoryItem& item) {
    j = BasicJson::object();
    to_json(j["resource"], item.resource);
    j["amount"] = item.amount;
}
template <class BasicJson>
void from_json(const BasicJson& j, ResourceInventoryItem& item) {
    if (!j.is_object()) return;
    if (j.contains("resource")) from_json(j["resource"], item.resource);
    item.amount = j.contains("amount") && j["amount"].is_number_integer() ? j["amount"].template get<int>() : 0;
}

// A removal or transfer as requested.
struct ResourceTransfer {
    ResourceTransfer() = default;
    ResourceTransfer(ResourceReference resourceRef, int count) : resource(std::move(resourceRef)), amount(count) {}
    explicit ResourceTransfer(const ResourceInventoryItem& item) : resource(item.resource), amount(item.amount) {}

    ResourceReference resource;
    int amount = 0;
};

struct ResourceCap {
    ResourceReference resource;
    int cap = 0;
};

// Saved form: {"list": [item, ...]}, compact.
struct ResourceInventorySaveData {
    std::vector<ResourceInventoryItem> list;
};

class ResourceInventory {
public:
    using Action = std::function<void()>;
    using FlyOutHandler =
        std::function<void(const std::vector<ResourceTransfer>&, engine::Vector3, bool haptics, Action onDone)>;

    // What an addition did not keep: overflowed when a cap or the capacity cut it; overflow is
    // cap - requested total (at or below 0) for a cap, the excess (positive) for the capacity.
    struct AddResult {
        bool overflowed = false;
        float overflow = 0;
    };

    // Loads what was stored under the name.
    explicit ResourceInventory(std::string inventoryName);
    ResourceInventory(const ResourceInventory&) = delete;
    ResourceInventory& operator=(const ResourceInventory&) = delete;

    AddResult Add(const ResourceReference& resource, int amount, bool ignoreLimits = false);
    void Remove(const ResourceReference& resource, int amount, std::optional<engine::Vector3> flyTo = std::nullopt,
                bool haptics = false, Action onDone = nullptr);
    void RemoveTransfer(const ResourceTransfer& transfer, std::optional<engine::Vector3> flyTo = std::nullopt,
                        bool haptics = false, Action onDone = nullptr);
    void RemoveMany(const std::vector<ResourceTransfer>& transfers,
                    std::optional<engine::Vector3> flyTo = std::nullopt, bool haptics = false,
                    Action onDone = nullptr);
    void RemoveResource(const ResourceReference& resource);
    void RemoveResources(const std::vector<ResourceReference>& resources);
    void Clear();

    int GetAmount(const ResourceReference& resource) const;
    int GetTotal() const;
    bool IsFull() const { return capacity > 0 && GetTotal() >= capacity; }
    // What an addition of `amount` keeps within the resource's cap and the capacity.
    int GetAddableAmount(const ResourceReference& resource, int amount) const;

    // No event, no save, no cut of what is held.
    void SetCap(const ResourceReference& resource, int cap);
    void SetCapacity(int value) { capacity = value; }
    int GetCapacity() const { return capacity; }

    void Load();
    void Save() const;
    std::string StoredKey() const { return "inventory." + name; }
    void LogContents() const;

    const std::string& GetName() const { return name; }
    const std::vector<ResourceInventoryItem>& GetItems() const { return items; }

    std::string name;
    engine::Event<> onChanged;
    engine::Event<ResourceInventoryItem> onItemAdded;
    engine::Event<ResourceTransfer> onItemRemoved;
    FlyOutHandler flyOutHandler = [](const std::vector<ResourceTransfer>&, engine::Vector3, bool, Action) {};

    // Expires when this inventory is destroyed, so a view that follows it can tell, at a scene's
    // teardown, whether it is still there to unsubscribe from.
    std::weak_ptr<const int> Lifetime() const { return lifetime_; }

private:
    ResourceInventoryItem* Find(const ResourceReference& resource);
    const ResourceInventoryItem* Find(const ResourceReference& resource) const;
    const ResourceCap* FindCap(const ResourceReference& resource) const;
    void Apply(const ResourceTransfer& transfer);
    void Changed();

    std::vector<ResourceInventoryItem> items;
    std::vector<ResourceCap> caps;
    int capacity = 0;  // 0 or below: none
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};
