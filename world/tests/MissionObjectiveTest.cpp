/*
 * Checks how mission objectives count, complete and pay, and how the on-screen box follows them.
 * Progress lives in SecurePrefs under the objective's type; an increment stores the new count,
 * then reports it, and the one that reaches the target also announces completion and pays. The
 * fixture records those events together with the progress visible at that moment. The box shows
 * the first incomplete objective in the registry's order, fills its bar on completion and then
 * moves to the next, or hides when none is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "WorldFixture.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/anim/AnimatorController.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/tests/EconomyFixture.h"
#include "world/objectives/MissionObjective.h"
#include "world/objectives/UIMissionObjective.h"

namespace {

// Supplies recorded events, an objective registry and a squad with one tamed creature. No player
// is spawned, so a test that expects a reward has to call SpawnPlayer itself.
class MissionObjectiveTest : public WorldFixtureOf<EconomyFixture> {
protected:
    void SetUp() override {
        WorldFixtureOf::SetUp();
        // Reading the progress inside the handler shows whether the count was stored before the
        // event; reading it after the increment could not tell the two orders apart.
        MissionObjective::onMissionCompleted.Subscribe([this](MissionObjective* o) {
            completions.push_back(o->type);
            progressAtCompletion.push_back(o->GetProgress());
        });
        MissionObjective::onValueChanged.Subscribe([this](MissionObjective*) { ++valueChanges; });
        registry = engine::GameObject::Create("Missions")->AddComponent<MissionObjectiveRegistry>();
        engine::GameObject* squadHost = engine::GameObject::Create("Squad");
        health = squadHost->AddComponent<AnimalHealthDatabase>();
        squad = squadHost->AddComponent<SquadManager>();
        pup = engine::ScriptableObject::CreateInstance<Animal>();
        pup->type = "pup";
        squad->list.emplace_back(pup);
        pup->SetTamed(1);
    }
    // A tamed creature of the squad's registry at half health; healing the squad fills it.
    void Injure() { health->healthFractions[pup] = 0.5; }
    // A full fraction of 1 can come only from a heal once Injure has set it to 0.5.
    bool Healed() const { return health->GetCachedHealth(pup) == 1; }
    // Appends to the registry, so the order of calls in a test is the order in which the box
    // visits the objectives. The id is part of the storage key, so two objectives with the same id
    // share their progress.
    MissionObjective* Objective(const std::string& id, int target) {
        auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
        objective->type = id;
        objective->target = target;
        objective->missionTask = "Task " + id;
        registry->list.emplace_back(objective);
        return objective;
    }

    MissionObjectiveRegistry* registry = nullptr;
    SquadManager* squad = nullptr;
    AnimalHealthDatabase* health = nullptr;
    Animal* pup = nullptr;
    std::vector<std::string> completions;
    // Runs parallel to completions: both get one entry per completion event.
    std::vector<int> progressAtCompletion;
    int valueChanges = 0;
};

// With a target of 3, two increments pay nothing, the third pays 50, and a fourth leaves the count
// at 3 with no second event or reward.
TEST_F(MissionObjectiveTest, TheCompletingIncrementStoresItsCountBeforeItReportsAndPaysOnce) {
    PlayerCharacterBase* player = SpawnPlayer();
    MissionObjective* gate = Objective("PayGate", 3);
    gate->offerRewardOnComplete = true;
    gate->rewardCurrency = CurrencyReference("money");
    gate->rewardAmount = 50;

    gate->Increment();
    gate->Increment();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(player->currencies->money->Amount(), 0) << "the reward waits for the completion";
    gate->Increment();
    EXPECT_EQ(completions, std::vector<std::string>{"PayGate"});
    EXPECT_EQ(progressAtCompletion, std::vector<int>{3}) << "stored before the event";
    EXPECT_EQ(SecurePrefs::GetInt("MO.PayGate.Progress"), 3);
    EXPECT_EQ(gate->GetFraction(), 1.0f);
    EXPECT_EQ(player->currencies->money->Amount(), 50);

    gate->Increment();  // past the target: still complete, nothing paid again
    EXPECT_EQ(gate->GetProgress(), 3);
    EXPECT_TRUE(gate->IsComplete());
    EXPECT_EQ(completions.size(), 1u);
    // The change event is raised by all four increments, including the last, which does not alter
    // the stored count.
    EXPECT_EQ(valueChanges, 4);
    EXPECT_EQ(player->currencies->money->Amount(), 50);
}

// Counts are written straight to storage, past the objective's own methods, so a stored 5 or 6 can
// exceed the target of 3 and must still read as complete. Targets of 0 and -1 are never complete,
// whatever is stored.
TEST_F(MissionObjectiveTest, CompletionIsAStoredCountAtOrAboveATargetAboveZero) {
    struct Case {
        int target;
        int stored;
        bool complete;
    };
    for (const Case c : {Case{3, 0, false}, Case{3, 2, false}, Case{3, 3, true}, Case{3, 5, true},
                         Case{3, 6, true}, Case{0, 0, false}, Case{0, 4, false}, Case{-1, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.target) + " / " + std::to_string(c.stored));
        MissionObjective* objective = Objective("Case", c.target);
        SecurePrefs::SetInt("MO.Case.Progress", c.stored);
        EXPECT_EQ(objective->IsComplete(), c.complete);
        // The fraction is all or nothing: 2 of 3 gives 0, not 0.67.
        EXPECT_EQ(objective->GetFraction(), c.complete ? 1.0f : 0.0f);
    }

    MissionObjective* none = Objective("Zero", 0);
    none->SetProgress(0);
    // The count goes to 1 here, so the cap at the target does not apply to a target of 0.
    none->Increment();
    EXPECT_TRUE(completions.empty()) << "a target of 0 is never reached by nothing";
    EXPECT_EQ(none->GetProgress(), 1);
}

// With an authored step of 2 a target of 4 would be reached on the second call; the count stands
// at 3 after three calls and completes on the fourth.
TEST_F(MissionObjectiveTest, TheCountGrowsByOneWhateverTheAuthoredStep) {
    MissionObjective* objective = Objective("Step", 4);
    objective->incrementAmount = 2;
    for (int i = 0; i < 3; ++i) objective->Increment();
    EXPECT_TRUE(completions.empty());
    objective->Increment();
    EXPECT_EQ(progressAtCompletion, std::vector<int>{4});
}

// No player is spawned, so there is no wallet to pay into. The completion still stands, and the
// missed reward leaves exactly one error in the log.
TEST_F(MissionObjectiveTest, ARewardWithoutAPlayerIsLoggedAndNothingElseChanges) {
    engine::testing::LogCapture log;
    MissionObjective* objective = Objective("Lonely", 1);
    objective->offerRewardOnComplete = true;
    objective->rewardCurrency = CurrencyReference("money");
    objective->rewardAmount = 5;
    objective->Increment();
    EXPECT_TRUE(objective->IsComplete());
    EXPECT_EQ(log.Count(engine::LogType::Error, "no local player wallet"), 1u);
}

// Complete jumps from 0 straight to the target of 5 and heals the squad unless healSquadOnComplete
// is turned off; the first call relies on it being on by default.
TEST_F(MissionObjectiveTest, CompleteStoresTheTargetAnnouncesAndHealsTheSquad) {
    engine::testing::LogCapture log;
    MissionObjective* objective = Objective("Import", 5);
    Injure();
    objective->Complete();
    EXPECT_EQ(objective->GetProgress(), 5);
    EXPECT_EQ(progressAtCompletion, std::vector<int>{5});
    EXPECT_TRUE(Healed());
    EXPECT_EQ(log.Count(engine::LogType::Log, "heal squad on complete"), 1u);

    objective->healSquadOnComplete = false;
    Injure();
    // Unlike an increment past the target, a repeated Complete announces again, so a listener may
    // hear of the same objective twice.
    objective->Complete();  // announced again, stored count unchanged
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_FALSE(Healed());
}

// Adds a box with real text, slider and animator parts to the objective fixture, so its display
// can be read back.
class ObjectiveBoxTest : public MissionObjectiveTest {
protected:
    UIMissionObjective* MakeBox() {
        engine::GameObject* host = engine::GameObject::Create("Objective");
        host->SetActive(false);
        auto* box = host->AddComponent<UIMissionObjective>();
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
        // Starting in Idle makes a later Refresh state proof that the box played it. No transition
        // leads back, so it is still current when the test looks.
        layer.defaultState = "Idle";
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        layer.AddState("Refresh", engine::AnimationClip{"refresh", 1, true, {}});
        box->objectiveAnimator = host->AddComponent<engine::Animator>();
        box->objectiveAnimator->set_runtimeAnimatorController(controller);
        box->missionObjective = host->AddComponent<engine::CanvasGroup>();
        box->title = engine::GameObject::Create("Title")->AddComponent<engine::Text>();
        box->progressTxt = engine::GameObject::Create("Progress")->AddComponent<engine::Text>();
        box->progressSlider = engine::GameObject::Create("Slider")->AddComponent<engine::Slider>();
        // Activated last, so the animator, texts and slider are assigned when the box wakes.
        host->SetActive(true);
        return box;
    }
};

// "Done" is complete in storage before the box exists, so the box passes over it and starts at
// "First".
TEST_F(ObjectiveBoxTest, TheBoxFollowsTheFirstOpenObjectiveAndMovesOnAfterItsBarFills) {
    MissionObjective* done = Objective("Done", 1);
    SecurePrefs::SetInt("MO.Done.Progress", 1);
    MissionObjective* first = Objective("First", 2);
    MissionObjective* second = Objective("Second", 1);
    UIMissionObjective* box = MakeBox();
    // The squad is hurt before anything completes, so the heal can be seen once "First" is
    // finished.
    Injure();
    Frames(1);
    EXPECT_EQ(box->CurrentObjective(), first);
    EXPECT_TRUE(first->IsStarted());
    EXPECT_FALSE(second->IsStarted());
    EXPECT_EQ(box->title->text(), "Task First");
    EXPECT_EQ(box->progressTxt->text(), "0/2");

    first->Increment();
    EXPECT_EQ(box->progressTxt->text(), "1/2");
    first->Increment();
    EXPECT_EQ(box->progressTxt->text(), "2/2");
    Frames(4);  // half a second of the fill
    // The bar takes one second to fill, so four frames bring it to about 0.5; the tolerance allows
    // for a shift of one frame, 0.125.
    EXPECT_NEAR(box->progressSlider->value(), 0.5f, 0.13f);
    first->Increment();  // restarts the fill from where the bar is
    Frames(8);
    EXPECT_EQ(box->progressSlider->value(), 1.0f);
    // A full bar does not switch the box at once: the finished objective stays for a moment, and
    // two more frames bring the next one, with the slider back at 0.
    EXPECT_EQ(box->CurrentObjective(), first);
    Frames(2);
    EXPECT_EQ(box->CurrentObjective(), second);
    EXPECT_EQ(box->progressSlider->value(), 0.0f);
    EXPECT_EQ(box->title->text(), "Task Second");
    EXPECT_TRUE(Healed());
    EXPECT_TRUE(box->objectiveAnimator->GetCurrentAnimatorStateInfo(0).IsName("Refresh"));
    EXPECT_FALSE(second->IsStarted()) << "the next objective is not marked started";

    second->Increment();
    // Twelve frames, 1.5 s, cover the fill and the pause after it. No incomplete objective
    // follows, so the box lets go of its objective and turns transparent.
    Frames(12);
    EXPECT_EQ(box->CurrentObjective(), nullptr);
    EXPECT_EQ(box->missionObjective->alpha(), 0.0f);
    (void)done;
}

// The objective is finished before the box is built, so the box has to find nothing to show on its
// first look, without a completion event to tell it.
TEST_F(ObjectiveBoxTest, WithEveryObjectiveCompleteTheBoxStaysHidden) {
    Objective("Done", 1)->Complete();
    UIMissionObjective* box = MakeBox();
    Frames(1);
    EXPECT_EQ(box->CurrentObjective(), nullptr);
    EXPECT_EQ(box->missionObjective->alpha(), 0.0f);
}

}  // namespace
