// ReflectionUtility: the framework's type lookup over the engine's type registry: types by full
// name (and by names they had before a rename), new instances by type, the implementations of a
// base type, and the declarations the framework reads (service requirements, service type keys,
// interface markers; per field, how it maps to JSON). Registration happens in static initialisers; lookups run on the
// main thread afterwards and only read.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velloran {

// Class-level declarations a type may carry. Each is recorded with Declare(type) in the type's
// registration block and read back with ReflectionUtility::DeclarationsOf.

// The services that must exist for this one to start (one implementation each).
struct RequiredServicesAttribute {
    std::vector<std::string> types;
};
// The older form of RequiredServicesAttribute, read when the newer one is absent.
struct RequiredModulesAttribute {
    std::vector<std::string> types;
};
// Services this one starts after when they exist.
struct InitializeAfterServicesAttribute {
    std::vector<std::string> types;
};
// The older form of InitializeAfterServicesAttribute, read when the newer one is absent.
struct InitializeAfterModulesAttribute {
    std::vector<std::string> types;
};
struct ServiceTypeKeyAttribute {
    std::string TypeKey;      // a path in the configuration holding the implementation's type name
    std::string DefaultType;  // the implementation used when the configuration names none
};
// Marks the interface by which a service is known.
struct ServiceIdentifyingTypeAttribute {};
struct ServiceInitializationConfigurationAttribute {
    bool FailCoreInitializationOnServiceInitializationFail = false;
};
// Field-level declarations that steer the JSON mapping (see Json). Former type names are
// declared with the engine registry's FormerName and read by GetTypeIncludingFormerNames.
struct SerializeToJsonAttribute {};      // map this non-public field
struct DontSerializeToJsonAttribute {};  // never map this field
struct SerializeToJsonAsAttribute {      // the field's name in JSON (also accepted when reading)
    std::string Alias;
};
struct SerializeToJsonAsStringAttribute {};  // write the value as JSON text inside a string

struct FieldDeclarations {
    std::optional<SerializeToJsonAttribute> serializeToJson;
    std::optional<DontSerializeToJsonAttribute> dontSerializeToJson;
    std::optional<SerializeToJsonAsAttribute> serializeToJsonAs;
    std::optional<SerializeToJsonAsStringAttribute> serializeToJsonAsString;

    FieldDeclarations& Add(SerializeToJsonAttribute a) {
        serializeToJson = a;
        return *this;
    }
    FieldDeclarations& Add(DontSerializeToJsonAttribute a) {
        dontSerializeToJson = a;
        return *this;
    }
    FieldDeclarations& Add(SerializeToJsonAsAttribute a) {
        serializeToJsonAs = std::move(a);
        return *this;
    }
    FieldDeclarations& Add(SerializeToJsonAsStringAttribute a) {
        serializeToJsonAsString = a;
        return *this;
    }
};

// What the framework knows of a type beyond the engine's registry.
struct TypeDeclarations {
    bool isInterface = false;
    bool obsolete = false;
    std::optional<ServiceIdentifyingTypeAttribute> serviceIdentifyingType;
    std::optional<RequiredServicesAttribute> requiredServices;
    std::optional<RequiredModulesAttribute> requiredModules;
    std::optional<InitializeAfterServicesAttribute> initializeAfterServices;
    std::optional<InitializeAfterModulesAttribute> initializeAfterModules;
    std::optional<ServiceTypeKeyAttribute> serviceTypeKey;
    std::optional<ServiceInitializationConfigurationAttribute> serviceInitializationConfiguration;
    std::map<std::string, FieldDeclarations, std::less<>> fields;  // by field name

    TypeDeclarations& Interface() {
        isInterface = true;
        return *this;
    }
    TypeDeclarations& Obsolete() {
        obsolete = true;
        return *this;
    }
    TypeDeclarations& ServiceIdentifyingType() {
        serviceIdentifyingType = ServiceIdentifyingTypeAttribute{};
        return *this;
    }
    TypeDeclarations& RequiredServices(std::vector<std::string> names) {
        requiredServices = RequiredServicesAttribute{std::move(names)};
        return *this;
    }
    TypeDeclarations& RequiredModules(std::vector<std::string> names) {
        requiredModules = RequiredModulesAttribute{std::move(names)};
        return *this;
    }
    TypeDeclarations& InitializeAfterServices(std::vector<std::string> names) {
        initializeAfterServices = InitializeAfterServicesAttribute{std::move(names)};
        return *this;
    }
    TypeDeclarations& InitializeAfterModules(std::vector<std::string> names) {
        initializeAfterModules = InitializeAfterModulesAttribute{std::move(names)};
        return *this;
    }
    TypeDeclarations& ServiceTypeKey(std::string typeKey, std::string defaultType) {
        serviceTypeKey = ServiceTypeKeyAttribute{std::move(typeKey), std::move(defaultType)};
        return *this;
    }
    TypeDeclarations& ServiceInitializationConfiguration(
        bool failCoreInitializationOnServiceInitializationFail) {
        serviceInitializationConfiguration =
            ServiceInitializationConfigurationAttribute{failCoreInitializationOnServiceInitializationFail};
        return *this;
    }
    // Declarations of one field: Declare(type).Field("secret").Add(SerializeToJsonAttribute{}).
    FieldDeclarations& Field(std::string_view name) {
        auto it = fields.find(name);
        return it != fields.end() ? it->second : fields[std::string(name)];
    }
    const FieldDeclarations* FindField(std::string_view name) const {
        auto it = fields.find(name);
        return it == fields.end() ? nullptr : &it->second;
    }
};

