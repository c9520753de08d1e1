/*
 * Resolves type names, creates instances and views them as their registered bases. Tables for
 * casts, declarations and added names supplement the engine's registry. A name passes through
 * GetTypeIncludingFormerNames to a TypeInfo, from which CreateInstance makes an Instance; for
 * plain records, CastTo then composes entries of the cast table. The tables have no lock, so
 * additions must not overlap lookups.
 */
#include "framework/utility/ReflectionUtility.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Velloran {

namespace {

struct CasterKey {
    std::type_index from;
    std::type_index to;
    bool operator<(const CasterKey& o) const { return from != o.from ? from < o.from : to < o.to; }
};

// A function-local static is built on first use, so static initialisers in other source files can
// register casts whatever order they run in.
std::map<CasterKey, detail::CastFunction>& Casters() {
    static std::map<CasterKey, detail::CastFunction> casters;
    return casters;
}

std::unordered_map<std::type_index, TypeDeclarations>& DeclarationTable() {
    static std::unordered_map<std::type_index, TypeDeclarations> table;
    return table;
}

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, const engine::TypeInfo*, std::less<>>& AddedFormerNames() {
    static std::map<std::string, const engine::TypeInfo*, std::less<>> names;
    return names;
}

// Walks the registered bases from `from` to `to`, composing the registered casts on the way.
void* CastAlongBases(std::type_index from, void* p, std::type_index to) {
    if (from == to) return p;
    struct Step {
        std::type_index type;
        void* pointer;
    };
    // Breadth-first search. If C registers base B and B registers base A, viewing C as A applies C
    // to B, then B to A. Each step needs its own cast because a base may sit at a different
    // address inside the object.
    std::deque<Step> open{{from, p}};
    std::vector<std::type_index> seen{from};
    while (!open.empty()) {
        Step step = open.front();
        open.pop_front();
        const engine::TypeInfo* info = engine::TypeRegistry::Find(step.type);
        if (!info) continue;
        for (const auto& base : info->bases) {
            // A base reached by two routes is expanded once, through the first route found.
            if (std::find(seen.begin(), seen.end(), base) != seen.end()) continue;
            auto it = Casters().find(CasterKey{step.type, base});
            // A base without a cast is skipped but not marked as seen, so another route may still
            // reach it.
            if (it == Casters().end()) continue;
            void* next = it->second(step.pointer);
            if (base == to) return next;
            seen.push_back(base);
            open.push_back({base, next});
        }
    }
    return nullptr;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "Name, Module, Version=..., Culture=..., PublicKeyToken=..." -> "Name".
std::string_view StripQualification(std::string_view name) {
    // Everything from the first comma on is dropped: " Game.Shop , Core" gives "Game.Shop".
    const size_t comma = name.find(',');
    return Trim(comma == std::string_view::npos ? name : name.substr(0, comma));
}

}  // namespace

namespace detail {
void AddCaster(std::type_index from, std::type_index to, CastFunction cast) {
    Casters()[CasterKey{from, to}] = cast;
}
}  // namespace detail

// Creates an empty entry on first use. The reference stays valid as more types are declared, since
// unordered_map doesn't move its elements when it grows.
TypeDeclarations& Declare(const engine::TypeInfo& type) {
    return DeclarationTable()[type.cppType];
}

void* Instance::CastTo(std::type_index target) const {
    // Engine objects are stored by their Object address, not that of the concrete type, so these
    // casts would misread the pointer; As uses dynamic_cast for them.
    if (!object_ || !type_ || type_->isObject) return nullptr;
    return CastAlongBases(type_->cppType, object_.get(), target);
}

const engine::TypeInfo* ReflectionUtility::GetType(std::string_view fullName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(fullName);
    // The registry can also answer to a former name, so the comparison admits only the current
    // one.
    return type && type->fullName == fullName ? type : nullptr;
}

bool ReflectionUtility::TryGetType(std::string_view fullName, const engine::TypeInfo*& type) {
    type = GetType(fullName);
    return type != nullptr;
}

const engine::TypeInfo* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view name) {
    const std::string_view bare = StripQualification(name);
    if (bare.empty()) return nullptr;
    // A current name wins over a former one, and names declared on the type win over those in the
    // added table.
    if (const engine::TypeInfo* type = GetType(bare)) return type;
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(bare)) {
        const auto& former = type->formerNames;
        if (std::find(former.begin(), former.end(), bare) != former.end()) return type;
    }
    auto it = AddedFormerNames().find(bare);
    return it == AddedFormerNames().end() ? nullptr : it->second;
}

// A null type is ignored, and adding the same old name again replaces its earlier target.
void ReflectionUtility::AddFormerTypeName(std::string oldName, const engine::TypeInfo* type) {
    if (type) AddedFormerNames()[std::move(oldName)] = type;
}

Instance ReflectionUtility::CreateInstance(const engine::TypeInfo* type) {
    if (!type || type->isAbstract) return {};
    if (type->isObject && type->createObject) {
        std::shared_ptr<engine::Object> object(type->createObject().release());
        // The stored address must be that of the Object base, because As casts the void pointer
        // straight back to it. The aliasing constructor shares ownership with the typed pointer.
        return Instance(type, std::shared_ptr<void>(object, object.get()));
    }
    // Records keep the pointer their factory gives, which CastTo treats as the concrete type.
    if (type->createRecord) return Instance(type, type->createRecord());
    return {};
}

Instance ReflectionUtility::CreateInstance(std::string_view typeName) {
    return CreateInstance(GetTypeIncludingFormerNames(typeName));
}

std::vector<const engine::TypeInfo*> ReflectionUtility::GetInheritingTypes(
    const engine::TypeInfo& baseType, bool includeAbstract, bool includeInterfaces,
    const std::vector<const engine::TypeInfo*>& excludingDerivingFrom, bool includeBaseType) {
    std::vector<const engine::TypeInfo*> out;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (!type->IsA(baseType)) continue;
        if (type == &baseType && !includeBaseType) continue;
        const bool isInterface = IsInterface(*type);
        if (isInterface && !includeInterfaces) continue;
        // Interfaces answer to includeInterfaces alone, so an abstract interface is kept even when
        // includeAbstract is false.
        if (!isInterface && type->isAbstract && !includeAbstract) continue;
        bool excluded = false;
        // Types deriving from an excluded type are dropped too; null entries are ignored.
        for (const engine::TypeInfo* ex : excludingDerivingFrom)
            if (ex && type->IsA(*ex)) excluded = true;
        if (!excluded) out.push_back(type);
    }
    return out;
}

std::vector<const engine::TypeInfo*> ReflectionUtility::GetAllTypes() {
    return engine::TypeRegistry::All();
}

bool ReflectionUtility::InheritsOrImplements(const engine::TypeInfo& type, const engine::TypeInfo& baseType) {
    return type.IsA(baseType);
}

bool ReflectionUtility::IsInterface(const engine::TypeInfo& type) {
    return DeclarationsOf(type).isInterface;
}

const TypeDeclarations& ReflectionUtility::DeclarationsOf(const engine::TypeInfo& type) {
    // One shared empty set gives undeclared types a lasting reference without adding them to the
    // table.
    static const TypeDeclarations none;
    auto it = DeclarationTable().find(type.cppType);
    return it == DeclarationTable().end() ? none : it->second;
}

}  // namespace Velloran
