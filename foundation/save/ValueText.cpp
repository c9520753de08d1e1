/*
 * Passes 64-bit integers, floats, doubles and booleans to the engine's text conversions and turns
 * each parse result into an optional. The header's Format and Parse templates widen smaller
 * integers to these functions and check the range when narrowing back.
 */
#include "foundation/save/ValueText.h"

#include "engine/text/TextFormat.h"

namespace ValueText {

std::string FormatInt64(int64_t value) {
    return engine::ToString(value);
}
std::string FormatUInt64(uint64_t value) {
    return engine::ToString(value);
}
std::string FormatFloat(float value) {
    return engine::ToString(value);
}
std::string FormatDouble(double value) {
    return engine::ToString(value);
}

namespace {
// The engine's TryParse of one kind as an optional.
template <class T, bool (*TryParse)(std::string_view, T&)>
std::optional<T> Parsed(std::string_view text) {
    T value{};
    if (!TryParse(text, value)) return std::nullopt;
    return value;
}
// A function given as Parsed's template argument must have exactly the signature
// bool(std::string_view, T&), which these wrappers provide.
bool TryParseInt64(std::string_view text, int64_t& out) {
    return engine::TryParseInt64(text, out);
}
bool TryParseFloat(std::string_view text, float& out) {
    return engine::TryParseFloat(text, out);
}
bool TryParseDouble(std::string_view text, double& out) {
    return engine::TryParseDouble(text, out);
}
}  // namespace

std::optional<int64_t> ParseInt64(std::string_view text) {
    return Parsed<int64_t, TryParseInt64>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return Parsed<float, TryParseFloat>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return Parsed<double, TryParseDouble>(text);
}
std::optional<bool> ParseBool(std::string_view text) {
    return Parsed<bool, engine::TryParseBool>(text);
}

std::optional<uint64_t> ParseUInt64(std::string_view text) {
    const std::optional<int64_t> value = ParseInt64(text);
    // A negative number is refused before the cast, which would otherwise turn -5 into
    // 18446744073709551611.
    if (!value || *value < 0) return std::nullopt;
    return static_cast<uint64_t>(*value);
}

}  // namespace ValueText
