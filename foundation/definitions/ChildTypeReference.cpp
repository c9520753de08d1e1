/*
 * Resolves class names to registered types. The finder narrows in steps: concrete subtypes, then
 * those that pass the filter, then a random pick or a map by name. A reference looks its authored
 * string up in that map plus its alternatives and caches the result, and a change of the string
 * runs a virtual hook through which the derived template can remake its object.
 */
#include "foundation/definitions/ChildTypeReference.h"

std::vector<const engine::TypeInfo*> TypeFinder::GetAllConcreteSubtypes(const engine::TypeInfo& parent) {
    std::vector<const engine::TypeInfo*> out;
    for (const engine::TypeInfo* type : engine::TypeRegistry::DerivedFrom(parent))
        if (type != &parent && !type->isAbstract) out.push_back(type);
    return out;
}

std::vector<const engine::TypeInfo*> TypeFinder::GetConcreteSubtypes(const engine::TypeInfo& parent,
                                                                     const TypePredicate& filter) {
    std::vector<const engine::TypeInfo*> out = GetAllConcreteSubtypes(parent);
    // Calling an empty std::function throws, so no filter means that every subtype stays.
    if (filter) std::erase_if(out, [&](const engine::TypeInfo* type) { return !filter(*type); });
    return out;
}

const engine::TypeInfo* TypeFinder::GetRandomSubtype(const engine::TypeInfo& parent,
                                                     const TypePredicate& filter) {
    const std::vector<const engine::TypeInfo*> types = GetConcreteSubtypes(parent, filter);
    // RandomPicker needs a non-empty list, so this case must end here.
    if (types.empty()) {
        engine::Debug::LogError("TypeFinder: " + parent.fullName + " has no concrete subtype to pick");
        return nullptr;
    }
    return RandomPicker::GetRandom(types);
}

std::map<std::string, const engine::TypeInfo*> TypeFinder::GetSubtypesByName(const engine::TypeInfo& parent,
                                                                             const TypePredicate& filter) {
    std::map<std::string, const engine::TypeInfo*> out;
    for (const engine::TypeInfo* type : GetConcreteSubtypes(parent, filter)) out[type->fullName] = type;
    return out;
}

const engine::TypeInfo* ChildTypeReferenceBase::FindType(std::string_view fullName) const {
    std::map<std::string, const engine::TypeInfo*> types;
    if (parentType) types = TypeFinder::GetSubtypesByName(*parentType, type_filter);
    // Added last, so an alternative replaces a subtype of the same name.
    for (const auto& [name, type] : alternativeTypes) types[name] = type;
    auto it = types.find(std::string(fullName));
    return it == types.end() ? nullptr : it->second;
}

const engine::TypeInfo* ChildTypeReferenceBase::ChildType() {
    // A name that resolves to nothing sets the cached type to nullptr; an empty name leaves it as
    // it was.
    if (!ChildTypeString.empty()) {
        const engine::TypeInfo* found = FindType(ChildTypeString);
        if (!childType_ || childType_ != found) childType_ = found;
    }
    return childType_;
}

void ChildTypeReferenceBase::SetChildType(const engine::TypeInfo& type) {
    childType_ = &type;
    // Must come before the string is set: the change hook may call ChildType, which looks the name
    // up again and would get nullptr for a type not yet listed.
    if (!FindType(type.fullName)) alternativeTypes[type.fullName] = &type;
    SetChildTypeString(type.fullName);
}

void ChildTypeReferenceBase::SetChildTypeString(const std::string& fullName) {
    // Setting the same name again must not run the hook.
    if (fullName == ChildTypeString) return;
    ChildTypeString = fullName;
    OnChildTypeChanged();
}

std::string ChildTypeReferenceBase::ToString() const {
    return "Parent Type " + (parentType ? parentType->shortName : std::string()) + ", Child Type " +
           (childType_ ? childType_->shortName : std::string());
}
