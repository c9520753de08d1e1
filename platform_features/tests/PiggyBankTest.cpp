/*
 * Follows the piggy bank from its status view and fill bar to the screen where it is tapped open.
 * The start button begins the game, the taps fill the breaker, and the tap after the last needed
 * one raises ready, which sends the claim. A good answer bursts the piggy, lists the rewards,
 * reports an event and reads the bank again to schedule a reminder; a failed one leaves the piggy
 * whole and offers a retry. The reminders land in a file-wide list through a recording handler,
 * and time moves only when a test advances it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeMissionRoutes.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/settings/BaseContainer.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/piggy/PiggyBankScreens.h"

namespace {

// One scheduled reminder as the handler received it, kept so that a test can compare every
// argument.
struct Reminder {
    engine::TimeSpan delay;
    std::string title, body, id;
};
// File-wide because the tests hold no handler object to ask; SetUp empties it, so each test sees
// its own reminders.
std::vector<Reminder> reminders;

class RecordingReminders : public KorrinSDK::Interfaces::INotificationInterface {
public:
    void ScheduleNotification(engine::TimeSpan delay, const std::string& title, const std::string& body,
                              const std::string& id) override {
        reminders.push_back({delay, title, body, id});
    }
    void Prepare() override {}
};

}  // namespace

// Stands outside the namespaces but can still name the class, since the members of an unnamed
// namespace are visible in the rest of the file.
KORRIN_HANDLER(RecordingReminders, KorrinSDK::Interfaces::INotificationInterface);

namespace platformtests {
namespace {

using engine::GameObject;
using KorrinSDK::Data::PiggyBank;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

constexpr const char* kClaimReply =
    R"({"sparks":120.7,"lastClaim":"","canClaim":false,"playTimeLeft":60,"canClaimAfter":5.5,
        "items":[{"type":"avatar","attributes":{"won":true,"amount":1}},{"type":"giftCard"}]})";

class PiggyBankTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        reminders.clear();
        // Chooses the handler by its class name, so this text has to change along with the class.
        settings().notificationsManager.lastSelectedScriptName = "RecordingReminders";
        SignInAsUser();
    }

    // A screen with its breaker (ten taps, four rays, a shadow) and a reward template.
    PiggyBankScreen* BuildScreen() {
        GameObject* root = GameObject::Create("PiggyBankScreen");
        // Kept inactive until the last field is set, so that the screen and its breaker do not
        // start half wired.
        root->SetActive(false);
        auto* screen = root->AddComponent<PiggyBankScreen>();
        screen->title = Part<engine::Text>(root, "Title");
        screen->startButton = Part<engine::Button>(root, "Start");
        screen->nextRewardButton = Part<engine::Button>(root, "Next");
        screen->nextRewardText = Part<engine::Text>(root, "NextLabel");
        screen->errorState = Child(root, "Error");
        GameObject* layout = Child(root, "Rewards");
        screen->rewardLayout = layout->transform();
        // The strip is the part that slides: its anchored position moves by one offset for each
        // further reward.
        GameObject* strip = Child(layout, "Strip");
        screen->rewardContent = strip->AddComponent<engine::RectTransform>();
        GameObject* box = Child(strip, "Box");
        auto* view = box->AddComponent<PiggyBankRewardView>();
        view->rewardTitle = Part<engine::Text>(box, "Heading");
        view->rewardDescription = Part<engine::Text>(box, "Description");
        screen->templateRewardBox = view;
        GameObject* pig = Child(root, "Piggy");
        auto* breaker = pig->AddComponent<PiggyBankBreaker>();
        // Ten needed taps make each tap worth 10 percent, which the ray test counts on.
        breaker->numTapsRequiredToBreak = 10;
        breaker->scaleTransform = pig->transform();
        // One second of burst, so that the 2.5 seconds the tests advance cover it and the reveal a
        // second later.
        breaker->explodeTime = 1;
        for (int i = 0; i < 4; ++i) {
            GameObject* ray = Child(pig, "Ray" + std::to_string(i));
            ray->SetActive(false);
            breaker->rays.emplace_back(ray);
        }
        breaker->Shadow = Child(root, "Shadow");
        screen->breaker = breaker;
        root->SetActive(true);
        return screen;
    }
    // Calls Tap directly, past the pointer and the start button. All the taps fall in the same
    // moment, so they count toward the cap per second.
    static void Taps(PiggyBankBreaker* breaker, int count) {
        for (int i = 0; i < count; ++i) breaker->Tap();
    }
    std::vector<std::string> RewardTitles(PiggyBankScreen* screen) {
        std::vector<std::string> titles;
        // A destroyed view is listed as gone instead of being read, so a mismatch shows up in the
        // comparison rather than as a crash.
        for (auto& view : screen->rewardViews) titles.push_back(view ? view->rewardTitle->text() : "(gone)");
        return titles;
    }
    std::vector<std::string> RewardDescriptions(PiggyBankScreen* screen) {
        std::vector<std::string> texts;
        for (auto& view : screen->rewardViews) texts.push_back(view->rewardDescription->text());
        return texts;
    }
    // Starts the game and taps until the claim is sent and answered.
    void BreakPiggy(PiggyBankScreen* screen) {
        // Taken first so that the helper also works for a second game in the same test, when
        // earlier claims are already counted.
        const std::size_t before = server_->CountOf("POST", "piggyBanks/glimmora");
        screen->Show(true);
        screen->startButton->onClick.Invoke();
        // Ten taps fill the progress and the eleventh raises ready, which sends the claim.
        Taps(screen->breaker.get(), 11);
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(ServerReceives("POST", "piggyBanks/glimmora", before + 1));
        ASSERT_TRUE(Settle());
    }
};

TEST_F(PiggyBankTest, TheSliderTextCountsMinutesToPlayOrHoursToWait) {
    struct Case {
        bool canClaim;
        double playTimeLeft, canClaimAfter;
        const char* text;
    } cases[] = {
        {false, 15, 0, "Play for 15 more minutes to break"},
        {false, 14.8, 0, "Play for 14 more minutes to break"},
        {true, 0, 3, "Play for 0 more minutes to break"},
        {false, 10, 5.5, "Come back in 5.50 hours to break again"},
        {false, 10, 0.125, "Come back in 0.13 hours to break again"},
    };
    for (const Case& c : cases) {
        PiggyBank bank;
        bank.canClaim = c.canClaim;
        bank.playTimeLeft = c.playTimeLeft;
        bank.canClaimAfter = c.canClaimAfter;
        EXPECT_EQ(PiggyBankStatusView::SliderText(bank), c.text);
    }
}

TEST_F(PiggyBankTest, TheStatusViewShowsTheLevelAndOffersTheBreakOnlyWhenItCanBeClaimed) {
    // Without the public settings the bank fills in 60 minutes.
    server_->Script("GET", "settings/public", {500, R"({"minTotalPlayTime":0})"});
    // With 15 of 60 minutes left the slider stands at (60 - 15) / 60 = 0.75.
    server_->Script("GET", "piggyBanks", {200, R"({"sparks":10,"canClaim":false,"playTimeLeft":15,"canClaimAfter":0})"});
    GameObject* root = GameObject::Create("Status");
    root->SetActive(false);
    auto* status = root->AddComponent<PiggyBankStatusView>();
    status->slider = Part<engine::Slider>(root, "Slider");
    status->sliderText = Part<engine::Text>(root, "SliderText");
    status->breakButton = Part<engine::Button>(root, "Break");
    status->signInButton = Part<engine::Button>(root, "SignIn");
    PiggyBankScreen* screen = BuildScreen();
    // Hidden first, so that the two presses on break show by the panel whether they opened the
    // screen.
    screen->PanelObject()->SetActive(false);
    root->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return status->sliderText->text() == "Play for 15 more minutes to break"; }));
    EXPECT_FLOAT_EQ(status->slider->value(), 0.75f);
    EXPECT_TRUE(status->slider->gameObject()->activeSelf());
    EXPECT_FALSE(status->breakButton->gameObject()->activeSelf());
    EXPECT_FALSE(status->signInButton->gameObject()->activeSelf());
    // Called directly because the button is hidden; the handler has to check the bank for itself.
    status->OnClickBreak();
    EXPECT_FALSE(screen->PanelObject()->activeSelf()) << "a bank that cannot be claimed is not broken";

    // A claimable bank from anyone's fetch reaches the view through the cache.
    server_->Script("GET", "piggyBanks", {200, R"({"sparks":10,"canClaim":true,"playTimeLeft":0})"});
    // Lets the first answer grow old, so that the fetch below goes to the server and gets the
    // claimable bank.
    Advance(31);
    Await(KorrinSDK::PlatformApiClient::DoGet<PiggyBank>("piggyBanks"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(status->breakButton->gameObject()->activeSelf());
    EXPECT_FALSE(status->slider->gameObject()->activeSelf());
    status->breakButton->onClick.Invoke();
    EXPECT_TRUE(screen->PanelObject()->activeSelf());
}

TEST_F(PiggyBankTest, AGuestSeesTheSignInButton) {
    // Undoes the sign-in from SetUp.
    KorrinSDK::PlatformAuthManager::currentUser.reset();
    SignInTokens("", "");
    GameObject* root = GameObject::Create("Status");
    root->SetActive(false);
    auto* status = root->AddComponent<PiggyBankStatusView>();
    status->signInButton = Part<engine::Button>(root, "SignIn");
    // Starts hidden, so that its showing is the view's doing. The slider, its text and the break
    // button are left unset, so the guest's path must work without them.
    status->signInButton->gameObject()->SetActive(false);
    root->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return status->signInButton->gameObject()->activeSelf(); }));
}

TEST_F(PiggyBankTest, TheFillMovesToTheLevelAndKeepsItForTheNextRun) {
    server_->Script("GET", "settings/public", {200, R"({"minTotalPlayTime":120})"});
    // With 30 of 120 minutes left the target is (120 - 30) / 120 = 0.75, while the stored level
    // starts the bar at 0.25.
    server_->Script("GET", "piggyBanks", {200, R"({"canClaim":false,"playTimeLeft":30})"});
    SecurePrefs::SetFloat(PiggyBankFill::kLastValueKey, 0.25f);
    GameObject* root = GameObject::Create("Fill");
    root->SetActive(false);
    auto* fill = root->AddComponent<PiggyBankFill>();
    fill->fill = Part<engine::Image>(root, "Bar");
    root->SetActive(true);
    ASSERT_TRUE(Settle());
    // Half a second in steps of 0.1 has to end between the two levels: the bar moves and does not
    // jump.
    Advance(0.5f, 0.1f);
    EXPECT_GT(fill->fill->fillAmount(), 0.25f);
    EXPECT_LT(fill->fill->fillAmount(), 0.75f);
    Advance(3, 0.1f);
    EXPECT_FLOAT_EQ(fill->fill->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(PiggyBankFill::LoadLastValue(), 0.75f);
}

TEST_F(PiggyBankTest, TenTapsFillTheProgressAndTheEleventhRaisesReadyWithRaysOnTheWay) {
    PiggyBankScreen* screen = BuildScreen();
    PiggyBankBreaker* breaker = screen->breaker.get();
    int ready = 0;
    breaker->onReady.Subscribe([&] { ++ready; });
    auto activeRays = [&] {
        std::string on;
        for (auto& ray : breaker->rays) on += ray->activeSelf() ? '1' : '0';
        return on;
    };
    // The rays go by the percent before the tap is counted: the first tap sees 0 and the sixth
    // sees 50.
    Taps(breaker, 1);  // percent 0
    EXPECT_EQ(activeRays(), "1000");
    Taps(breaker, 5);  // percents 10..50: the tap at 50 lights ray 2
    EXPECT_EQ(activeRays(), "1110");
    Taps(breaker, 2);  // 60, 70: ray 3
    EXPECT_EQ(activeRays(), "1111");
    Taps(breaker, 2);
    EXPECT_EQ(breaker->tapCount, 10);
    EXPECT_EQ(breaker->Percent(), 100);
    EXPECT_EQ(ready, 0);
    // Ready follows the same rule. The tenth tap still saw 90 percent; this one sees 100.
    Taps(breaker, 1);
    EXPECT_EQ(ready, 1);
    Taps(breaker, 3);
    EXPECT_EQ(ready, 1) << "ready is raised once";
}

TEST_F(PiggyBankTest, TapsPastTheCapInOneSecondAreNotCounted) {
    PiggyBankScreen* screen = BuildScreen();
    PiggyBankBreaker* breaker = screen->breaker.get();
    // Far above the cap, so that the breaker is not full before the cap can show.
    breaker->numTapsRequiredToBreak = 1000;
    // The 15 taps over the cap are dropped, not saved up: after a second has passed, three more
    // taps add exactly three.
    Taps(breaker, PiggyBankBreaker::kMaxTapsPerSecond + 15);
    EXPECT_EQ(breaker->tapCount, PiggyBankBreaker::kMaxTapsPerSecond);
    Advance(1.0, 0.5f);
    Taps(breaker, 3);
    EXPECT_EQ(breaker->tapCount, PiggyBankBreaker::kMaxTapsPerSecond + 3);
}

TEST_F(PiggyBankTest, APointerPressCountsOnlyOnceTheGameHasStarted) {
    PiggyBankScreen* screen = BuildScreen();
    screen->Show(true);
    auto press = [] {
        // Down and up each get a frame of their own, so that the game sees both changes of the
        // pointer.
        engine::InputInjector::PointerDown({10, 10});
        Step();
        engine::InputInjector::PointerUp({10, 10});
        Step();
    };
    press();
    EXPECT_EQ(screen->breaker->tapCount, 0);
    screen->startButton->onClick.Invoke();
    EXPECT_EQ(screen->title->text(), "TAP TAP TAP!");
    EXPECT_FALSE(screen->startButton->gameObject()->activeSelf());
    press();
    EXPECT_EQ(screen->breaker->tapCount, 1);
}

TEST_F(PiggyBankTest, AClaimBurstsThePiggyRevealsEachRewardAndTellsAnalyticsAndTheReminder) {
    server_->Script("POST", "piggyBanks/glimmora", {200, kClaimReply});
    // The answer to the read after the claim. Its 5.5 hours become the reminder's delay of
    // 5:30:00.
    server_->Script("GET", "piggyBanks", {200, R"({"canClaim":false,"playTimeLeft":60,"canClaimAfter":5.5})"});
    std::vector<std::string> told;
    PlatformScreenEvents::onClaimStarted.Subscribe([&](const std::string& what) { told.push_back("sent " + what); });
    PlatformScreenEvents::onClaimAnswered.Subscribe(
        [&](const std::string& what, int64_t code) { told.push_back(what + " " + std::to_string(code)); });
    PiggyBankScreen* screen = BuildScreen();
    BreakPiggy(screen);

    // The order counts too: the claim is announced before its answer and code are.
    EXPECT_EQ(told, (std::vector<std::string>{"sent piggy bank", "piggy bank 200"}));
    EXPECT_TRUE(screen->breaker->isExploding);
    EXPECT_EQ(screen->title->text(), "");
    // The motes come first, then the items in the order of the reply. The screen uses display
    // names, while the event below carries the raw types, numbered from 1.
    EXPECT_EQ(RewardTitles(screen), (std::vector<std::string>{"MOTE", "avatar", "gift card discount"}));
    EXPECT_EQ(RewardDescriptions(screen), (std::vector<std::string>{"120 MOTE", "reward!", "reward!"}));
    EXPECT_EQ(screen->nextRewardText->text(), "Next Reward");

    ASSERT_TRUE(ServerReceives("POST", "userEvents", 1));
    const engine::Json parameters = engine::Json::parse(server_->LastOf("POST", "userEvents").body)["parameters"];
    EXPECT_EQ(parameters["motes_reward"], "120.7");
    EXPECT_EQ(parameters["got_reward_1"], "avatar");
    EXPECT_EQ(parameters["got_reward_2"], "giftCard");
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].delay, engine::TimeSpan(5, 30, 0));
    EXPECT_EQ(reminders[0].title, "Piggy bank reset");
    EXPECT_EQ(reminders[0].body, "Start playing for big rewards now!");
    EXPECT_EQ(reminders[0].id, "Korrin_piggy");

    // The burst passes 70 percent, then the reveal pops the rewards in after a second.
    Advance(2.5, 0.05f);
    EXPECT_FALSE(screen->breaker->Shadow->activeSelf());
    // The burst leaves the piggy moved to a depth of 20; showing the screen again has to bring it
    // back to 0.
    EXPECT_FLOAT_EQ(screen->breaker->transform()->localPosition().z, 20.0f);
    EXPECT_EQ(screen->title->text(), "Your Rewards!");
    ASSERT_TRUE(screen->nextRewardButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->nextRewardButton->interactable());

    // The slide is checked against the place where the strip stood, not against a fixed position.
    const float start = screen->rewardContent->anchoredPosition().x;
    screen->nextRewardButton->onClick.Invoke();
    Advance(1, 0.05f);
    EXPECT_FLOAT_EQ(screen->rewardContent->anchoredPosition().x, start + PiggyBankScreen::kSlideOffset);
    EXPECT_EQ(screen->nextRewardText->text(), "Next Reward");
    // The second press brings the third and last reward, so the button now says Finish! and the
    // third press closes the panel.
    screen->nextRewardButton->onClick.Invoke();
    Advance(1, 0.05f);
    EXPECT_EQ(screen->nextRewardText->text(), "Finish!");
    EXPECT_TRUE(screen->PanelObject()->activeSelf());
    screen->nextRewardButton->onClick.Invoke();
    EXPECT_FALSE(screen->PanelObject()->activeSelf());
}

TEST_F(PiggyBankTest, AClaimWithoutItemsShowsOnlyTheMotesAndClosesOnTheFirstPress) {
    server_->Script("POST", "piggyBanks/glimmora", {200, R"({"sparks":3,"items":[]})"});
    // The claim succeeds and only the read after it fails, so the rewards show but there is no
    // wait time to base a reminder on.
    server_->Script("GET", "piggyBanks", {500, R"({"message":"down"})"});
    PiggyBankScreen* screen = BuildScreen();
    BreakPiggy(screen);
    EXPECT_EQ(RewardTitles(screen), (std::vector<std::string>{"MOTE"}));
    EXPECT_EQ(screen->nextRewardText->text(), "Finish!");
    EXPECT_TRUE(reminders.empty()) << "a failed second read schedules no reminder";
    // Called without waiting for the reveal; with a single reward the first press closes the
    // screen.
    screen->OnClickNext();
    EXPECT_FALSE(screen->PanelObject()->activeSelf());
}

TEST_F(PiggyBankTest, AFailedClaimShowsTheErrorAndARetryAndShowingAgainPutsThePiggyBackWhole) {
    server_->Script("POST", "piggyBanks/glimmora", {500, R"({"message":"down"})"});
    PiggyBankScreen* screen = BuildScreen();
    BreakPiggy(screen);
    EXPECT_FALSE(screen->breaker->isExploding) << "the piggy stays whole";
    EXPECT_TRUE(screen->claimFailed);
    EXPECT_TRUE(screen->errorState->activeSelf());
    EXPECT_TRUE(screen->startButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->rewardViews.empty());

    server_->Script("POST", "piggyBanks/glimmora", {200, kClaimReply});
    // The retry sends the claim at once, with no new taps: the piggy was already tapped open in
    // the failed try.
    screen->startButton->onClick.Invoke();
    ASSERT_TRUE(ServerReceives("POST", "piggyBanks/glimmora", 2));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(screen->errorState->activeSelf());
    EXPECT_TRUE(screen->breaker->isExploding);
    EXPECT_EQ(screen->rewardViews.size(), 3u);
    Advance(2.5, 0.05f);

    // Shown again: the old rewards go, the piggy is whole and the game starts afresh.
    std::vector<engine::Ref<PiggyBankRewardView>> old = screen->rewardViews;
    screen->Show(true);
    // Objects are destroyed at the end of the frame, so the old views need this step to go.
    Step();
    for (auto& view : old) EXPECT_FALSE(view);
    EXPECT_TRUE(screen->rewardViews.empty());
    PiggyBankBreaker* breaker = screen->breaker.get();
    EXPECT_FALSE(breaker->isExploding);
    // The start button has to be pressed again before pointer taps count.
    EXPECT_FALSE(breaker->canBreak);
    EXPECT_EQ(breaker->tapCount, 0);
    EXPECT_TRUE(breaker->Shadow->activeSelf());
    EXPECT_FLOAT_EQ(breaker->transform()->localPosition().z, 0.0f);
    EXPECT_FALSE(screen->errorState->activeSelf());
    // Two claims have been received by now, so the helper waits for a third.
    BreakPiggy(screen);
    EXPECT_TRUE(breaker->isExploding) << "the second game claims again";
}

}  // namespace
}  // namespace platformtests
