/*
 * Builds log text by keeping an address's path and parameter names while replacing each parameter
 * value and the fragment with a fixed mask.
 */
#include "framework/utility/Redaction.h"

namespace Velloran {

std::string MaskForLog(std::string_view value) {
    return value.empty() ? std::string() : std::string("***");
}

std::string RedactAddress(const std::string& address) {
    const size_t fragment = address.find('#');
    // Searching only ahead of the fragment keeps a later '?' from starting a query: "a#b?c"
    // becomes "a#***".
    const size_t query = address.substr(0, fragment).find('?');
    std::string out = address.substr(0, std::min(query, fragment));
    if (query != std::string::npos) {
        const std::string text = address.substr(
            query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
        out += '?';
        size_t start = 0;
        // The <= gives a trailing '&' its final empty piece, so "a=1&" becomes "a=***&".
        for (bool first = true; start <= text.size(); first = false) {
            size_t end = text.find('&', start);
            if (end == std::string::npos) end = text.size();
            const std::string piece = text.substr(start, end - start);
            if (!first) out += '&';
            const size_t eq = piece.find('=');
            // A piece without '=' is masked whole, as it may itself be the value.
            out += eq == std::string::npos ? (piece.empty() ? "" : "***") : piece.substr(0, eq) + "=***";
            start = end + 1;
        }
    }
    if (fragment != std::string::npos) out += "#***";
    return out;
}

}  // namespace Velloran
