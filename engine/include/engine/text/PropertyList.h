#pragma once
// The platform's property-list reader: a top-level dictionary of an XML property list, each value
// in its text form (strings as written, integers and reals as written, booleans "True"/"False",
// nested arrays and dictionaries as ""). Any other top-level value, a binary list, malformed text
// or text past 1 MiB reads as none. Pure: any thread.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::PropertyList {

inline constexpr size_t kMaxTextBytes = 1u << 20;

std::optional<std::map<std::string, std::string>> ReadDictionary(std::string_view text);

}  // namespace engine::PropertyList
