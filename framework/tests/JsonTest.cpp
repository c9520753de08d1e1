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

VELLORAN_REGISTER(Reward, "Tests.Reward") {
    type.Field("name", &Reward::name)
        .Field("amount", &Reward::amount)
        .Field("tags", &Reward::tags)
        .Field("secret", &Reward::secret, engine::kFieldSerialized, engine::FieldAccess::Private)
        .FormerName("Tests.OldReward");
}
VELLORAN_REGISTER(BonusReward, "Tests.BonusReward", Reward) {
    type.Field("multiplier", &BonusReward::multiplier);
}

// Fields whose JSON form is steered by declarations rather than by their visibility.
struct Prize {
    std::string code;           // private: mapped only because it is declared so
    std::string note = "kept";  // public, declared never mapped
    int level = 0;              // written under an alias
    std::vector<int> slots;     // written as JSON text inside a string
};
VELLORAN_REGISTER(Prize, "Tests.Prize") {
    type.Field("code", &Prize::code, engine::kFieldSerialized, engine::FieldAccess::Private)
        .Field("note", &Prize::note)
        .Field("level", &Prize::level)
        .Field("slots", &Prize::slots);
    Declare(type).Field("code").Add(SerializeToJsonAttribute{});
    Declare(type).Field("note").Add(DontSerializeToJsonAttribute{});
    Declare(type).Field("level").Add(SerializeToJsonAsAttribute{"lvl"});
    Declare(type).Field("slots").Add(SerializeToJsonAsStringAttribute{});
}

TEST_F(UtilityTest, RegisteredRecordsMapToJsonAndBack) {
    Reward reward;
    reward.name = "gold";
    reward.amount = 5;
    reward.tags = {"a", "b"};
    reward.secret = "hidden";
    EXPECT_EQ(Json::SerializeToString(reward), R"({"name":"gold","amount":5,"tags":["a","b"]})");
    auto back = Json::DeserializeFromString<Reward>(R"({"name":"x","amount":"7","unknown":1})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "x");
    EXPECT_EQ(back->amount, 7);
    EXPECT_EQ(back->secret, "not mapped");

    auto typed = Json::DeserializeFromString<Reward>(
        R"({"core_InstanceType":"Tests.BonusReward","name":"b","multiplier":2.5})");
    auto bonus = std::dynamic_pointer_cast<BonusReward>(typed);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->name, "b");
    EXPECT_DOUBLE_EQ(bonus->multiplier, 2.5);

    EXPECT_EQ(Json::DeserializeFromString<Reward>("{broken"), nullptr);
    auto nullText =
        Json::DeserializeFromString<Reward>(R"({"name":null})", StringNullTreatment::NullToString);
    EXPECT_EQ(nullText->name, "null");
}

TEST_F(UtilityTest, FieldDeclarationsSteerTheJsonForm) {
    Prize prize{"c1", "changed", 3, {1, 2}};
    const std::string text = Json::SerializeToString(prize);
    EXPECT_EQ(text, R"({"code":"c1","lvl":3,"slots":"[1,2]"})");
    auto back = Json::DeserializeFromString<Prize>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, "c1");
    EXPECT_EQ(back->note, "kept");
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->slots, (std::vector<int>{1, 2}));
    // The field's own name is still accepted when reading.
    EXPECT_EQ(Json::DeserializeFromString<Prize>(R"({"level":4,"note":"x"})")->level, 4);
}

TEST_F(UtilityTest, DictionaryWithObjectKeysCannotBeWritten) {
    std::map<std::string, int> fine{{"a", 1}};
    EXPECT_EQ(Json::SerializeToString(fine), R"({"a":1})");
    struct Key {
        int id;
        bool operator<(const Key& o) const { return id < o.id; }
    };
    std::map<Key, int> bad{{Key{1}, 1}};
    Json::SerializeToString(bad);
    EXPECT_EQ(Logged(engine::LogType::Error, "can't be used as a key in serialized dictionary!"), 1u);
}

}  // namespace utilitytests
