/*
 * Exercises the island's trigger components by calling their enter and exit handlers directly with
 * a collider, not by moving bodies through physics. What a trigger does is read from its
 * listeners, from the screen it shows or hides, or from the static list or log it writes to. Name
 * matching differs between them: the relay wants "Collector" exactly, while the rare creature
 * trigger ignores case. Screens may still be playing their hide animation after an exit, so the
 * tests accept hiding as well as hidden.
 */
#include "world/triggers/WorldTriggers.h"

#include <gtest/gtest.h>

#include "InteractionFixture.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "engine/platform/HapticPatterns.h"
#include "foundation/tests/ScreenFixture.h"
#include "LogCapture.h"
#include "characters/character/PlayerCharacter.h"
#include "world/offers/RewardedOffers.h"
#include "world/triggers/MarkerIncrementer.h"

namespace {

class WorldTriggersTest : public ScreenFixtureOf<InteractionFixture> {
protected:
    // The relay ignores colliders with another name, so the shared player collider needs this one
    // before a test uses it.
    void SetUp() override {
        ScreenFixtureOf<InteractionFixture>::SetUp();
        playerCollider->gameObject()->set_name("Collector");
    }
    // Pins the step to ProductionFixture's, because the frame counts in the relay test are in
    // eighths of a second.
    static void Frames(int count) { ProductionFixture::Frames(count); }
};

TEST_F(WorldTriggersTest, TheRelayAcceptsAnEntryOnlyMaxFrequencySecondsAfterTheLastEntryOrExit) {
    struct Case {
        const char* name;
        float maxFrequency;
        int framesBeforeSecondEntry;  // after the exit, eighths of a second
        int expectedEnters;
    };
    const Case cases[] = {
        {"too soon after the exit", 2, 8, 1},
        {"two seconds after the exit", 2, 16, 2},
        {"no limit", 0, 0, 2},
    };
    for (const Case& c : cases) {
        // 24 frames are 3 s, longer than the 2 s limit, so the first entry of each row is
        // accepted.
        Frames(24);  // well past the start of game time
        auto* relay = engine::GameObject::Create("Relay")->AddComponent<CollectorTriggerRelay>();
        relay->maxFrequency = c.maxFrequency;
        int enters = 0;
        int exits = 0;
        relay->actionEnter.AddListener([&] { ++enters; });
        relay->actionExit.AddListener([&] { ++exits; });
        relay->OnTriggerEnter(playerCollider);
        // One second passes inside the trigger. In the first row the second entry then comes 2 s
        // after the first entry but just 1 s after the exit; it is refused, which shows that the
        // exit restarts the wait.
        Frames(8);
        relay->OnTriggerExit(playerCollider);
        // 16 frames are exactly 2 s, so the limit itself already counts as long enough.
        Frames(c.framesBeforeSecondEntry);
        relay->OnTriggerEnter(playerCollider);
        // An exit is reported whatever the limit says: each row counts one, even where the second
        // entry was refused.
        EXPECT_EQ(enters, c.expectedEnters) << c.name;
        EXPECT_EQ(exits, 1) << c.name;
        auto* stranger = engine::GameObject::Create("collector")->AddComponent<engine::SphereCollider>();
        relay->OnTriggerExit(stranger);
        EXPECT_EQ(exits, 1) << "the name is compared exactly";
    }
}

TEST_F(WorldTriggersTest, OnlyAnUntamedRareCreatureOffersItsCapture) {
    struct Case {
        const char* name;
        Animal::UnlockRarity rarity;
        bool tamed;
        bool offered;
    };
    const Case cases[] = {
        {"untamed rare", Animal::UnlockRarity::RARE, false, true},
        {"tamed rare", Animal::UnlockRarity::RARE, true, false},
        {"common", Animal::UnlockRarity::STANDARD, false, false},
    };
    // One offer screen and one squad serve all the rows, so each row has to leave the offer hidden
    // for the next.
    AttemptCapture* offer = MakeScreen<AttemptCapture>("AttemptCapture");
    engine::GameObject* squadHost = engine::GameObject::Create("Squad");
    auto* squad = squadHost->AddComponent<SquadManager>();
    for (const Case& c : cases) {
        Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
        // The first letter of the row's name gives each creature its own id, beast_u, beast_t and
        // beast_c, so one row's tamed state does not reach another.
        animal->type = std::string("beast_") + c.name[0];
        animal->unlockRarity = c.rarity;
        animal->SetTamed(c.tamed ? 1 : 0);
        squad->list.push_back(animal);
        auto* creature = SpawnEntity<WildCreatureCharacter>("Wild", animal->type, [&](WildCreatureCharacter& w) {
            w.currentAnimal = AnimalReference(animal->type);
            w.level = 4;
        });
        // The trigger gets the creature through enemyRef; the collider passed to it only says who
        // came near.
        auto* trigger = engine::GameObject::Create("RareTrigger")->AddComponent<RareCreatureTrigger>();
        trigger->enemyRef = creature;
        auto* upper = engine::GameObject::Create("COLLECTOR")->AddComponent<engine::SphereCollider>();
        trigger->OnTriggerEnter(upper);
        EXPECT_EQ(offer->IsShowing(), c.offered) << c.name << ": the name is compared in lower case";
        trigger->OnTriggerExit(upper);
        // Passes when the offer was never shown, and also when it is still on screen but already
        // hiding.
        EXPECT_FALSE(offer->IsShowing() && !offer->isHiding) << c.name;
        // Lets the hide animation end, so that the next row's IsShowing is not left over from this
        // one.
        FinishClip();
    }
}

TEST_F(WorldTriggersTest, LeavingWhileTheSceneIsTornDownWithdrawsTheOfferWithoutLookingAnythingUp) {
    AttemptCapture* offer = MakeScreen<AttemptCapture>("AttemptCapture");
    engine::GameObject* squadHost = engine::GameObject::Create("Squad");
    auto* squad = squadHost->AddComponent<SquadManager>();
    Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
    animal->type = "thornback";
    animal->unlockRarity = Animal::UnlockRarity::RARE;
    squad->list.push_back(animal);
    auto* creature = SpawnEntity<WildCreatureCharacter>("Wild", animal->type, [&](WildCreatureCharacter& w) {
        w.currentAnimal = AnimalReference(animal->type);
    });
    auto* trigger = engine::GameObject::Create("RareTrigger")->AddComponent<RareCreatureTrigger>();
    trigger->enemyRef = creature;
    trigger->OnTriggerEnter(playerCollider);
    // Without a shown offer, the exit below would have nothing to withdraw and the test would
    // prove nothing.
    ASSERT_TRUE(offer->IsShowing());

    // Quitting ends the managers before the island's creatures; their exits are reported then.
    engine::Object::DestroyImmediate(squadHost);
    // Opened after the squad is destroyed, so it counts what the exits log and nothing from the
    // teardown.
    engine::testing::LogCapture errors;
    trigger->OnTriggerExit(playerCollider);
    EXPECT_EQ(errors.Count(engine::LogType::Error), 0u);
    EXPECT_TRUE(offer->isHiding) << "the offer this trigger made is withdrawn";

    trigger->OnTriggerExit(playerCollider);
    EXPECT_EQ(errors.Count(engine::LogType::Error), 0u) << "a second exit has nothing to withdraw";
}

// The list follows enabling, not creation. It starts as A, B; disabling A leaves B; enabling A
// again gives B, A; destroying B leaves A.
TEST_F(WorldTriggersTest, SpawnLocationsListTheEnabledOnesAndForgetDestroyedOnes) {
    auto* a = engine::GameObject::Create("A")->AddComponent<SpawnerLocation>();
    auto* b = engine::GameObject::Create("B")->AddComponent<SpawnerLocation>();
    a->gameObject()->SetActive(false);
    EXPECT_EQ(SpawnerLocation::Locations().size(), 1u);
    a->gameObject()->SetActive(true);
    ASSERT_EQ(SpawnerLocation::Locations().size(), 2u);
    EXPECT_EQ(SpawnerLocation::Locations().back().get(), a) << "enabled again: at the end";
    engine::Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(SpawnerLocation::Locations().size(), 1u);
}

TEST_F(WorldTriggersTest, TheHapticsTriggerPlaysTheMediumImpact) {
    engine::GameObject::Create("Haptic")->AddComponent<HapticsTrigger>()->PlayMediumHaptics();
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(engine::HapticPatterns::played().size(), 1u);
    EXPECT_EQ(engine::HapticPatterns::played()[0].preset, engine::HapticPatterns::PresetType::MediumImpact);
}

TEST_F(WorldTriggersTest, TheSpeedPadOffersABoostThatMultipliesTheBaseSpeedPerReward) {
    UIRVButton* button = MakeScreen<UIRVButton>("RVButton");
    auto* runner = SpawnEntity<PlayerCharacter>("Runner", "Runner");
    runner->baseSpeed = 4;
    // The collider sits on the runner's own object, which is how the pad gets from the collider to
    // the character whose speed it raises.
    auto* feet = runner->gameObject()->AddComponent<engine::SphereCollider>();
    feet->gameObject()->set_name("Collector");
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<SpeedBoostPad>();
    pad->OnTriggerEnter(feet);
    EXPECT_TRUE(button->IsShowing());
    EXPECT_EQ(button->variant.type, "RV_SpeedBoost");
    ASSERT_TRUE(button->onRewarded);
    // Each reward multiplies the current speed by 1.5, so two take 4 to 6 and then to 9; adding
    // half the starting speed twice would give 8.
    button->onRewarded();
    button->onRewarded();
    EXPECT_FLOAT_EQ(runner->baseSpeed, 9) << "2.25 times the base speed";
    pad->OnTriggerExit(feet);
    EXPECT_TRUE(button->isHiding || !button->IsShowing());
}

TEST_F(WorldTriggersTest, MarkersAreHandedOutInOrderUntilTheListIsReset) {
    auto* markers = engine::GameObject::Create("Markers")->AddComponent<MarkerIncrementer>();
    for (const char* name : {"M0", "M1", "M2"}) markers->markers.emplace_back(engine::GameObject::Create(name)->transform());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(markers->NextMarker(), markers->markers[static_cast<size_t>(i)].get());
    engine::testing::LogCapture capture;
    // The fourth request on three markers returns null and logs a warning; it does not wrap round
    // to the first. Handing out starts over only after ResetMarkers.
    EXPECT_EQ(markers->NextMarker(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "IncrementMarker: Index is out of bounds or markers list is empty."));
    markers->ResetMarkers();
    EXPECT_EQ(markers->NextMarker(), markers->markers[0].get());
}

}  // namespace
