// Query-string reading for deep links: HttpUtility::ParseQueryString splits "a=1&b=x%20y" into
// an ordered collection of key/value pairs (duplicates kept, keys compared without case).
// Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velloran {

struct HttpValue {
    std::optional<std::string> Key;  // none for a piece without "="
    std::string Value;
};

class HttpValueCollection {
public:
    HttpValueCollection() = default;
    HttpValueCollection(std::string_view query, bool urlencoded);

    void Add(std::optional<std::string> key, std::string value);
    // The value of the first pair whose key equals `key` ignoring case; throws KeyNotFoundException.
    const std::string& operator[](std::string_view key) const;
    std::string& operator[](std::string_view key);
    bool ContainsKey(std::string_view key) const;
    std::vector<std::string> GetValues(std::string_view key) const;
    void Remove(std::string_view key);

    const std::vector<HttpValue>& Pairs() const { return pairs_; }
    size_t Count() const { return pairs_.size(); }

private:
    void FillFromString(std::string_view query, bool urlencoded);
    const HttpValue* Find(std::string_view key) const;

    std::vector<HttpValue> pairs_;
};

class HttpUtility {
public:
    // Drops one leading "?"; pairs without a key are left out. Throws ArgumentException("query")
    // for no text.
    static HttpValueCollection ParseQueryString(const std::string* query);
    static HttpValueCollection ParseQueryString(std::string_view query) {
        const std::string text(query);
        return ParseQueryString(&text);
    }
    // RFC 3986 percent-decoding; a plus sign stays a plus sign, a bad escape stays as written.
    static std::string UrlDecode(std::string_view text);
};

}  // namespace Velloran
