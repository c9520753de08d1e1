/*
 * Runs the onboarding tour, its steps and the balance hint on the fixture's simulated clock.
 * Balances arrive as user records put into the client's cache under "GET_users/me", and the tour
 * and the hint react to them without being called. A mascot bubble is in place before each test,
 * because a step writes its instruction into the bubble's layouts. Completion is kept in
 * PlayerPrefs, so what one object finished still counts for a later one with the same id.
 */
#include <gtest/gtest.h>

#include "MessagePopupRig.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/onboarding/PlatformOnboarding.h"
#include "platform_features/panels/PlatformScreenEvents.h"

namespace platformtests {
namespace {

using screenparts::Child;

using engine::GameObject;
using engine::PlayerPrefs;
using KorrinSDK::PlatformApiClient;
using KorrinSDK::Data::User;

User OnboardingUserWithBalance(double balance) {
    User user;
    user.balance = balance;
    return user;
}

class PlatformOnboardingTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        GameObject* bubbleObject = GameObject::Create("Bubble");
        // Kept inactive until the layouts are in the list, so that the bubble wakes with its
        // fields complete.
        bubbleObject->SetActive(false);
        bubble_ = bubbleObject->AddComponent<OnboardingMascotBubble>();
        bubble_->playSound = false;
        // TOP becomes index 0 and BOTTOM indices 1 and 2. The doubled entry lets a test see that a
        // step fills both layouts of its alignment and that current ends on the last match, 2.
        for (TextBoxAlign align : {TextBoxAlign::TOP, TextBoxAlign::BOTTOM, TextBoxAlign::BOTTOM}) {
            TovelTextAlign layout;
            layout.alignment = align;
            layout.setup = Child(bubbleObject, "Layout");
            layout.textBox = Child(layout.setup.get(), "Text")->AddComponent<engine::Text>();
            bubble_->alignments.push_back(layout);
        }
        bubbleObject->SetActive(true);
    }
    // The id decides the completion key, so two steps made with one id count as the same step even
    // when their types differ. The step comes back unstarted, with no button and no next step.
    template <class Step>
    Step* MakeStep(const std::string& id, TextBoxAlign align) {
        auto* step = GameObject::Create("Step " + id)->AddComponent<Step>();
        step->id = id;
        step->instruction = "Tap " + id;
        step->textBoxAlign = align;
        step->target = GameObject::Create("Target " + id);
        return step;
    }
    // The order of the arguments matters: the tour takes item 0 while the signed-in panel is
    // closed.
    PlatformOnboarding* MakeTour(OnboardingStep* hidden, OnboardingStep* shown) {
        auto* tour = GameObject::Create("Tour")->AddComponent<PlatformOnboarding>();
        tour->mandatory = {hidden, shown};
        return tour;
    }
    OnboardingMascotBubble* bubble_ = nullptr;
};

TEST_F(PlatformOnboardingTest, APositiveBalanceStartsTheTourOnceFiveSecondsLater) {
    auto* first = MakeStep<TimedOnboardingStep>("first", TextBoxAlign::TOP);
    auto* second = MakeStep<TimedOnboardingStep>("second", TextBoxAlign::TOP);
    MakeTour(first, second);
    std::vector<std::string> shown;
    PlatformScreenEvents::onScreenShown.Subscribe([&](const std::string& screen) { shown.push_back(screen); });
    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(0));
    SignInAsUser();
    // Six seconds outlast the five-second delay, so a start scheduled by the zero balance would
    // show up here.
    Advance(6);
    EXPECT_FALSE(first->isActive) << "a zero balance schedules nothing";

    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(3));
    // 4.75 s falls just short of the delay and the next 0.5 s brings the total to 5.25 s, just
    // past it, so the check does not hang on one exact frame.
    Advance(4.75);
    EXPECT_FALSE(first->isActive);
    Advance(0.5);
    EXPECT_TRUE(first->isActive) << "the signed-in panel is not open: item 0";
    EXPECT_EQ(PlayerPrefs::GetInt(PlatformOnboarding::kDoneKey, 0), 1);
    EXPECT_EQ(Logged(engine::LogType::Log, "starting onboarding"), 1u);
    // The done flag is already 1, so another positive balance must not start the tour again, even
    // after a full delay.
    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(4));
    Advance(6);
    EXPECT_EQ(Logged(engine::LogType::Log, "starting onboarding"), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"platform tour"})) << "told once, when it started";
}

