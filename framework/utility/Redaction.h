// Log-safe forms of addresses: query values and fragments may carry codes and tokens, so log
// lines show an address with those parts hidden. Plain functions; any thread.
#pragma once

#include <string>

namespace Velloran {

// "scheme://host/path?code=***&state=***#***"
std::string RedactAddress(const std::string& address);

}  // namespace Velloran
