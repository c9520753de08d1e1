// JSON text read from outside the program (network answers, stored settings, files): parsed only
// within a size and a nesting depth, so no later copy, comparison or walk of the tree (all
// recursive) can run out of stack, and no reply or stored value can take memory without bound.
// Any thread; no state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct JsonLimits {
    static constexpr int kMaxDepth = 256;                       // arrays and objects inside each other
    static constexpr std::size_t kMaxTextBytes = 16u << 20;      // the text as read

    int maxDepth = kMaxDepth;
    std::size_t maxTextBytes = kMaxTextBytes;
};

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count),
// counting no further than `stopAfter`. Linear; the text need not be valid JSON.
int JsonNestingDepth(std::string_view text, int stopAfter);

// An empty text when the text is within the limits, else why not ("... nests deeper than 256 levels").
std::string JsonLimitBreach(std::string_view text, const JsonLimits& limits = {});

// The parsed tree, or a discarded value (is_discarded()) when the text is not JSON or is past
// the limits; `error`, when given, then says why.
Json ParseLimitedJson(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

// As ParseLimitedJson, but throws Json::parse_error (a Json::exception) when the text is not
// JSON or is past the limits, as Json::parse throws.
Json ParseLimitedJsonOrThrow(std::string_view text, const JsonLimits& limits = {});

}  // namespace engine
