// PlatformAuthManager: who is signed in to the player platform. This form holds the current user
// as the game reads it; sign-in and its tokens join here with the client. Static, main thread.
#pragma once

#include <optional>

#include "platform_client/data/PlatformRecords.h"

namespace KorrinSDK {

class PlatformAuthManager {
public:
    static inline std::optional<Data::User> currentUser;  // none: nobody signed in

    // A current user exists with the role "USER" or "ADMIN".
    static bool IsLoggedInAsUser() {
        return currentUser && (currentUser->role == "USER" || currentUser->role == "ADMIN");
    }
};

}  // namespace KorrinSDK
