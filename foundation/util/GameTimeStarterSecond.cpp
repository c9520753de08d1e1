/*
 * Passes the scene's Start on to the platform tracker's static initialiser, holding no state
 * itself.
 */
#include "foundation/util/GameTimeStarterSecond.h"

#include "engine/core/TypeRegistry.h"
#include "platform_client/startup/GameTimeTracker.h"

ENGINE_REGISTER(GameTimeStarterSecond, "GameTimeStarterSecond", engine::MonoBehaviour) {}

void GameTimeStarterSecond::Start() {
    KorrinSDK::GameTimeTracker::InitializePlatform();
}
