#include "foundation/util/TimeText.h"

#include <cmath>
#include <cstdlib>

namespace TimeText {

namespace {
// A number with at least `digits` digits, zero-padded, the minus sign before the padding.
std::string Padded(int64_t value, size_t digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}
}  // namespace

std::string MinutesSeconds(int64_t totalSeconds) {
    return Padded(totalSeconds / 60, 1) + ":" + Padded(totalSeconds % 60, 2);
}

std::string MinutesSeconds(double seconds) {
    if (!std::isfinite(seconds)) return MinutesSeconds(int64_t{0});
    return MinutesSeconds(static_cast<int64_t>(std::trunc(seconds)));
}

}  // namespace TimeText
