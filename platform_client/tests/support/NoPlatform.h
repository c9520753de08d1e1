// Tests of authored scenes run without a player platform: every scene's start-up signs in through
// the games service, which then fails and says so once. Those tests tolerate that one error.
#pragma once

namespace KorrinSDK::testing {

inline constexpr const char* kNoPlatformSignIn = "Play Games server code Login Failed";

}  // namespace KorrinSDK::testing
