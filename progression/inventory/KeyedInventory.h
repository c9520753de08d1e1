// KeyedInventory: a character component holding individual item objects (copies of
// definitions) grouped by definition id, counted, capped per id and in total, and drawn every
// frame as one instanced batch per id. Generic over the item type (a definition with its
// instance-drawing record, positionData) and the registry that items are copied from. The
// component owns the list of items; the items themselves are run-time copies kept by the asset
// store. Main thread.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/diag/Debug.h"
#include "engine/core/Event.h"
#include "foundation/rendering/InstancedMeshDrawing.h"
#include "progression/inventory/AmountStack.h"

namespace Vanto::Core {

// An amount stack that also carries instance-drawing records.
template <class Reference, class Definition>
class KeyedItemStack : public AmountStack<Reference, Definition> {
public:
    using AmountStack<Reference, Definition>::AmountStack;

    std::vector<InstancedMeshDrawing::InstanceData> instances;
};

template <class Item, class Registry>
class KeyedInventory : public CharacterComponent {
public:
    using Definition = typename Registry::DefinitionType;

    std::string GetSaveName() const override { return "baseInventory"; }
    engine::Json SaveToJson() override { return engine::Json::object(); }
    void LoadFromJson(const engine::Json&) override {}
    // Makes a view per registered definition, remembers the owner, then has the owner load.
    void Initialise(SaveableEntity* entity) override {
        if (auto* registry = Registry::instance())
            for (const engine::Ref<Definition>& definition : registry->list)
                if (definition) RegisterView(*definition);
        CharacterComponent::Initialise(entity);
        if (entity) entity->Load();
    }

    int GetCount(const std::string& id) const {
        const auto* list = Find(id);
        return list ? static_cast<int>(list->size()) : 0;
    }
    bool Has(const std::string& id, int count) const { return GetCount(id) >= count; }
    int GetTotalCount() const {
        int total = 0;
        for (const auto& [id, list] : items_) total += static_cast<int>(list.size());
        return total;
    }
    bool IsFull() const { return capacity > 0 && GetTotalCount() >= capacity; }
    int GetKeyLimit(const std::string& id) const {
        for (const auto& [key, limit] : keyLimits_)
            if (key == id) return limit;
        return 0;
    }
    int GetCapacity() const { return capacity; }
    void SetCapacity(int value) { capacity = value; }
    // Unless the surplus is kept, an id holding more than the new limit loses its newest items.
    // A limit of 0 or less means no cap, so it never removes anything.
    void SetKeyLimit(const std::string& id, int limit, bool keepSurplus) {
        SetEntry(keyLimits_, id, limit);
        if (!keepSurplus && limit > 0 && GetCount(id) > limit) RemoveById(id, GetCount(id) - limit);
    }

    virtual int GetAddableCount(const std::string& id, int count, bool ignoreLimits) const {
        if (!ignoreLimits && capacity > 0 && GetTotalCount() + count > capacity)
            count = std::max(capacity - GetTotalCount(), 0);
        if (count == 0) return 0;
        const int held = GetCount(id);
        const int limit = GetKeyLimit(id);
        if (!ignoreLimits && limit > 0 && limit < held + count) count = std::max(limit - held, 0);
        return count;
    }

