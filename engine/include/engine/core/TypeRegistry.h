// TypeRegistry: the one registry of the program's types, filled where each type is declared (a
// static registration in its .cpp). For each type: full name (namespace included, dotted, e.g.
// "Vanto.Core.Currency") and former names, base types, a factory, and the serialisable fields in
// declaration order. Copies (Instantiate), settings assets and authored data read from JSON,
// adding a component by type name, and the framework's type lookup and JSON mapping all use it.
//
//   // in Currency.cpp
//   ENGINE_REGISTER(Currency, "Vanto.Core.Currency", BaseScriptableType) {
//       type.Field("icon", &Currency::icon).Field("maxAmount", &Currency::maxAmount)
//           .FormerName("Currency");
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::ordered_json;

enum FieldFlags : uint32_t {
    kFieldNone = 0,
    kFieldSerialized = 1u << 0,    // copied by Instantiate and read from authored data (default)
    kFieldPublic = 1u << 1,        // public in the game's language (visible to the framework's mapper)
    kFieldNonSerialized = 1u << 2  // reflected (type lookup) but never copied nor read from data
};

enum class FieldAccess { Public, Protected, Private };

// Resolves object references while reading authored data (scenes, settings assets): a text id in
// the data maps to an object, or nullptr when unknown. Set by whoever reads the data.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* Resolve(const Json& reference) const = 0;
    // Writes a reference (for saving authored data); default: the object's name.
    virtual Json Write(const Object* obj) const;
};

struct FieldInfo {
    std::string name;
    std::string alias;  // another name the field is read under in data ("" when none)
    uint32_t flags = kFieldSerialized | kFieldPublic;
    FieldAccess access = FieldAccess::Public;
    std::type_index cppType = typeid(void);
    // Object is `void*` pointing to the registered type (static_cast from T*).
    std::function<Json(const void* obj, const ReferenceResolver* refs)> toJson;
    std::function<void(void* obj, const Json& value, const ReferenceResolver* refs)> fromJson;
    std::function<void(void* dst, const void* src, const ObjectRemap& remap)> copy;
};

struct TypeInfo {
    std::string fullName;                  // "Namespace.Sub.Name"
    std::string shortName;                 // the last dotted word
    std::vector<std::string> formerNames;  // names the type was known by; lookups accept them
    std::type_index cppType = typeid(void);
    std::vector<std::type_index> bases;  // direct bases, resolved through the registry
    // Parallel to `bases`: turns a pointer to this type into a pointer to that base (both as
    // void*), so inherited fields are reached at the right address under multiple inheritance.
    std::vector<void* (*)(void*)> baseCasts;
    bool isObject = false;  // derives from engine::Object
    bool isAbstract = false;
    // For Object types: a new, default-constructed instance (not yet attached anywhere).
    std::function<std::unique_ptr<Object>()> createObject;
    // For Object types: the object as the `void*` the field functions take (nullptr when it is
    // not of this type).
    void* (*fromObject)(Object*) = nullptr;
    // For plain records: a new default instance, owned by the caller.
    std::function<std::shared_ptr<void>()> createRecord;
    std::vector<FieldInfo> fields;  // own fields, declaration order

    const TypeInfo* Base() const;           // first registered base, or nullptr
    bool IsA(const TypeInfo& other) const;  // same type or derived from it
    bool IsA(std::string_view fullName) const;
    // Own and inherited fields, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;  // by name or alias, inherited too

    // Builder calls used inside a registration block.
    template <class C, class F>
    TypeInfo& Field(std::string name, F C::*member, uint32_t flags = kFieldSerialized | kFieldPublic,
                    FieldAccess access = FieldAccess::Public, std::string alias = "");
    TypeInfo& FormerName(std::string name) {
        formerNames.push_back(std::move(name));
        return *this;
    }
    TypeInfo& Abstract() {
        isAbstract = true;
        return *this;
    }
};

class TypeRegistry {
public:
    template <class T, class... Bases>
    static TypeInfo& Register(std::string fullName);

    // By full name, former name, or (when unambiguous) short name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // Every registered type deriving from `base` (base itself included), registration order.
    static std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base);
    static std::vector<const TypeInfo*> All();

    // Writes / reads the serialised fields of an object of the given type, in field order.
    static Json ToJson(const TypeInfo& type, const void* obj, const ReferenceResolver* refs = nullptr);
    // Fields absent from the JSON keep their values; unknown keys are ignored; a value of the
    // wrong shape logs an error naming the type and field and leaves that field as it was.
    static void FromJson(const TypeInfo& type, void* obj, const Json& json,
                         const ReferenceResolver* refs = nullptr);
    // The resolver of the FromJson / ToJson running on this thread (none outside one), so records
    // read and written through nlohmann inside a field (a list of records) resolve their object
    // references as their owner does.
    static const ReferenceResolver* CurrentResolver();
    // Copies serialised fields from src to dst (same type), remapping object references.
    static void CopyFields(const TypeInfo& type, void* dst, const void* src, const ObjectRemap& remap);

private:
    static TypeInfo& Add(TypeInfo info);
};

