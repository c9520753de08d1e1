#include "platform_client/startup/GameTimeTracker.h"

namespace KorrinSDK {

void GameTimeTracker::InitializePlatform() {
    if (platformInitialized) {
        // Later calls only renew the player's sign-in, which the platform client adds.
        return;
    }
    platformInitialized = true;
}

}  // namespace KorrinSDK
