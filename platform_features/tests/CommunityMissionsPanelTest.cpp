/*
 * Checks which parts of the community missions panel appear for each mission state, when the
 * play-time counters are zeroed, how the code is requested, retried and copied, and when a return
 * from the invite reloads the panel. Most tests script the replies first, then build the panel and
 * pump it with Settle() or Advance(). The counters, the stored day and inviteOpened are reached
 * through static members, so they outlive a destroyed panel.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/community/CommunityMissionsPanel.h"

namespace platformtests {
namespace {

using engine::GameObject;
using KorrinSDK::GameTimeTracker;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

// A mission reply: `missions` as {id, claim state} pairs, the first of 30 minutes. The state is
// "open" (no status: neither claimable nor claimed), "claimable" or "claimed".
std::string Missions(std::initializer_list<std::pair<const char*, const char*>> missions) {
    // The reply keeps missions and their states in two lists joined by eventId. {"m1","open"},
    // {"m2","claimed"} gives two events but one status, the one for m2.
    engine::Json events = engine::Json::array();
    engine::Json statuses = engine::Json::array();
    for (const auto& [id, state] : missions) {
        // Every mission gets the same 30 minutes and 5 flames, so the tests' expected texts don't
        // depend on which one the panel picks.
        events.push_back({{"id", id}, {"description", std::string("Mission ") + id},
                          {"parameters", {{"playTime", 30}}}, {"categoryParameters", {{"flames", 5}}}});
        // Any word other than "open" and "claimed" gives a status with claimed false, which means
        // claimable; a misspelt state would pass as that.
        if (std::string(state) != "open")
            statuses.push_back({{"id", std::string("status-") + id}, {"eventId", id}, {"claimed", std::string(state) == "claimed"}});
    }
    return engine::Json{{"discordEvents", events}, {"allUserMissions", statuses}}.dump();
}

class CommunityMissionsPanelTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }

    // Returns a live, wired panel that has not been shown yet. The root stays inactive until all
    // parts are assigned, so activation finds no missing ones. A caller that builds several panels
    // destroys each before the next.
    CommunityMissionsPanel* BuildPanel() {
        GameObject* root = GameObject::Create("CommunityMissions");
        root->SetActive(false);
        auto* panel = root->AddComponent<CommunityMissionsPanel>();
        panel->Verifybutton = Part<engine::Button>(root, "Verify");
        panel->copybutton = Part<engine::Button>(root, "Copy");
        panel->progressSlider = Part<engine::Slider>(root, "Progress");
        // Walks pointers to the panel's own members to give each setup its object. All eight start
        // hidden, so one found active later was turned on by the panel.
        for (auto* setup : {&panel->inProgressSetup, &panel->redeemSetup, &panel->claimedSetup, &panel->flameSetup,
                            &panel->loadingSetup, &panel->codeSetup, &panel->codeLockedSetup, &panel->codeUnLockedSetup}) {
            *setup = Child(root, "Setup");
            (*setup)->SetActive(false);
        }
        panel->codeText = Part<engine::Text>(root, "Code");
        panel->maxTimeText = Part<engine::Text>(root, "MaxTime");
        panel->copyText = Part<engine::Text>(root, "CopyLabel");
        panel->descriptionText = Part<engine::Text>(root, "Description");
        panel->inviteUrl = "https://127.0.0.2/invite";
        root->SetActive(true);
        return panel;
    }
    // A failed assertion leaves just this helper, not the test that called it. It has to return
    // void for ASSERT_TRUE to compile.
    void ShowAndSettle(CommunityMissionsPanel* panel) {
        panel->Show(true);
        ASSERT_TRUE(Settle());
    }
};

TEST_F(CommunityMissionsPanelTest, TheMissionStateChoosesTheCodeTheClaimedOrTheInProgressSetup) {
    CommunityMissionsPanel::SaveLastReset("2026-12-31T00:00:00Z");  // the fake platform's day: no reset
    // Half of the mission's time in seconds: 900 / (30 * 60) = 0.5, the slider value expected in
    // each case.
    GameTimeTracker::SetTotalGameTime(900);
    // The cases fix the precedence: a claimable mission wins over a claimed one, and a claimed one
    // wins over an open one even when the open one comes first. In progress is left for when there
    // is neither.
    struct Case {
        std::string reply;
        bool code, claimed, inProgress;
    } cases[] = {
        {Missions({{"m1", "claimable"}, {"m2", "claimed"}}), true, false, false},
        {Missions({{"m1", "open"}, {"m2", "claimed"}}), false, true, false},
        {Missions({{"m1", "open"}}), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server_->Script("POST", "discord/getUserMissions", {200, c.reply});
        // Requests add up over the cases, so each case compares against its own starting count.
        const std::size_t codes = server_->CountOf("POST", "discord/code");
        CommunityMissionsPanel* panel = BuildPanel();
        ShowAndSettle(panel);
        EXPECT_TRUE(panel->PanelObject()->activeSelf());
        EXPECT_FALSE(panel->loadingSetup->activeSelf());
        EXPECT_FLOAT_EQ(panel->progressSlider->value(), 0.5f);
        EXPECT_EQ(panel->maxTimeText->text(), "30");
        EXPECT_EQ(panel->descriptionText->text(), "Play for <color=#FF7020>30 Minutes </color>& earn \n Tovel Flames");
        EXPECT_EQ(panel->redeemSetup->activeSelf(), c.code);
        EXPECT_EQ(panel->codeUnLockedSetup->activeSelf(), c.code);
        EXPECT_EQ(panel->claimedSetup->activeSelf(), c.claimed);
        // The code and flame parts show both for a claimable mission and for one in progress; the
        // locked and unlocked setups tell those two apart.
        EXPECT_EQ(panel->codeSetup->activeSelf(), !c.claimed);
        EXPECT_EQ(panel->flameSetup->activeSelf(), !c.claimed);
        EXPECT_EQ(panel->inProgressSetup->activeSelf(), c.inProgress);
        EXPECT_EQ(panel->codeLockedSetup->activeSelf(), c.inProgress);
        EXPECT_EQ(server_->CountOf("POST", "discord/code") - codes, c.code ? 1u : 0u);
        if (c.code) {
            EXPECT_EQ(panel->codeText->text(), "TOVEL-0000");
        }
        // Removed at once, so that this panel can't send requests into the next case's counts.
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(CommunityMissionsPanelTest, AFailedOrEmptyMissionLoadShowsTheErrorText) {
    // A server error and a successful reply without missions must end in the same state: error
    // text set, in-progress setup on, panel object off.
    for (FakeReply reply : {FakeReply{500, R"({"message":"down"})"},
                            FakeReply{200, R"({"discordEvents":[],"allUserMissions":[]})"}}) {
        server_->Script("POST", "discord/getUserMissions", reply);
        CommunityMissionsPanel* panel = BuildPanel();
        ShowAndSettle(panel);
        EXPECT_EQ(panel->descriptionText->text(), "an error occured, please try again shortly");
        EXPECT_TRUE(panel->inProgressSetup->activeSelf());
        EXPECT_FALSE(panel->PanelObject()->activeSelf());
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(CommunityMissionsPanelTest, ANewPlatformDayZeroesBothPlayTimeCountersOnce) {
    // A reset happens when the reply's day differs from the stored text or nothing is stored. A
    // numeric day is stored as its digits. A reply without lastReset, or with status 500, changes
    // neither the counters nor the stored day, even if its body names a new day.
    struct Case {
        const char* stored;  // nullptr: nothing stored yet
        FakeReply reply;
        bool reset;
        const char* storedAfter;
    } cases[] = {
        {nullptr, {200, R"({"lastReset":"day-1"})"}, true, "day-1"},
        {"day-1", {200, R"({"lastReset":"day-1"})"}, false, "day-1"},
        {"day-1", {200, R"({"lastReset":"day-2"})"}, true, "day-2"},
        {"day-1", {200, R"({"lastReset":1735603200})"}, true, "1735603200"},
        {"day-1", {200, R"({"other":"x"})"}, false, "day-1"},
        {"day-1", {500, R"({"lastReset":"day-3"})"}, false, "day-1"},
    };
    // One panel serves all cases without being shown, since RefreshNewDay() is called directly.
    CommunityMissionsPanel* panel = BuildPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // Each case may rewrite the stored day, so it is set again every time; nullptr needs the
        // key removed, not left over from the case before.
        if (c.stored) {
            CommunityMissionsPanel::SaveLastReset(c.stored);
        } else {
            engine::PlayerPrefs::DeleteKey(CommunityMissionsPanel::kLastResetKey);
        }
        // Two different nonzero values, so a missed reset or a mix-up of the counters would show.
        GameTimeTracker::SetTotalGameTime(500);
        GameTimeTracker::SetCommunityTimer(200);
        server_->Script("GET", "discord/shouldStartNewDay", c.reply);
        // Expected true for the failing replies too, so this result doesn't tell whether a reset
        // took place.
        EXPECT_TRUE(Await(panel->RefreshNewDay()));
        EXPECT_EQ(GameTimeTracker::GetTotalGameTime(), c.reset ? 0 : 500);
        EXPECT_EQ(GameTimeTracker::GetCommunityTimer(), c.reset ? 0 : 200);
        EXPECT_EQ(CommunityMissionsPanel::LoadLastReset(), c.storedAfter);
    }
}

TEST_F(CommunityMissionsPanelTest, TheCodeIsAskedForAgainEverySixSecondsAndCopiedButNeverLogged) {
    // With debug mode on the client logs its requests, which gives the final check for the code in
    // the log something to search.
    settings().debugMode = true;
    server_->Script("POST", "discord/getUserMissions", {200, Missions({{"m1", "claimable"}})});
    server_->Script("POST", "discord/code", {500, R"({"message":"down"})"});
    CommunityMissionsPanel* panel = BuildPanel();
    ShowAndSettle(panel);
    EXPECT_EQ(server_->CountOf("POST", "discord/code"), 1u);
    EXPECT_EQ(panel->codeText->text(), "loading...");
    // Copying takes whatever text is shown, the placeholder included.
    panel->copybutton->onClick.Invoke();
    EXPECT_EQ(engine::Application::clipboard(), "loading...");
    EXPECT_EQ(panel->copyText->text(), "COPIED");

    // 5.5 seconds fall short of the six-second retry; one more makes 6.5 and passes it.
    Advance(5.5);
    EXPECT_EQ(server_->CountOf("POST", "discord/code"), 1u);
    Advance(1);
    ASSERT_TRUE(ServerReceives("POST", "discord/code", 2));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_->LastOf("POST", "discord/code").body, R"({"gameId":"glimmora"})");

    server_->Script("POST", "discord/code", {200, R"({"code":"FLAME-7Q2X"})"});
    Advance(6.5);
    ASSERT_TRUE(ServerReceives("POST", "discord/code", 3));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(panel->codeText->text(), "FLAME-7Q2X");
    panel->copybutton->onClick.Invoke();
    EXPECT_EQ(engine::Application::clipboard(), "FLAME-7Q2X");
    // Long enough for two more retries, had the timer kept running after the code arrived.
    Advance(13);
    EXPECT_EQ(server_->CountOf("POST", "discord/code"), 3u) << "a code once shown is not asked for again";
    EXPECT_EQ(AllLogText().find("FLAME-7Q2X"), std::string::npos);
}

TEST_F(CommunityMissionsPanelTest, TheCodeRetryStopsWithThePanel) {
    server_->Script("POST", "discord/getUserMissions", {200, Missions({{"m1", "claimable"}})});
    server_->Script("POST", "discord/code", {500, R"({"message":"down"})"});
    CommunityMissionsPanel* panel = BuildPanel();
    ShowAndSettle(panel);
    engine::Object::Destroy(panel->gameObject());
    // Two retry intervals pass with the panel gone; the count stays at the one request sent while
    // it was shown.
    Advance(13);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_->CountOf("POST", "discord/code"), 1u);
}

TEST_F(CommunityMissionsPanelTest, ComingBackFromTheInviteReloadsThePanelOnce) {
    server_->Script("POST", "discord/getUserMissions", {200, Missions({{"m1", "open"}})});
    CommunityMissionsPanel* panel = BuildPanel();
    // Lets requests from building the panel finish first, so they can't be counted as the reload.
    ASSERT_TRUE(Settle());
    const std::size_t before = server_->CountOf("POST", "discord/getUserMissions");
    panel->Verifybutton->onClick.Invoke();
    EXPECT_TRUE(CommunityMissionsPanel::inviteOpened);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://127.0.0.2/invite");
    // Losing and regaining focus stands for the trip to the browser. The first return clears
    // inviteOpened and reloads.
    engine::Engine::SetFocused(false);
    engine::Engine::SetFocused(true);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(CommunityMissionsPanel::inviteOpened);
    EXPECT_EQ(server_->CountOf("POST", "discord/getUserMissions"), before + 1);
    // With the flag cleared, neither another focus change nor a pause and resume may load again,
    // so the count stays at before + 1.
    engine::Engine::SetFocused(false);
    engine::Engine::SetFocused(true);
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server_->CountOf("POST", "discord/getUserMissions"), before + 1);
}

TEST_F(CommunityMissionsPanelTest, ARewardRowShowsItsMissionAndRaisesItsClaim) {
    GameObject* root = GameObject::Create("Row");
    auto* row = root->AddComponent<CommunityRewardItem>();
    row->description = Part<engine::Text>(root, "Description");
    row->flameReward = {Part<engine::Text>(root, "Flames")};
    row->claimButton = Part<engine::Button>(root, "Claim");
    row->canClaimSetup = Child(root, "Can");
    row->cannotClaimSetup = Child(root, "Cannot");
    KorrinSDK::Data::EventData mission;
    mission.description = "Play 30 minutes";
    // A fractional reward must keep its decimals in the text.
    mission.categoryParameters = KorrinSDK::Data::EventCategoryParameters{2.5, ""};
    mission.canClaim = true;
    row->Refresh(mission);
    EXPECT_EQ(row->description->text(), "Play 30 minutes");
    EXPECT_EQ(row->flameReward[0]->text(), "2.5");
    EXPECT_TRUE(row->canClaimSetup->activeSelf());
    EXPECT_FALSE(row->cannotClaimSetup->activeSelf());
    row->claimButton->onClick.Invoke();  // nobody listens: nothing happens
    // Counts from the subscription on: two clicks but one claim shows that the earlier click was
    // not kept for a later listener.
    int claims = 0;
    row->onClickClaim.Subscribe([&] { ++claims; });
    row->claimButton->onClick.Invoke();
    EXPECT_EQ(claims, 1);
}

}  // namespace
}  // namespace platformtests
