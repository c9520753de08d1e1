#pragma once
// The string helpers game code knows from the managed runtime (Trim, Split, Replace, PadLeft, ...),
// over UTF-8 text. Comparisons are ordinal; case mapping is invariant and touches ASCII letters
// only. Pure functions: any thread may call them.
#include <string>
#include <string_view>
#include <vector>

namespace engine::StringUtil {

enum class SplitOptions { None, RemoveEmptyEntries };

// C++ strings have no null state, so these test for empty and for empty-or-white-space only.
bool IsNullOrEmpty(std::string_view s);
bool IsNullOrWhiteSpace(std::string_view s);

// White space is the Unicode white space (ASCII spaces, tabs and line breaks, no-break space,
// the U+2000 block, ideographic space, ...), read as UTF-8.
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
// Removes any of the given (single-byte) characters from both ends.
std::string Trim(std::string_view s, std::string_view chars);

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options = SplitOptions::None);
// An empty separator gives the whole text as the single part.
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::None);
std::string Join(std::string_view separator, const std::vector<std::string>& parts);

// Replaces every occurrence, left to right; an empty `from` leaves the text as it is.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
bool Contains(std::string_view s, std::string_view part);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);

// Pads to `width` bytes; a longer text is returned unchanged.
std::string PadLeft(std::string_view s, size_t width, char pad = ' ');
std::string PadRight(std::string_view s, size_t width, char pad = ' ');

}  // namespace engine::StringUtil