TEST_F(PlatformOnboardingTest, APopupReviewModeOrAGuestLeaveTheStartFlagClear) {
    auto* first = MakeStep<TimedOnboardingStep>("first", TextBoxAlign::TOP);
    // Both places hold the same step, so the outcome does not depend on whether the signed-in
    // panel is open.
    PlatformOnboarding* tour = MakeTour(first, first);
    tour->TryStartOnboarding();
    EXPECT_FALSE(first->isActive) << "a guest";
    SignInAsUser();
    KorrinSDK::KorrinSettings::reviewMode = true;
    tour->TryStartOnboarding();
    // Switched off before the popup opens, so that the next refusal can come from the popup alone.
    KorrinSDK::KorrinSettings::reviewMode = false;
    MessagePopup* popup = popuprig::MakeMessagePopup();
    MessagePopup::ShowPreset(PresetMessageType::SUCCESS, nullptr, nullptr);
    tour->TryStartOnboarding();
    EXPECT_FALSE(first->isActive);
    // A refused attempt must not use up the one start: with the flag still 0, the last call below
    // can succeed.
    EXPECT_EQ(PlayerPrefs::GetInt(PlatformOnboarding::kDoneKey, 0), 0);
    popup->Hide(true);
    tour->TryStartOnboarding();
    EXPECT_TRUE(first->isActive);
}

TEST_F(PlatformOnboardingTest, AStepHighlightsItsTargetAboveTheScreenAndPutsItBackWhenDone) {
    auto* withCanvas = MakeStep<ClickOnboardingStep>("canvas", TextBoxAlign::BOTTOM);
    auto* canvas = withCanvas->target->AddComponent<engine::Canvas>();
    canvas->set_sortingOrder(5);
    withCanvas->targetButton = withCanvas->target->AddComponent<engine::Button>();
    auto* plain = MakeStep<TimedOnboardingStep>("plain", TextBoxAlign::TOP);
    plain->shownTime = 3;
    withCanvas->nextStep = plain;

    withCanvas->SetActive();
    EXPECT_EQ(canvas->sortingOrder(), 1000);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(bubble_->alignments[1].textBox->text(), "Tap canvas");
    EXPECT_EQ(bubble_->alignments[2].textBox->text(), "Tap canvas") << "every layout of the alignment";
    EXPECT_EQ(bubble_->current, 2);
    // The click completes the step within this call: the order goes from 1000 back to 5, the key
    // is stored and the next step starts, with no frame in between.
    withCanvas->targetButton->onClick.Invoke();
    EXPECT_EQ(canvas->sortingOrder(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(withCanvas->CompletedKey(), 0), 1);

    ASSERT_TRUE(plain->isActive) << "the next step follows";
    // This target had no canvas of its own, so the step adds one with a raycaster and must later
    // remove both.
    ASSERT_NE(plain->target->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(plain->target->GetComponent<engine::GraphicRaycaster>(), nullptr);
    Advance(2.75);
    EXPECT_FALSE(plain->IsCompleted());
    Advance(0.5);
    EXPECT_TRUE(plain->IsCompleted());
    // Removed components go away with the next frame, not at the moment the step completes.
    Step(1);
    EXPECT_EQ(plain->target->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(plain->target->GetComponent<engine::GraphicRaycaster>(), nullptr);

    auto* again = MakeStep<TimedOnboardingStep>("canvas", TextBoxAlign::TOP);
    again->SetActive();
    EXPECT_FALSE(again->isActive) << "a step completed before never starts again";
}

TEST_F(PlatformOnboardingTest, TheBalanceHintShowsOnTheFirstRiseAfterTheFirstBalanceSeen) {
    GameObject* object = GameObject::Create("Hint");
    object->SetActive(false);
    auto* hint = object->AddComponent<BalanceOnboardingHint>();
    hint->id = "earn";
    hint->target = GameObject::Create("HintTarget");
    object->SetActive(true);
    EXPECT_FALSE(hint->target->activeSelf());
    // The first balance seen is only the baseline. 10 shows nothing, and 12 is the first rise
    // above it.
    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(10));
    EXPECT_FALSE(hint->target->activeSelf());
    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(12));
    EXPECT_TRUE(hint->target->activeSelf());
    Advance(5.25);
    EXPECT_FALSE(hint->target->activeSelf());
    PlatformApiClient::PutCached("GET_users/me", OnboardingUserWithBalance(20));
    EXPECT_FALSE(hint->target->activeSelf()) << "once per installation";
}

}  // namespace
}  // namespace platformtests
