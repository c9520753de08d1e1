#include "foundation/save/ValueText.h"

#include "engine/TextFormat.h"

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

std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    if (!engine::TryParseInt64(text, value)) return std::nullopt;
    return value;
}

std::optional<uint64_t> ParseUInt64(std::string_view text) {
    int64_t value = 0;
    if (!engine::TryParseInt64(text, value) || value < 0) return std::nullopt;
    return static_cast<uint64_t>(value);
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    if (!engine::TryParseFloat(text, value)) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    if (!engine::TryParseDouble(text, value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    bool value = false;
    if (!engine::TryParseBool(text, value)) return std::nullopt;
    return value;
}

}  // namespace ValueText
