/*
 * Tests the utility layer: change events, object pooling, sorting and list helpers, JSON mapping,
 * type lookup and main-thread callbacks. The records at the top are registered with the type
 * registry, and the JSON and reflection tests both rely on that registration, so changing a field
 * or a name there changes the results expected in both. The remaining tests build their own data
 * and don't depend on one another.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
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

struct Reward {
    // The virtual destructor makes the type polymorphic, which the dynamic_pointer_cast to
    // BonusReward further down requires.
    virtual ~Reward() = default;
    std::string name;
    int amount = 0;
    std::vector<std::string> tags;
    // The initial value doubles as a marker: still finding it after reading JSON shows that the
    // mapping left the field alone.
    std::string secret = "not mapped";
};
struct BonusReward : Reward {
    double multiplier = 1;
};
// The JSON text lists the fields in this order. Registering secret as private keeps it out of the
// JSON, though reflection still lists it.
VELLORAN_REGISTER(Reward, "Tests.Reward") {
    type.Field("name", &Reward::name)
        .Field("amount", &Reward::amount)
        .Field("tags", &Reward::tags)
        .Field("secret", &Reward::secret, engine::kFieldSerialized, engine::FieldAccess::Private)
        .FormerName("Tests.OldReward");
}
// Naming Reward as the base lets the record take over its fields and makes it show up among
// Reward's inheriting types.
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
    // Each declaration refers by name to a field registered above and overrides what its
    // visibility alone would decide.
    Declare(type).Field("code").Add(SerializeToJsonAttribute{});
    Declare(type).Field("note").Add(DontSerializeToJsonAttribute{});
    Declare(type).Field("level").Add(SerializeToJsonAsAttribute{"lvl"});
    Declare(type).Field("slots").Add(SerializeToJsonAsStringAttribute{});
}

class UtilityTest : public frameworktests::FrameworkTest {};

TEST_F(UtilityTest, SmartPropertyRaisesItsThreeEventsOnlyForANewValue) {
    SmartProperty<int> p(1);
    std::vector<std::string> seen;
    p.ValueChanged.Add([&](const int& v) { seen.push_back("changed " + std::to_string(v)); });
    p.ValueChangedFrom.Add([&](const int& v, const int& old) {
        seen.push_back(std::to_string(old) + "->" + std::to_string(v));
    });
    // This listener gets the property itself without its type, so the value has to be cast back
    // from std::any.
    p.SmartPropertyValueChanged.Add([&](ISmartProperty& s) {
        seen.push_back("any " + std::to_string(std::any_cast<int>(s.UntypedValue())));
    });
    p.SetValue(1);
    EXPECT_TRUE(seen.empty());
    p.SetValue(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 2", "1->2", "any 2"}));
    EXPECT_FALSE(p.Update(2));
    EXPECT_TRUE(p.Update(3));
    // The count stays at three after Update(3): Update changes the value and returns true, but
    // raises no events.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_THROW(p.SetUntypedValue(std::string("x")), std::bad_any_cast);
    EXPECT_EQ(SmartProperty<std::string>::ValueOf(nullptr), "");
}

TEST_F(UtilityTest, PoolKeepsAtMostItsInactiveLimit) {
    int made = 0, destroyed = 0, reset = 0;
    ObjectPool<std::shared_ptr<int>> pool([&] { return std::make_shared<int>(++made); },
                                          [&](std::shared_ptr<int>&) { ++destroyed; },
                                          [&](std::shared_ptr<int>&) { ++reset; });
    pool.set_MaximumInactiveElements(1);
    auto a = pool.Get();
    auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    pool.Release(b);  // not handed out any more: nothing happens
    // With a limit of one, a fills the only inactive place, so b is destroyed on release.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(reset, 2);
    EXPECT_EQ(pool.Inactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // The count still includes b, which was destroyed, next to a, which is handed out again.
    EXPECT_EQ(pool.Count(), 2);
    pool.Populate(3);
    // Populate fills up to the requested three even though the inactive limit was set to one.
    EXPECT_EQ(pool.Inactive(), 3);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    // The three inactive elements join the earlier b: 1 + 3 = 4. The handed-out a isn't passed to
    // the destroy callback.
    EXPECT_EQ(destroyed, 4);
}

TEST_F(UtilityTest, TopologicalSortPullsDependenciesForwardAndFindsCycles) {
    // Turns a graph such as {'A', "C"} into the lookup the sort expects, where each character of
    // the string is one dependency. Items without an entry have none.
    auto deps = [](std::map<char, std::string> graph) {
        return [graph](const char& c) {
            auto it = graph.find(c);
            return it == graph.end() ? std::vector<char>{}
                                     : std::vector<char>(it->second.begin(), it->second.end());
        };
    };
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B', 'C'}, deps({{'A', "C"}}), true),
              (std::vector<char>{'C', 'A', 'B'}));
    // X is only named as a dependency and isn't in the input, yet it appears in the result.
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "X"}}), true),
              (std::vector<char>{'X', 'A', 'B'}));
    // Cycles are tolerated here: A leads to B, B leads back to the unfinished A, which is skipped,
    // so B is placed first and A after it.
    EXPECT_EQ(ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "B"}, {'B', "A"}}), false),
              (std::vector<char>{'B', 'A'}));
    try {
        ext::TopologicalSort(std::vector<char>{'A', 'B'}, deps({{'A', "B"}, {'B', "A"}}), true);
        // Reached only if the sort doesn't throw, so a missed cycle fails the test.
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cyclic dependency found on item 'A'");
    }
}

TEST_F(UtilityTest, CollectionHelpers) {
    std::vector<int> list{1, 2, 3};
    // Index 3 is one past the end and -1 lies before the start; both swaps leave the list as it
    // was.
    ext::Swap(list, 0, 3);
    ext::Swap(list, -1, 0);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    ext::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ext::Last(std::vector<int>{}), 0);
    // The key is the first letter, and the first item for each key is kept, in input order.
    EXPECT_EQ(ext::DistinctBy(std::vector<std::string>{"apple", "avocado", "banana", "blue"},
                              [](const std::string& s) { return s[0]; }),
              (std::vector<std::string>{"apple", "banana"}));
    // Stands in for the random source with a constant, so that the shuffle can be predicted.
    struct Fixed {
        int value;
        int Next(int, int) { return value; }
    } zero{0};
    std::vector<int> shuffled{1, 2, 3, 4};
    ext::Shuffle(shuffled, zero);  // each step swaps the first element with the last open one
    // Traced with index 0 each time: 1234 becomes 4231, then 3241, then 2341.
    EXPECT_EQ(shuffled, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(ext::PickRandom(std::vector<int>{}, zero), 0);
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
    // The number was given as the string "7" and is converted; the unknown key is ignored.
    EXPECT_EQ(back->amount, 7);
    EXPECT_EQ(back->secret, "not mapped");

    // The core_InstanceType entry picks the type to create, so asking for a Reward yields a
    // BonusReward with its extra field filled.
    auto typed = Json::DeserializeFromString<Reward>(
        R"({"core_InstanceType":"Tests.BonusReward","name":"b","multiplier":2.5})");
    auto bonus = std::dynamic_pointer_cast<BonusReward>(typed);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->name, "b");
    EXPECT_DOUBLE_EQ(bonus->multiplier, 2.5);

    // Malformed text gives a null pointer, not an exception.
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
    // "changed" was never written, so the new object keeps its initial value.
    EXPECT_EQ(back->note, "kept");
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->slots, (std::vector<int>{1, 2}));
    // The field's own name is still accepted when reading.
    EXPECT_EQ(Json::DeserializeFromString<Prize>(R"({"level":4,"note":"x"})")->level, 4);
}

TEST_F(UtilityTest, DictionaryWithObjectKeysCannotBeWritten) {
    std::map<std::string, int> fine{{"a", 1}};
    EXPECT_EQ(Json::SerializeToString(fine), R"({"a":1})");
    // The comparison is there because std::map needs it; the key still has no text form that JSON
    // could use.
    struct Key {
        int id;
        bool operator<(const Key& o) const { return id < o.id; }
    };
    std::map<Key, int> bad{{Key{1}, 1}};
    Json::SerializeToString(bad);
    // The failure is reported through the log, and the call returns normally.
    EXPECT_EQ(Logged(engine::LogType::Error, "can't be used as a key in serialized dictionary!"), 1u);
}

TEST_F(UtilityTest, TypeLookupAcceptsQualifiedAndFormerNames) {
    const engine::TypeInfo* reward = ReflectionUtility::GetType("Tests.Reward");
    ASSERT_TRUE(reward);
    // Everything after the type name, from the first comma on, is disregarded in the lookup.
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(
                  "Tests.Reward, Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
              reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.OldReward"), reward);
    // The plain lookup knows current names only; former names need the other method, whether
    // registered with the type or added at run time.
    EXPECT_EQ(ReflectionUtility::GetType("Tests.OldReward"), nullptr);
    ReflectionUtility::AddFormerTypeName("Tests.AncientReward", reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.AncientReward"), reward);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.Nothing"), nullptr);
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(*reward),
              std::vector<const engine::TypeInfo*>{ReflectionUtility::GetType("Tests.BonusReward")});
    EXPECT_TRUE(ReflectionUtility::CreateInstance("Tests.BonusReward").As<Reward>());
    EXPECT_EQ(ReflectionUtility::GetDefaultValue(reward).As<Reward>()->secret, "not mapped");
    EXPECT_FALSE(ReflectionUtility::GetDefaultValue(engine::TypeRegistry::Find<engine::GameObject>()));
    // Four fields from Reward, the private secret included, plus multiplier.
    EXPECT_EQ(ReflectionUtility::GetAllFieldsForType(*ReflectionUtility::GetType("Tests.BonusReward")).size(),
              5u);

    // Checked at compile time, so a wrong answer stops the build instead of failing the test. The
    // const array shows that qualifiers are ignored.
    static_assert(ReflectionUtility::IsListOrArray<std::vector<int>>);
    static_assert(ReflectionUtility::IsListOrArray<const std::array<int, 2>>);
    static_assert(!ReflectionUtility::IsListOrArray<std::map<int, int>>);
    static_assert(ReflectionUtility::IsDictionary<std::unordered_map<std::string, int>>);
    static_assert(!ReflectionUtility::IsDictionary<std::string>);
    static_assert(std::is_same_v<ReflectionUtility::GetArrayTypeElementType<std::vector<Reward>>, Reward>);
}

TEST_F(UtilityTest, CallbacksFromOtherThreadsRunOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) ThreadUtility::ExecuteOnMainThread([&order, i] { order.push_back(i); });
    });
    worker.join();
    // The worker has ended, yet nothing has run: its callbacks wait until InvokeAwaitingCallbacks
    // is called here.
    EXPECT_TRUE(order.empty());
    ThreadUtility::ExecuteOnMainThread([&] { order.push_back(99); });  // main thread: at once
    ThreadUtility::InvokeAwaitingCallbacks();
    EXPECT_EQ(order, (std::vector<int>{99, 0, 1, 2}));
    EXPECT_TRUE(ThreadUtility::IsMainThread());
}

}  // namespace utilitytests
