// Composite formatting for the framework's log lines and messages ("{0} :: {1}"), and the text
// form of a value the way the framework prints it (invariant numbers, "True"/"False").
// Plain functions; any thread.
#pragma once

#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Velloran {

// Replaces {n} (and {n:...}, whose format part is ignored) by the n-th argument; "{{" and "}}"
// are literal braces; an index without an argument stays as written.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

std::string DoubleToText(double value);
std::string DoubleToText(float value);

template <class T>
concept HasToStringFunction = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};

template <class T>
std::string ToText(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_floating_point_v<D>) {
        if constexpr (std::is_same_v<D, float>)
            return DoubleToText(value);
        else
            return DoubleToText(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(value);
    } else if constexpr (HasToStringFunction<D>) {
        return std::string(ToString(value));
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<std::underlying_type_t<D>>(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace Velloran
