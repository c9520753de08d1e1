#include "framework/config/PropertyTree.h"

#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"

namespace Velloran {

namespace {
const LogChannel kLog("Velloran.PropertyTree");
}

const PropertyTree::Entry* PropertyTree::Find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

PropertyTree::Entry* PropertyTree::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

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
    entries_.push_back(Entry{key, property ? std::move(property) : JsonProperty::Null(), nullptr});
}

void PropertyTree::AddProperty(const std::string& key, const std::string& value) {
    AddProperty(key, JsonProperty::Text(value));
}

void PropertyTree::AddOrUpdateProperty(const std::string& key, const std::string& value) {
    if (Entry* e = Find(key); e && e->property) {
        e->property->SetValue(value);
        return;
    }
    AddProperty(key, value);
}

void PropertyTree::AddPropertyTree(const std::string& key, TreePtr propertyTree) {
    if (!CanAdd(key, "A property tree with the same key '{0}' already exists in the property tree.")) return;
    entries_.push_back(
        Entry{key, nullptr, propertyTree ? std::move(propertyTree) : std::make_shared<PropertyTree>()});
}

bool PropertyTree::RemoveProperty(std::string_view key) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.key == key && e.property; }) > 0;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.key == key && e.tree; }) > 0;
}

const PropertyTree* PropertyTree::Resolve(std::string_view path, std::string_view& last, bool warn) const {
    const PropertyTree* tree = this;
    std::string_view rest = path;
    for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const Entry* e = tree->Find(rest.substr(0, slash));
        if (!e || !e->tree) {
            if (warn) kLog.WarningFormat("Requested path {0} cannot be resolved in property tree ", path);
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

void PropertyTree::Merge(const PropertyTree& patch,
                         std::vector<std::pair<PropertyPtr, std::string>>& changed) {
    for (const auto& pe : patch.entries_) {
        if (!pe.tree) continue;
        Entry* mine = Find(pe.key);
        if (mine && mine->tree) {
            mine->tree->Update(*pe.tree);
            continue;
        }
        if (mine) RemoveProperty(pe.key);
        entries_.push_back(Entry{pe.key, nullptr, pe.tree->Clone()});
    }
    for (const auto& pe : patch.entries_) {
        if (!pe.property) continue;
        Entry* mine = Find(pe.key);
        if (mine && mine->tree) {
            if (pe.property->Value() == "null") {
                mine->tree = nullptr;
                mine->property = pe.property->Copy();
            } else {
                kLog.Warning(
                    "The change from PropertyTree to Property is not supported for values other than "
                    "'null'!");
            }
            continue;
        }
        if (mine) {
            std::string old = mine->property->Value();
            mine->property->ObjectType = pe.property->ObjectType;
            mine->property->EnquoteValue = pe.property->EnquoteValue;
            if (mine->property->Update(pe.property->Value()))
                changed.emplace_back(mine->property, std::move(old));
            continue;
        }
        entries_.push_back(Entry{pe.key, pe.property->Copy(), nullptr});
    }
}

void PropertyTree::Update(const PropertyTree& patch) {
    // Values change silently first, so that handlers see the whole patch applied.
    std::vector<std::pair<PropertyPtr, std::string>> changed;
    Merge(patch, changed);
    for (auto& [property, old] : changed) property->SendUpdateEvent(old);
    ObjectChanged.Invoke();
}

PropertyTree::TreePtr PropertyTree::Clone() const {
    auto copy = std::make_shared<PropertyTree>();
    copy->HasSequentialLayout = HasSequentialLayout;
    for (const auto& e : entries_)
        copy->entries_.push_back(
            Entry{e.key, e.property ? e.property->Copy() : nullptr, e.tree ? e.tree->Clone() : nullptr});
    return copy;
}

}  // namespace Velloran
