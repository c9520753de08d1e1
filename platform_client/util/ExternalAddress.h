// Addresses that come from outside (platform answers, the sign-in configuration, downloaded
// records) before they are opened or fetched: the browser is only given https pages and the app
// stores' own links, and pictures are only fetched over https. A refused address is logged without
// its query, which may carry tokens. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace KorrinSDK {

class ExternalAddress {
public:
    // Schemes compared without regard to case; "https://" needs a host after it.
    static bool IsHttps(std::string_view url);
    // https, or a store link ("market:", "itms-apps:", "itms-appss:").
    static bool MayOpen(std::string_view url);
    // Opens the address in the device's browser when MayOpen allows it; false (logged) otherwise.
    static bool Open(const std::string& url);
    // The address up to its query or fragment, for log lines.
    static std::string Redacted(std::string_view url);
};

}  // namespace KorrinSDK
