// VELLORAN_JSON_RECORD: JSON reading and writing for a plain nested record (a field type of a
// configuration node or a framework record), key by key, by the game's record rule
// (engine/core/RecordKeys.h): a missing key keeps the field's value, a null or wrong-typed one keeps
// it too and is logged once. Works with every JSON flavour of the library, the ordered one included.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/RecordKeys.h"

#define VELLORAN_JSON_RECORD_READ(field) \
    ::engine::ReadRecordKey(nlohmann_json_j, velloran_record_type, #field, nlohmann_json_t.field);

#define VELLORAN_JSON_RECORD(Type, ...)                                                                      \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                        \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                            \
        constexpr const char* velloran_record_type = #Type;                                                  \
        if (!::engine::IsRecordObject(nlohmann_json_j, velloran_record_type)) return;                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VELLORAN_JSON_RECORD_READ, __VA_ARGS__))                    \
    }
