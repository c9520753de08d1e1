// Log-safe forms: query values and fragments of addresses may carry codes and tokens, and some
// values identify the user, so log lines show them hidden. Plain functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace Velloran {

// The framework logger's masker for values that identify the user or the device (advertising
// identifiers, conversion data, cookies): "***" in place of any
// non-empty text, "" for an empty one.
std::string MaskForLog(std::string_view value);

// "scheme://host/path?code=***&state=***#***"
std::string RedactAddress(const std::string& address);

}  // namespace Velloran
