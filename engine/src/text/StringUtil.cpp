/*
 * Works on strings as raw bytes: white space is recognised through its UTF-8 sequences, while case
 * changes and comparisons touch ASCII letters alone. Trimming and the blank test share two
 * scanners, one walking forward from the start and one walking back from the end, each moving by
 * whole white-space characters. Both ways of splitting run through one template once an empty
 * separator has been dealt with. Inputs are views that are read and not kept, and the text results
 * are new strings.
 */
#include "engine/text/StringUtil.h"

namespace engine::StringUtil {
namespace {

// Byte length of the white-space character starting at `i`, or 0 when there is none.
size_t WhiteAt(std::string_view s, size_t i) {
    // Reads past the end yield 0, so a sequence cut off by the end of the string matches nothing
    // and stays in bounds.
    auto b = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    unsigned c0 = b(0);
    if (c0 == ' ' || (c0 >= '\t' && c0 <= '\r')) return 1;
    // The UTF-8 forms of U+0085 and U+00A0.
    if (c0 == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c0 == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    // U+2000 to U+200A, then U+2028, U+2029 and U+202F.
    if (c0 == 0xE2 && b(1) == 0x80 &&
        ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;
    if (c0 == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c0 == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    return 0;
}

// Byte length of the white-space character ending just before `end`, or 0.
size_t WhiteBefore(std::string_view s, size_t end) {
    for (size_t len = 1; len <= 3 && len <= end; ++len) {
        // The found length must equal the distance to `end`, or the character would not finish
        // there. For the bytes E3 80 80, lengths 1 and 2 start on a continuation byte and fail,
        // and length 3 matches.
        if (WhiteAt(s, end - len) == len) return len;
    }
    return 0;
}

size_t StartOfText(std::string_view s) {
    size_t i = 0;
    for (size_t len; i < s.size() && (len = WhiteAt(s, i)) != 0;) i += len;
    return i;
}

// `start` bounds the backward walk: for an all-white string Trim passes start == size, the loop
// does not run and the result is empty.
size_t EndOfText(std::string_view s, size_t start) {
    size_t end = s.size();
    for (size_t len; end > start && (len = WhiteBefore(s, end)) != 0;) end -= len;
    return end;
}

// `sepLength` must be above zero, or `start` would stop moving. "a,,b" gives "a", "" and "b", and
// the middle part is dropped unless the option is None. Empty input gives one empty part under
// None.
template <typename Sep>
std::vector<std::string> SplitImpl(std::string_view s, Sep separator, size_t sepLength,
                                   SplitOptions options) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        // After a trailing separator `start` equals the size, which substr accepts, so "a," ends
        // with an empty part.
        std::string_view part =
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (options == SplitOptions::None || !part.empty()) parts.emplace_back(part);
        if (at == std::string_view::npos) break;
        start = at + sepLength;
    }
    return parts;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool IsNullOrEmpty(std::string_view s) {
    return s.empty();
}
bool IsNullOrWhiteSpace(std::string_view s) {
    return StartOfText(s) == s.size();
}

std::string Trim(std::string_view s) {
    size_t start = StartOfText(s);
    return std::string(s.substr(start, EndOfText(s, start) - start));
}
std::string TrimStart(std::string_view s) {
    return std::string(s.substr(StartOfText(s)));
}
std::string TrimEnd(std::string_view s) {
    return std::string(s.substr(0, EndOfText(s, 0)));
}

// `chars` is a set of single bytes, in any order, not a prefix or suffix.
std::string Trim(std::string_view s, std::string_view chars) {
    size_t start = s.find_first_not_of(chars);
    if (start == std::string_view::npos) return {};
    return std::string(s.substr(start, s.find_last_not_of(chars) - start + 1));
}

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options) {
    return SplitImpl(s, separator, 1, options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    // An empty separator is found at every position without advancing, so it must not reach
    // SplitImpl.
    if (separator.empty()) {
        if (s.empty() && options == SplitOptions::RemoveEmptyEntries) return {};
        return {std::string(s)};
    }
    return SplitImpl(s, separator, separator.size(), options);
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    // The search resumes after the match in the source, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t at; (at = s.find(from, start)) != std::string_view::npos; start = at + from.size()) {
        out.append(s.substr(start, at - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding ASCII letters keeps the byte count, so differing sizes can't be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string ToLowerInvariant(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

std::string ToUpperInvariant(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

std::string PadLeft(std::string_view s, size_t width, char pad) {
    std::string out;
    // The comparison guards the unsigned subtraction from wrapping. Width counts bytes, and longer
    // text is left whole.
    if (s.size() < width) out.assign(width - s.size(), pad);
    out += s;
    return out;
}

std::string PadRight(std::string_view s, size_t width, char pad) {
    std::string out(s);
    if (out.size() < width) out.append(width - out.size(), pad);
    return out;
}

}  // namespace engine::StringUtil
