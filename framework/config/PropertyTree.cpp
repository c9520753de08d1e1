/*
 * Stores configuration as an ordered list of entries, each holding either a property or a
 * sub-tree, and looks keys up by position, by linear scan or through a lazily built hash index.
 * Additions end in Append and removals in Erase, which keep the positional flag and the index in
 * step with the list. Path getters walk down with Resolve and then look up the last step. Update
 * merges a patch first and raises events afterwards. Lookups write the mutable index even on a
 * const tree, so reads also belong on the main thread.
 */
#include "framework/config/PropertyTree.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"

namespace Velloran {

namespace {
const LogChannel kPropertyTreeLog("Velloran.PropertyTree");
}

namespace {
// Trees this small are searched entry by entry.
constexpr size_t kIndexFrom = 16;

// Where size_t has 64 bits, the upper half is folded into the lower, so the 32 bits kept in a slot
// depend on the whole hash.
uint32_t KeyHash(std::string_view key) {
    const size_t h = std::hash<std::string_view>{}(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// The position a sequential key ("0", "1", ...) names, or npos.
size_t SequentialPosition(std::string_view key) {
    // Only the canonical spelling counts: "0" and "12" pass, "007" does not, since two spellings
    // of one position would break key uniqueness. Nine digits at most keep the result below
    // 1,000,000,000, which fits even a 32-bit size_t.
    if (key.empty() || key.size() > 9 || (key[0] == '0' && key.size() > 1)) return std::string_view::npos;
    size_t at = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::string_view::npos;
        at = at * 10 + static_cast<size_t>(c - '0');
    }
    return at;
}
}  // namespace

// Takes one literal key, not a path. The returned pointer goes into entries_, so the next Append
// or Erase may invalidate it.
const PropertyTree::Entry* PropertyTree::Find(std::string_view key) const {
    if (entries_.size() < kIndexFrom) {
        for (const auto& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }
    if (positional_) {
        // In a positional tree the key is its own index, and npos for a non-numeric key fails the
        // same range check as a number past the end.
        const size_t at = SequentialPosition(key);
        return at < entries_.size() ? &entries_[at] : nullptr;
    }
    // Indexes the entries appended since the last indexed lookup. At least kIndexFrom entries
    // exist here, so index_ is not empty afterwards and the mask below is valid.
    for (; indexed_ < entries_.size(); ++indexed_) IndexEntry(indexed_);
    const uint32_t hash = KeyHash(key);
    const size_t mask = index_.size() - 1;
    // Linear probing ends at the first free slot, and one is sure to exist because the table is at
    // most half full. The stored hash is compared first to spare most string comparisons.
    for (size_t i = hash & mask; index_[i].position != 0; i = (i + 1) & mask) {
        const IndexSlot& slot = index_[i];
        if (slot.hash == hash && entries_[slot.position - 1].key == key) return &entries_[slot.position - 1];
    }
    return nullptr;
}

// Puts one entry into the table without looking for duplicates; keys must already be unique. The
// first entry creates 64 slots, enough for 32 entries. The 33rd needs 66, so the table grows to
// bit_ceil(132) = 256.
void PropertyTree::IndexEntry(size_t position) const {
    if ((position + 1) * 2 > index_.size()) {
        // Grow to twice the entries, and place again what was indexed.
        std::vector<IndexSlot> grown(std::bit_ceil(std::max<size_t>(64, (position + 1) * 4)));
        const size_t mask = grown.size() - 1;
        for (const IndexSlot& slot : index_) {
            if (slot.position == 0) continue;
            // Stored hashes place the old slots again without reading the keys, but under the new
            // mask, so a slot may land elsewhere.
            size_t i = slot.hash & mask;
            while (grown[i].position != 0) i = (i + 1) & mask;
            grown[i] = slot;
        }
        index_.swap(grown);
    }
    const uint32_t hash = KeyHash(entries_[position].key);
    const size_t mask = index_.size() - 1;
    size_t i = hash & mask;
    while (index_[i].position != 0) i = (i + 1) & mask;
    // Position plus one is stored because 0 marks a free slot.
    index_[i] = IndexSlot{static_cast<uint32_t>(position + 1), hash};
}

PropertyTree::Entry* PropertyTree::Find(std::string_view key) {
    return const_cast<Entry*>(std::as_const(*this).Find(key));
}

// The flag holds only while each new key equals its own position: "0", "1" keep it, a following
// "a" or "3" clears it, and later appends cannot set it again. The index needs no change here, as
// Find catches up.
void PropertyTree::Append(Entry entry) {
    positional_ = positional_ && SequentialPosition(entry.key) == entries_.size();
    entries_.push_back(std::move(entry));
}

// The entry must point into this tree's own list. Its position is worked out before the erase,
// while the pointer still holds.
void PropertyTree::Erase(const Entry* entry) {
    const size_t at = static_cast<size_t>(entry - entries_.data());
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Removing the last entry leaves the keys matching their positions. Taking "1" out of "0",
    // "1", "2" puts "2" at position 1, so the flag goes. The index is dropped because later
    // positions have shifted.
    positional_ = positional_ && at == entries_.size();
    ForgetIndex();
}

// Properties and sub-trees share one set of keys, so either kind blocks the other. The false
// results keep the callers from appending should Throw return.
bool PropertyTree::CanAdd(const std::string& key, const char* usedKeyMessage) const {
    if (key.empty()) {
        Exceptions::Throw(ArgumentException("key", "Key cannot be null or empty."));
        return false;
    }
    if (Find(key)) {
        Exceptions::Throw(ArgumentException("key", Format(usedKeyMessage, key)));
        return false;
    }
    return true;
}

void PropertyTree::AddProperty(const std::string& key, PropertyPtr property) {
    if (!CanAdd(key,
                "A property with the same key '{0}' already exists in the property tree. Consider using "
                "AddOrUpdateProperty method if you want different behaviour."))
        return;
    // A null pointer becomes a JSON null property, so an entry without a tree has a property;
    // Merge relies on this when it dereferences one.
    Append(Entry{key, property ? std::move(property) : JsonProperty::Null(), nullptr});
}

void PropertyTree::AddProperty(const std::string& key, const std::string& value) {
    AddProperty(key, JsonProperty::Text(value));
}

// An existing property keeps its object, and so its subscribers. A key held by a sub-tree falls
// through to AddProperty, which reports it as used.
void PropertyTree::AddOrUpdateProperty(const std::string& key, const std::string& value) {
    if (Entry* e = Find(key); e && e->property) {
        e->property->SetValue(value);
        return;
    }
    AddProperty(key, value);
}

void PropertyTree::AddPropertyTree(const std::string& key, TreePtr propertyTree) {
    if (!CanAdd(key, "A property tree with the same key '{0}' already exists in the property tree.")) return;
    Append(Entry{key, nullptr, propertyTree ? std::move(propertyTree) : std::make_shared<PropertyTree>()});
}

// Keys are unique in a tree, so at most one entry goes.
bool PropertyTree::RemoveProperty(std::string_view key) {
    const Entry* e = Find(key);
    if (!e || !e->property) return false;
    Erase(e);
    return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
    const Entry* e = Find(key);
    if (!e || !e->tree) return false;
    Erase(e);
    return true;
}

// For "a/b/c" this walks through "a" and "b" and returns the tree of "b" with "c" in last, not
// checking that "c" exists. A path without a slash gives this tree itself. The view in last points
// into the caller's path text.
const PropertyTree* PropertyTree::Resolve(std::string_view path, std::string_view& last, bool warn) const {
    const PropertyTree* tree = this;
    std::string_view rest = path;
    for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const Entry* e = tree->Find(rest.substr(0, slash));
        if (!e || !e->tree) {
            if (warn) kPropertyTreeLog.WarningFormat("Requested path {0} cannot be resolved in property tree ", path);
            return nullptr;
        }
        tree = e->tree.get();
        rest = rest.substr(slash + 1);
    }
    last = rest;
    return tree;
}

PropertyTree::PropertyPtr PropertyTree::GetProperty(std::string_view key) const {
    std::string_view last;
    const PropertyTree* tree = Resolve(key, last, false);
    if (!tree) return nullptr;
    const Entry* e = tree->Find(last);
    return e ? e->property : nullptr;
}

// Unlike GetProperty, warns when a step on the way is missing; a missing last step gives nullptr
// silently in both.
PropertyTree::TreePtr PropertyTree::GetPropertyTree(std::string_view key) const {
    std::string_view last;
    const PropertyTree* tree = Resolve(key, last, true);
    if (!tree) return nullptr;
    const Entry* e = tree->Find(last);
    return e ? e->tree : nullptr;
}

bool PropertyTree::ContainsPropertyKey(std::string_view key) const {
    return GetProperty(key) != nullptr;
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
    std::string_view last;
    const PropertyTree* tree = Resolve(key, last, false);
    const Entry* e = tree ? tree->Find(last) : nullptr;
    return e && e->tree;
}

// Sub-trees are handled before properties. Property changes of this level are collected with their
// old values for Update to announce, while existing sub-trees go through their own Update and
// raise their own events.
void PropertyTree::Merge(const PropertyTree& patch,
                         std::vector<std::pair<PropertyPtr, std::string>>& changed) {
    for (const auto& pe : patch.entries_) {
        if (!pe.tree) continue;
        Entry* mine = Find(pe.key);
        if (mine && mine->tree) {
            mine->tree->Update(*pe.tree);
            continue;
        }
        // A property gives way to the patch's sub-tree, and the key moves to the end of the list.
        // The tree is cloned so that patch and configuration share no objects.
        if (mine) RemoveProperty(pe.key);
        Append(Entry{pe.key, nullptr, pe.tree->Clone()});
    }
    for (const auto& pe : patch.entries_) {
        if (!pe.property) continue;
        Entry* mine = Find(pe.key);
        if (mine && mine->tree) {
            if (pe.property->Value() == "null") {
                // The entry is switched in place, so its key and position, and with them the
                // index, stay valid.
                mine->tree = nullptr;
                mine->property = pe.property->Copy();
            } else {
                kPropertyTreeLog.Warning(
                    "The change from PropertyTree to Property is not supported for values other than "
                    "'null'!");
            }
            continue;
        }
        if (mine) {
            // The old text is copied before it is overwritten, for the event. Kind and quoting
            // follow the patch even when the text is equal, as from the number 5 to the string
            // "5", which raises no event if Update reports no change.
            std::string old = mine->property->Value();
            mine->property->ObjectType = pe.property->ObjectType;
            mine->property->EnquoteValue = pe.property->EnquoteValue;
            if (mine->property->Update(pe.property->Value()))
                changed.emplace_back(mine->property, std::move(old));
            continue;
        }
        Append(Entry{pe.key, pe.property->Copy(), nullptr});
    }
}

void PropertyTree::Update(const PropertyTree& patch) {
    // Values change silently first, so that handlers see the whole patch applied.
    std::vector<std::pair<PropertyPtr, std::string>> changed;
    Merge(patch, changed);
    // The list shares ownership of the properties, so one removed from the tree by a handler lives
    // until its event is sent.
    for (auto& [property, old] : changed) property->SendUpdateEvent(old);
    ObjectChanged.Invoke();
}

// Event subscriptions are not copied. Going through Append works out the positional flag afresh,
// and the copy builds its own index when first needed.
PropertyTree::TreePtr PropertyTree::Clone() const {
    auto copy = std::make_shared<PropertyTree>();
    copy->HasSequentialLayout = HasSequentialLayout;
    for (const auto& e : entries_)
        copy->Append(
            Entry{e.key, e.property ? e.property->Copy() : nullptr, e.tree ? e.tree->Clone() : nullptr});
    return copy;
}

}  // namespace Velloran
