/*
 * Joins a section and a key into one key text and passes values, already in text form, to and from
 * SecurePrefs. The header's typed templates convert a value and then call the virtual text
 * operations, so with the callback forms defined here an override of ReadValue or WriteValue
 * serves those forms too. They run the callback before they return, and a failed conversion
 * reaches the caller as an exception. The self-test sends sample values down the same path and
 * logs what comes back.
 */
#include "foundation/save/SaveStore.h"

#include "engine/diag/Debug.h"
#include "foundation/save/SecurePrefs.h"

ENGINE_REGISTER(SaveStore, "SaveStore", engine::MonoBehaviour) {}
// Registration gives the record its JSON form: RecordType finds it by type, and a TestObject whose
// test is 100 becomes {"test":100}.
ENGINE_REGISTER(SaveStore::TestObject, "SaveStore.TestObject") {
    type.Field("test", &SaveStore::TestObject::test);
}

// Section "atest" and key "intValue" give "atest.intValue"; the reserve counts the dot. Reads and
// writes both build their key here, so changing the form would leave values already stored
// unfound.
std::string SaveStore::KeyText(std::string_view section, std::string_view key) {
    std::string text;
    text.reserve(section.size() + 1 + key.size());
    text.append(section).append(".").append(key);
    return text;
}

void SaveStore::ThrowConversion(std::string_view section, std::string_view key, std::string_view kind) {
    // The stored text itself stays out of the message: it is the player's data.
    throw ConversionError("SaveStore: the value of \"" + KeyText(section, key) + "\" is not a valid " +
                          std::string(kind));
}

// ToText calls this before WriteValue runs, so an unregistered record type throws with nothing
// written.
const engine::TypeInfo& SaveStore::RecordType(std::type_index type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!info)
        throw ConversionError("SaveStore: " + TypeNames::FullName(type) +
                              " is not a registered record, so it has no JSON form");
    return *info;
}

// Success is always true here: a read that fails throws out of ReadValue, and the callback is then
// not called.
void SaveStore::ReadValueAsync(std::string_view section, std::string_view key, const ReadCallback& callback,
                               std::string_view defaultText) {
    std::string text = ReadValue(section, key, defaultText);
    if (callback) callback(true, text);
}

std::string SaveStore::ReadValue(std::string_view section, std::string_view key,
                                 std::string_view defaultText) {
    return SecurePrefs::GetString(KeyText(section, key), defaultText);
}

void SaveStore::WriteValueAsync(std::string_view section, std::string_view key, const std::string& text,
                                const WriteCallback& callback) {
    // The write comes first, so a callback may read the new value back, as the self-test does.
    WriteValue(section, key, text);
    if (callback) callback(true, "success");
}

void SaveStore::WriteValue(std::string_view section, std::string_view key, const std::string& text) {
    SecurePrefs::SetString(KeyText(section, key), text);
}

namespace {
// "{0}" of a number in the store's culture.
template <class T>
std::string Shown(const T& value) {
    return ValueText::Format(value);
}

// Reads one entry as four kinds. The numeric reads need text that parses as each of them: "100"
// does, while "abc" would throw a ConversionError from the int read.
void LogScalarReads(const std::string& name) {
    constexpr std::string_view section = "atest";
    SaveStore::GetAsync<std::string>(
        section, name,
        [name](bool, std::string v) { engine::Debug::Log("ASYNC " + name + " as string = " + v); }, "");
    SaveStore::GetAsync<int>(
        section, name, [name](bool, int v) { engine::Debug::Log("ASYNC " + name + " as int = " + Shown(v)); },
        "");
    SaveStore::GetAsync<float>(
        section, name,
        [name](bool, float v) { engine::Debug::Log("ASYNC " + name + " as float = " + Shown(v)); }, "");
    SaveStore::GetAsync<double>(
        section, name,
        [name](bool, double v) { engine::Debug::Log("ASYNC " + name + " as double = " + Shown(v)); }, "");
}

template <class T>
void WriteThenRead(const std::string& name, const T& value) {
    SaveStore::SetAsync("atest", name, value, [name](bool, const std::string&) { LogScalarReads(name); });
}
}  // namespace

void SaveStore::SelfTest() {
    WriteThenRead<std::string>("stringValue", "100");
    WriteThenRead<int>("intValue", 100);
    WriteThenRead<float>("floatValue", 100.0f);
    WriteThenRead<double>("doubleValue", 100.0);

    SetAsync("atest", "typeValue", TestObject{}, [](bool, const std::string&) {
        GetAsync<TestObject>(
            "atest", "typeValue",
            [](bool, std::optional<TestObject> v) {
                engine::Debug::Log("ASYNC typeValue as string = " + Shown(v ? v->test : 0));
            },
            "");
    });

    engine::Json hello = engine::Json::object();
    hello["hello"] = "world";
    SetAsync("atest", "jsonValue", hello, [](bool, const std::string&) {
        GetAsync<engine::Json>(
            "atest", "jsonValue",
            [](bool, engine::Json v) {
                // The contains test must come before the subscript: on a non-const object,
                // subscripting an absent name would insert a null entry.
                const engine::Json* entry = v.is_object() && v.contains("hello") ? &v["hello"] : nullptr;
                engine::Debug::Log("ASYNC jsonValue as string = " +
                                   (entry && entry->is_string() ? entry->get<std::string>() : std::string()));
            },
            "");
    });

    // No write precedes these reads, so with nothing stored the empty default text gives "" and
    // zeros.
    LogScalarReads("missing value");
}
