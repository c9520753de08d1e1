// Json: the framework's JSON facade. Text is read by the framework's own parser into property
// trees (objects as sub-trees, arrays as sequential sub-trees keyed "0", "1", ..., scalars as
// properties remembering their JSON kind) and objects of registered types are mapped field by
// field (public fields, in declaration order, unless field declarations say otherwise; aliases
// accepted when reading). Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/config/PropertyTree.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

// Decides what a JSON null does to a string field: Default empties it, NullToString stores the
// word null. Fields of other types ignore this setting and keep their value on null.
enum class StringNullTreatment { Default = 0, NullToString = 1 };

// A type that writes and reads its own JSON form.
class ICustomJsonSerialization {
public:
    virtual ~ICustomJsonSerialization() = default;
    // The returned value replaces the field mapping altogether when the object is written through
    // ToJsonValue.
    virtual engine::Json Serialize() const = 0;
    virtual void Deserialize(const engine::Json& value) = 0;
};

// Holds no state. The templates choose a form from the C++ type at compile time and hand the
// untyped work on fields and trees to the plain functions.
class Json {
public:
    // An entry with this key names the concrete type to create when an object is read through a
    // base type.
    static constexpr const char* InstanceTypeKey = "core_InstanceType";
    static constexpr const char* InstanceValueKey = "core_InstanceValue";

    // Throws JsonParseException on malformed text.
    static std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text);
    static std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint = false);
    // The container functions forward to the property tree ones with default options: compact
    // output and default null treatment.
    static std::shared_ptr<PropertyTree> GetContainerFromJson(std::string_view text) {
        return GetPropertyTreeFromJson(text);
    }
    static std::string GetJsonFromContainer(const PropertyTree& tree) {
        return GetJsonFromPropertyTree(tree);
    }

    static std::string Enquote(std::string_view text);
    // JSON string escaping: quote, backslash, \b \t \n \f \r, and \u00xx for other control and
    // invisible format characters.
    static std::string Escape(std::string_view text);

    // Conversions between property trees and JSON values.
    static engine::Json ToJsonValue(const PropertyTree& tree);
    static engine::Json ToJsonValue(const JsonProperty& property);
    static std::shared_ptr<PropertyTree> FromJsonValue(const engine::Json& value);
    static std::string Write(const engine::Json& value, bool prettyPrint = false);

    // Fields of a registered type.
    static engine::Json ObjectToJson(const engine::TypeInfo& type, const void* object);
    static void FillObject(const engine::TypeInfo& type, void* object, const PropertyTree& tree,
                           StringNullTreatment nullTreatment = StringNullTreatment::Default);
    // Updates only the fields the patch names, from their merged values in `merged`.
    static void UpdateObject(const engine::TypeInfo& type, void* object, const PropertyTree& patch,
                             const PropertyTree& merged);
    static bool IsMappedField(const engine::TypeInfo& type, const engine::FieldInfo& field);

    // For a PropertyTree or JsonProperty lvalue the plain overloads above match equally well and
    // are preferred over this template.
    template <class T>
    static engine::Json ToJsonValue(const T& value);
    template <class T>
    static std::string SerializeToString(const T& value, bool prettyPrint = false) {
        return Write(ToJsonValue(value), prettyPrint);
    }
    // A value whose JSON form is a scalar gives an empty tree, because a tree holds only objects
    // and arrays. SerializeToString keeps such a value.
    template <class T>
    static std::shared_ptr<PropertyTree> SerializeToPropertyTree(const T& value) {
        return FromJsonValue(ToJsonValue(value));
    }
    template <class T>
    static std::shared_ptr<PropertyTree> SerializeToContainer(const T& value) {
        return SerializeToPropertyTree(value);
    }

    // A new T from the text, or nullptr (logged) when the text or its shape is wrong.
    template <class T>
    static std::shared_ptr<T> DeserializeFromString(
        std::string_view input, StringNullTreatment stringNullTreatment = StringNullTreatment::Default);
    // Gives nullptr when no T can be made from the tree. A single bad field of a registered type
    // does not count as failure: it is logged and the object is still returned.
    template <class T>
    static std::shared_ptr<T> DeserializeFromPropertyTree(
        const PropertyTree& tree, StringNullTreatment nullTreatment = StringNullTreatment::Default);
    template <class T>
    static std::shared_ptr<T> DeserializeFromContainer(const PropertyTree& tree) {
        return DeserializeFromPropertyTree<T>(tree);
    }

    static void LogError(const std::string& text);
};