    std::vector<Item*> AddById(const std::string& id, int count, bool ignoreLimits) {
        std::vector<Item*> added;
        const int n = GetAddableCount(id, count, ignoreLimits);
        if (n <= 0) return added;
        for (int i = 0; i < n; ++i) {
            Item* item = dynamic_cast<Item*>(Registry::InstantiateById(id));
            if (!item) break;  // the registry has logged the unknown id
            ListFor(id).push_back(item);
            added.push_back(item);
            onItemAdded.Raise(item);
        }
        onContentsChanged.Raise();
        SaveOwner();
        return added;
    }
    Item* AddItem(Item* item, bool ignoreLimits) {
        if (!item || GetAddableCount(item->type, 1, ignoreLimits) < 1) return nullptr;
        ListFor(item->type).push_back(item);
        onItemAdded.Raise(item);
        onContentsChanged.Raise();
        SaveOwner();
        return item;
    }
    std::vector<Item*> AddItems(const std::vector<Item*>& list, bool ignoreLimits = false) {
        std::vector<Item*> accepted;
        for (Item* item : list)
            if (AddItem(item, ignoreLimits)) accepted.push_back(item);
        return accepted;
    }
    // The newest items of the id first.
    std::vector<Item*> RemoveById(const std::string& id, int count) {
        std::vector<Item*> removed;
        auto* list = Find(id);
        if (!list) return removed;
        const int n = std::clamp(count, 0, static_cast<int>(list->size()));
        for (int i = 0; i < n; ++i) {
            Item* item = list->back().get();
            list->pop_back();
            removed.push_back(item);
            onItemRemoved.Raise(item);
        }
        onContentsChanged.Raise();
        SaveOwner();
        return removed;
    }
    std::vector<Item*> RemoveAllById(const std::string& id) { return RemoveById(id, GetCount(id)); }
    // What the target accepted; the target takes them under the same limit rule that sized the
    // move, so nothing taken from here is lost.
    std::vector<Item*> TransferById(KeyedInventory& target, const std::string& id, int count,
                                    bool ignoreLimits) {
        count = std::min(count, GetCount(id));
        const std::vector<Item*> taken =
            RemoveById(id, std::min(count, target.GetAddableCount(id, count, ignoreLimits)));
        return target.AddItems(taken, ignoreLimits);
    }
    std::vector<Item*> TransferAllById(KeyedInventory& target, const std::string& id, bool ignoreLimits) {
        return TransferById(target, id, GetCount(id), ignoreLimits);
    }
    void Clear() {
        items_.clear();
        onContentsChanged.Raise();
        SaveOwner();
    }
    void LogContents() const {
        std::string text = "Inventory:";
        for (const auto& [id, list] : items_) text += "\n" + id + ": " + std::to_string(list.size());
        engine::Debug::Log(text, this);
    }

    void RegisterView(const Definition& definition) {
        SetEntry(views_, definition.type, CreateMeshBatch(definition));
    }
    virtual InstancedMeshDrawing::MeshBatch CreateMeshBatch(const Definition& definition) = 0;

    // Draws every id's items after the frame's updates.
    void LateUpdate() override {
        for (const auto& [id, list] : items_) {
            const InstancedMeshDrawing::MeshBatch* batch = FindEntry(views_, id);
            if (!batch) continue;
            std::vector<InstancedMeshDrawing::InstanceData> instances;
            for (const engine::Ref<Item>& item : list)
                if (item) instances.push_back(item->positionData);
            InstancedMeshDrawing::DrawBatch(*batch, instances);
        }
    }

    engine::Event<> onContentsChanged;
    engine::Event<Item*> onItemAdded;
    engine::Event<Item*> onItemRemoved;
    int capacity = 0;

private:
    using ItemList = std::vector<engine::Ref<Item>>;

    template <class V>
    static const V* FindEntry(const std::vector<std::pair<std::string, V>>& entries, const std::string& id) {
        for (const auto& [key, value] : entries)
            if (key == id) return &value;
        return nullptr;
    }
    template <class V>
    static void SetEntry(std::vector<std::pair<std::string, V>>& entries, const std::string& id, V value) {
        for (auto& [key, existing] : entries)
            if (key == id) {
                existing = std::move(value);
                return;
            }
        entries.emplace_back(id, std::move(value));
    }
    const ItemList* Find(const std::string& id) const { return FindEntry(items_, id); }
    ItemList* Find(const std::string& id) { return const_cast<ItemList*>(FindEntry(items_, id)); }
    ItemList& ListFor(const std::string& id) {
        if (ItemList* list = Find(id)) return *list;
        items_.emplace_back(id, ItemList{});
        return items_.back().second;
    }

    // Kept in the order each id was first used.
    std::vector<std::pair<std::string, ItemList>> items_;
    std::vector<std::pair<std::string, int>> keyLimits_;
    std::vector<std::pair<std::string, InstancedMeshDrawing::MeshBatch>> views_;
};

}  // namespace Vanto::Core
