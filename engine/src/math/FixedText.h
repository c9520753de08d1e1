// Fixed-point text of a number with '.' for the decimal point whatever the process locale (the C
// library's formatting follows it), as the math types' ToString forms use.
#pragma once

#include <charconv>
#include <initializer_list>
#include <string>

namespace engine::math {

inline std::string FixedText(double value, int decimals) {
    char buf[352];  // the longest double in fixed form with a few decimals
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buf, result.ptr) : std::string("?");
}

// "(a, b, ...)" with each part in fixed form. Appended piece by piece: GCC 12 at -O3 misreads a
// chain of string temporaries as an overflow.
inline std::string FixedList(std::initializer_list<float> parts, int decimals) {
    std::string out = "(";
    for (float part : parts) {
        if (out.size() > 1) out += ", ";
        out += FixedText(part, decimals);
    }
    out += ")";
    return out;
}

}  // namespace engine::math
