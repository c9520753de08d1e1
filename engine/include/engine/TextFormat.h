#pragma once
// Number and boolean text forms exactly as the managed runtime the game was written for produces
// and reads them under the invariant culture ("." decimal point, "," groups, "-" sign). Pure
// functions with no clock or state: any thread may call them.
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// Thrown by the Parse functions on text that is not a number/boolean, and by the formatters on a
// malformed format text.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by the Parse functions when the text is a number that the target type cannot hold, and by
// time span arithmetic that leaves the representable range.
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

// Standard specs: G, G<n>, N<n>, F<n>, E<n>, P<n>, C<n>, R (floats), D<n> and X<n> (integers); lower
// case letters give lower case exponents/hex digits. Anything else is a custom pattern such as "0",
// "0.00", "#,##0", "0.#" or "00", with ';' sections, '%', "E+0" exponents, trailing ',' scaling by
// a thousand, quotes and '\' escapes. Doubles are first rounded to 15 significant digits and
// floats to 7, then to the spec, half away from zero ("F2" of 0.995 is "1.00").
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

// One argument of StringFormat: keeps the argument's kind, since "{0}" of a float and of a double
// differ (7 against 15 digits). Types with a ToString(std::string_view format) member (DateTime,
// TimeSpan) are formatted by it; an empty format means their default form.
class FormatArg {
public:
    template <FormattableInteger T>
    FormatArg(T v)
        : value_(Int{static_cast<int64_t>(v), std::is_signed_v<T>, static_cast<int>(sizeof(T) * 8)}) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    FormatArg(char v) : value_(std::string(1, v)) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    template <typename T>
    requires requires(const T& t, std::string_view f) {
        { t.ToString(f) } -> std::convertible_to<std::string>;
    }
    FormatArg(const T& v) : value_(Custom([v](std::string_view f) { return std::string(v.ToString(f)); })) {}

    std::string ToText(std::string_view format) const;

private:
    struct Int {
        int64_t bitsValue;  // the value's bits; reinterpreted as unsigned when !isSigned
        bool isSigned;
        int bits;
    };
    using Custom = std::function<std::string(std::string_view)>;
    std::variant<Int, float, double, std::string, Custom> value_;
};

// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
// Throws FormatException for a malformed composite or an index without an argument.
std::string FormatComposite(std::string_view composite, std::span<const FormatArg> args);
template <typename... Args>
std::string StringFormat(std::string_view composite, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};  // trailing entry keeps the array non-empty
    return FormatComposite(composite, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace engine
