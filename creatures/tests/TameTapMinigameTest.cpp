/*
 * Tests two ways of taming in real time, with frame times that make the arithmetic exact. In the
 * tap game a point called tameDt runs from 0 at the player's end to 1 at the creature's: taps push
 * it up, decay pulls it down, and the camera view and the flash follow it. The indicator over a
 * wild creature fills while the player stays near and tames the creature when full. Both need
 * frames to be stepped, as their state changes with time and not at the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
#include "TamingFixture.h"
#include "characters/items/EquipmentComponent.h"
#include "characters/items/Weapon.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/taming/SequenceTamingGame.h"
#include "creatures/taming/TameTapMinigame.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace {

using creatures_test::CreatureFixture;

class TameTapMinigameTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        engine::GameObject* host = engine::GameObject::Create("TapArena");
        host->SetActive(false);
        game = host->AddComponent<TameTapMinigame>();
        game->tamePos = Point("CreatureEnd", {10, 0, 0});
        game->dummyPlayerPos = Point("PlayerEnd", {0, 0, 0});
        game->tamingCharacter = MakeTamingCharacter();
        game->gameCam = MakeCamera("GameCam");
        // The width the view returns to at both ends of the line, and the base for the widening in
        // the middle.
        game->gameCam->set_fieldOfView(45);
        game->mainCam = MakeCamera("MainCam");
        // Two frames of 1/16 s, a value floats hold exactly, so the tests can rely on what happens
        // right at the limit.
        game->minTimeBetweenTaps = 0.125f;
        game->powerArcSpawnInterval = 0.5f;
        game->clashParticle = engine::GameObject::Create("Clash")->AddComponent<engine::ParticleSystem>();
        game->playerPowerTemplate = engine::GameObject::Create("PlayerArc");
        game->playerPowerTemplate->SetActive(false);
        game->creaturePowerTemplate = engine::GameObject::Create("CreatureArc");
        game->creaturePowerTemplate->SetActive(false);
        game->feedbackPlayer = engine::GameObject::Create("Feedback")->AddComponent<engine::FeedbackPlayer>();
        engine::Feedback flash;
        flash.label = "Flash";
        flash.kind = engine::FeedbackKind::Flash;
        // The flash has to repeat, since the tests read the delay between its repeats as the point
        // moves.
        flash.repeatForever = true;
        game->feedbackPlayer->set_feedbacks({flash});
        host->SetActive(true);
        Step(1, kTamingFrame);
    }

    // Steps whole frames, dropping any fraction: 0.25 s is 4 frames. With tapping on, a press and
    // a release come before each frame, which makes one tap per frame.
    void Seconds(float seconds, bool tapping = false) {
        for (int i = 0; i < static_cast<int>(seconds / kTamingFrame); ++i) {
            if (tapping) {
                engine::InputInjector::PointerDown({5, 5});
                engine::InputInjector::PointerUp({5, 5});
            }
            Step(1, kTamingFrame);
        }
    }
    // Returns the player's own entry, found by the label given in SetUp, because the game changes
    // that one and not the local flash.
    engine::Feedback& Flash() { return *game->feedbackPlayer->GetFeedbackWithLabel("Flash"); }

    TameTapMinigame* game = nullptr;
};

TEST_F(TameTapMinigameTest, WithoutTapsThePointFallsFromTheMiddleToThePlayerAfterTheWarmUp) {
    game->StartWithDefaultCreature();
    EXPECT_TRUE(TameTapMinigame::isActive);
    EXPECT_FALSE(game->mainCam->enabled());
    // Stops at 47 frames, one short of the 3 s warm-up, so the decay has not begun and any change
    // would come from a tap.
    Seconds(3 - kTamingFrame, true);
    EXPECT_EQ(game->tameDt, 0.5f) << "taps are ignored during the warm-up";

    Seconds(0.25f);
    // The point loses 1 per second: from 0.5 it is at 0.25 after 4 frames and at 0 after 8, where
    // it stays.
    EXPECT_NEAR(game->tameDt, 0.25f, 1e-5);
    Seconds(0.25f);
    EXPECT_EQ(game->tameDt, 0) << "0.5 s of decay from the middle";
    Seconds(5);
    EXPECT_EQ(game->tameDt, 0);
    EXPECT_TRUE(Flash().active);
    // The delay is 0.2 s here and 1.1 s at the middle, so the flash quickens toward the player's
    // end.
    EXPECT_FLOAT_EQ(Flash().delayBetweenRepeats, 0.2f);
    EXPECT_FLOAT_EQ(Flash().duration, 0.1f);
    // The view eases toward its target, so the check is a bound and not an equality.
    EXPECT_LT(game->gameCam->fieldOfView(), 46.0f) << "the view narrows back toward 45 at the player's end";

    game->StopGame();
    Seconds(0.25f);
    EXPECT_FALSE(TameTapMinigame::isActive);
    EXPECT_FALSE(game->mainCam->enabled()) << "stopping restores nothing";
}

TEST_F(TameTapMinigameTest, TapsCountOncePerIntervalAndThePointStaysWithinItsLine) {
    // Without decay, each change of the point comes from a counted tap.
    game->tameReduction = 0;
    game->tapTameAmount = 0.05f;
    game->StartGame(AnimalReference("Borg"));
    Seconds(3);
    // A tap every 1/16 s against a 1/8 s interval: exactly 1/8 s after a counted tap does not count,
    // so every third frame counts.
    Seconds(0.75f, true);
    // 0.75 s gives 12 taps, of which every third counts: 4 taps of 0.05 lift the point from 0.5 to
    // 0.7.
    EXPECT_NEAR(game->tameDt, 0.5f + 4 * 0.05f, 1e-5);
    EXPECT_TRUE(Flash().active) << "on up to 0.8";

    game->tapTameAmount = 0.5f;
    Seconds(1, true);
    // The first counted tap would carry 0.7 to 1.2, and the point is held at 1.
    EXPECT_EQ(game->tameDt, 1);
    EXPECT_FALSE(Flash().active);
    Seconds(8);
    EXPECT_NEAR(game->gameCam->fieldOfView(), 45, 0.1) << "sin 180 degrees is 0";
}

// No decay and no taps keep the point at 0.5, where the sine of 90 degrees is 1 and the view is 45
// + 25 = 70. The 12 s let the easing come within 0.1 of that.
TEST_F(TameTapMinigameTest, AtTheMiddleTheViewWidensToSeventy) {
    game->tameReduction = 0;
    game->StartGame(AnimalReference("Borg"));
    Seconds(12);
    EXPECT_EQ(game->tameDt, 0.5f);
    EXPECT_NEAR(game->gameCam->fieldOfView(), 70, 0.1);
    EXPECT_FLOAT_EQ(Flash().delayBetweenRepeats, 1.1f);
}

class TamableIndicatorTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        wolf = MakeAnimal("wolf");
        MakeSquad({wolf}, {{"s0"}});
        player = MakePlayer(0);
    }

    // Builds an inactive creature with the indicator as its child, since the indicator looks for
    // its creature in the parent. Everything wakes together once the body is active.
    TamableIndicator* MakeWildWithIndicator(engine::Vector3 at) {
        engine::GameObject* body = engine::GameObject::Create("Wolf");
        body->SetActive(false);
        body->transform()->set_position(at);
        body->AddComponent<HealthComponent>();
        auto* wild = body->AddComponent<WildCreatureCharacter>();
        wild->useCurrencyInventoryModule = false;
        wild->useCharacterEquipmentModule = true;  // an unarmed creature notices no one
        wild->type = "wild";
        wild->currentAnimal = AnimalReference("wolf");
        engine::GameObject* child = engine::GameObject::Create("Indicator");
        child->transform()->SetParent(body->transform());
        auto* indicator = child->AddComponent<TamableIndicator>();
        indicator->canvas = engine::GameObject::Create("Canvas");
        indicator->fillAmount = MakeWidget<engine::Image>("Fill");
        body->SetActive(true);
        wild->equipment->Equip("weapon", engine::ScriptableObject::CreateInstance<Weapon>());
        return indicator;
    }

    void Seconds(float seconds) { Step(static_cast<int>(seconds / kTamingFrame), kTamingFrame); }

    Animal* wolf = nullptr;
    PlayerCharacter* player = nullptr;
};

// The fill has to start over and not resume. At 4 of 5 s it stands at 0.8, so a resumed fill would
// finish 1 s after the return, yet 4 s later the wolf is still wild. A further 1.25 s makes 5.25 s
// and passes the limit.
TEST_F(TamableIndicatorTest, LeavingAtFourSecondsRestartsTheFiveSecondFill) {
    TamableIndicator* indicator = MakeWildWithIndicator({1, 0, 0});
    // A Ref can still be tested after the creature is destroyed and then reads as false. The
    // indicator is a child of the creature, so its pointer is not used once the wolf is tamed.
    engine::Ref<WildCreatureCharacter> creature = indicator->enemyCharacter;
    Step(1, kTamingFrame);
    ASSERT_TRUE(creature->IsPlayerNear());
    EXPECT_FALSE(indicator->canvas->activeSelf());

    creature->onReadyToTame.Raise();
    EXPECT_TRUE(indicator->canvas->activeSelf());
    Seconds(4);
    EXPECT_NEAR(indicator->fillAmount->fillAmount(), 0.8f, 0.02f);
    player->transform()->set_position({50, 0, 0});
    Seconds(2);
    EXPECT_TRUE(indicator->canvas->activeSelf()) << "the canvas stays while paused";
    player->transform()->set_position({0, 0, 0});
    Seconds(4);
    EXPECT_FALSE(wolf->IsTamed()) << "the fill started again from 0";
    Seconds(1.25f);
    EXPECT_TRUE(wolf->IsTamed());
    EXPECT_EQ(wolf->GetLevel(), 0);
    EXPECT_FALSE(creature) << "the tamed creature leaves the island";
}

// The static set remembers kinds, not individuals: the first wolf enters it, and the second stays
// unready because its kind is already there. The expected size of 1 requires the set to be empty
// when the test begins.
TEST_F(TamableIndicatorTest, AKindBecomesReadyOncePerProcessAndAnIndicatorWithoutACreatureLogs) {
    TamableIndicator* first = MakeWildWithIndicator({30, 0, 0});
    first->enemyCharacter->onReadyToTame.Raise();
    EXPECT_TRUE(first->readyToTame);
    // Being ready and showing the canvas are separate: readiness is kept even with the player 30
    // units away.
    EXPECT_FALSE(first->canvas->activeSelf()) << "the player is far";

    TamableIndicator* second = MakeWildWithIndicator({30, 0, 0});
    second->enemyCharacter->onReadyToTame.Raise();
    EXPECT_FALSE(second->readyToTame);
    EXPECT_EQ(TamableIndicator::tamableAnimals.size(), 1u);

    engine::testing::LogCapture log;
    // An object without a parent has no creature to find, and adding the component is enough to
    // log the error.
    engine::GameObject::Create("Loose")->AddComponent<TamableIndicator>();
    EXPECT_EQ(log.Count(engine::LogType::Error, "no enemy character script found in parent"), 1u);
}

}  // namespace
