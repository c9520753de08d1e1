/*
 * Parses JSON only after the raw text has passed a size check and a nesting check, so the parser
 * does no work on text beyond the limits. Both parsing functions share those checks. They differ
 * in reporting failure: one returns a discarded value with an optional message, the other throws.
 */
#include "engine/text/JsonText.h"

#include <algorithm>

namespace engine {

// The text need not be valid JSON. For [{"a":"]"}] the result is 2, as the quoted bracket is
// skipped; surplus closers leave the depth at zero.
int JsonNestingDepth(std::string_view text, int stopAfter) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                if (deepest > stopAfter) return deepest;
                break;
            case ']':
            case '}':
                depth = std::max(0, depth - 1);
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::string JsonLimitBreach(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxTextBytes)
        return "the JSON text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
               std::to_string(limits.maxTextBytes);
    // Passing the limit as `stopAfter` ends the scan at the first bracket beyond it.
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return "the JSON text nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return {};
}

Json ParseLimitedJson(std::string_view text, std::string* error, const JsonLimits& limits) {
    std::string breach = JsonLimitBreach(text, limits);
    if (breach.empty()) {
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) return parsed;
        breach = "the text is not JSON";
    }
    if (error) *error = std::move(breach);
    return Json(Json::value_t::discarded);
}

Json ParseLimitedJsonOrThrow(std::string_view text, const JsonLimits& limits) {
    const std::string breach = JsonLimitBreach(text, limits);
    // A breach is thrown as the library's own parse error, so one handler covers both limits and
    // syntax.
    if (!breach.empty()) throw Json::parse_error::create(101, 0, breach, nullptr);
    return Json::parse(text);
}

}  // namespace engine
