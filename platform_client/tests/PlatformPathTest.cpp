/*
 * Tables of plain strings are run through two string rules: an id becomes a single percent-encoded
 * path segment or nothing, and an address either shares the base address's origin or does not.
 */
#include "platform_client/net/PlatformPath.h"

#include <gtest/gtest.h>

namespace {

using KorrinSDK::PlatformPath;

TEST(PlatformPath, AnIdBecomesOneEncodedSegmentOrIsRefused) {
    struct Case {
        const char* id;
        std::optional<std::string> segment;
    };
    // The percent sign is encoded itself, so "a%2F" turns into "a%252F" and one decoding gives the
    // id back, not a slash. Separators and double dots are refused instead of encoded.
    const Case cases[] = {
        {"glimmora", "glimmora"},       {"my game", "my%20game"},     {"a%2F", "a%252F"},
        {"b\xc3\xa4r", "b%C3%A4r"},     {"v1.2", "v1.2"},             {"", std::nullopt},
        {"a/b", std::nullopt},          {"a?b=1", std::nullopt},      {"a#b", std::nullopt},
        {"..", std::nullopt},           {"x..y", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformPath::Segment(c.id), c.segment) << c.id;
}

TEST(PlatformPath, OnlyTheExactSchemeHostAndPortAreThePlatformsOrigin) {
    const std::string base = "https://api.korrin.example/api/v1/";
    struct Case {
        const char* url;
        bool same;
    };
    // Host case is ignored and :443 equals https without a port. Text before an @ is user
    // information, so that case's host is evil.example.
    const Case cases[] = {
        {"https://api.korrin.example/api/v1/Users/Me", true},
        {"https://API.Korrin.example:443/other", true},
        {"https://api.korrin.example:8443/api/v1/", false},
        {"http://api.korrin.example/api/v1/", false},
        {"https://api.korrin.example.evil.example/api/v1/", false},
        {"https://api.korrin.example@evil.example/api/v1/", false},
        {"https://evil.example/?next=https://api.korrin.example/", false},
        {"https://worldtimeapi.example/api/ip", false},
        {"Users/Me", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformPath::SameOrigin(c.url, base), c.same) << c.url;
    EXPECT_FALSE(PlatformPath::SameOrigin("https://a.example/", "")) << "no base address: no platform";
}

}  // namespace
