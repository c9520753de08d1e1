// Address helpers of the platform client: ids placed into request paths and query values are
// percent-encoded, and an id that could step outside its path segment ("/", "?", "#", "..") is
// refused; the bearer token goes only to an address whose scheme, host and port are exactly those
// of the platform's base address. Pure functions, any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KorrinSDK {

class PlatformPath {
public:
    // The id as one percent-encoded path segment, or none (logged) when it is empty or holds "/",
    // "?", "#" or "..".
    static std::optional<std::string> Segment(std::string_view id);
    // RFC 3986 unreserved characters kept, every other byte as %XX.
    static std::string EncodeQueryValue(std::string_view value);

    struct Origin {
        std::string scheme;  // lower case
        std::string host;    // lower case
        int port = 0;        // the scheme's default when the address gives none
        bool operator==(const Origin&) const = default;
    };
    // None for an address that is not absolute http(s) or whose port does not read.
    static std::optional<Origin> OriginOf(std::string_view url);
    static bool SameOrigin(std::string_view a, std::string_view b);
};

}  // namespace KorrinSDK
