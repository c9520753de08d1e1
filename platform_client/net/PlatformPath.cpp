/*
 * Percent-encodes text for addresses and reduces an address to scheme, host and port for
 * comparison. Segment adds its refusals in front of EncodeQueryValue, so both share one alphabet.
 * SameOrigin parses both sides through OriginOf, which lower-cases names and fills in default
 * ports so that equal origins compare equal field by field.
 */
#include "platform_client/net/PlatformPath.h"

#include <cctype>
#include <charconv>

#include "platform_client/util/LogMasker.h"

namespace KorrinSDK {
namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Byte 0xE9 gives "%E9": the high four bits pick 'E', the low four pick '9'. The output can reach
// three times the input's length, so the reserve is only a lower bound.
std::string PlatformPath::EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> PlatformPath::Segment(std::string_view id) {
    if (id.empty() || id.find_first_of("/?#") != std::string_view::npos || id.find("..") != std::string_view::npos) {
        KorrinLog::Error("refused an id that is not a single path segment");
        return std::nullopt;
    }
    // A '%' already in the id is encoded too, so "a%2Fb" becomes "a%252Fb" and stays one segment.
    return EncodeQueryValue(id);
}

std::optional<PlatformPath::Origin> PlatformPath::OriginOf(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Origin origin;
    origin.scheme = Lower(url.substr(0, schemeEnd));
    if (origin.scheme != "https" && origin.scheme != "http") return std::nullopt;
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only after ']':
    // "[::1]:8080" gives "[::1]" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            port = authority.substr(close + 2);
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    origin.host = Lower(host);
    origin.port = origin.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        int value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole port text must be a number from 1 to 65535, so "80a" yields none.
        if (error != std::errc() || end != port.data() + port.size() || value <= 0 || value > 65535)
            return std::nullopt;
        origin.port = value;
    }
    return origin;
}

bool PlatformPath::SameOrigin(std::string_view a, std::string_view b) {
    auto first = OriginOf(a);
    auto second = OriginOf(b);
    // Two addresses that do not parse are not the same origin, even when their text is equal.
    return first && second && *first == *second;
}

}  // namespace KorrinSDK
