// PropertyTree: the framework's configuration data, a tree of named text properties (each an
// observable JsonProperty that remembers its JSON kind) and named sub-trees, addressed by
// "/"-separated paths. Trees made from JSON arrays are sequential, keyed "0", "1", ...
// Update merges a patch tree into this one (remote configuration). Main thread; shared ownership.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/utility/MulticastEvent.h"
#include "framework/utility/SmartProperty.h"

namespace Velloran {

enum class JsonObjectType { String = 0, Object = 1, Number = 2, Boolean = 3, Array = 4, Null = 5 };

// A property value: its text, its JSON kind, and whether it is written in quotes.
class JsonProperty : public SmartProperty<std::string> {
public:
    JsonProperty() = default;
    JsonProperty(std::string value, JsonObjectType kind, bool enquoteValue)
        : SmartProperty<std::string>(std::move(value)), ObjectType(kind), EnquoteValue(enquoteValue) {}
    static std::shared_ptr<JsonProperty> Text(std::string value) {
        return std::make_shared<JsonProperty>(std::move(value), JsonObjectType::String, true);
    }
    static std::shared_ptr<JsonProperty> Null() {
        return std::make_shared<JsonProperty>("null", JsonObjectType::Null, false);
    }
    std::shared_ptr<JsonProperty> Copy() const {
        return std::make_shared<JsonProperty>(Value(), ObjectType, EnquoteValue);
    }

    JsonObjectType ObjectType = JsonObjectType::String;
    bool EnquoteValue = true;
};

class PropertyTree {
public:
    using PropertyPtr = std::shared_ptr<JsonProperty>;
    using TreePtr = std::shared_ptr<PropertyTree>;

    // One key of the tree: a property or a sub-tree.
    struct Entry {
        std::string key;
        PropertyPtr property;
        TreePtr tree;
    };

    PropertyTree() = default;
    virtual ~PropertyTree() = default;
    PropertyTree(const PropertyTree&) = delete;
    PropertyTree& operator=(const PropertyTree&) = delete;

    // Failures (empty key, key in use) go through Exceptions::Throw.
    void AddProperty(const std::string& key, PropertyPtr property);
    void AddProperty(const std::string& key, const std::string& value);
    void AddOrUpdateProperty(const std::string& key, const std::string& value);
    void AddPropertyTree(const std::string& key, TreePtr propertyTree);
    bool RemoveProperty(std::string_view key);
    bool RemovePropertyTree(std::string_view key);
    // Containers are sub-trees by another name.
    void AddContainer(const std::string& key, TreePtr container) {
        AddPropertyTree(key, std::move(container));
    }
    bool RemoveContainer(std::string_view key) { return RemovePropertyTree(key); }
    TreePtr GetContainer(std::string_view key) const { return GetPropertyTree(key); }
    bool ContainsContainerKey(std::string_view key) const { return ContainsPropertyTreeKey(key); }

    // Keys may be paths ("a/b/c"). A missing step of a path warns and gives nullptr.
    PropertyPtr GetProperty(std::string_view key) const;
    TreePtr GetPropertyTree(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return ContainsPropertyKey(key); }
    bool ContainsPropertyKey(std::string_view key) const;
    bool ContainsPropertyTreeKey(std::string_view key) const;

    // Merges a patch: sub-trees key by key, properties replaced by value; a "null" property
    // turns a sub-tree into a null property. Value-changed events are raised after the merge,
    // then ObjectChanged.
    virtual void Update(const PropertyTree& patch);

    HandlerId AddObjectChanged(std::function<void()> handler) {
        return ObjectChanged.Add(std::move(handler));
    }
    void RemoveObjectChanged(HandlerId id) { ObjectChanged.Remove(id); }
    MulticastEvent<> ObjectChanged;

    bool HasSequentialLayout = false;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry of one key of this tree (not a path), or nullptr.
    const Entry* EntryFor(std::string_view key) const { return Find(key); }
    size_t Count() const { return entries_.size(); }
    // A deep copy (new property objects).
    TreePtr Clone() const;
    // Takes over the keys of `other` (which is left empty).
    void MoveContentFrom(PropertyTree& other) {
        entries_ = std::move(other.entries_);
        positional_ = other.positional_;
        other.entries_.clear();
        other.positional_ = true;
        other.ForgetIndex();
        ForgetIndex();
        HasSequentialLayout = other.HasSequentialLayout;
    }

private:
    // False (after reporting through Exceptions::Throw) for an empty or used key.
    bool CanAdd(const std::string& key, const char* usedKeyMessage) const;
    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);
    // Resolves all but the last step of a path; nullptr (and the warning) when a step is missing.
    const PropertyTree* Resolve(std::string_view path, std::string_view& last, bool warn) const;
    void Merge(const PropertyTree& patch, std::vector<std::pair<PropertyPtr, std::string>>& changed);
    void Append(Entry entry);
    void Erase(const Entry* entry);
    void ForgetIndex() const {
        index_.clear();
        indexed_ = 0;
    }

    // One place of the key index: the entry's position plus one (0 for a free place) and its
    // key's hash.
    struct IndexSlot {
        uint32_t position = 0;
        uint32_t hash = 0;
    };
    void IndexEntry(size_t position) const;

    std::vector<Entry> entries_;
    // Key lookups of larger trees go through a hash index of the first `indexed_` entries (an
    // open-addressed table of positions, a power of two in size and at most half full), brought
    // up to date on lookup and dropped when an entry is removed. A tree whose keys are its
    // positions ("0", "1", ..., as read from an array) needs none.
    bool positional_ = true;
    mutable std::vector<IndexSlot> index_;
    mutable size_t indexed_ = 0;
};

}  // namespace Velloran