// The branches are tried from the top and their order matters: a type with its own Serialize is
// taken before the dictionary, list and registered type branches, so its own form wins over
// theirs.
template <class T>
engine::Json Json::ToJsonValue(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, engine::Json>) {
        return value;
    } else if constexpr (std::is_base_of_v<ICustomJsonSerialization, D>) {
        return value.Serialize();
    } else if constexpr (std::is_same_v<D, PropertyTree>) {
        return ToJsonValue(static_cast<const PropertyTree&>(value));
    } else if constexpr (ReflectionUtility::IsDictionary<D>) {
        using K = typename D::key_type;
        // Keys must become text, so strings, numbers and enums are accepted. A map with another
        // key type still compiles, but it is logged at run time and written as an empty object.
        if constexpr (!(std::is_convertible_v<K, std::string> || std::is_arithmetic_v<K> ||
                        std::is_enum_v<K>)) {
            LogError(Format("Type {0} can't be used as a key in serialized dictionary!", typeid(K).name()));
            return engine::Json::object();
        } else {
            engine::Json out = engine::Json::object();
            for (const auto& [k, v] : value) out[ToText(k)] = ToJsonValue(v);
            return out;
        }
    } else if constexpr (ReflectionUtility::IsListOrArray<D>) {
        engine::Json out = engine::Json::array();
        // Each element goes through the same choice of branch, so nested lists, maps and
        // registered types need nothing extra.
        for (const auto& v : value) out.push_back(ToJsonValue(v));
        return out;
    } else if constexpr (std::is_class_v<D> && !std::is_convertible_v<D, std::string>) {
        const engine::TypeInfo* type = nullptr;
        // Asks the object for its run-time type, so one passed by a base reference is written with
        // the fields of its derived type. The static type is the fallback.
        if constexpr (std::is_base_of_v<engine::Object, D>) type = value.GetType();
        if (!type) type = engine::TypeRegistry::Find<D>();
        if (type) {
            const void* raw = &value;
            // A dynamic_cast to a void pointer gives the start of the most derived object, which
            // is what the fields of the run-time type are read from. With several bases, the
            // address of value may lie inside that object.
            if constexpr (std::is_base_of_v<engine::Object, D>) raw = dynamic_cast<const void*>(&value);
            return ObjectToJson(*type, raw);
        }
        // A class that is not registered is left to the JSON library's own conversion; if there is
        // none, the failure is logged and null is written.
        if constexpr (std::is_constructible_v<engine::Json, const D&>) {
            return engine::Json(value);
        } else {
            LogError(Format("Unable to parse object {0} of type {1} with key {2}", "", typeid(D).name(), ""));
            return nullptr;
        }
    } else {
        return engine::Json(value);
    }
}

template <class T>
std::shared_ptr<T> Json::DeserializeFromPropertyTree(const PropertyTree& tree,
                                                     StringNullTreatment nullTreatment) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
    if (type) {
        std::shared_ptr<T> object;
        const engine::TypeInfo* made = type;
        void* raw = nullptr;  // the object as its most derived registered type
        if (auto named = tree.GetProperty(InstanceTypeKey)) {
            const engine::TypeInfo* concrete = ReflectionUtility::GetTypeIncludingFormerNames(named->Value());
            // The named type is used only if it is known and derives from T. Otherwise the name is
            // ignored and a plain T is made below, if T allows it.
            if (concrete && concrete != type && concrete->IsA(*type)) {
                Instance instance = ReflectionUtility::CreateInstance(concrete);
                if (auto typed = instance.template As<T>()) {
                    // object, made and raw must change together: FillObject uses the fields of
                    // made on the address in raw, so a mismatch would write to the wrong memory.
                    object = typed;
                    made = concrete;
                    raw = concrete->isObject
                              ? dynamic_cast<void*>(static_cast<engine::Object*>(instance.raw()))
                              : instance.raw();
                }
            }
        }
        if (!object) {
            // Lets the template compile for an abstract T. Such a T can be read only when the tree
            // names a usable concrete type; otherwise the result is nullptr.
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                object = std::make_shared<T>();
                raw = object.get();
            } else {
                return nullptr;
            }
        }
        FillObject(*made, raw, tree, nullTreatment);
        // Runs after FillObject, so Deserialize finds the mapped fields already set and has the
        // last word on them.
        if constexpr (std::is_base_of_v<ICustomJsonSerialization, T>) object->Deserialize(ToJsonValue(tree));
        return object;
    }
    // From here on T is not registered, so there are no fields to fill: its own Deserialize is
    // used, or else the JSON library's conversion.
    if constexpr (std::is_base_of_v<ICustomJsonSerialization, T> && std::is_default_constructible_v<T>) {
        auto object = std::make_shared<T>();
        object->Deserialize(ToJsonValue(tree));
        return object;
    } else if constexpr (std::is_default_constructible_v<T> &&
                         requires(const engine::Json& j) { j.template get<T>(); }) {
        try {
            return std::make_shared<T>(ToJsonValue(tree).template get<T>());
        } catch (const std::exception&) {
            LogError(Format("Unable to parse object {0} of type {1} with key {2}",
                            GetJsonFromPropertyTree(tree), typeid(T).name(), ""));
            return nullptr;
        }
    } else {
        return nullptr;
    }
}

template <class T>
std::shared_ptr<T> Json::DeserializeFromString(std::string_view input,
                                               StringNullTreatment stringNullTreatment) {
    std::shared_ptr<PropertyTree> tree;
    // Malformed or refused text ends here as a log entry and nullptr, so callers test the result
    // and need no handler for parse errors.
    try {
        tree = GetPropertyTreeFromJson(input);
    } catch (const std::exception& e) {
        LogError(e.what());
        return nullptr;
    }
    return DeserializeFromPropertyTree<T>(*tree, stringNullTreatment);
}

}  // namespace Velloran
