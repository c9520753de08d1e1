// Reading the keys of a record kept as JSON (authored data, settings, saved state), the one rule
// for the game's records: a missing, null or wrong-typed key keeps the field's value (the record's
// default) and is logged once per record type and key in a run, so a document read every frame
// does not flood the log: a missing key as information (leaving a key out is how a record asks for
// its default), a null or wrong-typed one as an error. Nothing throws.
//
//   void from_json(const engine::Json& j, StatValue& v) {
//       engine::ReadRecordKey(j, "StatValue", "value", v.value);
//   }
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Logs `problem` for key `key` of record type `record`, the first time in this run only.
void NoteRecordKeyProblem(std::string_view record, std::string_view key, std::string_view problem);

// Logs, as plain information, that key `key` of record type `record` is missing (its default is
// kept), the first time in this run only.
void NoteRecordKeyMissing(std::string_view record, std::string_view key);

// Whether `node` can be read as a record (a JSON object); logs once when it cannot.
template <class BasicJsonType>
bool IsRecordObject(const BasicJsonType& node, std::string_view record) {
    if (node.is_object()) return true;
    NoteRecordKeyProblem(record, "", std::string("a JSON object is expected, not ") + node.type_name());
    return false;
}

// Reads `key` of the record object `node` into `field` by the rule above; true when it was read.
template <class BasicJsonType, class T>
bool ReadRecordKey(const BasicJsonType& node, std::string_view record, const char* key, T& field) {
    if (!node.is_object()) return false;
    auto it = node.find(key);
    if (it == node.end()) {
        NoteRecordKeyMissing(record, key);
        return false;
    }
    if (it->is_null()) {
        NoteRecordKeyProblem(record, key, "null keeps the default");
        return false;
    }
    try {
        T value = it->template get<T>();
        field = std::move(value);
        return true;
    } catch (const std::exception& e) {
        NoteRecordKeyProblem(record, key, std::string("a value of the wrong type (") + it->type_name() +
                                              ") keeps the default: " + e.what());
        return false;
    }
}

// The value of `key` of the record object `node` by the rule above, or `fallback` where the key is
// missing, null or of the wrong type (or `node` is no object).
template <class T, class BasicJsonType>
T RecordValue(const BasicJsonType& node, std::string_view record, const char* key, T fallback) {
    ReadRecordKey(node, record, key, fallback);
    return fallback;
}

}  // namespace engine
