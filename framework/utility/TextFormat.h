// The text form of a value the way the framework prints it (the engine's invariant forms:
// "True"/"False", floats with 7 significant digits) and composite formatting for the framework's
// log lines and messages ("{0} :: {1}"). Plain functions; any thread.
#pragma once

#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/TextFormat.h"

namespace Velloran {

template <class T>
concept HasToStringFunction = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};

template <class T>
std::string ToText(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<D>) {
        return engine::ToString(value);
    } else if constexpr (HasToStringFunction<D>) {
        return std::string(ToString(value));
    } else if constexpr (std::is_enum_v<D>) {
        return engine::ToString(static_cast<std::underlying_type_t<D>>(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

namespace detail {
template <class T>
decltype(auto) AsFormatArg(const T& value) {
    if constexpr (std::is_constructible_v<engine::FormatArg, const T&> && !std::is_enum_v<T>)
        return (value);
    else
        return ToText(value);
}
}  // namespace detail

// Composite formatting ("{0}", "{1,8}", "{0:F2}"); a malformed format is returned as it stands.
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    try {
        return engine::StringFormat(format, detail::AsFormatArg(args)...);
    } catch (const engine::FormatException&) {
        return std::string(format);
    }
}

}  // namespace Velloran
