/*
 * Drives screens through showing and hiding, and checks when the panel object is active, what
 * IsShowing answers, which callbacks run and how often the click sounds. Hide makes IsShowing
 * false at once but leaves the panel active until the hide clip reports its end. Callbacks wait
 * for that end event too, so the tests use Frames to look partway through a clip and FinishClip to
 * get past it. HideInstant goes around the clip, and a screen without an animator has nothing that
 * would end a hide.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "ScreenFixture.h"
#include "engine/ui/UI.h"

namespace {

using engine::GameObject;
using ::testing::ElementsAre;

class UIPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Binds the Interact sound to a clip named click, the name the tests count through
        // OneShots.
        MakeSoundManager({{"Interact", "click"}});
    }
    // Reads layer 0 through the screen's animator without a null check, so it is only for screens
    // built with one.
    static bool InState(const UIPanel* screen, const char* state) {
        return screen->animationController->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(UIPanelTest, AScreenAuthoredHiddenWakesInactiveAndResting) {
    UIPanel* screen = MakeScreen("Shop");
    Frames(2);
    EXPECT_FALSE(screen->panel->activeSelf());
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_TRUE(InState(screen, "Idle"));
    EXPECT_EQ(OneShots("click"), 0);

    UIPanel* hud = MakeScreen("Hud", [](UIPanel* p) { p->startHidden = false; });
    Frames(1);
    EXPECT_TRUE(hud->IsShowing());
    EXPECT_TRUE(InState(hud, "Show"));
    EXPECT_EQ(OneShots("click"), 0) << "waking shown makes no sound";
}

TEST_F(UIPanelTest, ShowCallbackRunsOnceAtTheShowClipsEndEvent) {
    UIPanel* screen = MakeScreen("Shop");
    int shown = 0;
    screen->Show([&] { ++shown; });
    EXPECT_TRUE(screen->IsShowing());
    Frames(3);
    EXPECT_EQ(shown, 0) << "the clip has not ended";
    FinishClip();
    EXPECT_EQ(shown, 1);
    // The stored callback is emptied once it has run; otherwise the second Show, which passes
    // none, would run the old one again.
    EXPECT_FALSE(screen->onShown);
    screen->Show();
    FinishClip();
    EXPECT_EQ(shown, 1) << "not at the next show";
    EXPECT_EQ(OneShots("click"), 2);
}

TEST_F(UIPanelTest, HideKeepsThePanelUpUntilTheHideClipEnds) {
    UIPanel* screen = MakeScreen("Shop");
    screen->Show();
    FinishClip();
    int hidden = 0;
    screen->Hide([&] { ++hidden; });
    EXPECT_FALSE(screen->IsShowing()) << "hiding from the call on";
    EXPECT_TRUE(screen->panel->activeSelf());
    Frames(3);
    EXPECT_TRUE(screen->panel->activeSelf());
    EXPECT_EQ(hidden, 0);
    FinishClip();
    EXPECT_FALSE(screen->panel->activeSelf());
    EXPECT_FALSE(screen->isHiding);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(OneShots("click"), 2) << "one click for the show, one for the hide with a callback";
}

TEST_F(UIPanelTest, AShowDuringTheHideClipShowsTheScreenAgain) {
    UIPanel* screen = MakeScreen("Prompt");
    screen->Show();
    FinishClip();
    screen->Hide();
    // Two frames leave the hide clip unfinished, so the Show below interrupts it. The end event
    // that follows must count for the show and not deactivate the panel.
    Frames(2);
    screen->Show();
    EXPECT_TRUE(screen->IsShowing());
    FinishClip();
    EXPECT_TRUE(screen->IsShowing()) << "the interrupted hide neither ends it nor leaves it marked as hiding";
    EXPECT_TRUE(screen->panel->activeSelf());
    screen->Hide();
    FinishClip();
    EXPECT_FALSE(screen->panel->activeSelf());
}

TEST_F(UIPanelTest, HideInstantHidesAtOnceAndDropsTheHideCallback) {
    UIPanel* screen = MakeScreen("Shop");
    screen->Show();
    FinishClip();
    int hidden = 0;
    screen->Hide([&] { ++hidden; });
    Frames(1);
    screen->HideInstant();
    EXPECT_FALSE(screen->panel->activeSelf());
    Frames(1);
    EXPECT_TRUE(InState(screen, "Idle"));
    FinishClip();
    // The callback is dropped, not put off: even a later clip end does not run it.
    EXPECT_EQ(hidden, 0);
}

TEST_F(UIPanelTest, ACallbackThatHidesAgainKeepsItsNewCallback) {
    UIPanel* screen = MakeScreen("Toast");
    std::vector<int> order;
    screen->Show();
    FinishClip();
    // Runs at the end of the first hide and starts a second one from inside. The stored callback
    // therefore has to be taken out before it is called, since clearing it afterwards would wipe
    // the one set here. The first FinishClip gives order {1} with the panel still up, the second
    // gives {1, 2} and takes it down.
    screen->Hide([&] {
        order.push_back(1);
        screen->Show();
        screen->Hide([&] { order.push_back(2); });
    });
    FinishClip();
    EXPECT_THAT(order, ElementsAre(1));
    EXPECT_TRUE(screen->panel->activeSelf()) << "shown again and hiding";
    FinishClip();
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_FALSE(screen->panel->activeSelf());
}

TEST_F(UIPanelTest, WithoutSoundNoShowOrHideClicks) {
    UIPanel* screen = MakeScreen("Shop", [](UIPanel* p) { p->playSound = false; });
    screen->Show();
    screen->Hide([] {});
    screen->HideInstant();
    screen->Hide();
    EXPECT_EQ(OneShots("click"), 0);
}

TEST_F(UIPanelTest, ButtonsAreThoseActiveWhenThePanelWoke) {
    UIPanel* screen = MakeScreen("Shop", [](UIPanel* p) {
        GameObject* buy = GameObject::Create("Buy");
        buy->transform()->SetParent(p->transform());
        buy->AddComponent<engine::Button>();
        GameObject* later = GameObject::Create("Later");
        later->transform()->SetParent(p->transform());
        later->AddComponent<engine::Button>();
        // Switched off before the panel wakes, so this button is not collected.
        // SetButtonsInteractable works on the collected list and passes it by, which is why it
        // stays interactable.
        later->SetActive(false);
    });
    ASSERT_EQ(screen->buttons.size(), 1u);
    auto* later = screen->transform()->Find("Later")->gameObject()->GetComponent<engine::Button>();
    screen->SetButtonsInteractable(false);
    EXPECT_FALSE(screen->buttons[0]->interactable());
    EXPECT_TRUE(later->interactable());
}

TEST_F(UIPanelTest, WithoutAnimatorShowActivatesButNoCallbackEverRuns) {
    int calls = 0;
    // The last argument, false, builds the screen without an animator.
    UIPanel* screen = MakeScreen<UIPanel>(
        "Plain", [](UIPanel*) {}, false);
    screen->Show([&] { ++calls; });
    EXPECT_TRUE(screen->IsShowing());
    screen->Hide([&] { ++calls; });
    FinishClip();
    // IsShowing stays true after Hide here, whereas a screen with an animator already answers
    // false. HideInstant needs no clip and is what takes this panel down.
    EXPECT_TRUE(screen->IsShowing()) << "nothing reports the hide's end";
    EXPECT_EQ(calls, 0);
    screen->HideInstant();
    EXPECT_FALSE(screen->panel->activeSelf());
}

TEST_F(UIPanelTest, EnabledPanelsAreListedInOrderOfEnabling) {
    // The list is static and may already hold other panels, so the checks count from its present
    // size. Shop lands at index before and Map after it; disabling Shop removes its entry and
    // leaves Map last.
    const size_t before = UIPanel::objects.size();
    UIPanel* shop = MakeScreen("Shop");
    UIPanel* map = MakeScreen("Map");
    ASSERT_EQ(UIPanel::objects.size(), before + 2);
    EXPECT_EQ(UIPanel::objects[before].get(), shop);
    shop->set_enabled(false);
    ASSERT_EQ(UIPanel::objects.size(), before + 1);
    EXPECT_EQ(UIPanel::objects.back().get(), map);
}

TEST_F(UIPanelTest, AScreenWithoutPanelObjectLogsAndStaysUsable) {
    engine::testing::LogCapture log;
    UIPanel* screen = MakeScreen("Broken", [](UIPanel* p) { p->panel = nullptr; });
    screen->Show();
    screen->Hide();
    FinishClip();
    EXPECT_FALSE(screen->IsShowing());
    // One error in all, although both Show and Hide are called on the screen.
    EXPECT_EQ(log.Count(engine::LogType::Error, "no panel object"), 1u);
}

}  // namespace
