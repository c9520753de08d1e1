/*
 * Turns a link's query text into an ordered list of key/value pairs and converts text to and from
 * percent-escapes. ParseQueryString strips the leading question mark and hands the rest to the
 * collection's constructor, where FillFromString cuts it at each "&" and decodes the pieces after
 * cutting. Lookups scan the list from the front without regard to case, so the first of several
 * equal keys wins.
 */
#include "framework/applinks/HttpUtility.h"

#include <cctype>

#include "engine/text/StringUtil.h"
#include "framework/utility/Errors.h"

namespace Velloran {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string HttpUtility::UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: in "%4" the index i + 2 is 2, equal to the size,
        // so the percent sign is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string HttpUtility::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // The unsigned form keeps std::isalnum defined for bytes above 0x7F and keeps the kHex
        // index within 0 to 15; a space, 0x20, becomes "%20".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

HttpValueCollection::HttpValueCollection(std::string_view query, bool urlencoded) {
    if (!query.empty()) FillFromString(query, urlencoded);
}

void HttpValueCollection::FillFromString(std::string_view query, bool urlencoded) {
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view piece = query.substr(start, end - start);
        // The piece is cut at its first "=": "a=b=c" gives key "a" and value "b=c".
        const size_t eq = piece.find('=');
        std::optional<std::string> key;
        std::string value(piece);
        if (eq != std::string_view::npos) {
            key = std::string(piece.substr(0, eq));
            value = std::string(piece.substr(eq + 1));
        }
        // Decoding comes after the cut, so an escaped "%26" ends up as "&" inside a value instead
        // of splitting the pair.
        if (!urlencoded)
            Add(key, value);
        else if (key)
            Add(HttpUtility::UrlDecode(*key), HttpUtility::UrlDecode(value));
        // A text ending in "&" has one more, empty, pair after its last piece.
        if (end == query.size() - 1 && query.back() == '&') Add(std::nullopt, "");
        if (end >= query.size()) break;
        start = end + 1;
        if (start == query.size()) break;
    }
}

void HttpValueCollection::Add(std::optional<std::string> key, std::string value) {
    pairs_.push_back(HttpValue{std::move(key), std::move(value)});
}

// The pointer leads into pairs_, so a later Add or Remove can leave it dangling; the references
// from operator[] share this limit.
const HttpValue* HttpValueCollection::Find(std::string_view key) const {
    for (const auto& p : pairs_)
        if (p.Key && engine::StringUtil::EqualsIgnoreCase(*p.Key, key)) return &p;
    return nullptr;
}

const std::string& HttpValueCollection::operator[](std::string_view key) const {
    const HttpValue* p = Find(key);
    if (!p) throw KeyNotFoundException("The given key '" + std::string(key) + "' was not present.");
    return p->Value;
}

std::string& HttpValueCollection::operator[](std::string_view key) {
    // Casting const away is allowed because this overload runs on a non-const object; a missing
    // key throws here too and is not inserted.
    return const_cast<std::string&>(static_cast<const HttpValueCollection&>(*this)[key]);
}

bool HttpValueCollection::ContainsKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<std::string> HttpValueCollection::GetValues(std::string_view key) const {
    std::vector<std::string> out;
    for (const auto& p : pairs_)
        if (p.Key && engine::StringUtil::EqualsIgnoreCase(*p.Key, key)) out.push_back(p.Value);
    return out;
}

void HttpValueCollection::Remove(std::string_view key) {
    std::erase_if(pairs_, [&](const HttpValue& p) { return p.Key && engine::StringUtil::EqualsIgnoreCase(*p.Key, key); });
}

HttpValueCollection HttpUtility::ParseQueryString(const std::string* query) {
    if (!query) throw ArgumentException("query");
    std::string_view rest(*query);
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    return HttpValueCollection(rest, true);
}

}  // namespace Velloran
