/*
 * Drives onboarding steps as a loaded scene would: a manager and its steps are built under an
 * inactive root, wired, then woken together. The manager begins the first step or resumes from the
 * saved list, and completing a step begins the one it names as next, with the state saved along
 * the way. Relays beside a step turn game events, such as a collected resource or a defeated
 * creature, into its progress. The encyclopedia hint and the screen arrow work without the step
 * chain and are tested directly. A saved state has to be stored before the steps are placed.
 */
#include "progression/onboarding/GameOnboardingStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SaveStore.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/onboarding/OnboardingEncyclopedia.h"
#include "progression/onboarding/OnboardingFirstMonster.h"
#include "progression/onboarding/OnboardingMessagePanel.h"
#include "progression/onboarding/OnboardingStepRelays.h"
#include "progression/onboarding/UIScreenSpaceOnboarding.h"
#include "world/objectives/MissionObjective.h"

namespace {

// Describes one step to place; an empty next id leaves the step without a successor.
struct StepSpec {
    std::string id;
    std::string message;
    std::string next;  // chained automatically when set
};

class OnboardingTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::GameObject* panelObject = engine::GameObject::Create("Message");
        panel = panelObject->AddComponent<OnboardingMessagePanel>();
        panel->panel = panelObject;
        panel->message = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
        // The panel starts hidden, so a test that finds it showing knows that a step opened it.
        panelObject->SetActive(false);
    }

    // The scene's steps and their manager, woken together as a loaded scene wakes them.
    template <class First = GameOnboardingStep>
    OnboardingManager* PlaceOnboarding(const std::vector<StepSpec>& specs, bool autoBegin = true,
                                       const std::function<void(engine::GameObject&, size_t)>& beside = {}) {
        engine::GameObject* root = engine::GameObject::Create("Onboarding");
        // The inactive root holds back waking until every step, link and listener below is in
        // place.
        root->SetActive(false);
        auto* manager = root->AddComponent<OnboardingManager>();
        manager->automaticallyBeginOnboarding = autoBegin;
        steps.clear();
        for (size_t i = 0; i < specs.size(); ++i) {
            engine::GameObject* object = engine::GameObject::Create(specs[i].id);
            object->transform()->SetParent(root->transform(), false);
            // Only the first step takes the type given as First, so a test can put a special step
            // at the head of a plain chain.
            GameOnboardingStep* step = i == 0 ? object->AddComponent<First>() : object->AddComponent<GameOnboardingStep>();
            step->type = specs[i].id;
            step->uiMessage = specs[i].message;
            step->automaticNextStep = !specs[i].next.empty();
            // "NONE" stands for no successor, matching the automatic flag set to false above.
            step->nextStep = OnboardingStepReference(specs[i].next.empty() ? "NONE" : specs[i].next);
            // Runs while the root is still inactive, so components added or filled here wake
            // already configured.
            if (beside) beside(*object, i);
            manager->list.emplace_back(step);
            steps.push_back(step);
        }
        manager->firstStepMain = steps.front();
        // Subscribed before the root wakes; otherwise the first step could begin without being
        // recorded in begun.
        for (GameOnboardingStep* step : steps) step->onStarted.Subscribe(step, [this, step](engine::Transform*) {
            begun.push_back(step->type);
        });
        root->SetActive(true);
        // One frame passes before a test looks at the steps.
        Step();
        return manager;
    }
    static engine::Json Saved() { return SaveStore::Get<engine::Json>("onboarding", "steps", "{}"); }
    static void Save(const engine::Json& steps) { SaveStore::Set("onboarding", "steps", steps); }

    OnboardingMessagePanel* panel = nullptr;
    std::vector<GameOnboardingStep*> steps;
    std::vector<std::string> begun;
};

