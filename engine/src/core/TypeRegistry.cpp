// The type registry's storage and lookups. Types register from static initialisers spread over
// many translation units, so the storage is a function-local static (built on first use, whatever
// the initialisation order) and entries live in a deque (references handed out stay valid).
// Nothing here logs while registering: the log itself may not be constructed yet.
#include "engine/core/TypeRegistry.h"

#include "engine/core/RecordKeys.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/diag/Debug.h"

namespace engine {

namespace {

// How much of a rejected value an error message quotes.
constexpr size_t kMaxQuoted = 80;

struct Storage {
    std::deque<TypeInfo> types;  // registration order
    std::unordered_map<std::string, const TypeInfo*> byFullName;
    std::unordered_map<std::string, const TypeInfo*> byFormerName;
    // Short names seen more than once map to nullptr (ambiguous).
    std::unordered_map<std::string, const TypeInfo*> byShortName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

Storage& storage() {
    static Storage s;
    return s;
}

// One level of a type's walk: a type with its fields, and the casts that turn a pointer to the
// walked type into a pointer to that level (a null cast keeps the pointer as it is).
struct Level {
    const TypeInfo* type;
    std::vector<void* (*)(void*)> casts;
};
using Levels = std::vector<Level>;

void CollectLevels(const TypeInfo& type, std::vector<void* (*)(void*)>& path, std::vector<const TypeInfo*>& seen,
                   Levels& out) {
    if (std::find(seen.begin(), seen.end(), &type) != seen.end()) return;
    seen.push_back(&type);
    for (size_t i = 0; i < type.bases.size(); ++i) {
        const TypeInfo* base = TypeRegistry::Find(type.bases[i]);
        if (!base) continue;
        path.push_back(i < type.baseCasts.size() ? type.baseCasts[i] : nullptr);
        CollectLevels(*base, path, seen, out);
        path.pop_back();
    }
    out.push_back({&type, path});
}

// `type` and each registered base below it, bases first, each type once (a shared base reached
// twice is taken the first time only). Types register before main, so a type's levels are
// worked out once (per thread: authored data is read on other threads too).
const Levels& LevelsOf(const TypeInfo& type) {
    thread_local std::unordered_map<const TypeInfo*, Levels> known;
    if (auto it = known.find(&type); it != known.end()) return it->second;
    Levels levels;
    std::vector<void* (*)(void*)> path;
    std::vector<const TypeInfo*> seen;
    CollectLevels(type, path, seen, levels);
    return known.emplace(&type, std::move(levels)).first->second;
}

void* AtLevel(const Level& level, void* obj) {
    for (void* (*cast)(void*) : level.casts)
        if (obj && cast) obj = cast(obj);
    return obj;
}

// Calls fn(type, pointer-as-that-type) for each level of `type`.
template <class Fn>
void ForEachLevel(const TypeInfo& type, void* obj, Fn&& fn) {
    for (const Level& level : LevelsOf(type)) fn(*level.type, AtLevel(level, obj));
}

bool Serialised(const FieldInfo& f) {
    return (f.flags & kFieldSerialized) != 0 && (f.flags & kFieldNonSerialized) == 0;
}

}  // namespace

Json ReferenceResolver::Write(const Object* obj) const {
    if (!obj) return nullptr;
    return obj->name();
}

const TypeInfo* TypeInfo::Base() const {
    for (const auto& b : bases)
        if (const TypeInfo* t = TypeRegistry::Find(b)) return t;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other || cppType == other.cppType) return true;
    for (const auto& b : bases) {
        const TypeInfo* t = TypeRegistry::Find(b);
        if (t && t != this && t->IsA(other)) return true;
    }
    return false;
}

bool TypeInfo::IsA(std::string_view name) const {
    const TypeInfo* other = TypeRegistry::Find(name);
    return other && IsA(*other);
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    ForEachLevel(*this, nullptr, [&](const TypeInfo& level, void*) {
        for (const auto& f : level.fields) out.push_back(&f);
    });
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    if (name.empty()) return nullptr;
    const auto all = AllFields();
    // A field declared lower down hides an inherited one of the same name; names win over aliases.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->name == name) return *it;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->alias.empty() && (*it)->alias == name) return *it;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Storage& s = storage();
    TypeInfo& stored = s.types.emplace_back(std::move(info));
    // A second registration of a name or C++ type keeps the first for lookups; say so, on stderr
    // directly since this runs before main.
    if (!s.byFullName.emplace(stored.fullName, &stored).second)
        std::fprintf(stderr, "TypeRegistry: type name '%s' registered twice; the first is kept\n",
                     stored.fullName.c_str());
    if (!s.byType.emplace(stored.cppType, &stored).second)
        std::fprintf(stderr, "TypeRegistry: C++ type of '%s' registered twice; the first is kept\n",
                     stored.fullName.c_str());
    auto [it, inserted] = s.byShortName.emplace(stored.shortName, &stored);
    if (!inserted && it->second != &stored) it->second = nullptr;
    return stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    Storage& s = storage();
    const std::string key(name);
    if (auto it = s.byFullName.find(key); it != s.byFullName.end()) return it->second;
    // Former names are added by the registration block, after Add; index them lazily.
    for (const auto& t : s.types)
        for (const auto& former : t.formerNames)
            if (former == key) return &t;
    if (auto it = s.byShortName.find(key); it != s.byShortName.end()) return it->second;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    // A type index hashes and compares its type's name text. Two types never share that text,
    // so types found before are kept by the text's address (per thread: authored data is read on
    // other threads too). Types not found are not kept: none is remembered as missing.
    thread_local std::unordered_map<const void*, const TypeInfo*> known;
    const void* key = type.name();
    if (auto hit = known.find(key); hit != known.end()) return hit->second;
    Storage& s = storage();
    auto it = s.byType.find(type);
    if (it == s.byType.end()) return nullptr;
    known.emplace(key, it->second);
    return it->second;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    for (const auto& t : storage().types)
        if (t.IsA(base)) out.push_back(&t);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : storage().types) out.push_back(&t);
    return out;
}