// Declarations of a type, for use inside its registration block: Declare(type).Interface()...
TypeDeclarations& Declare(const engine::TypeInfo& type);

// An instance made by the reflection utility: shared ownership, viewed as any registered base.
class Instance {
public:
    Instance() = default;
    Instance(const engine::TypeInfo* type, std::shared_ptr<void> object)
        : type_(type), object_(std::move(object)) {}

    const engine::TypeInfo* type() const { return type_; }
    explicit operator bool() const { return object_ != nullptr; }
    void* raw() const { return object_.get(); }
    const std::shared_ptr<void>& owner() const { return object_; }

    // The instance seen as I, or nullptr when it is not one.
    template <class I>
    std::shared_ptr<I> As() const {
        if (!object_ || !type_) return nullptr;
        if (type_->isObject) {
            // Engine objects are held through their Object base; the language's own cast serves.
            I* i = dynamic_cast<I*>(static_cast<engine::Object*>(object_.get()));
            return i ? std::shared_ptr<I>(object_, i) : nullptr;
        }
        void* p = CastTo(std::type_index(typeid(I)));
        return p ? std::shared_ptr<I>(object_, static_cast<I*>(p)) : nullptr;
    }

private:
    void* CastTo(std::type_index target) const;
    const engine::TypeInfo* type_ = nullptr;
    std::shared_ptr<void> object_;
};

namespace detail {
template <class T>
struct ListTraits : std::false_type {};
template <class V, class A>
struct ListTraits<std::vector<V, A>> : std::true_type {
    using Element = V;
};
template <class V, size_t N>
struct ListTraits<std::array<V, N>> : std::true_type {
    using Element = V;
};
template <class T>
struct DictionaryTraits : std::false_type {};
template <class K, class V, class... R>
struct DictionaryTraits<std::map<K, V, R...>> : std::true_type {};
template <class K, class V, class... R>
struct DictionaryTraits<std::unordered_map<K, V, R...>> : std::true_type {};
}  // namespace detail

class ReflectionUtility {
public:
    // By exact full name; nullptr when unknown.
    static const engine::TypeInfo* GetType(std::string_view fullName);
    static bool TryGetType(std::string_view fullName, const engine::TypeInfo*& type);
    // Also accepts a name qualified with a module and version details (stripped), and former
    // names (declared on the type or added with AddFormerTypeName).
    static const engine::TypeInfo* GetTypeIncludingFormerNames(std::string_view name);
    static void AddFormerTypeName(std::string oldName, const engine::TypeInfo* type);

    template <class T>
    static const engine::TypeInfo* TypeOf() {
        return engine::TypeRegistry::Find<T>();
    }

    // A new default instance; an empty Instance for no type, an abstract type or one without a
    // factory.
    static Instance CreateInstance(const engine::TypeInfo* type);
    static Instance CreateInstance(std::string_view typeName);
    template <class I>
    static std::shared_ptr<I> CreateInstanceAs(const engine::TypeInfo* type) {
        return CreateInstance(type).template As<I>();
    }

    // Registered types deriving from or implementing `baseType`, registration order.
    static std::vector<const engine::TypeInfo*> GetInheritingTypes(
        const engine::TypeInfo& baseType, bool includeAbstract = false, bool includeInterfaces = false,
        const std::vector<const engine::TypeInfo*>& excludingDerivingFrom = {}, bool includeBaseType = false);
    static std::vector<const engine::TypeInfo*> GetAllTypes();
    static bool InheritsOrImplements(const engine::TypeInfo& type, const engine::TypeInfo& baseType);
    static bool IsInterface(const engine::TypeInfo& type);

    // Declarations of a type (an empty set when it declares nothing).
    static const TypeDeclarations& DeclarationsOf(const engine::TypeInfo& type);

    // Own and inherited fields, base fields first.
    static std::vector<const engine::FieldInfo*> GetAllFieldsForType(const engine::TypeInfo& type) {
        return type.AllFields();
    }
    // A new default value of a plain registered type; engine objects are references and default
    // to none (an empty Instance), as do unknown types.
    static Instance GetDefaultValue(const engine::TypeInfo* type) {
        return type && !type->isObject ? CreateInstance(type) : Instance();
    }

    // Containers are C++ types rather than registered ones, so these are answered at compile time.
    template <class T>
    static constexpr bool IsListOrArray = detail::ListTraits<std::remove_cv_t<T>>::value;
    template <class T>
    static constexpr bool IsDictionary = detail::DictionaryTraits<std::remove_cv_t<T>>::value;
    template <class T>
    using GetArrayTypeElementType = typename detail::ListTraits<std::remove_cv_t<T>>::Element;
};

namespace detail {
using CastFunction = void* (*)(void*);
void AddCaster(std::type_index from, std::type_index to, CastFunction cast);
template <class T, class... Bases>
bool RegisterCasters() {
    (AddCaster(typeid(T), typeid(Bases),
               [](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }),
     ...);
    return true;
}
}  // namespace detail

}  // namespace Velloran

// Registers a type with the engine's registry (as ENGINE_REGISTER does) and lets instances made
// by the framework be viewed as any of its bases. Plain (non-engine-object) classes that the
// framework creates by name use this; the block that follows receives `engine::TypeInfo& type`.
#define VELLORAN_REGISTER(T, FULLNAME, ...)                                  \
    static const bool ENGINE_REGISTER_CONCAT(velloranCasters_, __COUNTER__) =\
        ::Velloran::detail::RegisterCasters<T __VA_OPT__(, ) __VA_ARGS__>(); \
    ENGINE_REGISTER(T, FULLNAME __VA_OPT__(, ) __VA_ARGS__)
