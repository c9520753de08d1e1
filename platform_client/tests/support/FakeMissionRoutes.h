// The fake platform's routes of the piggy bank, the quests and the community missions: a
// plausible default answer for each (a bank ready to break, a reset day, a verification code),
// and the two forms a quest answer comes in, for tests to script. Called with the server's lock
// held.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

// A quest answer: a bare list of quests, or an object whose members are the quests.
enum class QuestReplyForm { List, Keyed };
FakeReply QuestReply(const nlohmann::json& quests, QuestReplyForm form);

// The default answer of a piggy-bank, quest or community route; none for a route that is not one.
std::optional<FakeReply> MissionRouteReply(const FakeRequest& request);

}  // namespace KorrinSDK::testing