TEST_F(OnboardingTest, AFreshSaveBeginsTheFirstStepAndShowsItsMessageASecondLater) {
    PlaceOnboarding({{"collect", "Collect wood", ""}});
    EXPECT_EQ(begun, std::vector<std::string>{"collect"});
    // The step is stored as started as soon as it begins, which lets a later run resume it.
    EXPECT_EQ(Saved(), engine::Json::parse(R"([{"type":"collect","isStarted":true,"isCompleted":false}])"));
    EXPECT_FALSE(panel->IsShowing());
    // Five frames of 0.25 s make 1.25 s, enough to pass the one second delay.
    Step(5, 0.25f);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(panel->GetMessage(), "Collect wood");
}

TEST_F(OnboardingTest, ARestartResumesTheRunningStepAndNotTheDoneOnes) {
    // The last entry names a step the scene does not have; loading must pass over it and still
    // resume b.
    Save(engine::Json::parse(R"([{"type":"a","isStarted":true,"isCompleted":true},
                                 {"type":"b","isStarted":true,"isCompleted":false},
                                 {"type":"gone","isStarted":true}])"));
    PlaceOnboarding({{"a", "", "b"}, {"b", "", "c"}, {"c", "", ""}});
    EXPECT_EQ(begun, std::vector<std::string>{"b"}) << "a is done; the unknown saved step is skipped";
    EXPECT_TRUE(steps[0]->isCompleted);
}

TEST_F(OnboardingTest, ARunEndedBetweenACompletionAndTheNextBeginResumesAtTheNextStep) {
    // No unfinished step is marked as started here, so the resume has to follow the chain from the
    // completed a to b.
    Save(engine::Json::parse(R"([{"type":"a","isStarted":true,"isCompleted":true},
                                 {"type":"b","isStarted":false,"isCompleted":false}])"));
    PlaceOnboarding({{"a", "", "b"}, {"b", "", ""}});
    EXPECT_EQ(begun, std::vector<std::string>{"b"});
}

TEST_F(OnboardingTest, AChainRunsThroughWithOneSavePerBeginAndCompletion) {
    OnboardingManager* manager = PlaceOnboarding({{"a", "", "b"}, {"b", "", "c"}, {"c", "", ""}});
    // Counts begin and completion events from here on. Step a has already begun, so its begin is
    // not among the five.
    int saves = 0;
    for (GameOnboardingStep* step : steps) {
        step->onStarted.Subscribe(step, [&](engine::Transform*) { ++saves; });
        step->onCompleted.Subscribe(step, [&] { ++saves; });
    }
    // Step c has not been reached yet, so this call must change nothing; if it did, c would be
    // done before a and b.
    steps[2]->Complete();
    EXPECT_EQ(saves, 0) << "a step that never began does not complete";

    // No frame passes between the calls: completing a begins b at once, so b is already running
    // when its own turn comes.
    for (GameOnboardingStep* step : std::vector<GameOnboardingStep*>(steps)) step->Complete();
    EXPECT_EQ(begun, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(saves, 5) << "b and c begin, a b and c complete";
    EXPECT_TRUE(OnboardingManager::IsOnboardingComplete());
    EXPECT_EQ(Saved()[2]["isCompleted"], true);
    (void)manager;
}

TEST_F(OnboardingTest, TheCollectStepCountsItsResourceAndFillsTheBar) {
    PlayerCharacterBase* player = SpawnPlayer();
    player->inventory = std::make_shared<ResourceInventory>("backpack");
    panel->progressBar = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
    PlaceOnboarding({{"wood", "Collect wood", ""}}, true, [](engine::GameObject& object, size_t) {
        // The relay sits on the step's own object, and its resource and amount are set before it
        // wakes.
        auto* relay = object.AddComponent<CollectResourceStep>();
        relay->resource = ResourceReference("wood");
        relay->amountRequired = 3;
    });
    // Raises the event directly without putting anything in the inventory. Stone is not the wanted
    // resource, so the count stays at 0.
    player->inventory->onItemAdded.Raise({ResourceReference("stone"), 5});
    player->inventory->onItemAdded.Raise({ResourceReference("wood"), 1});
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount(), 0) << "the bar shows what was there before this addition";
    player->inventory->onItemAdded.Raise({ResourceReference("wood"), 2});
    // The count was 1 of 3 before these two arrived, so the bar shows a third although the step is
    // now complete.
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount(), 1.0f / 3);
    EXPECT_TRUE(steps[0]->isCompleted);
}

