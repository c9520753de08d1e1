/*
 * Checks how achievements count, become ready, get redeemed and word their titles. The fixture
 * builds a database and a tracker for each test, and a test adds its achievements to that database
 * before it acts on them. Some tests call Increment, CountStreak or Redeem directly; others raise
 * the static events for taming, fishing and duels and let the tracker turn them into counts. Two
 * static achievement events feed the ready and redeemed lists, so a test can compare the stored
 * value with what was announced.
 */
#include "progression/achievements/Achievement.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "EconomyFixture.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/squad/SquadManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/achievements/AchievementTracker.h"

namespace {

using engine::ScriptableObject;

// Shares one database and one tracker per test. The two vectors hold plain pointers in the order
// the events arrived, so repeated announcements of one achievement show up as repeated entries.
class AchievementTest : public EconomyFixture {
protected:
    // The base set-up runs first because the objects below need the engine and economy it
    // prepares. Both handlers capture this and write to the fixture's vectors, so they must not be
    // called once the fixture is gone.
    void SetUp() override {
        EconomyFixture::SetUp();
        database = engine::GameObject::Create("AchievementDatabase")->AddComponent<AchievementDatabase>();
        tracker = engine::GameObject::Create("Tracker")->AddComponent<AchievementTracker>();
        Achievement::onAchievementReadyToRedeem.Subscribe(database, [this](Achievement* a) { ready.push_back(a); });
        Achievement::onRedeemAchievement.Subscribe(
            database, [this](Achievement* a, const Achievement::BadgeData&, const std::vector<Achievement::ShardCardData>&) {
                redeemed.push_back(a);
            });
    }

    // With the default target and increment of 1, a single count completes the achievement. The id
    // goes into type, which is also part of the stored settings key, such as
    // "Achievement.duels.IsRedeemed", so two achievements in one test need different ids.
    template <class T>
    T* Add(const std::string& id, float target = 1, float increment = 1) {
        T* achievement = ScriptableObject::CreateInstance<T>();
        achievement->type = id;
        achievement->_targetValue = target;
        achievement->incrementAmount = increment;
        database->list.emplace_back(achievement);
        return achievement;
    }
    static Animal* Creature(const std::string& id) {
        Animal* animal = ScriptableObject::CreateInstance<Animal>();
        animal->type = id;
        return animal;
    }
    // A squad manager in the scene, as the islands have; taming counts only with one.
    static void PlaceSquadManager() {
        // The host is switched off before the component is added and instance is assigned by hand,
        // so a manager can be found without an active one running in the scene.
        engine::GameObject* host = engine::GameObject::Create("SquadManager");
        host->SetActive(false);
        SquadManager::instance = host->AddComponent<SquadManager>();
    }