// ---------------------------------------------------------------------------------------------
// Field traits: how a C++ field type is written, read and copied. Specialise FieldTraits for a
// type that needs more than nlohmann's to_json/from_json and plain assignment.
template <class F, class = void>
struct FieldTraits {
    static Json ToJson(const F& v, const ReferenceResolver*) { return Json(v); }
    static void FromJson(F& v, const Json& j, const ReferenceResolver*) { v = j.get<F>(); }
    static void Copy(F& dst, const F& src, const ObjectRemap&) { dst = src; }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static Json ToJson(const Ref<T>& v, const ReferenceResolver* refs) {
        if (!v) return nullptr;
        return refs ? refs->Write(v.get()) : Json(static_cast<const Object*>(v.get())->name());
    }
    static void FromJson(Ref<T>& v, const Json& j, const ReferenceResolver* refs) {
        if (j.is_null() || !refs) {
            v = nullptr;
            return;
        }
        v = Ref<T>(dynamic_cast<T*>(refs->Resolve(j)));
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const ObjectRemap& remap) { dst = remap.MapRef(src); }
};

template <class T>
struct FieldTraits<std::vector<Ref<T>>> {
    static Json ToJson(const std::vector<Ref<T>>& v, const ReferenceResolver* refs) {
        Json a = Json::array();
        for (auto& r : v) a.push_back(FieldTraits<Ref<T>>::ToJson(r, refs));
        return a;
    }
    static void FromJson(std::vector<Ref<T>>& v, const Json& j, const ReferenceResolver* refs) {
        if (!j.is_array())
            throw std::invalid_argument(std::string("expected an array, got ") + j.type_name());
        v.clear();
        for (auto& e : j) {
            Ref<T> r;
            FieldTraits<Ref<T>>::FromJson(r, e, refs);
            v.push_back(r);
        }
    }
    static void Copy(std::vector<Ref<T>>& dst, const std::vector<Ref<T>>& src, const ObjectRemap& remap) {
        dst.clear();
        for (auto& r : src) dst.push_back(remap.MapRef(r));
    }
};

template <class C, class F>
TypeInfo& TypeInfo::Field(std::string name, F C::*member, uint32_t flags, FieldAccess access,
                          std::string alias) {
    FieldInfo f;
    f.name = std::move(name);
    f.alias = std::move(alias);
    f.flags = flags;
    f.access = access;
    f.cppType = typeid(F);
    f.toJson = [member](const void* obj, const ReferenceResolver* refs) {
        return FieldTraits<F>::ToJson(static_cast<const C*>(obj)->*member, refs);
    };
    f.fromJson = [member](void* obj, const Json& j, const ReferenceResolver* refs) {
        F& field = static_cast<C*>(obj)->*member;
        if constexpr (std::is_copy_constructible_v<F> && std::is_move_assignable_v<F>) {
            // Read into a copy: a value of the wrong shape throws half-way and must leave the
            // field as it was.
            F value = field;
            FieldTraits<F>::FromJson(value, j, refs);
            field = std::move(value);
        } else {
            FieldTraits<F>::FromJson(field, j, refs);
        }
    };
    f.copy = [member](void* dst, const void* src, const ObjectRemap& remap) {
        FieldTraits<F>::Copy(static_cast<C*>(dst)->*member, static_cast<const C*>(src)->*member, remap);
    };
    fields.push_back(std::move(f));
    return *this;
}

template <class T, class... Bases>
TypeInfo& TypeRegistry::Register(std::string fullName) {
    TypeInfo info;
    info.fullName = std::move(fullName);
    auto dot = info.fullName.rfind('.');
    info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
    info.cppType = typeid(T);
    (info.bases.push_back(typeid(Bases)), ...);
    (info.baseCasts.push_back(+[](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }),
     ...);
    info.isObject = std::is_base_of_v<Object, T>;
    if constexpr (std::is_base_of_v<Object, T>)
        info.fromObject = +[](Object* o) -> void* { return dynamic_cast<T*>(o); };
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Object, T>)
            info.createObject = [] { return std::unique_ptr<Object>(new T()); };
        else
            info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return Add(std::move(info));
}

}  // namespace engine

#define ENGINE_REGISTER_CONCAT2(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT2(a, b)
// Registers T (with its direct registered bases) under a full name; the block that follows
// receives `engine::TypeInfo& type` to declare fields and former names. Use once per type, in
// its .cpp, at namespace scope. The helpers it declares are numbered by __COUNTER__, which counts
// through the whole translation unit, so two registrations never clash, not even when a unity
// build compiles several sources as one.
#define ENGINE_REGISTER(T, FULLNAME, ...) \
    ENGINE_REGISTER_NUMBERED(__COUNTER__, T, FULLNAME __VA_OPT__(, ) __VA_ARGS__)
#define ENGINE_REGISTER_NUMBERED(N, T, FULLNAME, ...)                                       \
    static void ENGINE_REGISTER_CONCAT(engineRegisterFields_, N)(::engine::TypeInfo & type); \
    static const bool ENGINE_REGISTER_CONCAT(engineRegistered_, N) = [] {                    \
        ENGINE_REGISTER_CONCAT(engineRegisterFields_, N)                                     \
        (::engine::TypeRegistry::Register<T __VA_OPT__(, ) __VA_ARGS__>(FULLNAME));          \
        return true;                                                                         \
    }();                                                                                     \
    static void ENGINE_REGISTER_CONCAT(engineRegisterFields_, N)([[maybe_unused]] ::engine::TypeInfo & type)