TEST_F(OnboardingTest, TheFirstCreatureStepRevealsTheIslandOnceAndCountsTheMission) {
    engine::GameObject* island = engine::GameObject::Create("StarterIsland");
    island->SetActive(false);
    auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
    objective->type = "defeat";
    objective->target = 5;
    PlaceOnboarding<OnboardingFirstMonster>({{"first", "", ""}}, true, [&](engine::GameObject& object, size_t) {
        auto* step = object.GetComponent<OnboardingFirstMonster>();
        // The island and the mission are handed over before the step wakes and can hear of a
        // defeat.
        step->starterIsland = island;
        step->mission = objective;
    });
    WildCreatureCharacter::OnEnemyCharacterDead.Raise();
    // The first defeat already completed the step; this one still adds to the mission, giving 2 of
    // 5.
    WildCreatureCharacter::OnEnemyCharacterDead.Raise();
    EXPECT_TRUE(steps[0]->isCompleted);
    EXPECT_EQ(objective->GetProgress(), 2) << "every defeat counts the mission";
    // The reveal is delayed, so the island is still hidden right after the defeats and appears
    // within the 1.25 s stepped below.
    EXPECT_FALSE(island->activeSelf());
    Step(5, 0.25f);
    EXPECT_TRUE(island->activeSelf());
}

TEST_F(OnboardingTest, OpeningACreatureBeforeTheHighlightEndsTheEncyclopediaOnboarding) {
    engine::testing::LogCapture log;
    // There is no onboarding object yet, so the call logs an error and leaves the flag unset.
    OnboardingEncyclopedia::StartSelectionOnboarding();
    EXPECT_EQ(log.Count(engine::LogType::Error, "Couldn't start selection onboarding"), 1u);
    EXPECT_FALSE(OnboardingEncyclopedia::IsEquipOnboarded()) << "offered again next time";

    auto* onboarding = engine::GameObject::Create("Onboarding")->AddComponent<OnboardingEncyclopedia>();
    onboarding->onboardingPanel = engine::GameObject::Create("Panel");
    onboarding->onboardingPanel->SetActive(false);
    // Opening a card counts as having learned the lesson even though no highlight was shown, and
    // the flag goes to PlayerPrefs.
    CreatureCard::onInfoOpen.Raise(nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Onboarding.Encyclopedia.Equip", 0), 1);
    OnboardingEncyclopedia::StartSelectionOnboarding();
    EXPECT_FALSE(onboarding->onboardingPanel->activeSelf()) << "the highlight never shows";
}

TEST_F(OnboardingTest, TheScreenArrowKeepsItsOffsetAboveThePointAndBobs) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The tag marks this as the main camera, the one the arrow is measured against.
    camera->gameObject()->set_tag("MainCamera");
    engine::GameObject* arrowPanel = engine::GameObject::Create("Arrow");
    auto* arrow = arrowPanel->AddComponent<UIScreenSpaceOnboarding>();
    arrow->arrow = engine::GameObject::Create("Pointer")->transform();
    arrow->bobbingAmplitude = 10;
    arrow->bobbingFrequency = 2;
    arrow->ShowAt({0, 0, 5});
    Step();
    const engine::Vector3 screen = camera->WorldToScreenPoint({0, 0, 5});
    const float y = arrow->arrow->position().y - screen.y;
    // The arrow sits 100 above the projected point and swings by the amplitude of 10, so any
    // height from 90 to 110 is right; the extra 0.01 allows for float error. The check therefore
    // does not depend on the phase of the swing.
    EXPECT_NEAR(y, 100, 10.01f);
    EXPECT_NEAR(arrow->arrow->position().x, screen.x, 1e-3f);

    arrow->HideArrow();
    EXPECT_FALSE(arrow->following);
}

}  // namespace
