#include "foundation/util/GameTimeStarterSecond.h"

#include "engine/TypeRegistry.h"
#include "platform_client/startup/GameTimeTracker.h"

ENGINE_REGISTER(GameTimeStarterSecond, "GameTimeStarterSecond", engine::MonoBehaviour) {}

void GameTimeStarterSecond::Start() {
    KorrinSDK::GameTimeTracker::InitializePlatform();
}
