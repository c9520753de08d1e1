// KORRIN_RECORD: JSON reading and writing of a platform record, field by field, the JSON key being
// exactly the field's name. Reading is tolerant of what the platform leaves out: a missing key or
// a null value keeps the field's initial value, an optional field (a nested record or array that
// starts absent) is set only when its key holds a value. A value of the wrong kind, or an answer
// that is not a JSON object where a record is read, throws, so the caller reports the record as not
// mapped instead of handing on half a record. Written records hold every field, absent ones as null.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace KorrinSDK::Data::detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Json, class T>
void ReadField(const Json& node, const char* key, T& field) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return;
    if constexpr (IsOptional<T>::value) {
        field.emplace();
        it->get_to(*field);
    } else {
        it->get_to(field);
    }
}

template <class Json, class T>
void WriteField(Json& node, const char* key, const T& field) {
    if constexpr (IsOptional<T>::value) {
        if (field) {
            node[key] = *field;
        } else {
            node[key] = nullptr;
        }
    } else {
        node[key] = field;
    }
}

template <class Json>
void RequireObject(const Json& node, const char* typeName) {
    if (!node.is_object())
        throw std::invalid_argument(std::string("a ") + typeName + " record is read from a JSON object, not from " +
                                    node.type_name());
}

}  // namespace KorrinSDK::Data::detail

namespace KorrinSDK::Data {

// The longest text of the platform's that the client keeps in stored settings (a token, a time):
// a longer one would be written again at every save and read at every start.
inline constexpr std::size_t kMaxStoredTextBytes = 16 * 1024;

// Throws (the record does not map) when a text the client will store is past kMaxStoredTextBytes.
inline void RequireStorable(const char* typeName, const char* field, const std::string& text) {
    if (text.size() > kMaxStoredTextBytes)
        throw std::length_error(std::string("the ") + typeName + " field " + field + " is " +
                                std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(kMaxStoredTextBytes) + " kept in stored settings");
}

}  // namespace KorrinSDK::Data

#define KORRIN_RECORD_WRITE_FIELD(field) ::KorrinSDK::Data::detail::WriteField(korrin_json, #field, korrin_record.field);
#define KORRIN_RECORD_READ_FIELD(field) ::KorrinSDK::Data::detail::ReadField(korrin_json, #field, korrin_record.field);

#define KORRIN_RECORD(Type, ...) KORRIN_RECORD_CHECKED(Type, [](const Type&) {}, __VA_ARGS__)

// As KORRIN_RECORD, with `check` run on the record once read; it throws to refuse the record.
#define KORRIN_RECORD_CHECKED(Type, check, ...)                                                                \
    template <class BasicJsonType,                                                                             \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void to_json(BasicJsonType& korrin_json, const Type& korrin_record) {                                      \
        korrin_json = BasicJsonType::object();                                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KORRIN_RECORD_WRITE_FIELD, __VA_ARGS__))                      \
    }                                                                                                          \
    template <class BasicJsonType,                                                                             \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void from_json(const BasicJsonType& korrin_json, Type& korrin_record) {                                    \
        ::KorrinSDK::Data::detail::RequireObject(korrin_json, #Type);                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KORRIN_RECORD_READ_FIELD, __VA_ARGS__))                       \
        check(korrin_record);                                                                                  \
    }
