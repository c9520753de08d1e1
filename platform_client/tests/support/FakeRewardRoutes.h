// The fake platform's routes of the reward features (the treasure roll and its prizes): a plausible
// default answer for each, kept apart from the other feature routes. Called with the server's lock
// held.
#pragma once

#include <optional>
#include <string>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

// Routes that answer without an account.
bool IsOpenRewardRoute(const std::string& route);
// The default answer of a reward route; none for a route that is not one.
std::optional<FakeReply> RewardRouteReply(const FakeRequest& request);

}  // namespace KorrinSDK::testing
