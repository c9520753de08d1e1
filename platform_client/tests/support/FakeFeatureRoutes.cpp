/*
 * Gives default answers for the feature routes and says which of them need no account.
 * FakePlatformServer asks IsOpenFeatureRoute when it checks the access token, and
 * FeatureRouteReply later, if no script matched. Nothing is stored here, so a claim does not
 * change what a later GET answers.
 */
#include "FakeFeatureRoutes.h"

#include <nlohmann/json.hpp>

namespace KorrinSDK::testing {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// A single shard card is open to anyone, but the paths below shardcards/me/ belong to a player and
// need a token. The method plays no part: an open route called with an unsupported method passes
// the token check and then finds no default answer.
bool IsOpenFeatureRoute(const std::string& route) {
    return route == "events" || route == "leaderboards" || route == "leaderboards/leaderboard" ||
           StartsWith(route, "dailySpinRewards/game/") || StartsWith(route, "cross-promo/") ||
           (StartsWith(route, "shardcards/") && !StartsWith(route, "shardcards/me/"));
}

std::optional<FakeReply> FeatureRouteReply(const FakeRequest& request) {
    using nlohmann::json;
    const std::string& route = request.route;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    auto reply = [](const json& body) { return FakeReply{200, body.dump()}; };

    if (route == "users/isHolder" && get) return reply({{"holder", false}});
    // Must come before the general shardcards/ branch, whose prefix also fits this route;
    // otherwise "me/glimmora" would be answered as a card id.
    if (StartsWith(route, "shardcards/me/") && get) return reply(json::array());
    if (StartsWith(route, "shardcards/") && get) {
        // 11 is the length of "shardcards/", so "shardcards/fire fox" gives the id "fire fox" and
        // the name "Card fire fox".
        std::string id = route.substr(11);
        return reply({{"id", id}, {"name", "Card " + id}, {"imageUrl", ""}, {"rarity", "bronze"},
                      {"description", ""}, {"gameId", "glimmora"}, {"badgeId", ""}});
    }
    if ((route == "userEvents/sparks" || route == "userEvents/scores") && get) return reply(json::array());
    if (StartsWith(route, "userEvents/quests/claim/") && post) return reply({{"message", "ok"}});
    // A method other than GET or POST leaves this block and ends at the empty result.
    if (StartsWith(route, "gameDailySpin/")) {
        if (get) return reply({{"canClaim", true}, {"canClaimAfter", 0}, {"availableRewards", json::array()}});
        if (post) return reply({{"rewardId", "card-1"}, {"type", "shardCard"}});
    }
    if (StartsWith(route, "dailySpinRewards/game/") && get) return reply(json::array());
    if (route == "dailyStreakRewards" && get) return reply(json::array());
    if (route == "events" && get) return reply(json::array());
    // The exact route goes before the badges/ prefix, or "me" would be taken for a badge id.
    if (route == "badges/me" && get) return reply({{"total", 0}, {"completed", 0}, {"badgesByType", json::array()}});
    if (StartsWith(route, "badges/") && route.ends_with("/claim") && post)
        return reply({{"message", "ok"}, {"won", json::array()}});
    if (StartsWith(route, "badges/") && get) {
        // 7 is the length of "badges/": "badges/b1" gives "b1".
        std::string id = route.substr(7);
        return reply({{"id", id}, {"name", "Badge " + id}, {"imageUrl", ""}, {"description", ""}, {"hasBadge", false},
                      {"claimed", false}, {"type", ""}});
    }
    if (route == "dailyStreak" && get) return reply(json::array());
    if (route == "dailyStreak" && post) return reply({{"message", "ok"}});
    if (route == "dailyStreak/history" && get) return reply(json::array());
    if (route == "deals" && get)
        return reply({{"totalDeals", 0}, {"totalDealsAfterFilter", 0}, {"deals", json::array()}, {"currentPage", 1}});
    if (StartsWith(route, "cross-promo/") && get) return reply({{"url", ""}, {"storeUrl", ""}});
    if ((route == "leaderboards" || route == "leaderboards/leaderboard") && get) return reply(json::array());
    if (route == "discord/getUserMissions" && post)
        return reply({{"discordEvents", json::array()}, {"allUserMissions", json::array()}});
    return std::nullopt;
}

}  // namespace KorrinSDK::testing
