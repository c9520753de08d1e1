// The host part of an address, as cookies and the like need it.
#include <gtest/gtest.h>

#include "engine/net/Uri.h"

TEST(Uri, TheHostStandsAloneWithoutPortUserPathQueryOrCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://example.com", "example.com"},
        {"https://Shop.Example.COM:8443/a/b?x=1#top", "shop.example.com"},
        {"https://user:pw@host.example/path", "host.example"},
        {"http://[::1]:8080/", "[::1]"},
        {"https://host.example?query=a@b", "host.example"},
        {"example.com/path", ""},
        {"://nohost", ""},
        {"https://", ""},
    };
    for (const auto& [address, host] : cases) EXPECT_EQ(engine::Uri::Host(address), host) << address;
}