    AchievementDatabase* database = nullptr;
    AchievementTracker* tracker = nullptr;
    std::vector<Achievement*> ready;
    std::vector<Achievement*> redeemed;
};

// The ready event belongs to the act of counting, not to the moment the target is first reached: a
// further count at the target changes no value but announces again.
TEST_F(AchievementTest, CounterClampsToTheTargetAndReportsReadyOnEveryCountAtIt) {
    // Here stored is the value expected both in memory and in the player settings, and readyEvents
    // is the number of announcements over all the counts of the case.
    struct Case {
        float target, increment;
        int counts;
        float stored;
        size_t readyEvents;
    };
    // With target 5 and increment 3, the first count stores 3 and the second would give 6, which
    // is cut to 5 and announced once. Six counts of 1 towards 5 announce on the fifth and the
    // sixth. A target of 0 keeps the value at 0 yet still announces on the first count.
    for (const Case c : {Case{5, 1, 4, 4, 0}, Case{5, 1, 5, 5, 1}, Case{5, 1, 6, 5, 2}, Case{5, 3, 1, 3, 0},
                         Case{5, 3, 2, 5, 1}, Case{0, 1, 1, 0, 1}}) {
        // The vector outlives a case, so it is emptied to keep earlier announcements out of this
        // one's tally.
        ready.clear();
        // The list grows by one with each case, which gives each achievement a fresh id and so its
        // own stored key; a shared id would mix the stored values of the cases.
        auto* achievement = Add<CaptureAchievement>("capture" + std::to_string(database->list.size()), c.target,
                                                    c.increment);
        for (int i = 0; i < c.counts; ++i) achievement->Increment();
        EXPECT_FLOAT_EQ(achievement->GetValue(), c.stored) << c.target << " by " << c.increment << " x" << c.counts;
        EXPECT_EQ(ready.size(), c.readyEvents) << c.target << " by " << c.increment << " x" << c.counts;
        // The fallback of -1 is no value a case expects, so a key that was never written fails
        // even in the case whose stored value is 0.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Achievement." + achievement->type + ".value", -1), c.stored)
            << "kept in the plain stored settings";
    }
}

// Walks one achievement with target 2 through refusal at a value of 1, redemption at 2, a repeated
// redemption and a late count.
TEST_F(AchievementTest, RedeemingNeedsTheTargetAndHappensOnce) {
    auto* duels = Add<DuelingAchievement>("duels", 2);
    duels->Increment();
    duels->Redeem({}, {});
    EXPECT_TRUE(redeemed.empty()) << "below the target the redemption is refused silently";
    EXPECT_FALSE(duels->IsRedeemed());

    duels->Increment();
    EXPECT_TRUE(duels->IsReadyToRedeem());
    duels->Redeem({}, {});
    duels->Redeem({}, {});
    // Redeem was called twice after the target was reached, and the single entry shows that the
    // second call raised nothing.
    EXPECT_EQ(redeemed, std::vector<Achievement*>{duels});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Achievement.duels.IsRedeemed", 0), 1);
    EXPECT_FALSE(duels->IsReadyToRedeem());

    // The count that reached the target already left an entry here, so the list is emptied before
    // checking that a redeemed achievement stays quiet.
    ready.clear();
    duels->Increment();
    EXPECT_TRUE(ready.empty()) << "a redeemed achievement never counts again";

    auto* none = Add<CaptureAchievement>("zero", 0);
    none->Redeem({}, {});
    EXPECT_TRUE(none->IsRedeemed()) << "a target of 0 is reached from the start";
}

// The default target is 1 and nothing is counted, so the value stays below the target throughout.
// RedeemClaimed passes over the target check that stops Redeem, but keeps the rule that a
// redemption happens once.
TEST_F(AchievementTest, AnAcceptedClaimRedeemsOnceEvenBelowTheLocalTarget) {
    // The platform judged the badge earned (another device, or a streak counted there).
    auto* daily = Add<DailyCheckInAchievement>("daily");
    daily->Redeem({}, {});
    EXPECT_FALSE(daily->IsRedeemed()) << "never counted locally: the plain redemption is refused";

    daily->RedeemClaimed({}, {});
    daily->RedeemClaimed({}, {});
    EXPECT_TRUE(daily->IsRedeemed());
    EXPECT_EQ(redeemed.size(), 1u) << "a claim pays once";
}

// A streak is compared with daysToCheckIn, not with the target: 4 of 5 days adds nothing, while 5
// days makes the one count that the default target of 1 needs.
TEST_F(AchievementTest, DailyCheckInCountsThePlatformStreak) {
    auto* daily = Add<DailyCheckInAchievement>("daily");
    daily->daysToCheckIn = 5;
    daily->CountStreak(4);
    EXPECT_FALSE(daily->IsReadyToRedeem());
    daily->CountStreak(5);
    EXPECT_TRUE(daily->IsReadyToRedeem());
    EXPECT_EQ(ready, std::vector<Achievement*>{daily});
    daily->Redeem({}, {});
    EXPECT_TRUE(daily->IsRedeemed());
}

// One tamed creature feeds both the general capture achievement and the one that names that
// creature. The target of 3 leaves room above 1, so a double count would not be hidden by the
// clamp.
TEST_F(AchievementTest, TamingCountsCaptureAndThatCreaturesAchievementsOnlyWithASquadManager) {
    Animal* fox = Creature("Fox");
    Animal* owl = Creature("Owl");
    auto* capture = Add<CaptureAchievement>("capture", 3);
    auto* foxes = Add<CharacterAchievement>("fox");
    foxes->glimmoraToCapture = fox;
    auto* owls = Add<CharacterAchievement>("owl");
    owls->glimmoraToCapture = owl;

    Animal::onEnemyTamed.Raise(fox);
    EXPECT_FLOAT_EQ(capture->GetValue(), 0) << "no squad manager: nothing counts";
    EXPECT_FLOAT_EQ(foxes->GetValue(), 0);

    PlaceSquadManager();
    // The same creature is raised again, and the value of 1 afterwards shows that the taming
    // before the manager existed is not made up for later.
    Animal::onEnemyTamed.Raise(fox);
    EXPECT_FLOAT_EQ(capture->GetValue(), 1);
    EXPECT_FLOAT_EQ(foxes->GetValue(), 1);
    EXPECT_FLOAT_EQ(owls->GetValue(), 0);
}

// Each catch is matched by its payload: a coin catch by an amount equal to amountOfGoldToFind, an
// animal catch by the creature it carries.
TEST_F(AchievementTest, FishingCountsTheExactCoinAmountOrTheCreatureCaught) {
    Animal* eel = Creature("Eel");
    auto* gold150 = Add<FishingAchievement>("gold150");
    gold150->amountOfGoldToFind = 150;
    gold150->fishingType = FishingRewardType::ANIMAL;  // not consulted for coin catches
    auto* gold100 = Add<FishingAchievement>("gold100");
    gold100->amountOfGoldToFind = 100;
    // A target of 2 lets the expected value of 1 prove a single count. The coin amount of 5 set as
    // well does not get in the way of counting the creature.
    auto* eels = Add<FishingAchievement>("eel", 2);
    eels->glimmoraToFind = eel;
    eels->amountOfGoldToFind = 5;

    FishingManager::onFishCompleted.Raise(FishingRewardType::COINS, 150);
    FishingManager::onFishCompleted.Raise(FishingRewardType::NOTHING, {});
    FishingManager::onFishCompleted.Raise(FishingRewardType::ANIMAL, eel);
    EXPECT_FLOAT_EQ(gold150->GetValue(), 1);
    EXPECT_FLOAT_EQ(gold100->GetValue(), 0) << "a catch of 150 is not one of 100";
    EXPECT_FLOAT_EQ(eels->GetValue(), 1);
}

// Two achievements of the same kind both advance from one won duel. The target of 5 leaves room
// for an unwanted extra count to show.
TEST_F(AchievementTest, OnlyWonDuelsCountAndTheTrackerStopsWhenDestroyed) {
    auto* duels = Add<DuelingAchievement>("duels", 5);
    auto* more = Add<DuelingAchievement>("more", 5);
    FightSceneManager::onDuelCompleted.Raise(false);
    FightSceneManager::onDuelCompleted.Raise(true);
    EXPECT_FLOAT_EQ(duels->GetValue(), 1);
    EXPECT_FLOAT_EQ(more->GetValue(), 1);

    // Immediate destruction takes the tracker away before the next line raises the event, with no
    // frame in between. The value staying at 1 shows that the counting ran through the tracker.
    engine::Object::DestroyImmediate(tracker->gameObject());
    FightSceneManager::onDuelCompleted.Raise(true);
    EXPECT_FLOAT_EQ(duels->GetValue(), 1);
}

// The number in a title comes from a different place for each kind: the target for captures,
// amountOfDuelsWin for duels and daysToCheckIn for check-ins. A capture target of 1 gets its own
// wording.
TEST_F(AchievementTest, TitlesFollowTheKind) {
    Animal* fox = Creature("Fox");
    auto* first = Add<CaptureAchievement>("first");
    auto* five = Add<CaptureAchievement>("five", 5);
    auto* character = Add<CharacterAchievement>("character");
    character->glimmoraToCapture = fox;
    auto* coins = Add<FishingAchievement>("coins");
    // The title of a fishing achievement depends on this type, although counting a coin catch does
    // not look at it.
    coins->fishingType = FishingRewardType::COINS;
    coins->amountOfGoldToFind = 150;
    auto* creature = Add<FishingAchievement>("creature");
    creature->fishingType = FishingRewardType::ANIMAL;
    creature->glimmoraToFind = fox;
    auto* duels = Add<DuelingAchievement>("duels");
    duels->amountOfDuelsWin = 10;
    auto* daily = Add<DailyCheckInAchievement>("daily");
    daily->daysToCheckIn = 7;

    EXPECT_EQ(first->GetTitle(), "Capture your first Glimmora");
    EXPECT_EQ(five->GetTitle(), "Capture 5 Glimmora");
    EXPECT_EQ(character->GetTitle(), "Capture Fox");
    EXPECT_EQ(coins->GetTitle(), "Fish out 150 gold in one go");
    EXPECT_EQ(creature->GetTitle(), "Fish out Fox");
    EXPECT_EQ(duels->GetTitle(), "Win 10 duels");
    EXPECT_EQ(daily->GetTitle(), "Check-in for 7 consecutive days");
    // The base class has no title of its own, and a character achievement without a creature has
    // nothing to name, so both throw instead of returning an empty text.
    EXPECT_THROW(Add<Achievement>("base")->GetTitle(), std::logic_error);
    EXPECT_THROW(Add<CharacterAchievement>("nobody")->GetTitle(), std::logic_error);
}

}  // namespace
