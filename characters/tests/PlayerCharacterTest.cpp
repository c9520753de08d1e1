/*
 * Plays out the life of the player and of hostile characters on a walkable plane: movement by
 * stick, freezing, death and respawn, bonuses, saving and combat. A test spawns characters through
 * the fixture, sets sticks, modules or weapons by hand, then advances time with Step; a kFrame
 * step is a quarter of a second, so the frame counts in the tests are really durations. The
 * spawned player becomes the shared localPlayer, which the money reader here looks up. Spawning
 * alone does not start a character: the first Step does, so most checks come after one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "ads/boosts/CoinMultiplierPopup.h"
#include "ads/boosts/SpeedBoostPopup.h"
#include "characters/character/AICharacterBase.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/levels/LevelComponent.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "foundation/camera/VirtualJoystick.h"
#include "foundation/save/SaveStore.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/save/SaveSyncGame.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "world/islands/Island.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kPlayerCharacterTolerance = 1e-3f;

class PlayerCharacterTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // Scripted pointer positions are in pixels, so the screen size is fixed to give them the
        // same meaning on any machine.
        engine::Screen::SetResolution(800, 600);
    }
    // The game side of the platform copy, as the save sync reads it: each copy reads the money once.
    struct MoneyReads : KorrinSDK::SaveSyncGame {
        // Returns the amount and also logs it, so the length of reads is the number of copies
        // made. A missing player, wallet or money currency is logged as -1 rather than skipped,
        // which keeps a copy made too early visible to the test.
        std::optional<double> MoneyAmount() override {
            PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
            auto money = player && player->currencies ? player->currencies->GetCurrency("money") : nullptr;
            reads.push_back(money ? money->Amount() : -1);
            return reads.back();
        }
        std::vector<double> reads;
    };

    // The game's player standing on the plane, moved by a character controller.
    PlayerCharacter* SpawnPlayer(Vector3 position = {}, bool withWallet = false) {
        // The currency database is created and filled ahead of the player, so it already exists
        // when the player's wallet module comes up. Without a wallet neither is needed, and the
        // module is switched off below.
        if (withWallet) {
            auto* registry = GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
            for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
                registry->list.emplace_back(currency);
        }
        return Spawn<PlayerCharacter>("Player", position, [withWallet](PlayerCharacter* p) {
            p->useCurrencyInventoryModule = withWallet;
            // Feet at the position, on the walkable plane.
            p->gameObject()->AddComponent<engine::CharacterController>()->set_center({0, 1, 0});
        });
    }
    // A main camera turned a quarter to the right: its forward is the world's +x, its right -z.
    static void TurnedCamera() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->set_tag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    }
    // A stick that takes no input of its own: its deflection is set by the test.
    static VirtualJoystick* HeldStick(Vector2 deflection) {
        GameObject* host = GameObject::Create("Stick");
        // Left inactive for good: the component's own callbacks then stay out of the way and do
        // not overwrite the direction and isMoving set below.
        host->SetActive(false);
        auto* stick = host->AddComponent<VirtualJoystick>();
        stick->direction = {deflection.x, deflection.y, 0};
        stick->isMoving = true;
        return stick;
    }
    float Speed(const CharacterBase* c) const { return c->animation->animator->GetFloat("Speed"); }
};

TEST_F(PlayerCharacterTest, AScriptedJoystickDragWalksThePlayerAlongTheCamerasAxes) {
    TurnedCamera();
    GameObject* host = GameObject::Create("Joystick");
    // Inactive until useUI and root are set, so that the stick wakes with its final configuration.
    host->SetActive(false);
    auto* stick = host->AddComponent<VirtualJoystick>();
    stick->useUI = false;
    stick->root = GameObject::Create("Root")->AddComponent<engine::RectTransform>();
    stick->root->set_sizeDelta({200, 200});  // full deflection 50 pixels out
    host->SetActive(true);
    PlayerCharacter* player = SpawnPlayer();
    player->joystick = stick;
    Step();

    InputInjector::PointerDown({300, 200});
    // The press gets a frame of its own, so the stick takes its origin there before the pointer
    // moves away.
    Step(1, kFrame);
    // The drag covers 100 pixels, twice the 50 needed, so the stick is at full deflection.
    InputInjector::PointerMove({300, 300});  // straight up the screen: the camera's forward
    // Four frames make one second, so at a base speed of 5 the player can cover at most 5 units;
    // the looser lower bound of 3 leaves room for getting under way.
    Step(4, kFrame);
    const Vector3 walked = player->transform()->position();
    EXPECT_GT(walked.x, 3.0f) << "about 5 units a second along +x";
    EXPECT_LE(walked.x, 5.0f + kPlayerCharacterTolerance);
    EXPECT_NEAR(walked.z, 0, kPlayerCharacterTolerance);
    EXPECT_NEAR(walked.y, 0, 0.05f) << "stands on the ground";
    EXPECT_NEAR(Speed(player), 1, 0.01f) << "the blend is the speed over the base speed";
    EXPECT_GT(engine::Vector3::Dot(player->transform()->forward(), Vector3(1, 0, 0)), 0.9f)
        << "it turns toward where it walks";

    InputInjector::PointerUp({300, 300});
    // The release needs a frame to reach the player; the position is sampled after it, and three
    // more frames must leave it unchanged.
    Step(1, kFrame);
    const Vector3 stopped = player->transform()->position();
    Step(3, kFrame);
    EXPECT_NEAR(engine::Vector3::Distance(player->transform()->position(), stopped), 0, kPlayerCharacterTolerance);
    EXPECT_NEAR(Speed(player), 0, kPlayerCharacterTolerance);
}

TEST_F(PlayerCharacterTest, TheStickMovesOnlyWhileATouchIsHeld) {
    TurnedCamera();
    PlayerCharacter* player = SpawnPlayer();
    player->joystick = HeldStick({1, 0});  // the camera's right: the world's -z
    Step();

    // The stick already reports full deflection here, so standing still shows that the player also
    // asks for a held touch.
    Step(2, kFrame);
    EXPECT_NEAR(player->transform()->position().z, 0, kPlayerCharacterTolerance) << "no touch: the deflection is ignored";

    InputInjector::PointerDown({100, 100});
    Step(2, kFrame);
    EXPECT_NEAR(player->transform()->position().z, -2.5f, kPlayerCharacterTolerance) << "5 units a second for 0.5 s";
    EXPECT_NEAR(player->transform()->position().x, 0, kPlayerCharacterTolerance);
    EXPECT_NEAR(player->transform()->position().y, 0, 0.01f);

    // The pointer stays down from here to the end of the test, so the halt comes from the freeze
    // and walking resumes without a new touch.
    player->SetFrozen(true);
    Step(2, kFrame);
    EXPECT_NEAR(player->transform()->position().z, -2.5f, kPlayerCharacterTolerance) << "frozen: input ignored";
    EXPECT_EQ(Speed(player), 0);
    player->SetFrozen(false);
    // One more frame at full speed adds 5 x 0.25 = 1.25 units, taking z from -2.5 to -3.75.
    Step(1, kFrame);
    EXPECT_NEAR(player->transform()->position().z, -3.75f, kPlayerCharacterTolerance);
}

TEST_F(PlayerCharacterTest, TheFrozenMarkerShowsWhileFrozenAndTheLookTurnsFlat) {
    PlayerCharacter* player = SpawnPlayer();
    GameObject* marker = GameObject::Create("Frozen");
    marker->SetActive(false);
    player->frozenMarker = marker;
    Step();
    // From the origin, the point (0, 5, -3) is flattened to (0, 0, -3), which gives a forward of
    // (0, 0, -1) with no upward tilt.
    player->SetFrozen(true, Vector3(0, 5, -3));
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(player->IsFrozen);
    const Vector3 forward = player->transform()->forward();
    EXPECT_NEAR(forward.y, 0, kPlayerCharacterTolerance) << "the look point is held at the character's height";
    EXPECT_NEAR(forward.z, -1, kPlayerCharacterTolerance);
    player->SetFrozen(false);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerCharacterTest, ADeadPlayerPlaysDeathAndRespawnsWhereItWoke) {
    PlayerCharacter* player = SpawnPlayer({2, 0, 3});
    Step();
    // Moved well away from the spawn point, so that the later position check can tell a respawn at
    // the waking place from one at the place of death.
    player->Teleport({10, 0, 10});
    ASSERT_GT(player->Health->maxHealth, player->baseHealth - 1) << "health starts at the base";
    // A single hit of the full maximum leaves no health, whatever the base value is.
    player->Health->TakeDamage(player->Health->maxHealth, nullptr, DamageType::DEFAULT);
    ASSERT_TRUE(player->IsDead());
    Step(1, kFrame);
    EXPECT_TRUE(player->animation->animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    // With the frame above this makes 1.75 seconds since death, by which time the respawn must
    // have happened; after the first 0.25 seconds the death animation was still playing.
    Step(6, kFrame);
    EXPECT_FALSE(player->IsDead());
    EXPECT_DOUBLE_EQ(player->Health->health, player->baseHealth);
    EXPECT_NEAR(engine::Vector3::Distance(player->transform()->position(), Vector3(2, 0, 3)), 0, 0.05f);

    player->Respawn();  // alive: nothing
    EXPECT_NEAR(engine::Vector3::Distance(player->transform()->position(), Vector3(2, 0, 3)), 0, 0.05f);
}

TEST_F(PlayerCharacterTest, FallingOffTheWorldPutsThePlayerOnTheStarterIsland) {
    PlayerCharacter* player = SpawnPlayer();
    Step();
    // Just under the height of -8 that the next check uses, so the fall needs no simulated
    // seconds.
    player->Teleport({0, -8.5f, 0});
    Step(1, kFrame);
    EXPECT_LT(player->transform()->position().y, -8) << "no starter island: nothing happens";

    GameObject* host = GameObject::Create("Starter");
    // Activated only once starterIsland and unlockedIsland are set, so the island wakes already
    // marked as the starter.
    host->SetActive(false);
    auto* island = host->AddComponent<Island>();
    island->starterIsland = true;
    island->unlockedIsland = GameObject::Create("Open half");
    // The player is put at the position of the unlocked half, not at that of the island object,
    // which stays where it was created.
    island->unlockedIsland->transform()->set_position({10, 0, 10});
    host->SetActive(true);
    // The player is still below the world from before, so the rescue follows from the island
    // appearing, without another fall.
    Step(2, kFrame);
    EXPECT_NEAR(Vector3::Distance(player->transform()->position(), {10, 0, 10}), 0, 0.05f);
}

TEST_F(PlayerCharacterTest, ActionsWaitForThePlayerAndForItsAnimator) {
    std::vector<std::string> ran;
    // Queued while no player exists yet; the call is static, so the action has to be kept until
    // one has started.
    PlayerCharacterBase::WhenLocalPlayerReady([&ran] { ran.push_back("player"); });
    CharacterBase* still = Spawn<CharacterBase>("Statue", {}, [](CharacterBase* c) {
        c->useCurrencyInventoryModule = false;
        // Without the animation module this character never gets an animator, so its action stays
        // in the pending list, as the last check confirms.
        c->useCharacterAnimation = false;
    });
    still->WhenAnimationReady([&ran] { ran.push_back("statue"); });
    PlayerCharacter* player = SpawnPlayer();
    player->WhenAnimationReady([&ran] { ran.push_back("animator"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the start step";
    Step();
    // The animator action runs first although the player action was queued earlier: the order
    // follows the stages of starting, not the order of the calls.
    EXPECT_EQ(ran, (std::vector<std::string>{"animator", "player"}));
    // The player and its animator are ready by now, so both actions run inside the call and bring
    // the two earlier entries to four.
    PlayerCharacterBase::WhenLocalPlayerReady([&ran] { ran.push_back("at once"); });
    player->WhenAnimationReady([&ran] { ran.push_back("at once too"); });
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_TRUE(still->pendingAnimationActions.size() == 1) << "without its animator it never runs";
}

TEST_F(PlayerCharacterTest, ACoinBonusLastsThirtySecondsFromTheLatestOne) {
    PlayerCharacter* player = SpawnPlayer();
    Step();
    CoinMultiplierPopup::onMultipleBonusCollected.Raise(2);
    EXPECT_FLOAT_EQ(player->coinMultiplier, 2);
    // The second bonus arrives while the first still has 10 seconds left and replaces it: the
    // multiplier becomes 3, not 2 x 3.
    Step(80, kFrame);  // 20 s
    CoinMultiplierPopup::onMultipleBonusCollected.Raise(3);
    Step(60, kFrame);  // 35 s after the first: its wait no longer ends the second bonus
    EXPECT_FLOAT_EQ(player->coinMultiplier, 3);
    // 60 and 62 frames make 30.5 seconds since the second bonus, just past its end, and the
    // multiplier falls back to 1.
    Step(62, kFrame);  // past 30 s after the second
    EXPECT_FLOAT_EQ(player->coinMultiplier, 1);
}

TEST_F(PlayerCharacterTest, TheSpeedBoostScalesTheUnboostedSpeed) {
    PlayerCharacter* player = SpawnPlayer();
    Step();
    EXPECT_FLOAT_EQ(player->unboostedBaseSpeed, 5);
    SpeedBoostPopup::onSpeedBoostUpdate.Raise(true);
    // The boost multiplies by 1.75: 5 x 1.75 = 8.75. Switching it off returns to the unboosted 5.
    EXPECT_FLOAT_EQ(player->baseSpeed, 8.75f);
    SpeedBoostPopup::onSpeedBoostUpdate.Raise(false);
    EXPECT_FLOAT_EQ(player->baseSpeed, 5);
    // A static call that reaches the spawned player, doubling the 5 that is in force after the
    // boost has ended.
    PlayerCharacter::MultiplyBaseSpeed(2);
    EXPECT_FLOAT_EQ(player->baseSpeed, 10);
}

TEST_F(PlayerCharacterTest, MoneyChangesCloseTogetherMakeOnePlatformCopy) {
    auto game = std::make_shared<MoneyReads>();
    // Installed before the player spawns, so that no copy can be read by anything but this
    // recorder.
    KorrinSDK::SaveSyncGame::Install(game);
    PlayerCharacter* player = SpawnPlayer({}, true);
    Step();
    ASSERT_NE(player->currencies.get(), nullptr);
    auto money = player->currencies->GetCurrency("money");
    ASSERT_NE(money, nullptr);
    money->Add(10, false, false);
    Step(4, kFrame);
    // Comes one second after the first change and restarts the wait. Otherwise the first change
    // would already have caused a copy by the 3.75 seconds at which reads is still expected to be
    // empty.
    money->Add(5, false, false);
    Step(11, kFrame);  // 2.75 s after the second change
    EXPECT_TRUE(game->reads.empty());
    // Now 3.25 seconds after the second change, so the wait has run out. The amount is read at
    // that moment, which is why one copy covers both additions.
    Step(2, kFrame);
    ASSERT_EQ(game->reads.size(), 1u);
    EXPECT_DOUBLE_EQ(game->reads[0], money->Amount());
}

TEST_F(PlayerCharacterTest, PausingSavesTheRecordThatTheNextPlayerLoads) {
    auto spawn = [this] {
        return Spawn<PlayerCharacter>("Player", {}, [](PlayerCharacter* p) {
            p->useCurrencyInventoryModule = false;
            p->useLevelXPModule = true;
        });
    };
    PlayerCharacter* player = spawn();
    Step();
    ASSERT_NE(player->levelXP.get(), nullptr);
    player->levelXP->level = 5;  // changed without saving
    player->levelXP->xp = 2;
    // The test never calls Save, so the level of 5 in the store can only have been written by the
    // change of pause state.
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    EXPECT_EQ(engine::Json::parse(SaveStore::Get<std::string>("Player", "saveData", "{}"))["levelxp"]["level"], 5);

    // Losing focus is tried in the same way: the level is again changed directly, and the next
    // player must load 6 together with the xp of 2 set earlier.
    player->levelXP->level = 6;
    engine::Engine::SetFocused(false);
    engine::Engine::SetFocused(true);
    engine::Object::Destroy(player->gameObject());
    // Lets the destruction go through before the successor is spawned, so that localPlayer ends up
    // as the new player and not the old one.
    Step();
    PlayerCharacter* next = spawn();
    Step();
    EXPECT_EQ(next->levelXP->level, 6);
    EXPECT_EQ(next->levelXP->xp, 2);
    EXPECT_DOUBLE_EQ(next->Health->health, next->Health->maxHealth) << "health is not saved: it starts full";
    EXPECT_EQ(PlayerCharacter::localPlayer.get(), next);
}

// ---- Hostile characters ---------------------------------------------------------------------

class HostileTest : public PlayerCharacterTest {
protected:
    HostileAICharacter* SpawnHostile(Vector3 position) {
        auto* hostile = Spawn<HostileAICharacter>("Hostile", position, [](HostileAICharacter* h) {
            h->useCurrencyInventoryModule = false;
            h->useCharacterEquipmentModule = true;
            h->gameObject()->AddComponent<engine::NavMeshAgent>();
        });
        // The weapon decides whether the hostile fights at all, since an unarmed one never aggros.
        // It strikes from up to 1.5 units, deals its damage at once, and then waits 0.5 seconds,
        // two frames, before going on.
        Weapon* weapon = engine::ScriptableObject::CreateInstance<Weapon>();
        weapon->attackDistance = 1.5f;
        weapon->damageTiming = Weapon::DamageTiming::INSTANT;
        weapon->animationSequence = "";
        weapon->delayAfterAttackFinished = 0.5f;
        hostile->equipment->Equip("weapon", weapon);
        return hostile;
    }
};

TEST_F(HostileTest, TheAggroRadiusIsStrictAndIgnoresAFrozenPlayer) {
    PlayerCharacter* player = SpawnPlayer();
    // The aggro radius is 3: at 2.9 this hostile is inside it, while the next one stands exactly
    // on it and is left out.
    HostileAICharacter* hostile = SpawnHostile({2.9f, 0, 0});
    HostileAICharacter* edge = SpawnHostile({0, 0, 3.0f});
    Step();
    EXPECT_TRUE(hostile->CheckAggro());
    EXPECT_EQ(hostile->target.get(), player);
    EXPECT_FALSE(edge->CheckAggro()) << "exactly at the radius";
    player->SetFrozen(true);
    // The target found above is cleared, so the refusal is tested from a hostile that holds none.
    hostile->target = nullptr;
    EXPECT_FALSE(hostile->CheckAggro());
    player->SetFrozen(false);
    hostile->equipment->slots.clear();
    EXPECT_FALSE(hostile->CheckAggro()) << "unarmed hostiles never aggro";
}

TEST_F(HostileTest, AnAggroedHostileChasesAndHitsUntilThePlayerDies) {
    PlayerCharacter* player = SpawnPlayer();
    player->baseHealth = 25;
    // At 2.5 units it is inside the aggro radius of 3 but outside the weapon's reach of 1.5, so it
    // must walk before it can strike.
    HostileAICharacter* hostile = SpawnHostile({2.5f, 0, 0});
    Step();
    // baseHealth was changed after spawning, and this call brings the health in line with the new
    // 25.
    player->RefreshStats();
    ASSERT_DOUBLE_EQ(player->Health->health, 25);
    Step(1, kFrame);
    EXPECT_EQ(hostile->jobRunner->GetCurrentJob()->GetName(), "Move To Object");
    Step(8, kFrame);
    EXPECT_LT(player->Health->health, 25) << "it reached the player and struck";
    EXPECT_LT(engine::Vector3::Distance(hostile->transform()->position(), player->transform()->position()), 2.0f);

    // Each strike is one Damage of 11 (the level-0 damage of the balance settings); the third kills, and once its swing ends the hostile waits
    // for a living player again.
    int deaths = 0;
    player->Health->onDeath.Subscribe([&deaths] { ++deaths; });
    // 25 falls to 14, then 3, then nothing. The limit of 40 frames, ten seconds, keeps a hostile
    // that stops striking from hanging the test.
    for (int frame = 0; frame < 40 && deaths == 0; ++frame) Step(1, kFrame);
    ASSERT_EQ(deaths, 1);
    // Three frames, 0.75 seconds, outlast the weapon's 0.5 second delay, yet are short enough that
    // the player has not respawned.
    Step(3, kFrame);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(hostile->jobRunner->GetCurrentJob()->GetName(), "Wait Job");
    EXPECT_EQ(hostile->target.get(), nullptr);
    EXPECT_EQ(HostileAICharacter::GetNearest({2.5f, 0, 0}, false), hostile);
    hostile->Health->TakeDamage(hostile->Health->maxHealth, nullptr, DamageType::DEFAULT);
    EXPECT_EQ(HostileAICharacter::GetNearest({2.5f, 0, 0}, true), nullptr) << "dead hostiles are skipped";
    EXPECT_EQ(hostile->jobRunner->GetCurrentJob(), nullptr) << "death clears the jobs";
    EXPECT_FALSE(hostile->agent->enabled());
}

}  // namespace
