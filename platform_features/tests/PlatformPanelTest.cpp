/*
 * Checks how panels show and hide, and how data views receive user records, either pushed through
 * the client's cache or fetched with RefreshData. Two small subclasses count what reaches their
 * hooks, which makes repeated or absent deliveries visible. The panels here toggle a child object,
 * so the host that carries the component stays active while its content is hidden.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_features/panels/KorrinDataView.h"
#include "platform_features/panels/PlatformPanel.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformApiClient;
using KorrinSDK::Data::PiggyBank;
using KorrinSDK::Data::User;
using KorrinSDK::testing::FakeReply;

class UserView : public KorrinDataView<User> {
public:
    // A null record means there is no data, as after a failed fetch. It counts as a refresh too,
    // so the two fields are read together.
    void OnRefresh(const User* record) override {
        ++refreshes;
        lastWasNone = record == nullptr;
    }
    int refreshes = 0;
    bool lastWasNone = false;
};

class UserPanel : public KorrinPanel<User> {
public:
    // Counts real records only, so a refresh with none leaves the number unchanged.
    void OnPanelRefresh(const User* record) override { panelRecords += record ? 1 : 0; }
    int panelRecords = 0;
};

class PlatformPanelTest : public PlatformTest {
protected:
    PlatformPanel* MakePanel(bool withAnimator, bool startHidden = false) {
        engine::GameObject* host = engine::GameObject::Create("Host");
        // The fields must be set before the host wakes, since startHidden is acted on at that
        // moment. Activating it at the end makes the animator, the content and the flag visible to
        // the panel together.
        host->SetActive(false);
        engine::GameObject* shown = engine::GameObject::Create("Shown");
        shown->transform()->SetParent(host->transform());
        if (withAnimator) host->AddComponent<engine::Animator>();
        auto* panel = host->AddComponent<PlatformPanel>();
        panel->panel = shown;
        panel->startHidden = startHidden;
        host->SetActive(true);
        return panel;
    }
};

TEST_F(PlatformPanelTest, AnInstantShowKeepsTheShownTimeAndTheAnimatedPathWithoutAnimationOnlyLogs) {
    PlatformPanel* plain = MakePanel(false);
    plain->Hide(true);
    Step(30);
    // Without an animator this call shows the content at once, yet it still records the shown
    // time, which the instant call below leaves alone.
    plain->Show(false);
    const float shownAt = plain->shownTime;
    EXPECT_GT(shownAt, 0);
    Step(30);
    plain->Show(true);
    EXPECT_TRUE(plain->panel->activeSelf());
    EXPECT_FLOAT_EQ(plain->shownTime, shownAt) << "the instant path keeps the last shown time";
    // 30 frames make about half a second, counted from the first show and not from the second.
    EXPECT_NEAR(plain->TimeSinceShown(), 0.5f, 0.02f);

    PlatformPanel* animated = MakePanel(true);
    animated->Hide(true);
    Step(6);
    // With an animator the call takes the animated path, which logs an error and leaves the
    // content inactive.
    animated->Show(false);
    EXPECT_EQ(Logged(engine::LogType::Error, "Show Anim called with no implementation"), 1u);
    EXPECT_FALSE(animated->panel->activeSelf());
    EXPECT_GT(animated->shownTime, 0) << "the shown time is set although nothing became visible";
    animated->Hide(false);
    EXPECT_EQ(Logged(engine::LogType::Error, "Hide Anim called with no implementation"), 1u);
}

TEST_F(PlatformPanelTest, AStartHiddenPanelIsHiddenRightAfterItWakes) {
    // No frame is stepped after MakePanel, so the hiding has to happen during activation itself.
    PlatformPanel* panel = MakePanel(false, true);
    EXPECT_FALSE(panel->panel->activeSelf());
}

TEST_F(PlatformPanelTest, UserRecordsOfTheCacheReachEveryViewOfUserEnabledOrNotAndOthersReachNone) {
    auto* enabled = engine::GameObject::Create("A")->AddComponent<UserView>();
    auto* disabled = engine::GameObject::Create("B")->AddComponent<UserView>();
    // Delivery does not depend on the enabled flag: a disabled view still gets its data and its
    // refresh.
    disabled->set_enabled(false);
    int raised = 0;
    enabled->onRefreshed.Subscribe([&](const User&) { ++raised; });

    User user;
    user.name = "Mira";
    PlatformApiClient::PutCached("GET_users/me", user);
    for (UserView* view : {enabled, disabled}) {
        ASSERT_TRUE(view->currentData);
        EXPECT_EQ(view->currentData->name, "Mira");
        EXPECT_EQ(view->refreshes, 1);
    }
    EXPECT_EQ(raised, 1);
    // Views are matched by record type, so a PiggyBank record leaves a view of User at one
    // refresh.
    PlatformApiClient::PutCached("GET_piggyBank", PiggyBank{});
    EXPECT_EQ(enabled->refreshes, 1);

    // Destroyed at once, so the view is gone before the next record goes out. From here on the
    // pointer must not be used.
    engine::Object::DestroyImmediate(enabled->gameObject());
    PlatformApiClient::PutCached("GET_users/me", user);
    EXPECT_EQ(disabled->refreshes, 2) << "a destroyed view has let go of the cache";
}

TEST_F(PlatformPanelTest, RefreshDataHandsTheRecordTwiceOnSuccessAndNoneOnFailure) {
    SignInAsUser();
    auto* view = engine::GameObject::Create("View")->AddComponent<UserView>();
    int raised = 0;
    view->onRefreshed.Subscribe([&](const User&) { ++raised; });
    Await(view->RefreshData(UserView::GetConfig("users/me")));
    // The answer first passes through the cache, which refreshes the view like any pushed record,
    // and RefreshData then hands it over again. The event fires for just one of the two.
    EXPECT_EQ(view->refreshes, 2) << "once through the cache, once at the end";
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(view->currentData);

    // A client error and a server error end alike: the data from the earlier success is dropped
    // and the hook gets null.
    for (FakeReply reply : {FakeReply{404, R"({"message":"no"})"}, FakeReply{503, "{}"}}) {
        server_->Script("GET", "dailyStreak/history", reply);
        Await(view->RefreshData(UserView::GetConfig("dailyStreak/history")));
        EXPECT_FALSE(view->currentData) << reply.status;
        EXPECT_TRUE(view->lastWasNone);
    }
}

TEST_F(PlatformPanelTest, AKorrinPanelKeepsItsHiddenFlagAndPassesRecordsToItsHook) {
    engine::GameObject* host = engine::GameObject::Create("Panel");
    // The host is already active, so the panel wakes before its content is assigned. With no
    // animator, Hide and Show then take effect within the call.
    auto* panel = host->AddComponent<UserPanel>();
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    shown->transform()->SetParent(host->transform());
    panel->panel = shown;
    panel->Hide(false);
    EXPECT_TRUE(panel->isHidden);
    EXPECT_FALSE(shown->activeSelf());
    panel->Show(false);
    EXPECT_FALSE(panel->isHidden);
    EXPECT_TRUE(shown->activeSelf());
    // An empty User is still a record, so the hook counts it.
    PlatformApiClient::PutCached("GET_users/me", User{});
    EXPECT_EQ(panel->panelRecords, 1);
}

}  // namespace
}  // namespace platformtests
