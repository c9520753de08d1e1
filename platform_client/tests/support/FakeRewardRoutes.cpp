#include "FakeRewardRoutes.h"

#include <nlohmann/json.hpp>

namespace KorrinSDK::testing {

bool IsOpenRewardRoute(const std::string& route) { return route == "treasure"; }

std::optional<FakeReply> RewardRouteReply(const FakeRequest& request) {
    using nlohmann::json;
    auto reply = [](const json& body) { return FakeReply{200, body.dump()}; };
    // No roll wins unless a test scripts one; a claim then finds nothing.
    if (request.route == "treasure" && request.method == "POST") return reply({{"msg", "No prizes won"}});
    if (request.route == "treasure" && request.method == "GET")
        return reply({{"msg", "No prizes won"}, {"prizes", json::array()}});
    return std::nullopt;
}

}  // namespace KorrinSDK::testing
