// Composite formatting ("{0,8:F2}" items over a list of arguments), each argument formatted by its
// own kind's text form. Pure functions with no clock or state: any thread may call them.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/text/NumberFormat.h"

namespace engine {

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
