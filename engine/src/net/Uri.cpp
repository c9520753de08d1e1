/*
 * Cuts the host out of an address and lower-cases it, giving an empty string when nothing stands
 * before "://".
 */
#include "engine/net/Uri.h"

#include <cctype>

namespace engine {

std::string Uri::Host(std::string_view address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return {};
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Searching from the end drops a user part whole even when it holds an '@' itself.
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        // Colons inside brackets belong to the host, so the brackets stay and the port after them
        // is cut; without a closing bracket the host is empty.
        const size_t close = rest.find(']');
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(0, close + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    std::string host(rest);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace engine
