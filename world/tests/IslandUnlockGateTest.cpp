/*
 * Checks a gate that takes currency coin by coin while the player stands in its trigger and
 * unlocks its island when the price is gone. Enter and Leave move the player in and out of the
 * box, and frames of 0.125 s drive the coin waits. What is left to pay is stored under the gate's
 * id after a payment, so a later visit goes on from there. At zero the gate raises
 * onIslandUnlocked, which the fixture records, and then destroys itself. The last test covers when
 * the price becomes visible.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/tests/EconomyFixture.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kIslandUnlockGateSandLand = 2;
// Far outside the gate's box, which is 2 units wide around the origin, so a player parked here
// does not touch it.
const Vector3 kIslandUnlockGateAway{0, 0, -20};

class IslandUnlockGateTest : public WorldFixtureOf<EconomyFixture> {
protected:
    void SetUp() override {
        WorldFixtureOf::SetUp();
        engine::Object::DontDestroyOnLoad(currencies->gameObject());  // the registry outlives the scene change
        Open(kIslandUnlockGateSandLand);
        player = SpawnPlayer();
        player->transform()->set_position(kIslandUnlockGateAway);
        // The gate gets a trigger box but no rigidbody, so this child brings the rigidbody, along
        // with the collider and the tag that the gate's collisionTag asks for. It is kinematic so
        // that physics does not move it away from the player.
        GameObject* collector = GameObject::Create("Collector");
        collector->set_tag("Player");
        collector->transform()->SetParent(player->transform(), false);
        collector->AddComponent<engine::SphereCollider>()->set_radius(0.5f);
        collector->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
        // Records what gates announce as well as what a test raises by hand.
        IslandUnlockGate::onIslandUnlocked.Subscribe([this](Island* paid) { unlocked.push_back(paid); });
    }

    // Builds a gate at the origin with a fresh island. Each call overwrites the island and coin
    // members, so after a second gate they refer to the newer one. The default id 77 also names
    // the stored cost, so a second gate in the same test needs its own id or it would pick up the
    // first one's remainder.
    IslandUnlockGate* MakeGate(int price, const char* currency = "money",
                               const std::function<void(IslandUnlockGate*)>& configure = {}) {
        GameObject* islandObject = GameObject::Create("Island");
        island = islandObject->AddComponent<Island>();
        island->_islandId = 9;
        island->scene = IslandScene::SandLand;
        GameObject* object = GameObject::Create("Gate");
        // Held inactive until configure has run, so overrides such as id or a prerequisite are in
        // place when the gate wakes.
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->set_isTrigger(true);
        box->set_size({2, 2, 2});
        auto* gate = object->AddComponent<IslandUnlockGate>();
        gate->id = 77;
        gate->originalCost = price;
        gate->parentIsland = island;
        gate->collisionTag = "Player";
        gate->currencyType = CurrencyReference(currency);
        coin = GameObject::Create("Coin");
        coin->SetActive(false);
        gate->coinPrefab = coin;
        gate->progressIMG = GameObject::Create("Fill")->AddComponent<engine::Image>();
        gate->costTxt = GameObject::Create("Cost")->AddComponent<engine::Text>();
        gate->visualDisplay = GameObject::Create("Display")->AddComponent<engine::CanvasGroup>();
        if (configure) configure(gate);
        object->SetActive(true);
        return gate;
    }
    // Replaces the balance instead of adding to it, so the expected amounts start from this
    // figure.
    void Money(double amount) { player->currencies->money->Set(amount, true, false); }
    // The frame run here lets the trigger notice the player and counts towards the coin wait, so
    // timings in the tests are one frame longer than their own Frames calls suggest.
    void Enter() {
        player->transform()->set_position(Vector3::zero);
        Frames(1);
    }
    void Leave() {
        player->transform()->set_position(kIslandUnlockGateAway);
        Frames(1);
    }
    // The default -99 cannot be mistaken for a stored cost, so it tells "nothing paid yet" from a
    // stored 0.
    static int Cost(int id = 77) { return SecurePrefs::GetInt("Gate." + std::to_string(id) + ".currentCost", -99); }
    // Runs frames until the gate has stopped paying.
    void UntilIdle(const IslandUnlockGate* gate) {
        // A paid gate destroys itself, so the loop watches it through a Ref and stops when that
        // turns empty. The limit of 4000 frames, 500 s of game time, keeps a gate that never stops
        // from hanging the test.
        engine::Ref<const IslandUnlockGate> ref(gate);
        for (int i = 0; i < 4000 && ref && ref->IsPaying(); ++i) Frames(1);
    }

    PlayerCharacterBase* player = nullptr;
    Island* island = nullptr;
    GameObject* coin = nullptr;
    std::vector<Island*> unlocked;
};

// Three coins pay a price of 5 down to 2, so the bar stands at 3 / 5 = 0.6 and no unlock is
// announced.
TEST_F(IslandUnlockGateTest, APartPaymentIsStoredAndTheNextVisitGoesOnWithTheFormulaWait) {
    IslandUnlockGate* gate = MakeGate(5);
    Money(3);
    Frames(1);
    EXPECT_EQ(gate->costTxt->text(), "5");
    Enter();
    EXPECT_TRUE(gate->IsPaying());
    Frames(3);  // 0.5 s: the first coin waits 0.6 s
    EXPECT_EQ(Cost(), -99);
    // Six frames since the entry make 0.75 s, past the first wait, so one coin is taken and 4
    // remain.
    Frames(2);
    EXPECT_EQ(Cost(), 4);
    UntilIdle(gate);
    EXPECT_EQ(Cost(), 2);
    EXPECT_EQ(player->currencies->money->Amount(), 0);
    EXPECT_TRUE(unlocked.empty());
    // The stored cost drops when a coin is taken, but the label and the bar follow when it
    // arrives, hence the extra frames before reading them.
    Frames(4);  // the last coins land
    EXPECT_EQ(gate->costTxt->text(), "2");
    EXPECT_FLOAT_EQ(gate->progressIMG->fillAmount(), 0.6f);

    Leave();
    Money(10);
    Enter();
    Frames(7);  // 1 s: the formula wait is 3 x 2 / 5 = 1.2 s, not the first 0.6 s
    EXPECT_EQ(Cost(), 2);
    // Ten frames since the entry make 1.25 s, just past the 1.2 s wait.
    Frames(2);
    EXPECT_EQ(Cost(), 1);
    UntilIdle(gate);
    EXPECT_EQ(unlocked, std::vector<Island*>{island});
    EXPECT_EQ(player->currencies->money->Amount(), 8);
}

TEST_F(IslandUnlockGateTest, PaidInFullTheGateAnnouncesCountsMirrorsAndGoes) {
    auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
    objective->type = "PayGate";
    objective->target = 1;
    // Held as a Ref because the finished gate is destroyed, and the last line of the test has to
    // look at it afterwards.
    engine::Ref<IslandUnlockGate> gate = MakeGate(5, "money", [&](IslandUnlockGate* g) {
        g->onCompletedMissionObjective = objective;
    });
    Money(20);
    Enter();
    UntilIdle(gate.get());
    EXPECT_EQ(unlocked, std::vector<Island*>{island});
    EXPECT_TRUE(island->IsUnlocked());
    EXPECT_TRUE(objective->IsComplete());
    EXPECT_EQ(Cost(), 0);
    // The price is taken once and the surplus stays: 20 - 5 = 15.
    EXPECT_EQ(player->currencies->money->Amount(), 15);
    Frames(1);
    EXPECT_FALSE(gate);
}

// With a price of 50 the chunks come out even: 41 single coins, then 2, 3 and 4 make exactly 50.
TEST_F(IslandUnlockGateTest, ChunksGrowWithThePaceButNeverTakeMoreThanIsLeft) {
    IslandUnlockGate* gate = MakeGate(50);
    Money(1000);
    Enter();
    UntilIdle(gate);
    EXPECT_EQ(Cost(), 0);
    EXPECT_EQ(player->currencies->money->Amount(), 950);
    EXPECT_EQ(unlocked.size(), 1u);

    IslandUnlockGate* big = MakeGate(100, "money", [](IslandUnlockGate* g) { g->id = 79; });
    // The player still stands at the origin, where the new gate appears. Leaving first ends
    // whatever visit that began, so the full payment starts from a fresh entry and a balance of
    // 1000.
    Frames(1);
    Leave();
    Money(1000);
    Enter();
    // 41 single coins, then 2, 3, ...: 41 + 2 + 3 + ... + 10 = 95, then the last 5 at once.
    UntilIdle(big);
    // After the chunk of 10 the next would be 11, but 5 remain, so 5 are taken and the cost ends
    // at 0 instead of below it.
    EXPECT_EQ(Cost(79), 0);
    EXPECT_EQ(player->currencies->money->Amount(), 900);
}

// Funds are checked at the moment of entry, so money that arrives during a visit starts nothing,
// even after ten frames.
TEST_F(IslandUnlockGateTest, EnteringWithNothingToPayStartsNothingUntilTheNextEntry) {
    IslandUnlockGate* gate = MakeGate(5);
    Money(0);
    Enter();
    EXPECT_TRUE(gate->PlayerInside());
    EXPECT_FALSE(gate->IsPaying());
    Money(10);
    Frames(10);
    EXPECT_FALSE(gate->IsPaying()) << "still the same visit";
    Leave();
    EXPECT_FALSE(gate->PlayerInside());
    Enter();
    EXPECT_TRUE(gate->IsPaying());
}

TEST_F(IslandUnlockGateTest, AGateInAnotherCurrencyChecksAndTakesThatCurrency) {
    IslandUnlockGate* gate = MakeGate(3, "gems");
    Money(100);
    Enter();
    EXPECT_FALSE(gate->IsPaying()) << "money does not pay for a gems gate";
    Leave();
    // Gems cover the price with 2 to spare, and the unchanged 100 money shows that nothing was
    // charged in the wrong currency.
    player->currencies->gems->Set(5, true, false);
    Enter();
    UntilIdle(gate);
    EXPECT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(player->currencies->gems->Amount(), 2);
    EXPECT_EQ(player->currencies->money->Amount(), 100);
}

TEST_F(IslandUnlockGateTest, LeavingStopsThePaymentAndAStoredZeroUnlocksOnTheNextEntry) {
    IslandUnlockGate* gate = MakeGate(5);
    Money(10);
    Enter();
    Frames(5);
    EXPECT_EQ(Cost(), 4);
    Leave();
    EXPECT_FALSE(gate->IsPaying());
    // Five seconds is many times the coin wait, so a payment that went on after the player left
    // would show in the stored cost.
    Frames(40);
    EXPECT_EQ(Cost(), 4);
    EXPECT_EQ(gate->costTxt->text(), "4") << "the coin in flight landed";

    // Written while the gate is alive, which shows that it reads the stored cost again on entry.
    // No coin is taken for it: the balance stays at 10 - 1 = 9.
    SecurePrefs::SetInt("Gate.77.currentCost", 0);
    Enter();
    Frames(4);
    EXPECT_EQ(unlocked.size(), 1u) << "straight to the finish";
    EXPECT_EQ(player->currencies->money->Amount(), 9);
}

TEST_F(IslandUnlockGateTest, ThePriceShowsOnlyOnceItsPrerequisitesAreMet) {
    auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
    objective->type = "First";
    objective->target = 1;
    IslandUnlockGate* byMission = MakeGate(5, "money", [&](IslandUnlockGate* g) {
        g->prerequisteMissionObjective = objective;
    });
    EXPECT_EQ(byMission->visualDisplay->alpha(), 0.0f);
    // No frame runs between the increment and the check, so the display has to react inside the
    // completion event.
    objective->Increment();
    EXPECT_EQ(byMission->visualDisplay->alpha(), 1.0f);

    GameObject* previousObject = GameObject::Create("Previous");
    auto* previous = previousObject->AddComponent<Island>();
    previous->_islandId = 3;
    previous->scene = IslandScene::SandLand;
    IslandUnlockGate* byIsland = MakeGate(5, "money", [&](IslandUnlockGate* g) {
        g->id = 78;
        g->prerequisteIsland = previous;
    });
    EXPECT_EQ(byIsland->visualDisplay->alpha(), 0.0f);
    // MakeGate has just replaced the island member, so this raises the new gate's own island,
    // which is not the prerequisite it waits for.
    IslandUnlockGate::onIslandUnlocked.Raise(island);
    EXPECT_EQ(byIsland->visualDisplay->alpha(), 0.0f) << "another island";
    IslandUnlockGate::onIslandUnlocked.Raise(previous);
    EXPECT_EQ(byIsland->visualDisplay->alpha(), 1.0f);
}

}  // namespace
