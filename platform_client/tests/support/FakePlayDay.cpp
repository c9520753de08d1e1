#include "FakePlayDay.h"

#include <nlohmann/json.hpp>

namespace KorrinSDK::testing {

namespace {

std::string SpinRoute() {
    return std::string("gameDailySpin/") + FakePlayDay::kGameId;
}

FakeReply Reply(const nlohmann::json& body) {
    return FakeReply{200, body.dump()};
}

std::string ClaimRoute() {
    return std::string("badges/") + FakePlayDay::kFirstCaptureBadge + "/claim";
}

// The player's badges: the first capture's badge, earned and claimed or not.
FakeReply MyBadges(bool claimed) {
    using nlohmann::json;
    const json badge{{"id", FakePlayDay::kFirstCaptureBadge}, {"name", "capture_first"},
                     {"description", "Capture your first Glimmora"}, {"imageUrl", ""},
                     {"hasBadge", true}, {"claimed", claimed}};
    return Reply({{"total", 1},
                  {"completed", claimed ? 1 : 0},
                  {"badgesByType", json::array({{{"type", "capture"}, {"totalBadges", 1},
                                                 {"completedBadges", claimed ? 1 : 0}, {"badges", json::array({badge})}}})}});
}

}  // namespace

void FakePlayDay::Script(FakePlatformServer& server) {
    using nlohmann::json;
    server.Script("GET", std::string("dailySpinRewards/game/") + kGameId,
                  Reply({{"list", json::array({{{"id", "r1"}, {"rewardId", kWheelCard}, {"type", "shardCard"}, {"chance", 1}}})}}));
    server.Script("POST", SpinRoute(), Reply({{"rewardId", kWheelCard}, {"type", "shardCard"}}));
    // The streak's first day waits to be claimed; the second comes a day later.
    server.Script("GET", "dailyStreak",
                  Reply(json::array({{{"day", 1}, {"reward", 10}, {"timeLeft", 0}, {"totalStreaks", 0}},
                                     {{"day", 2}, {"reward", 20}, {"timeLeft", 24}, {"totalStreaks", 0}}})));
    server.Script("POST", "treasure", Reply({{"msg", "You won a treasure"}}));
    server.Script("GET", "treasure",
                  Reply({{"msg", ""}, {"prizes", json::array({{{"id", "p1"}, {"displayName", "Gold coin"}}})}}));
    // The game's one badge event names the first capture's badge, which the player has earned.
    server.Script("GET", "events?category=badge",
                  Reply(json::array({{{"id", "e-capture-first"},
                                      {"category", "badge"},
                                      {"parameters", {{"scoreType", "CAPTURE_ANIMAL"}, {"goal", 1}}},
                                      {"categoryParameters", {{"badgeId", kFirstCaptureBadge}}}}})));
    server.Script("GET", "badges/me", MyBadges(false));
}

void FakePlayDay::Answered(FakePlatformServer& server, const FakeRequest& request, int status) {
    if (status != 200 || request.method != "POST") return;
    if (request.route == SpinRoute())
        server.Script("GET", SpinRoute(),
                      Reply({{"canClaim", false}, {"canClaimAfter", 86400}, {"availableRewards", nlohmann::json::array()}}));
    else if (request.route == ClaimRoute())
        server.Script("GET", "badges/me", MyBadges(true));
    else if (request.route == "treasure")
        server.Script("POST", "treasure", Reply({{"msg", "No prizes won"}}));
    else if (request.route == "dailyStreak") {
        using nlohmann::json;
        server.Script("GET", "dailyStreak", Reply(json::array({{{"day", 2}, {"reward", 20}, {"timeLeft", 24}, {"totalStreaks", 1}}})));
        server.Script("GET", "dailyStreak/history", Reply(json::array({{{"id", "s1"}, {"day", 1}, {"reward", 10}}})));
    }
}

}  // namespace KorrinSDK::testing
