/*
 * Builds quest answers for tests to script and gives the default answers of the piggy bank and
 * community routes. Those defaults are constants: a bank still reads as claimable after a POST has
 * broken it, unless a test scripts otherwise.
 */
#include "FakeMissionRoutes.h"

namespace KorrinSDK::testing {

// quests must be a JSON array, as its items are read by index. Two quests in keyed form become
// {"quest0":...,"quest1":...}; an empty array becomes {} there and [] as a list. Keys are sorted
// as text, so quest10 comes before quest2.
FakeReply QuestReply(const nlohmann::json& quests, QuestReplyForm form) {
    if (form == QuestReplyForm::List) return FakeReply{200, quests.dump()};
    nlohmann::json keyed = nlohmann::json::object();
    for (std::size_t i = 0; i < quests.size(); ++i) keyed["quest" + std::to_string(i)] = quests[i];
    return FakeReply{200, keyed.dump()};
}

std::optional<FakeReply> MissionRouteReply(const FakeRequest& request) {
    using nlohmann::json;
    const std::string& route = request.route;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    auto reply = [](const json& body) { return FakeReply{200, body.dump()}; };

    if (route == "piggyBanks" && get)
        return reply({{"sparks", 40}, {"lastClaim", ""}, {"items", json::array()}, {"canClaim", true},
                      {"playTimeLeft", 0}, {"canClaimAfter", 0}});
    if (route.rfind("piggyBanks/", 0) == 0 && post)
        return reply({{"sparks", 40}, {"lastClaim", "2026-12-31T00:00:00Z"},
                      {"items", json::array({{{"type", "avatar"}, {"attributes", {{"won", true}, {"amount", 1}}}}})},
                      {"canClaim", false}, {"playTimeLeft", 60}, {"canClaimAfter", 24}});
    if (route == "discord/shouldStartNewDay" && get) return reply({{"lastReset", "2026-12-31T00:00:00Z"}});
    if (route == "discord/code" && post) return reply({{"code", "TOVEL-0000"}});
    return std::nullopt;
}

}  // namespace KorrinSDK::testing
