// The decimal digit string that number formatting and parsing share.
#pragma once

#include <string>

namespace engine::detail {

// A decimal number as the formatters see it: value = 0.digits x 10^scale. `digits` has no leading
// or trailing zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

void StripTrailingZeros(std::string& digits);

}  // namespace engine::detail
