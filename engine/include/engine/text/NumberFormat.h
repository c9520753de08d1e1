// Number and boolean text forms under the invariant culture ("." decimal point, "," groups, "-"
// sign): standard and custom format specifiers. Pure functions with no clock or state: any thread
// may call them.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/FormatException.h"

namespace engine {

template <typename T>
concept FormattableInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t>;

namespace detail {
std::string FormatInteger(bool negative, uint64_t magnitude, int bits, std::string_view spec);
template <FormattableInteger T>
std::string FormatInteger(T value, std::string_view spec) {
    if constexpr (std::is_signed_v<T>) {
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        return FormatInteger(value < 0, magnitude, static_cast<int>(sizeof(T) * 8), spec);
    } else {
        return FormatInteger(false, static_cast<uint64_t>(value), static_cast<int>(sizeof(T) * 8), spec);
    }
}
}  // namespace detail

// Standard format specifiers: G, G<n>, N<n>, F<n>, E<n>, P<n>, C<n>, R (floats), D<n> and X<n> (integers); lower
// case letters give lower case exponents/hex digits. Anything else is a custom pattern such as "0",
// "0.00", "#,##0", "0.#" or "00", with ';' sections, '%', "E+0" exponents, trailing ',' scaling by
// a thousand, quotes and '\' escapes. Doubles are first rounded to 15 significant digits and
// floats to 7, then to the format specifier, half away from zero ("F2" of 0.995 is "1.00").
// Throws FormatException for an unknown standard letter or one that does not apply to the type.
std::string Format(float value, std::string_view spec);
std::string Format(double value, std::string_view spec);
template <FormattableInteger T>
std::string Format(T value, std::string_view spec) {
    return detail::FormatInteger(value, spec);
}

// The general text form ("G"): floats 7 significant digits, doubles 15, booleans "True"/"False".
inline std::string ToString(float value) {
    return Format(value, "");
}
inline std::string ToString(double value) {
    return Format(value, "");
}
inline std::string ToString(bool value) {
    return value ? "True" : "False";
}
template <FormattableInteger T>
std::string ToString(T value) {
    return detail::FormatInteger(value, "");
}

// "N<decimals>": grouped thousands, rounded half away from zero (decimals clamped to 0..99).
template <typename T>
requires std::is_arithmetic_v<T> std::string FormatNumber(T value, int decimals) {
    int d = decimals < 0 ? 0 : (decimals > 99 ? 99 : decimals);
    return Format(value, "N" + std::to_string(d));
}

}  // namespace engine
