// The platform screens as the islands author them: the dashboard box shown by the remote flag, the
// heads-up screen's platform button opening the signed-in panel for a signed-in player, whose tabs
// open the leaderboards and the earn page, each told as a screen shown (a guest's tap shows the
// sign-in prompt instead); the message popup has a preset for every kind; a signed-in player's
// first balance above zero starts the authored platform tour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RemoteConfigServing.h"
#include "AuthoredSceneFixture.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/ObjectFind.h"
#include "engine/ui/Button.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/onboarding/PlatformOnboarding.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/popup/MessagePopup.h"
#include "platform_client/tests/support/NoPlatform.h"

namespace {

using engine::GameObject;

// Runs on the whole authored GrassLand scene, so the object names passed to Press and Find must
// match the names in that scene.
class PlatformScreensContentTest : public AuthoredSceneFixture {
protected:
    static void Press(const std::string& objectName) {
        auto* button = Find<engine::Button>(objectName);
        // A missing button ends only this helper: the failure names the object and the calling
        // test goes on. The click event is invoked directly, without pointer input, and one frame
        // follows so that the screens can react.
        ASSERT_NE(button, nullptr) << objectName;
        button->onClick.Invoke();
        Frames(1);
    }
};

TEST_F(PlatformScreensContentTest, TheHudButtonOpensTheSignedInPanelWhoseTabsOpenTheirScreens) {
    engine::testing::LogCapture log;
    // With the sign-in message tolerated, the check at the end can ask for zero errors from the
    // whole run.
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    // Served before the scene opens, so that the flags are there when the dashboard starts. One
    // shows the dashboard box, the other hides the Discord button.
    adstests::ServeRemoteConfig({{"SHOW_KORRIN_UI", "true"}, {"SHOW_DISCORD_UI", "false"}});
    Open(IslandScene::GrassLand);
    PlatformDashboard* dashboard = PlatformDashboard::instance();
    ASSERT_NE(dashboard, nullptr);
    EXPECT_TRUE(dashboard->panel->activeInHierarchy());
    EXPECT_FALSE(dashboard->discordButton->gameObject()->activeSelf());
    ASSERT_NE(SignedInPanel::instance.get(), nullptr);
    EXPECT_FALSE(SignedInPanel::instance->PanelObject()->activeSelf());
    MessagePopup* popup = MessagePopup::instance();
    ASSERT_NE(popup, nullptr);
    // Walks the enum by number, so it relies on ERROR being the last kind and on the values having
    // no gaps. A kind added after ERROR would not be covered.
    for (int kind = 0; kind <= static_cast<int>(PresetMessageType::ERROR); ++kind)
        EXPECT_NE(popup->FindPreset(static_cast<PresetMessageType>(kind)), nullptr) << kind;

    // The argument true includes inactive objects, which is needed because the notice starts
    // hidden.
    auto* offline = engine::Object::FindObjectOfType<OfflineNotice>(true);
    ASSERT_NE(offline, nullptr);
    ASSERT_FALSE(offline->gameObject()->activeSelf()) << "hidden until the platform is found missing";
    Press("DashboardButton");
    EXPECT_TRUE(offline->gameObject()->activeSelf()) << "a guest without the platform is shown the retry";
    EXPECT_FALSE(popup->PanelObject()->activeSelf());
    offline->HideNotice();
    // The same button now takes its other path for a guest: with the server reachable it shows the
    // sign-in popup instead of the retry notice.
    KorrinSDK::ConnectionChecker::SetServerReachable(true);
    Press("DashboardButton");
    ASSERT_TRUE(popup->PanelObject()->activeSelf()) << "a guest is shown the way to sign in";
    ASSERT_NE(popup->CurrentView(), nullptr);
    // Compared with the preset and not with a fixed text, so the title can be reworded without
    // touching the test.
    EXPECT_EQ(popup->CurrentView()->title->text(), popup->FindPreset(PresetMessageType::PLAY_GAMES_LOGIN)->title);
    EXPECT_FALSE(SignedInPanel::instance->PanelObject()->activeSelf());
    popup->Hide(true);

    std::vector<std::string> shown;
    // Subscribed after the guest's taps, so the list holds just the screens reported for the
    // signed-in player.
    PlatformScreenEvents::onScreenShown.Subscribe([&](const std::string& screen) { shown.push_back(screen); });
    // No real sign-in runs: the static login state is filled by hand, and the dashboard is then
    // told to switch its button. The state has to be set before that call and before the press.
    KorrinSDK::PlatformAuthManager::isLoggedIn = true;
    KorrinSDK::PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
    KorrinSDK::PlatformAuthManager::currentUser->role = "USER";
    dashboard->SetButtonToSignedIn();
    Press("DashboardButton");
    EXPECT_TRUE(SignedInPanel::instance->PanelObject()->activeSelf());
    Press("TabRank");
    Press("TabEarn");
    Frames(4);
    // Looks for presence only. The order of the reports, repeats and further screens do not
    // matter.
    for (const char* screen : {"dashboard", "profile", "leaderboard", "daily streak", "offerwall"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), screen), shown.end()) << screen;
    Press("SignedInClose");
    EXPECT_FALSE(SignedInPanel::instance->PanelObject()->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

TEST_F(PlatformScreensContentTest, ASignedInPlayersFirstBalanceStartsTheAuthoredTourFiveSecondsLater) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    adstests::ServeRemoteConfig({{"SHOW_KORRIN_UI", "true"}, {"SHOW_DISCORD_UI", "false"}});
    Open(IslandScene::GrassLand);
    // The first step ends on a tap and the second is a timed one, so the types in these lookups
    // must match the authored steps.
    auto* first = Find<ClickOnboardingStep>("TourOpenProfile");
    auto* second = Find<TimedOnboardingStep>("TourTabs");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<std::string> shown;
    // Subscribed before the balance arrives, so the report of the tour's start cannot be missed.
    PlatformScreenEvents::onScreenShown.Subscribe([&](const std::string& screen) { shown.push_back(screen); });
    KorrinSDK::PlatformAuthManager::isLoggedIn = true;
    KorrinSDK::PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
    KorrinSDK::PlatformAuthManager::currentUser->role = "USER";
    // A copy, so currentUser keeps its own balance. The 12 arrives only through the cached answer
    // stored below, and that is what starts the wait for the tour.
    KorrinSDK::Data::User user = *KorrinSDK::PlatformAuthManager::currentUser;
    user.balance = 12;
    PlatformDashboard::instance()->SetButtonToSignedIn();
    KorrinSDK::PlatformApiClient::PutCached("GET_users/me", user);

    // The two waits enclose the delay of 5 s: after 36 frames, at 4.5 s, the tour must not have
    // begun, and 8 frames later, at 5.5 s, it must have.
    Frames(36);  // 4.5 s
    EXPECT_FALSE(first->isActive);
    Frames(8);
    EXPECT_TRUE(first->isActive) << "the signed-in panel is closed: the first authored step";
    // An exact count, so a tour that was started or reported twice would fail.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "platform tour"), 1);
    auto* bubble = OnboardingMascotBubble::instance.get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->PanelObject()->activeSelf());
    // Guards the index below: a negative value cast to an unsigned size would point far outside
    // the alignments.
    ASSERT_GE(bubble->current, 0);
    EXPECT_EQ(bubble->alignments[static_cast<std::size_t>(bubble->current)].textBox->text(), first->instruction);

    // This one tap does two things: it opens the signed-in panel and ends the click step, so the
    // timed step becomes active.
    Press("DashboardProfileBox");
    EXPECT_TRUE(second->isActive) << "tapping the highlighted box moves the tour on";
    EXPECT_TRUE(SignedInPanel::instance->PanelObject()->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

}  // namespace
