// SaveStore: the typed key-value facade through which saveable objects keep their state. A value
// lives in the encrypted preferences (SecurePrefs) under the key text "<section>.<key>", as text:
// JSON nodes as compact JSON, registered records as the JSON of their serialised fields, numbers,
// booleans and text in their ValueText form. Nothing is kept in memory. A manager scene object
// (found or created on first use, one per scene); the static operations forward to it. Main thread.
//
// Reads that find nothing use the default text, converted like stored text; an empty text gives
// the empty value of the kind (0, false, "", a null JSON node, no record). Text that does not
// convert to the kind asked for throws SaveStore::ConversionError (malformed JSON throws the
// parser's error) to the caller; nothing stored changes.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeRegistry.h"
#include "engine/text/JsonText.h"
#include "foundation/save/ValueText.h"
#include "foundation/util/SafeInstancedManager.h"
#include "foundation/util/TypeNames.h"

class SaveStore : public SafeInstancedManager<SaveStore> {
public:
    class ConversionError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The record of the self-test.
    struct TestObject {
        int test = 100;
    };

    // What a read of kind T gives: T itself, or for records an optional that is empty when
    // nothing (or an empty text) is stored.
    template <class T>
    using Value = std::conditional_t<ValueText::kHasTextForm<T> || std::is_same_v<T, engine::Json>, T,
                                     std::optional<T>>;

    using ReadCallback = std::function<void(bool success, const std::string& text)>;
    using WriteCallback = std::function<void(bool success, const std::string& message)>;

    // ---- Typed operations (all callers) -----------------------------------------------------
    template <class T>
    static Value<T> Get(std::string_view section, std::string_view key, std::string_view defaultText) {
        return FromText<T>(instance()->ReadValue(section, key, defaultText), section, key);
    }
    template <class T>
    static void Set(std::string_view section, std::string_view key, const T& value) {
        instance()->WriteValue(section, key, ToText(value));
    }
    static void Set(std::string_view section, std::string_view key, const char* text) {
        Set(section, key, std::string(text ? text : ""));
    }
    // Not asynchronous: the callback (skipped when empty) runs before the call returns.
    template <class T>
    static void GetAsync(std::string_view section, std::string_view key,
                         std::function<void(bool success, Value<T> value)> callback,
                         std::string_view defaultText) {
        instance()->ReadValueAsync(
            section, key,
            [callback = std::move(callback), sectionText = std::string(section), keyText = std::string(key)](
                bool success, const std::string& text) {
                Value<T> value = FromText<T>(text, sectionText, keyText);
                if (callback) callback(success, std::move(value));
            },
            defaultText);
    }
    template <class T>
    static void SetAsync(std::string_view section, std::string_view key, const T& value,
                         WriteCallback callback) {
        instance()->WriteValueAsync(section, key, ToText(value), callback);
    }

    // ---- The instance's text operations (override to store elsewhere) ----------------------
    // The text stored under "<section>.<key>", or the default text when there is none ("" when
    // the stored value fails to decrypt).
    virtual void ReadValueAsync(std::string_view section, std::string_view key, const ReadCallback& callback,
                                std::string_view defaultText);
    virtual std::string ReadValue(std::string_view section, std::string_view key,
                                  std::string_view defaultText);
    virtual void WriteValueAsync(std::string_view section, std::string_view key, const std::string& text,
                                 const WriteCallback& callback);
    virtual void WriteValue(std::string_view section, std::string_view key, const std::string& text);
    // A diagnostic round trip of every kind in section "atest", logged; nothing in the game calls it.
    virtual void SelfTest();

    static std::string KeyText(std::string_view section, std::string_view key);

    // The text form of a value, and the value of a text, as the store writes and reads them.
    template <class T>
    static std::string ToText(const T& value);
    template <class T>
    static Value<T> FromText(const std::string& text, std::string_view section, std::string_view key);

private:
    [[noreturn]] static void ThrowConversion(std::string_view section, std::string_view key,
                                             std::string_view kind);
    static const engine::TypeInfo& RecordType(std::type_index type);
};

template <class T>
std::string SaveStore::ToText(const T& value) {
    if constexpr (std::is_same_v<T, engine::Json>) {
        return value.dump();
    } else if constexpr (ValueText::kHasTextForm<T>) {
        return ValueText::Format(value);
    } else {
        static_assert(std::is_class_v<T>, "SaveStore keeps numbers, booleans, text, JSON nodes and records");
        return engine::TypeRegistry::ToJson(RecordType(typeid(T)), &value).dump();
    }
}

template <class T>
SaveStore::Value<T> SaveStore::FromText(const std::string& text, std::string_view section,
                                        std::string_view key) {
    if (text.empty()) return Value<T>{};
    if constexpr (std::is_same_v<T, engine::Json>) {
        return engine::ParseLimitedJsonOrThrow(text);
    } else if constexpr (ValueText::kHasTextForm<T>) {
        std::optional<T> value = ValueText::Parse<T>(text);
        if (!value) ThrowConversion(section, key, TypeNames::ShortNameOf<T>());
        return *value;
    } else {
        const engine::TypeInfo& type = RecordType(typeid(T));
        engine::Json json;
        try {
            json = engine::ParseLimitedJsonOrThrow(text);
        } catch (const engine::Json::exception&) {
            ThrowConversion(section, key, type.fullName);
        }
        if (!json.is_object()) ThrowConversion(section, key, type.fullName);
        T record{};
        engine::TypeRegistry::FromJson(type, &record, json);
        return record;
    }
}
