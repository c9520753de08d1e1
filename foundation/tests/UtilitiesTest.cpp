/*
 * Covers small helpers: random picks, map filtering, component lookup, stored integers, platform
 * start, type names, time text and a state machine. The random tests seed the generator, so their
 * draws repeat, and mostly check properties that hold whatever is drawn. Components that act when
 * they start are created first and then stepped. The state machine test calls Update and
 * FixedUpdate itself, which fixes the exact order of calls in its trace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/CollectionRandomExtensions.h"
#include "foundation/util/GameTimeStarterSecond.h"
#include "foundation/util/HierarchyUtils.h"
#include "foundation/util/PlayerPrefSetter.h"
#include "foundation/util/SimpleStateMachine.h"
#include "foundation/util/TimeText.h"
#include "foundation/util/TypeNames.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;
namespace cre = CollectionRandomExtensions;

class UtilitiesTest : public EngineFixture {};

TEST_F(UtilitiesTest, PickRandomOfNothingDrawsNothing) {
    engine::Random::InitState(3);
    const auto before = engine::Random::state();
    EXPECT_EQ(cre::PickRandom(std::vector<int>{}), 0);
    EXPECT_EQ(cre::PickRandom(std::vector<std::string>{}), "");
    // An empty list must not use up a draw, or later results from the same seed would shift.
    EXPECT_EQ(engine::Random::state(), before);
    EXPECT_EQ(cre::PickRandom(std::vector<int>{42}), 42);
}

TEST_F(UtilitiesTest, TakeRandomRemovesWhatItReturns) {
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> list{1, 2, 3};
        const int taken = cre::TakeRandom(list);
        ASSERT_EQ(list.size(), 2u);
        // The values are distinct, so a count of zero shows that the taken one is gone; putting it
        // back restores the original set.
        EXPECT_EQ(std::count(list.begin(), list.end(), taken), 0);
        list.push_back(taken);
        EXPECT_THAT(list, UnorderedElementsAre(1, 2, 3));
    }
}

TEST_F(UtilitiesTest, RandomSubsetUsesEachPositionOnceAndLeavesTheListAlone) {
    // The repeated 5 tells positions from values: a subset may hold 5 twice, but 6 or 7 only once.
    const std::vector<int> list{5, 5, 6, 7};
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        // Asking for 10 of 4 entries yields all four and no repeats.
        EXPECT_THAT(cre::RandomSubset(list, 10), UnorderedElementsAreArray(list));
        const std::vector<int> two = cre::RandomSubset(list, 2);
        EXPECT_EQ(two.size(), 2u);
        for (int v : two)
            EXPECT_LE(std::count(two.begin(), two.end(), v), std::count(list.begin(), list.end(), v));
    }
    EXPECT_TRUE(cre::RandomSubset(list, 0).empty());
    EXPECT_THAT(list, ElementsAre(5, 5, 6, 7));
}

TEST_F(UtilitiesTest, RemoveWhereDropsMatchingEntriesOnly) {
    std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    // The predicate sees key and value: "a" goes by its key and "c" by its value 3. The second
    // call matches everything, so the walk has to survive erasing entry after entry.
    cre::RemoveWhere(map, [](const std::string& key, int value) { return key == "a" || value == 3; });
    EXPECT_EQ(map, (std::map<std::string, int>{{"b", 2}}));
    cre::RemoveWhere(map, [](const std::string&, int) { return true; });
    EXPECT_TRUE(map.empty());
}

class Marker : public engine::MonoBehaviour {};

TEST_F(UtilitiesTest, GetOrAddComponentAddsAtMostOne) {
    GameObject* object = GameObject::Create("Thing");
    Marker* a = HierarchyUtils::GetOrAddComponent<Marker>(object);
    Marker* b = HierarchyUtils::GetOrAddComponent<Marker>(object);
    EXPECT_EQ(a, b);
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);
}

TEST_F(UtilitiesTest, NearbyWithKeepsObjectsCarryingTheComponentInOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->AddComponent<Marker>();
    c->AddComponent<Marker>();
    // The null entry has to be skipped before its components are asked for; B is left out because
    // it has no Marker.
    std::vector<GameObject*> nearby{a, b, nullptr, c};
    std::vector<GameObject*> kept;
    for (GameObject* go : HierarchyUtils::NearbyWith<Marker>(nearby)) kept.push_back(go);
    EXPECT_THAT(kept, ElementsAre(a, c));
}

TEST_F(UtilitiesTest, PlayerPrefSetterWritesPlainIntegersInOrderWhenItStarts) {
    auto* setter = GameObject::Create("Setter")->AddComponent<PlayerPrefSetter>();
    // Despite the field's name, the values are read back with GetInt. TimesPlayed is listed twice,
    // and since entries are written in order the later value, 4, remains.
    setter->playerPrefFloatSetting = {{"TimesPlayed", 3}, {"hapticsEnabled", 0}, {"TimesPlayed", 4}};
    auto* empty = GameObject::Create("Empty")->AddComponent<PlayerPrefSetter>();
    (void)empty;
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("TimesPlayed", -1), 4);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("hapticsEnabled", -1), 0);
}

TEST_F(UtilitiesTest, PlayerPrefSetterListReadsFromAuthoredData) {
    // Made without a game object: reading and writing fields through the registry needs only the
    // instance.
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

TEST_F(UtilitiesTest, GameTimeStarterStartsThePlatformOncePerRun) {
    GameObject::Create("Starter")->AddComponent<GameTimeStarterSecond>();
    // The flag is static, so this check needs it to be still false when the test begins.
    EXPECT_FALSE(KorrinSDK::GameTimeTracker::platformInitialized) << "not before its scene starts";
    Step();
    EXPECT_TRUE(KorrinSDK::GameTimeTracker::platformInitialized);
    GameObject::Create("Second")->AddComponent<GameTimeStarterSecond>();
    Step();
    EXPECT_TRUE(KorrinSDK::GameTimeTracker::platformInitialized);
}

namespace names {
struct Unregistered {};
}  // namespace names

TEST(TypeNamesTest, RegisteredNamesFirstElseTheDottedCppName) {
    EXPECT_EQ(TypeNames::FullNameOf<SimpleStateMachine>(), "SimpleStateMachine");
    EXPECT_EQ(TypeNames::FullNameOf<names::Unregistered>(), "(anonymous namespace).names.Unregistered");
    EXPECT_EQ(TypeNames::ShortNameOf<names::Unregistered>(), "Unregistered");
}

TEST(TimeTextTest, ShowsWholeMinutesAndTwoDigitSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Minutes are not split into hours: 3725 is 62 * 60 + 5, hence "62:05". Integer division
    // truncates toward zero, so -1 gives 0 minutes and a remainder of -1, whose text already fills
    // two places.
    for (const Case c : {Case{0, "0:00"}, Case{59, "0:59"}, Case{245, "4:05"}, Case{600, "10:00"},
                         Case{3725, "62:05"}, Case{-1, "0:-01"}})
        EXPECT_EQ(TimeText::MinutesSeconds(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(TimeText::MinutesSeconds(65.4), "1:05");
    // Fractions are cut off, not rounded; rounding would turn 59.99 into "1:00".
    EXPECT_EQ(TimeText::MinutesSeconds(59.99), "0:59");
}

// ---- State machine ----------------------------------------------------------------------

class RecordingState : public SimpleState {
public:
    // States share one trace string by reference, so calls on different states appear in the order
    // they happened.
    RecordingState(std::string name, std::string& trace) : name_(std::move(name)), trace_(trace) {}
    void Tick() override { trace_ += name_ + ".Tick "; }
    void Exit() override { trace_ += name_ + ".Exit "; }
    // Hands out the next state once and clears it, so the request is not repeated when the machine
    // asks again.
    std::shared_ptr<SimpleState> NextState() override { return std::exchange(next, nullptr); }
    void Enter() override { trace_ += name_ + ".Enter "; }
    void FixedTick() override { trace_ += name_ + ".FixedTick "; }
    std::shared_ptr<SimpleState> next;

private:
    std::string name_;
    std::string& trace_;
};

TEST_F(UtilitiesTest, StateMachineSwitchesInsteadOfTickingWhenAsked) {
    std::string trace;
    auto machine = GameObject::Create("Machine")->AddComponent<SimpleStateMachine>();
    Step();  // no state: nothing is called
    auto a = std::make_shared<RecordingState>("A", trace);
    auto b = std::make_shared<RecordingState>("B", trace);
    machine->SetState(a);
    EXPECT_EQ(a->owner, machine);
    machine->Update();
    a->next = b;
    // The switch takes the place of this update's tick: the trace gets A.Exit and B.Enter, with no
    // Tick from either state.
    machine->Update();
    EXPECT_EQ(machine->CurrentState(), b);
    EXPECT_EQ(b->owner, machine);
    machine->FixedUpdate();
    // Setting the state that is already current is not ignored; B is exited and entered again.
    machine->SetState(b);
    EXPECT_EQ(trace, "A.Enter A.Tick A.Exit B.Enter B.FixedTick B.Exit B.Enter ");
}

}  // namespace
