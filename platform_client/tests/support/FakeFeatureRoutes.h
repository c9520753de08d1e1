// The fake platform's routes of the feature calls (holder, shard cards, quests, daily spin, daily
// streak rewards, the streak calendar and its claim, badges, leaderboards, community missions, the
// offerwall's deals, cross-promotion links): a plausible default answer for each,
// with an empty collection where the platform would list things. Kept apart from the account and
// sign-in routes of FakePlatformServer.cpp. Called with the server's lock held.
#pragma once

#include <optional>
#include <string>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

// Routes that answer without an account.
bool IsOpenFeatureRoute(const std::string& route);
// The default answer of a feature route; none for a route that is not one.
std::optional<FakeReply> FeatureRouteReply(const FakeRequest& request);

}  // namespace KorrinSDK::testing
