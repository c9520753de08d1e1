/*
 * Checks a zone that heals the followers of a player standing in it, at a rate read from a stat
 * upgrade. The fixture builds a squad of two followers, one hurt and one knocked out, and a zone
 * wired to the upgrade and a particle system. The tests report entry and exit by calling the zone
 * directly, then step frames at 60 per second and compare health with the rate times the elapsed
 * time. Healed health must also reach the animal health database, which stores it as a fraction.
 */
#include <gtest/gtest.h>

#include "creatures/tests/CreatureFixture.h"
#include "foundation/world/HealZone.h"
#include "progression/upgrades/StatUpgradeScriptable.h"

namespace {

using creatures_test::CreatureFixture;

// Sixty steps of this length make one second, so a rate per second can be read straight off the
// health gained.
constexpr float k60Fps = 1.0f / 60.0f;

class HealZoneTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        fox = MakeAnimal("fox");
        owl = MakeAnimal("owl");
        fox->SetTamed(1);
        owl->SetTamed(1);
        MakeSquad({fox, owl}, {{"s0"}, {"s1"}});
        player = MakePlayer(2);
        // Follower i takes squad slot i, and the followers vector has the same order, so index 0
        // is the fox and index 1 the owl throughout.
        for (int i = 0; i < 2; ++i) {
            SquadFollower* follower = MakeFollower("Helper" + std::to_string(i), player->squad.get(), i == 0 ? "fox" : "owl");
            follower->AssignSlot(i);
            followers.push_back(follower);
        }
        upgrade = engine::ScriptableObject::CreateInstance<StatUpgradeScriptable>();
        upgrade->affectMode = Vanto::Core::CostMode::PRESET_VALUES;
        // Level 0 heals 10 points a second and level 1 heals 20.
        upgrade->presetAffects = {10, 20};
        engine::GameObject* host = engine::GameObject::Create("HealZone");
        // The host is activated only after the upgrade and particles are assigned, so the zone
        // starts up with both.
        host->SetActive(false);
        zone = host->AddComponent<HealZone>();
        zone->statUpgrade = upgrade;
        zone->healParticles = engine::GameObject::Create("Particles")->AddComponent<engine::ParticleSystem>();
        host->SetActive(true);
        Step(3, k60Fps);
        // Health is set after the start-up frames, so the tests begin from exactly 50, 0 and 40
        // whatever those frames did.
        SetHealth(Follower(0), 50);
        SetHealth(Follower(1), 0);
        SetHealth(player, 40);
    }

    // Reads through the follower's character, so it may be called only once that character exists.
    HealthComponent* Follower(int index) { return followers[static_cast<size_t>(index)]->followerCharacter->Health.get(); }
    static void SetHealth(HealthComponent* health, double value) {
        // The maximum goes first, so that the value is applied against a limit of 100.
        health->SetMaxHealth(100, false);
        health->SetHealth(value);
    }
    static void SetHealth(CharacterBase* character, double value) { SetHealth(character->Health.get(), value); }
    double Cached(Animal* animal) const { return AnimalHealthDatabase::instance()->GetCachedHealth(animal); }

    Animal* fox = nullptr;
    Animal* owl = nullptr;
    PlayerCharacter* player = nullptr;
    std::vector<SquadFollower*> followers;
    StatUpgradeScriptable* upgrade = nullptr;
    HealZone* zone = nullptr;
};

TEST_F(HealZoneTest, FollowersOfThePlayerInsideHealAtTheStatRateUpToTheirMaximum) {
    zone->OnPlayerEnteredArea(player->gameObject());

    // One second at level 0 takes the fox from 50 to 60, which is 0.6 of its maximum.
    Step(60, k60Fps);
    EXPECT_NEAR(Follower(0)->health, 60, 1e-3);
    EXPECT_NEAR(Cached(fox), 0.6, 1e-4) << "the table keeps the healed fraction";
    EXPECT_EQ(Follower(1)->health, 0) << "a knocked-out follower is not revived";
    EXPECT_EQ(Cached(owl), 0) << "but its fraction is stored";
    EXPECT_EQ(player->Health->health, 40) << "the player's own health is left alone";

    upgrade->_level = 1;
    Step(60, k60Fps);
    EXPECT_NEAR(Follower(0)->health, 80, 1e-3) << "the raised level heals faster from the next frame";
    // Two more seconds at 20 would reach 120, so the exact 100 shows the cap.
    Step(120, k60Fps);
    EXPECT_EQ(Follower(0)->health, 100);
}

TEST_F(HealZoneTest, NoPlayerInsideOrADeadOneOrNoUpgradeHealsNothing) {
    // A follower standing in the zone on its own.
    zone->OnPlayerEnteredArea(followers[0]->gameObject());
    Step(30, k60Fps);
    EXPECT_EQ(Follower(0)->health, 50);

    SetHealth(player, 0);
    zone->OnPlayerEnteredArea(player->gameObject());
    // The player has health again but has not entered anew, so the state at the moment of entry is
    // what counts.
    SetHealth(player, 40);
    Step(30, k60Fps);
    EXPECT_EQ(Follower(0)->health, 50) << "entered dead: not counted as inside";

    zone->OnPlayerExitedArea(player->gameObject());
    // The player is alive on this entry, which leaves the absent upgrade as the only reason for no
    // healing.
    zone->statUpgrade = nullptr;
    zone->OnPlayerEnteredArea(player->gameObject());
    Step(30, k60Fps);
    EXPECT_EQ(Follower(0)->health, 50);
}

TEST_F(HealZoneTest, LeavingStopsTheHealing) {
    zone->OnPlayerEnteredArea(player->gameObject());
    Step(30, k60Fps);
    zone->OnPlayerExitedArea(player->gameObject());
    // Half a second at 10 a second gives 55; this value is kept to show that the next half second
    // adds nothing.
    const double healed = Follower(0)->health;
    Step(30, k60Fps);
    EXPECT_NEAR(healed, 55, 1e-3);
    EXPECT_EQ(Follower(0)->health, healed);
    EXPECT_TRUE(zone->charactersInside.empty());
}

TEST_F(HealZoneTest, TheParticlesRunWhileACharacterInteractionIsUnderWay) {
    EXPECT_FALSE(zone->healParticles->emission().enabled);
    // The trigger callbacks take colliders, so the player and a helper each get one and the
    // physics step is not needed to report contact.
    auto* playerCollider = player->gameObject()->AddComponent<engine::SphereCollider>();
    auto* helperCollider = followers[0]->gameObject()->AddComponent<engine::SphereCollider>();

    zone->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(zone->healParticles->emission().enabled);
    zone->OnTriggerEnter(helperCollider);
    zone->OnTriggerExit(helperCollider);
    EXPECT_TRUE(zone->healParticles->emission().enabled) << "a helper is no interactor: it neither begins nor finishes";
    zone->OnTriggerExit(playerCollider);
    EXPECT_FALSE(zone->healParticles->emission().enabled) << "the player's finish leaves at most one object in the area";
    Step(60, k60Fps);
    EXPECT_EQ(Follower(0)->health, 50) << "healing stopped with the exit";
}

}  // namespace
