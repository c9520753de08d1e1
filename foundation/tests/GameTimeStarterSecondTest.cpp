/*
 * Checks that the component starts the game-time tracker on the first frame after it is added, not
 * at the moment of adding, and that a second component leaves it started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UtilitiesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/GameTimeStarterSecond.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace {

using engine::GameObject;

TEST_F(UtilitiesTest, GameTimeStarterStartsThePlatformOncePerRun) {
    GameObject::Create("Starter")->AddComponent<GameTimeStarterSecond>();
    // The flag is static, so this check needs a process in which nothing has started the tracker
    // yet.
    EXPECT_FALSE(KorrinSDK::GameTimeTracker::platformInitialized) << "not before its scene starts";
    Step();
    EXPECT_TRUE(KorrinSDK::GameTimeTracker::platformInitialized);
    GameObject::Create("Second")->AddComponent<GameTimeStarterSecond>();
    Step();
    EXPECT_TRUE(KorrinSDK::GameTimeTracker::platformInitialized);
}

}  // namespace
