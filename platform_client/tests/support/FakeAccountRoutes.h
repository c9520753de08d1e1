// The fake platform's routes of the account screens: the public settings, and the one-time code the
// dashboard's sign-in page takes in place of the player's tokens (a fresh code at each request,
// for the bearer of the account's access token). Called with the server's lock held.
#pragma once

#include <optional>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

// The default answer of an account route; none for a route that is not one.
std::optional<FakeReply> AccountRouteReply(const FakeRequest& request);

}  // namespace KorrinSDK::testing
