/*
 * Plays the sequence game, the tap game and the tamable indicator frame by frame and checks turns,
 * camera, panels and the animal's tamed state. The two game fixtures fill in the game component
 * while its host object is inactive, activate it and step one frame before the test body runs.
 * Sequence tests tap spots and confirm by direct calls, and read outcomes from a list that a
 * static event fills. Tap tests inject pointer input before each frame, while indicator tests
 * raise the creature's ready event and move the player.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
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
#include "world/hud/UIHUDScreen.h"

namespace {

using creatures_test::CreatureFixture;
using Spot = TameSequence::Step;
using Turn = SequenceTamingGame::Turn;

// Durations in these tests become frame counts by dividing by this value: 1 s is 16 frames, 0.25 s
// is 4. An inexact step could make the cast to int lose a frame and would break the exact
// comparisons of positions and of tameDt.
constexpr float kFrame = 1.0f / 16.0f;  // exact in binary

DuelCreatureCharacter* MakeTamingCharacter() {
    engine::GameObject* body = engine::GameObject::Create("TamingCreature");
    // Components and fields are set while the body is inactive, so activation at the end finds the
    // health component, the navigation agent and the particles in place.
    body->SetActive(false);
    body->AddComponent<HealthComponent>();
    body->AddComponent<engine::NavMeshAgent>();
    auto* character = body->AddComponent<DuelCreatureCharacter>();
    character->useCurrencyInventoryModule = false;
    character->type = "taming";
    engine::GameObject* sparkle = engine::GameObject::Create("WinParticles");
    sparkle->transform()->SetParent(body->transform(), false);
    character->winParticles = sparkle->AddComponent<engine::ParticleSystem>();
    body->SetActive(true);
    return character;
}

engine::Camera* MakeCamera(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<engine::Camera>(); }

engine::Transform* Point(const std::string& name, engine::Vector3 at) {
    engine::Transform* point = engine::GameObject::Create(name)->transform();
    point->set_position(at);
    return point;
}

// ---- The sequence game ---------------------------------------------------------------------------

class SequenceTamingGameTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        engine::NavMesh::SetWalkablePlane({0, 0, 0}, {200, 200});
        // These events are static and outlive a single test. The subscription made further down
        // captures this fixture, so one left from an earlier test would write into the results of
        // a destroyed object.
        SequenceTamingGame::onGameStarted.Clear();
        SequenceTamingGame::onGameFinished.Clear();
        SequenceTamingGame::onTurnStarted.Clear();
        SequenceSpot::onSpotSelected.Clear();

        sequences = engine::GameObject::Create("Sequences")->AddComponent<TameSequenceDatabase>();
        borg = MakeAnimal("Borg");
        borg->tameSequence = TameSequenceReference("default");
        // Needs the database created above, because UseSequence writes straight into its list.
        // With A, B, C, D as steps, the creature has a second step to go to after a first wrong
        // guess.
        UseSequence({Spot::A, Spot::B, Spot::C, Spot::D});
        MakeSquad({borg}, {{"s0"}});
        hud = MakePanel<UIHUDScreen>("HUD");
        hud->Show();

        engine::GameObject* host = engine::GameObject::Create("Arena");
        // The arena stays inactive until its cameras, poses, item and spots are all assigned, so
        // the game component is not activated with half of its scene.
        host->SetActive(false);
        game = host->AddComponent<SequenceTamingGame>();
        game->tamingCharacter = MakeTamingCharacter();
        game->gameCam = MakeCamera("GameCam");
        game->mainCam = MakeCamera("MainCam");
        game->playerCam = Point("PlayerPose", {0, 10, -10});
        game->aiCam = Point("AiPose", {0, 20, 0});
        game->slotCenter = Point("Centre", {0, 0, 0});
        game->tameItem = engine::GameObject::Create("TameItem");
        // Index, slot value and place go together: spots[0] is A at (-4, 0, 4), spots[1] is B at
        // (4, 0, 4), spots[2] is C at (-4, 0, -4) and spots[3] is D at (4, 0, -4). The tests rely
        // on this order when they tap by index.
        const engine::Vector3 places[] = {{-4, 0, 4}, {4, 0, 4}, {-4, 0, -4}, {4, 0, -4}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* spotObject = engine::GameObject::Create("Spot" + std::to_string(i));
            spotObject->transform()->set_position(places[i]);
            auto* spot = spotObject->AddComponent<SequenceSpot>();
            spot->slot = static_cast<Spot>(i);
            spot->selectedMarker = engine::GameObject::Create("Marker" + std::to_string(i));
            spots.push_back(spot);
            game->sequenceSlots.push_back(spot);
        }
        host->SetActive(true);
        confirm = MakePanel<SequenceConfirmPanel>("Confirm");
        confirm->confirmButton = MakeWidget<engine::Button>("ConfirmButton");
        failed = MakePanel<TameFailedPopup>("Failed");
        reveal = MakePanel<TamedCreatureReveal>("Reveal");
        reveal->title = MakeWidget<engine::Text>("Title");
        reveal->rarity = MakeWidget<engine::Text>("Rarity");
        // Subscribed after the Clear above, which would otherwise remove it.
        SequenceTamingGame::onGameFinished.Subscribe([this](bool won) { results.push_back(won); });
        Step(1, kFrame);
    }

    // Replaces the whole list with one sequence of type "default", the name the animal's reference
    // was built with, so a test can change the steps without touching the animal. Call it before
    // the game is started.
    void UseSequence(std::vector<Spot> steps) {
        sequences->list.clear();
        auto* sequence = engine::ScriptableObject::CreateInstance<TameSequence>();
        sequence->type = "default";
        sequence->sequence = std::move(steps);
        sequences->list.push_back(sequence);
    }

    // Checks the condition before each frame, so one that already holds costs no time, and once
    // more at the end to give the result. It must therefore have no side effects. The default
    // limit of 200 frames is 12.5 s of game time, after which a condition that never holds gives
    // false instead of an endless loop.
    template <class Condition>
    bool StepUntil(Condition condition, int limit = 200) {
        for (int i = 0; i < limit && !condition(); ++i) Step(1, kFrame);
        return condition();
    }
    engine::Vector3 CreatureAt() const { return game->tamingCharacter->transform()->position(); }
    // The creature walks on the navigation mesh and stops within a tenth of a unit of its point.
    static constexpr float kArrival = 0.11f;

    TameSequenceDatabase* sequences = nullptr;
    Animal* borg = nullptr;
    UIHUDScreen* hud = nullptr;
    SequenceTamingGame* game = nullptr;
    std::vector<SequenceSpot*> spots;
    SequenceConfirmPanel* confirm = nullptr;
    TameFailedPopup* failed = nullptr;
    TamedCreatureReveal* reveal = nullptr;
    // Gets one entry per finished game, true for a win. Comparing the whole list with {true} or
    // {false} therefore also proves that the event was raised exactly once.
    std::vector<bool> results;
};

// The steps are A, B, C, D and the player picks B both times. The first guess is compared with A
// and misses, the second with B and hits.
TEST_F(SequenceTamingGameTest, AWrongFirstGuessSendsTheCreatureBackAndTheSecondTamesItAtTheLowestLevel) {
    game->StartWithDefaultCreature();
    EXPECT_TRUE(SequenceTamingGame::isActive);
    EXPECT_FALSE(hud->panel->activeSelf());
    EXPECT_TRUE(game->gameCam->enabled());
    EXPECT_FALSE(game->mainCam->enabled());
    EXPECT_TRUE(confirm->panel->activeSelf());

    spots[1]->OnTapped();  // B
    EXPECT_TRUE(spots[1]->selectedMarker->activeSelf());
    EXPECT_FALSE(spots[0]->selectedMarker->activeSelf());
    game->ConfirmChoice();
    EXPECT_EQ(SequenceTamingGame::currentTurn, Turn::AI);
    EXPECT_FALSE(confirm->confirmButton->gameObject()->activeSelf());
    // The turn goes back to the player when the creature reaches the step, before it has walked
    // home. The distance check that follows allows 20 / 16 + 0.11 = 1.36 units for the frame in
    // which it has already set off.
    ASSERT_TRUE(StepUntil([&] { return SequenceTamingGame::currentTurn == Turn::PLAYER; }));
    // The walk back to the centre starts as the turn changes: at most one frame's walk away.
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), spots[0]->transform()->position()), 0, 20 * kFrame + kArrival)
        << "the first step is A";
    // The confirm button comes back later than the turn does: it waits for the creature to stand
    // at the centre again. Waiting for the turn alone would make the next position check fail.
    ASSERT_TRUE(StepUntil([&] { return confirm->confirmButton->gameObject()->activeSelf(); }));
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), engine::Vector3(0, 0, 0)), 0, kArrival)
        << "back at the centre for the next guess";
    // A wrong guess with steps left is not a result, so the finished event must not have been
    // raised yet.
    EXPECT_TRUE(results.empty());

    engine::testing::LogCapture log;
    // No new tap is made, so B is still the selected spot and now matches the second step.
    game->ConfirmChoice();
    // The log message marks the moment the win is decided, which the finished event cannot do
    // because it comes 2 s later. The capture has to exist before the choice is confirmed.
    ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogType::Log, "player win"); }));
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), spots[1]->transform()->position()), 0, kArrival);
    EXPECT_FLOAT_EQ(game->tamingCharacter->winParticles->emission().rateOverTime.constantMax, 3) << "it celebrates";
    EXPECT_TRUE(results.empty()) << "the result waits 2 s";
    // 2 / (1 / 16) = 32 frames, just enough for the delayed result to arrive.
    Step(static_cast<int>(2 / kFrame), kFrame);

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(reveal->panel->activeSelf());
    EXPECT_EQ(reveal->title->text(), "Borg");
    EXPECT_EQ(reveal->rarity->text(), "COMMON");
    EXPECT_FALSE(SequenceTamingGame::isActive);
    EXPECT_TRUE(game->mainCam->enabled());
    EXPECT_FALSE(game->gameCam->enabled());
    EXPECT_TRUE(hud->panel->activeSelf());
    EXPECT_TRUE(borg->IsTamed());
    EXPECT_EQ(borg->GetLevel(), 0) << "shown as level 1";
}

TEST_F(SequenceTamingGameTest, AOneStepSequenceLostRunsOffThenShowsTheFailedPopupAndReturnsTheIslandView) {
    // With A as the sole step, the wrong guess D leaves no further try, so the game is lost as
    // soon as the creature arrives at A.
    UseSequence({Spot::A});
    game->StartGame(AnimalReference("Borg"));
    spots[3]->OnTapped();
    engine::testing::LogCapture log;
    game->ConfirmChoice();
    ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogType::Log, "lost"); }));
    // Kept because the flight is measured from here: from about (-4, 0, 4) the creature runs by
    // (-15, 0, -15) to about (-19, 0, -11).
    const engine::Vector3 stoodAt = CreatureAt();
    EXPECT_NEAR(engine::Vector3::Distance(stoodAt, spots[0]->transform()->position()), 0, kArrival);

    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), stoodAt + engine::Vector3(-15, 0, -15)), 0, kArrival);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(failed->panel->activeSelf());
    // The result and the popup come first, and the game stays active for up to 2 s more before the
    // island camera returns. Code that reacts to the finished event thus still sees an active
    // game.
    EXPECT_TRUE(SequenceTamingGame::isActive);
    Step(static_cast<int>(2 / kFrame), kFrame);
    EXPECT_FALSE(SequenceTamingGame::isActive);
    EXPECT_TRUE(game->mainCam->enabled());
    EXPECT_FALSE(borg->IsTamed());
}

TEST_F(SequenceTamingGameTest, TapsCountOnlyOnThePlayersTurnAndTheCameraReachesEachTurnsPoseInASecond) {
    game->StartGame(AnimalReference("Borg"));
    // From the centre to A is about 5.7 units, so at 2 units per second the walk takes about 2.8
    // s. That leaves the creature still walking when the 1 s camera move is checked.
    game->tamingCharacter->agent->set_speed(2);  // the walk to the step outlasts the camera move
    Step(static_cast<int>(1 / kFrame), kFrame);
    // Compared for exact equality: after 16 frames the camera must be on the pose itself, not just
    // close to it.
    EXPECT_EQ(game->gameCam->transform()->position(), game->playerCam->position());

    spots[2]->OnTapped();  // C; the first step is A
    game->ConfirmChoice();
    // Confirming has handed the turn to the AI, so this tap must leave C selected.
    spots[3]->OnTapped();
    EXPECT_EQ(SequenceSpot::currentSelected.get(), spots[2]) << "ignored during the walk to the step";
    Step(static_cast<int>(1 / kFrame), kFrame);
    EXPECT_EQ(game->gameCam->transform()->position(), game->aiCam->position());

    ASSERT_TRUE(StepUntil([&] { return SequenceTamingGame::currentTurn == Turn::PLAYER; }));
    // The turn is the player's again although the creature is still walking home, so this tap
    // replaces C with D and moves the marker with it.
    spots[3]->OnTapped();
    EXPECT_EQ(SequenceSpot::currentSelected.get(), spots[3]) << "counted during the walk back";
    EXPECT_TRUE(spots[3]->selectedMarker->activeSelf());
    EXPECT_FALSE(spots[2]->selectedMarker->activeSelf());
    // The item is put 2 units in front of the spot along z: for D at (4, 0, -4) that is (4, 0,
    // -6).
    EXPECT_EQ(game->tameItem->transform()->position(), spots[3]->transform()->position() - engine::Vector3(0, 0, 2));
}

// No frame is stepped after the choice is confirmed, so the error, the result and the popup must
// all come from within that call.
TEST_F(SequenceTamingGameTest, ACreatureWithoutStepsLosesAtOnceWithAnError) {
    sequences->list.clear();
    game->StartGame(AnimalReference("Borg"));
    spots[0]->OnTapped();
    // Created after the game has started, so the count of one covers just what confirming the
    // choice logs.
    engine::testing::LogCapture log;
    game->ConfirmChoice();
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(failed->panel->activeSelf());
}

// ---- The tap mini-game and the tamable indicator ------------------------------------------------

class TameTapMinigameTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // Injected input is shared by the whole process, so it is reset before each test to keep
        // earlier taps out.
        engine::InputInjector::Reset();
        engine::GameObject* host = engine::GameObject::Create("TapArena");
        host->SetActive(false);
        game = host->AddComponent<TameTapMinigame>();
        // The point moves on the line between these two ends: tameDt is 0 at the player's end and
        // 1 at the creature's, with 0.5 as the middle where a game starts.
        game->tamePos = Point("CreatureEnd", {10, 0, 0});
        game->dummyPlayerPos = Point("PlayerEnd", {0, 0, 0});
        game->tamingCharacter = MakeTamingCharacter();
        game->gameCam = MakeCamera("GameCam");
        // The tests expect the view to come back to this 45 when the point is at either end, and
        // to widen in between.
        game->gameCam->set_fieldOfView(45);
        game->mainCam = MakeCamera("MainCam");
        // Two frames exactly. A tap that comes precisely one interval after a counted tap is not
        // counted, which the tap test depends on.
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
        flash.repeatForever = true;
        game->feedbackPlayer->set_feedbacks({flash});
        host->SetActive(true);
        Step(1, kFrame);
    }

    // Steps whole frames, and with tapping set puts one press and release before each of them, so
    // 1 s gives 16 taps. A length that is not a multiple of 1/16 s is cut down to whole frames.
    void Seconds(float seconds, bool tapping = false) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (tapping) {
                engine::InputInjector::PointerDown({5, 5});
                engine::InputInjector::PointerUp({5, 5});
            }
            Step(1, kFrame);
        }
    }
    // Looks the entry up in the player on each call, so a test reads its current state and not the
    // local copy made in SetUp. The label must exist, since the result is dereferenced without a
    // check.
    engine::Feedback& Flash() { return *game->feedbackPlayer->GetFeedbackWithLabel("Flash"); }

    TameTapMinigame* game = nullptr;
};

TEST_F(TameTapMinigameTest, WithoutTapsThePointFallsFromTheMiddleToThePlayerAfterTheWarmUp) {
    game->StartWithDefaultCreature();
    EXPECT_TRUE(TameTapMinigame::isActive);
    EXPECT_FALSE(game->mainCam->enabled());
    // 47 frames, one short of the 3 s warm-up. The next frame completes it and is the first that
    // decays, so the following 4 frames take 4 / 16 off: 0.5 becomes 0.25.
    Seconds(3 - kFrame, true);
    EXPECT_EQ(game->tameDt, 0.5f) << "taps are ignored during the warm-up";

    Seconds(0.25f);
    EXPECT_NEAR(game->tameDt, 0.25f, 1e-5);
    Seconds(0.25f);
    EXPECT_EQ(game->tameDt, 0) << "0.5 s of decay from the middle";
    // The point already rests at 0. The extra time shows that it does not go below 0 and lets the
    // view settle.
    Seconds(5);
    EXPECT_EQ(game->tameDt, 0);
    EXPECT_TRUE(Flash().active);
    // At the player's end the flash repeats after 0.2 s, against 1.1 s at the middle in the last
    // tap test, so it quickens as the player comes closer to losing.
    EXPECT_FLOAT_EQ(Flash().delayBetweenRepeats, 0.2f);
    EXPECT_FLOAT_EQ(Flash().duration, 0.1f);
    EXPECT_LT(game->gameCam->fieldOfView(), 46.0f) << "the view narrows back toward 45 at the player's end";

    game->StopGame();
    Seconds(0.25f);
    EXPECT_FALSE(TameTapMinigame::isActive);
    EXPECT_FALSE(game->mainCam->enabled()) << "stopping restores nothing";
}

TEST_F(TameTapMinigameTest, TapsCountOncePerIntervalAndThePointStaysWithinItsLine) {
    // Without decay tameDt changes through taps alone, which makes the counted taps readable from
    // its value.
    game->tameReduction = 0;
    game->tapTameAmount = 0.05f;
    game->StartGame(AnimalReference("Borg"));
    Seconds(3);
    // A tap every 1/16 s against a 1/8 s interval: exactly 1/8 s after a counted tap does not count,
    // so every third frame counts.
    Seconds(0.75f, true);
    // 0.75 s is 12 frames and every third one counts, so 4 taps of 0.05 lift the point from 0.5 to
    // 0.7.
    EXPECT_NEAR(game->tameDt, 0.5f + 4 * 0.05f, 1e-5);
    EXPECT_TRUE(Flash().active) << "on up to 0.8";

    // One counted tap would now take 0.7 to 1.2, so the exact 1 checked below proves the upper
    // limit. Being past 0.8 also turns the flash off.
    game->tapTameAmount = 0.5f;
    Seconds(1, true);
    EXPECT_EQ(game->tameDt, 1);
    EXPECT_FALSE(Flash().active);
    Seconds(8);
    EXPECT_NEAR(game->gameCam->fieldOfView(), 45, 0.1) << "sin 180 degrees is 0";
}

TEST_F(TameTapMinigameTest, AtTheMiddleTheViewWidensToSeventy) {
    // With neither decay nor taps the point stays at exactly 0.5 through the warm-up and the 9 s
    // after it. The expected views fit 45 + 25 * sin(180 degrees * tameDt), which is 70 here and
    // 45 at both ends.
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

    // Builds a wild creature of kind "wolf" with the indicator on a child object, since the
    // indicator looks for its creature among its parents. The caller gets the indicator and
    // reaches the creature through enemyCharacter.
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
        // Parenting comes before the indicator is added. The child is then under an inactive body,
        // and the indicator starts with that body, when its canvas and fill image are set. On a
        // loose active object it logs an error at once.
        child->transform()->SetParent(body->transform());
        auto* indicator = child->AddComponent<TamableIndicator>();
        indicator->canvas = engine::GameObject::Create("Canvas");
        indicator->fillAmount = MakeWidget<engine::Image>("Fill");
        body->SetActive(true);
        wild->equipment->Equip("weapon", engine::ScriptableObject::CreateInstance<Weapon>());
        return indicator;
    }

    void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame), kFrame); }

    Animal* wolf = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(TamableIndicatorTest, LeavingAtFourSecondsRestartsTheFiveSecondFill) {
    TamableIndicator* indicator = MakeWildWithIndicator({1, 0, 0});
    // A Ref turns false once its object is destroyed, which the last check uses. A raw pointer
    // could not show that.
    engine::Ref<WildCreatureCharacter> creature = indicator->enemyCharacter;
    Step(1, kFrame);
    ASSERT_TRUE(creature->IsPlayerNear());
    EXPECT_FALSE(indicator->canvas->activeSelf());

    creature->onReadyToTame.Raise();
    EXPECT_TRUE(indicator->canvas->activeSelf());
    Seconds(4);
    // 4 s of a 5 s fill is 0.8.
    EXPECT_NEAR(indicator->fillAmount->fillAmount(), 0.8f, 0.02f);
    player->transform()->set_position({50, 0, 0});
    Seconds(2);
    EXPECT_TRUE(indicator->canvas->activeSelf()) << "the canvas stays while paused";
    player->transform()->set_position({0, 0, 0});
    // Had the fill gone on from 0.8, the wolf would be tamed after 1 s more. Still untamed after 4
    // s, it must have restarted from 0.
    Seconds(4);
    EXPECT_FALSE(wolf->IsTamed()) << "the fill started again from 0";
    // Brings the new fill to 5.25 s, four frames more than the 5 s it needs.
    Seconds(1.25f);
    EXPECT_TRUE(wolf->IsTamed());
    EXPECT_EQ(wolf->GetLevel(), 0);
    EXPECT_FALSE(creature) << "the tamed creature leaves the island";
}

TEST_F(TamableIndicatorTest, AKindBecomesReadyOncePerProcessAndAnIndicatorWithoutACreatureLogs) {
    TamableIndicator* first = MakeWildWithIndicator({30, 0, 0});
    first->enemyCharacter->onReadyToTame.Raise();
    EXPECT_TRUE(first->readyToTame);
    EXPECT_FALSE(first->canvas->activeSelf()) << "the player is far";

    // A second creature of the same kind: the kind is already in the static tamableAnimals, so
    // this indicator does not become ready and the set stays at one entry.
    TamableIndicator* second = MakeWildWithIndicator({30, 0, 0});
    second->enemyCharacter->onReadyToTame.Raise();
    EXPECT_FALSE(second->readyToTame);
    EXPECT_EQ(TamableIndicator::tamableAnimals.size(), 1u);

    engine::testing::LogCapture log;
    // The missing creature is reported while the component is being added, with no frame stepped,
    // so the capture must be there first.
    engine::GameObject::Create("Loose")->AddComponent<TamableIndicator>();
    EXPECT_EQ(log.Count(engine::LogType::Error, "no enemy character script found in parent"), 1u);
}

}  // namespace