namespace {
thread_local const ReferenceResolver* currentResolver = nullptr;

// Makes `refs` the current resolver for the length of one read or write.
class ResolverScope {
public:
    explicit ResolverScope(const ReferenceResolver* refs) : previous_(currentResolver) { currentResolver = refs; }
    ~ResolverScope() { currentResolver = previous_; }
    ResolverScope(const ResolverScope&) = delete;
    ResolverScope& operator=(const ResolverScope&) = delete;

private:
    const ReferenceResolver* previous_;
};
}  // namespace

const ReferenceResolver* TypeRegistry::CurrentResolver() {
    return currentResolver;
}

Json TypeRegistry::ToJson(const TypeInfo& type, const void* obj, const ReferenceResolver* refs) {
    const ResolverScope scope(refs);
    Json out = Json::object();
    if (!obj) return out;
    ForEachLevel(type, const_cast<void*>(obj), [&](const TypeInfo& level, void* at) {
        for (const auto& f : level.fields)
            if (Serialised(f) && f.toJson) out[f.name] = f.toJson(at, refs);
    });
    return out;
}

void TypeRegistry::FromJson(const TypeInfo& type, void* obj, const Json& json,
                            const ReferenceResolver* refs) {
    if (!obj) return;
    if (!json.is_object()) {
        Debug::LogError("FromJson: " + type.fullName + " expects a JSON object, got " + json.type_name());
        return;
    }
    const ResolverScope scope(refs);
    ForEachLevel(type, obj, [&](const TypeInfo& level, void* at) {
        for (const auto& f : level.fields) {
            if (!Serialised(f) || !f.fromJson) continue;
            auto it = json.find(f.name);
            if (it == json.end() && !f.alias.empty()) it = json.find(f.alias);
            if (it == json.end()) continue;
            try {
                f.fromJson(at, *it, refs);
            } catch (const std::exception& e) {
                std::string value = it->dump();
                if (value.size() > kMaxQuoted) value = value.substr(0, kMaxQuoted) + "...";
                NoteRecordKeyProblem(type.fullName, f.name,
                                     "value of the wrong shape (" + value + ") keeps the default: " + e.what());
            }
        }
    });
}

void TypeRegistry::CopyFields(const TypeInfo& type, void* dst, const void* src, const ObjectRemap& remap) {
    if (!dst || !src || dst == src) return;
    for (const Level& level : LevelsOf(type)) {
        void* at = AtLevel(level, dst);
        void* from = AtLevel(level, const_cast<void*>(src));
        for (const auto& f : level.type->fields)
            if (Serialised(f) && f.copy) f.copy(at, from, remap);
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::Object, "Engine.Object") {}
