/*
 * Steps the engine once and reads PlayerPrefs back to see what a PlayerPrefSetter wrote when it
 * started, then loads and saves the same key and value list as JSON through the type registry.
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
#include "foundation/util/PlayerPrefSetter.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

TEST_F(UtilitiesTest, PlayerPrefSetterWritesPlainIntegersInOrderWhenItStarts) {
    auto* setter = GameObject::Create("Setter")->AddComponent<PlayerPrefSetter>();
    // TimesPlayed is listed twice: 3 is written, then 4 over it, so reading 4 shows that entries
    // are applied in list order.
    setter->playerPrefFloatSetting = {{"TimesPlayed", 3}, {"hapticsEnabled", 0}, {"TimesPlayed", 4}};
    auto* empty = GameObject::Create("Empty")->AddComponent<PlayerPrefSetter>();
    (void)empty;
    Step();
    // The default of -1 is in no entry, so a key that was not written cannot pass for a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticsEnabled", -1), 0);
}

TEST_F(UtilitiesTest, PlayerPrefSetterListReadsFromAuthoredData) {
    PlayerPrefSetter setter;
    engine::TypeRegistry::FromJson(
        *engine::TypeRegistry::Find<PlayerPrefSetter>(), &setter,
        engine::Json::parse(R"({"playerPrefFloatSetting":[{"key":"a","value":7}]})"));
    ASSERT_EQ(setter.playerPrefFloatSetting.size(), 1u);
    EXPECT_EQ(setter.playerPrefFloatSetting[0].key, "a");
    EXPECT_EQ(setter.playerPrefFloatSetting[0].value, 7);
    EXPECT_EQ(engine::TypeRegistry::ToJson(*engine::TypeRegistry::Find<PlayerPrefSetter>(), &setter).dump(),
              R"({"playerPrefFloatSetting":[{"key":"a","value":7}]})");
}

}  // namespace
