#include "platform_client/startup/GameTimeTracker.h"

#include "engine/core/Engine.h"
namespace KorrinSDK {

void GameTimeTracker::InitializePlatform() {
    if (platformInitialized) {
        // Later calls only renew the player's sign-in, which the platform client adds.
        return;
    }
    platformInitialized = true;
}

}  // namespace KorrinSDK

namespace {
// A new run starts the platform afresh.
[[maybe_unused]] const bool kRunReset =
    engine::AddRunReset([] { KorrinSDK::GameTimeTracker::platformInitialized = false; });
}  // namespace
