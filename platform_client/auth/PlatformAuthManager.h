// PlatformAuthManager: who is signed in to the player platform. This form holds the current
// user's role; sign-in and its tokens join here with the client. Process-wide, main thread.
#pragma once

#include <string>

namespace KorrinSDK {

class PlatformAuthManager {
public:
    // A current user exists with the role "USER" or "ADMIN".
    static bool IsLoggedInAsUser() { return currentUserRole == "USER" || currentUserRole == "ADMIN"; }

    static inline std::string currentUserRole;  // empty: nobody signed in
};

}  // namespace KorrinSDK
