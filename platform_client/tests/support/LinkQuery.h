// The decoded value of one query key of an address or deep link ("" when absent), for tests that
// read what the client put into a page address or must echo back in a redirect.
#pragma once

#include <string>

#include "framework/applinks/HttpUtility.h"

namespace KorrinSDK::testing {

inline std::string QueryValue(const std::string& address, const std::string& key) {
    const auto values = Velloran::HttpUtility::ParseQueryString(address.substr(address.find('?') + 1));
    return values.ContainsKey(key) ? values[key] : "";
}

}  // namespace KorrinSDK::testing
