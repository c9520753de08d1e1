#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
#include "UtilityFixture.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ExtensionMethods.h"
#include "framework/utility/Json.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/SmartProperty.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
namespace ext = Velloran::ExtensionMethods;
namespace utilitytests {

TEST_F(UtilityTest, TypeLookupAcceptsQualifiedAndFormerNames) {
    const engine::TypeInfo* reward = ReflectionUtility::GetType("Tests.Reward");
    ASSERT_TRUE(reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(
                  "Tests.Reward, Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
              reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.OldReward"), reward);
    EXPECT_EQ(ReflectionUtility::GetType("Tests.OldReward"), nullptr);
    ReflectionUtility::AddFormerTypeName("Tests.AncientReward", reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.AncientReward"), reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.Nothing"), nullptr);
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(*reward),
              std::vector<const engine::TypeInfo*>{ReflectionUtility::GetType("Tests.BonusReward")});
    EXPECT_TRUE(ReflectionUtility::CreateInstance("Tests.BonusReward").As<Reward>());
    EXPECT_EQ(ReflectionUtility::GetDefaultValue(reward).As<Reward>()->secret, "not mapped");
    EXPECT_FALSE(ReflectionUtility::GetDefaultValue(engine::TypeRegistry::Find<engine::GameObject>()));
    EXPECT_EQ(ReflectionUtility::GetAllFieldsForType(*ReflectionUtility::GetType("Tests.BonusReward")).size(),
              5u);

    static_assert(ReflectionUtility::IsListOrArray<std::vector<int>>);
    static_assert(ReflectionUtility::IsListOrArray<const std::array<int, 2>>);
    static_assert(!ReflectionUtility::IsListOrArray<std::map<int, int>>);
    static_assert(ReflectionUtility::IsDictionary<std::unordered_map<std::string, int>>);
    static_assert(!ReflectionUtility::IsDictionary<std::string>);
    static_assert(std::is_same_v<ReflectionUtility::GetArrayTypeElementType<std::vector<Reward>>, Reward>);
}

}  // namespace utilitytests
