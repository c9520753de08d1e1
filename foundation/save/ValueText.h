// ValueText: the text forms of typed values in stored settings and saves, written and read with
// one fixed culture (the invariant one) on both sides: integers as decimal digits, floats with at
// most 7 significant digits and doubles with at most 15 (general format, exponent form for very
// large or small values), booleans "True" / "False". Parsing follows the same rules as the
// writer's counterpart: integers allow surrounding white space and a sign; floats also a decimal
// point, an exponent and thousands separators; booleans any letter case and surrounding white space.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ValueText {

std::string FormatInt64(int64_t value);
std::string FormatUInt64(uint64_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
inline std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<uint64_t> ParseUInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

// The kinds that have a text form here.
template <class T>
inline constexpr bool kHasTextForm =
    std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <class T>
std::string Format(const T& value) {
    static_assert(kHasTextForm<T>, "no text form for this kind");
    if constexpr (std::is_same_v<T, bool>)
        return FormatBool(value);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return FormatInt64(static_cast<int64_t>(value));
    else if constexpr (std::is_integral_v<T>)
        return FormatUInt64(static_cast<uint64_t>(value));
    else if constexpr (std::is_same_v<T, float>)
        return FormatFloat(value);
    else if constexpr (std::is_same_v<T, double>)
        return FormatDouble(value);
    else
        return value;
}

// The value, or nothing when the text is not a value of T (out of range included).
template <class T>
std::optional<T> Parse(std::string_view text) {
    static_assert(kHasTextForm<T>, "no text form for this kind");
    if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        auto v = ParseInt64(text);
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_integral_v<T>) {
        auto v = ParseUInt64(text);
        if (!v || *v > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(text);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDouble(text);
    } else {
        return std::string(text);
    }
}

}  // namespace ValueText
