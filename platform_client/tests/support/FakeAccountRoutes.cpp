/*
 * Answers the public settings and the one-time code with fixed shapes, and gives no value for
 * other routes so that the caller can look further.
 */
#include "FakeAccountRoutes.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>

namespace KorrinSDK::testing {

std::optional<FakeReply> AccountRouteReply(const FakeRequest& request) {
    using nlohmann::json;
    // Static, so codes differ across servers in one process: "otc 1/+&", then "otc 2/+&". The
    // space, slash, plus and ampersand break a link that leaves the code unencoded.
    static std::atomic<int> issued{0};
    if (request.route == "settings/public" && request.method == "GET")
        return FakeReply{200, json{{"companyEmail", "support@example.com"},
                                   {"dailyCoinOptions", json::array()},
                                   {"dailySpinOptions", json::array()},
                                   {"minTotalPlayTime", 60}}
                                  .dump()};
    if (request.route == "users/oneTimeCode" && request.method == "POST")
        return FakeReply{200, json{{"code", "otc " + std::to_string(++issued) + "/+&"}, {"expiresIn", 60}}.dump()};
    return std::nullopt;
}

}  // namespace KorrinSDK::testing
