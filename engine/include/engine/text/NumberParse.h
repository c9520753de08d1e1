// Reading numbers and booleans from text under the invariant culture, with the number styles a
// parser accepts. Pure functions with no clock or state: any thread may call them.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/FormatException.h"

namespace engine {

// The parts of a number text a parser accepts, combined with |.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 0x1,
    AllowTrailingWhite = 0x2,
    AllowLeadingSign = 0x4,
    AllowTrailingSign = 0x8,
    AllowParentheses = 0x10,
    AllowDecimalPoint = 0x20,
    AllowThousands = 0x40,
    AllowExponent = 0x80,
    AllowCurrencySymbol = 0x100,
    Integer = 0x7,
    Number = 0x6F,
    Float = 0xA7,
    Any = 0x1FF,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles set, NumberStyles flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}
// What float.Parse/double.Parse accept when no style is given.
inline constexpr NumberStyles kFloatParseStyle = NumberStyles::Float | NumberStyles::AllowThousands;

// Parsers. Integer style by default for integers, kFloatParseStyle for floats; white space means
// the ASCII spaces, tabs and line breaks. Parse throws FormatException for malformed text and
// OverflowException for a number out of the type's range; TryParse leaves `out` unchanged and
// returns false in both cases.
bool TryParseInt(std::string_view text, int32_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParseInt64(std::string_view text, int64_t& out, NumberStyles styles = NumberStyles::Integer);
bool TryParseFloat(std::string_view text, float& out, NumberStyles styles = kFloatParseStyle);
bool TryParseDouble(std::string_view text, double& out, NumberStyles styles = kFloatParseStyle);
bool TryParseBool(std::string_view text, bool& out);
int32_t ParseInt(std::string_view text, NumberStyles styles = NumberStyles::Integer);
int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer);
float ParseFloat(std::string_view text, NumberStyles styles = kFloatParseStyle);
double ParseDouble(std::string_view text, NumberStyles styles = kFloatParseStyle);
bool ParseBool(std::string_view text);

}  // namespace engine
