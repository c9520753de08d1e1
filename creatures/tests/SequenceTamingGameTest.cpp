/*
 * Plays whole rounds of the sequence taming game in a small arena with four spots, one creature
 * and the panels around it. A test selects a spot by tapping it, confirms the choice, then steps
 * frames until the turn, the log or the list of results shows that the creature has finished its
 * walk. The selected spot, the current turn and the active flag are static, so the tests read them
 * from the classes and not from the game object. Results arrive through a static event that the
 * fixture records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CreatureFixture.h"
#include "TamingFixture.h"
#include "characters/items/Weapon.h"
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

class SequenceTamingGameTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // The creature walks on the navigation mesh, so the plane has to exist before a game
        // starts. It is wide enough for the spots and for the 15 unit run-off after a lost game.
        engine::NavMesh::SetWalkablePlane({0, 0, 0}, {200, 200});

        sequences = engine::GameObject::Create("Sequences")->AddComponent<TameSequenceDatabase>();
        borg = MakeAnimal("Borg");
        // This name has to equal the type that UseSequence gives its sequence, as it links the
        // creature to its steps.
        borg->tameSequence = TameSequenceReference("default");
        UseSequence({Spot::A, Spot::B, Spot::C, Spot::D});
        MakeSquad({borg}, {{"s0"}});
        hud = MakePanel<UIHUDScreen>("HUD");
        hud->Show();

        engine::GameObject* host = engine::GameObject::Create("Arena");
        // The component is added to an inactive host and wired first, so activation finds the
        // cameras, poses and spots already assigned.
        host->SetActive(false);
        game = host->AddComponent<SequenceTamingGame>();
        game->tamingCharacter = MakeTamingCharacter();
        game->gameCam = MakeCamera("GameCam");
        game->mainCam = MakeCamera("MainCam");
        game->playerCam = Point("PlayerPose", {0, 10, -10});
        game->aiCam = Point("AiPose", {0, 20, 0});
        game->slotCenter = Point("Centre", {0, 0, 0});
        game->tameItem = engine::GameObject::Create("TameItem");
        const engine::Vector3 places[] = {{-4, 0, 4}, {4, 0, 4}, {-4, 0, -4}, {4, 0, -4}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* spotObject = engine::GameObject::Create("Spot" + std::to_string(i));
            spotObject->transform()->set_position(places[i]);
            auto* spot = spotObject->AddComponent<SequenceSpot>();
            // The cast relies on A to D being numbered from 0, which makes spots[0] the spot for A
            // and spots[3] the one for D.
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
        // One entry is added per finished game, so an empty list means that no game has ended yet,
        // and comparing the whole list also catches a result reported twice.
        SequenceTamingGame::onGameFinished.Subscribe([this](bool won) { results.push_back(won); });
        Step(1, kTamingFrame);
    }

    // Replaces the whole list, so that the creature's "default" reference can match just this
    // sequence. Call it before the game starts.
    void UseSequence(std::vector<Spot> steps) {
        sequences->list.clear();
        auto* sequence = engine::ScriptableObject::CreateInstance<TameSequence>();
        sequence->type = "default";
        sequence->sequence = std::move(steps);
        sequences->list.push_back(sequence);
    }

    // Runs the base class helper at the taming frame length. The tests wrap it in ASSERT_TRUE, so
    // a condition that does not come true within the limit ends the test there.
    static bool StepUntil(const std::function<bool()>& condition, int limit = 200) {
        return EngineFixture::StepUntil(condition, limit, kTamingFrame);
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
    std::vector<bool> results;
};

// The steps are A, B, C, D and the guess stays on B throughout. It misses the first step, A, and
// matches the second, B, without another tap.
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
    ASSERT_TRUE(StepUntil([&] { return SequenceTamingGame::currentTurn == Turn::PLAYER; }));
    // The walk back to the centre starts as the turn changes: at most one frame's walk away.
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), spots[0]->transform()->position()), 0, 20 * kTamingFrame + kArrival)
        << "the first step is A";
    // The turn changes when the walk back begins, but the button returns when it ends. Waiting for
    // the button is what makes the position check at the centre valid.
    ASSERT_TRUE(StepUntil([&] { return confirm->confirmButton->gameObject()->activeSelf(); }));
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), engine::Vector3(0, 0, 0)), 0, kArrival)
        << "back at the centre for the next guess";
    EXPECT_TRUE(results.empty());

    engine::testing::LogCapture log;
    // B is still selected from the first guess, so confirming again is enough.
    game->ConfirmChoice();
    ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogType::Log, "player win"); }));
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), spots[1]->transform()->position()), 0, kArrival);
    EXPECT_FLOAT_EQ(game->tamingCharacter->winParticles->emission().rateOverTime.constantMax, 3) << "it celebrates";
    EXPECT_TRUE(results.empty()) << "the result waits 2 s";
    // The wait is 2 / (1/16) = 32 frames, after which the result, the reveal panel and the camera
    // switch are all due.
    Step(static_cast<int>(2 / kTamingFrame), kTamingFrame);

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

// With a single step there is no second guess: D against A loses the game at once.
TEST_F(SequenceTamingGameTest, AOneStepSequenceLostRunsOffThenShowsTheFailedPopupAndReturnsTheIslandView) {
    UseSequence({Spot::A});
    game->StartGame(AnimalReference("Borg"));
    spots[3]->OnTapped();
    engine::testing::LogCapture log;
    game->ConfirmChoice();
    ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogType::Log, "lost"); }));
    // Taken while the creature still stands on the spot, because the run-off is measured from here
    // and not from the centre.
    const engine::Vector3 stoodAt = CreatureAt();
    EXPECT_NEAR(engine::Vector3::Distance(stoodAt, spots[0]->transform()->position()), 0, kArrival);

    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    // From A at (-4, 0, 4) the run ends near (-19, 0, -11).
    EXPECT_NEAR(engine::Vector3::Distance(CreatureAt(), stoodAt + engine::Vector3(-15, 0, -15)), 0, kArrival);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(failed->panel->activeSelf());
    // The loss is reported while the game still counts as active. The main camera and the inactive
    // flag are checked 2 s later, with the popup already up.
    EXPECT_TRUE(SequenceTamingGame::isActive);
    Step(static_cast<int>(2 / kTamingFrame), kTamingFrame);
    EXPECT_FALSE(SequenceTamingGame::isActive);
    EXPECT_TRUE(game->mainCam->enabled());
    EXPECT_FALSE(borg->IsTamed());
}

TEST_F(SequenceTamingGameTest, TapsCountOnlyOnThePlayersTurnAndTheCameraReachesEachTurnsPoseInASecond) {
    game->StartGame(AnimalReference("Borg"));
    // From the centre to A is about 5.66 units, so at speed 2 the walk takes about 2.8 s against 1
    // s for the camera. At a higher speed the turn could change before the camera pose is checked.
    game->tamingCharacter->agent->set_speed(2);  // the walk to the step outlasts the camera move
    Step(static_cast<int>(1 / kTamingFrame), kTamingFrame);
    EXPECT_EQ(game->gameCam->transform()->position(), game->playerCam->position());

    spots[2]->OnTapped();  // C; the first step is A
    game->ConfirmChoice();
    spots[3]->OnTapped();
    EXPECT_EQ(SequenceSpot::currentSelected.get(), spots[2]) << "ignored during the walk to the step";
    Step(static_cast<int>(1 / kTamingFrame), kTamingFrame);
    EXPECT_EQ(game->gameCam->transform()->position(), game->aiCam->position());

    ASSERT_TRUE(StepUntil([&] { return SequenceTamingGame::currentTurn == Turn::PLAYER; }));
    // The turn is the player's again although the creature is still walking back, so this tap
    // moves the selection from C to D.
    spots[3]->OnTapped();
    EXPECT_EQ(SequenceSpot::currentSelected.get(), spots[3]) << "counted during the walk back";
    EXPECT_TRUE(spots[3]->selectedMarker->activeSelf());
    EXPECT_FALSE(spots[2]->selectedMarker->activeSelf());
    // The item is placed 2 units from the tapped spot along negative z: for D at (4, 0, -4) that
    // is (4, 0, -6).
    EXPECT_EQ(game->tameItem->transform()->position(), spots[3]->transform()->position() - engine::Vector3(0, 0, 2));
}

// Emptying the list leaves the "default" reference with nothing to match. No frame is stepped
// after ConfirmChoice, so the error, the result and the popup must all come from within that call.
TEST_F(SequenceTamingGameTest, ACreatureWithoutStepsLosesAtOnceWithAnError) {
    sequences->list.clear();
    game->StartGame(AnimalReference("Borg"));
    spots[0]->OnTapped();
    // Capturing starts after StartGame, so the one error counted belongs to the confirmation.
    engine::testing::LogCapture log;
    game->ConfirmChoice();
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(failed->panel->activeSelf());
}

}  // namespace
