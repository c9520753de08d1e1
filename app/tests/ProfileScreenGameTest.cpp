// The profile screen in the authored game: one screen for the run, revealed on the heads-up screen
// by the profile onboarding and opened by the heads-up screen's profile button, which the event log
// tells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LogCapture.h"
#include "app/host/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "platform_features/account/AccountScreens.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "world/hud/UIHUDScreen.h"
#include "world/ui/SmallPanels.h"

namespace {

// Counts exact matches in the event texts recorded so far, so the test can tell one opening from
// none or from a repeat: 0 after the reveal, 1 after the click.
long ProfileLines(GameHost& host) {
    const auto texts = host.events().texts();
    return std::count(texts.begin(), texts.end(), "platform screen shown: profile page");
}

TEST(ProfileScreenGame, TheHeadsUpScreensProfileButtonOpensTheProfileOnceRevealed) {
    // Constructed before the host, so the error count near the end also covers messages logged
    // while the game starts.
    engine::testing::LogCapture log;
    GameHostOptions options;
    options.echoEngineLog = false;
    options.echoEvents = false;
    GameHost host(options);
    ASSERT_TRUE(host.Start());
    host.StepFrames(60);

    // This raw pointer is kept across the scene load below, where comparing it with Instance shows
    // that the same object survived, not merely that some profile screen exists.
    UIProfileScreen* profile = UIProfileScreen::Instance.get();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(engine::Object::FindObjectsOfType<UIProfileScreen>().size(), 1u);
    EXPECT_NE(PlatformLoginScreen::instance.get(), nullptr) << "the badge tabs' wallet-link screen";
    ASSERT_TRUE(profile->tab);
    EXPECT_EQ(profile->tab->alpha(), 0) << "a new player's profile button waits for the onboarding";
    auto huds = engine::Object::FindObjectsOfType<UIHUDScreen>();
    ASSERT_EQ(huds.size(), 1u);

    UIProfileScreen::StartProfileOnboarding();
    EXPECT_EQ(profile->tab->alpha(), 1);
    // Revealing the button must not open the screen; the zero here ties the later count of 1 to
    // the click.
    EXPECT_EQ(ProfileLines(host), 0);
    huds.front()->OnClickOpenProfile();
    host.StepFrames(5);
    EXPECT_TRUE(profile->IsShowing());
    EXPECT_EQ(ProfileLines(host), 1) << "the event log tells the profile opening once";
    EXPECT_EQ(profile->rankTitle->text(), "ROOKIE COLLECTOR");
    EXPECT_EQ(profile->animalsCaught->text(), "0");
    engine::GameObject* badgeInfo = engine::GameObject::Find("BadgeInfoButton");
    ASSERT_NE(badgeInfo, nullptr);
    // Fires the button's own event, so the authored wiring is exercised, whereas the profile was
    // opened above by calling its handler directly.
    badgeInfo->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(profile->infoScreen);
    EXPECT_EQ(profile->infoScreen->title->text(), "Badges");
    EXPECT_EQ(log.Count(engine::LogType::Error, "UI event"), 0u) << "every authored button reaches its method";

    // Another island: its own profile screen gives way to the first, and its wallet-link screen is
    // the one the badge tabs open.
    const std::string other = engine::SceneManager::GetActiveScene()->name() == "GrassLand" ? "BASE_HUB" : "GrassLand";
    // The target always differs from the active scene: GrassLand leads to BASE_HUB, and any other
    // start leads to GrassLand.
    engine::SceneManager::LoadScene(other);
    host.StepFrames(30);
    EXPECT_EQ(UIProfileScreen::Instance.get(), profile);
    EXPECT_EQ(engine::Object::FindObjectsOfType<UIProfileScreen>().size(), 1u);
    ASSERT_NE(PlatformLoginScreen::instance.get(), nullptr);
    EXPECT_FALSE(PlatformLoginScreen::instance->IsDestroyPending());
    ASSERT_TRUE(profile->tab) << "the kept screen took this island's profile button";
    // Checked besides the reference itself, since an object already queued for destruction could
    // still be referenced.
    EXPECT_FALSE(profile->tab->IsDestroyPending());
    // StartProfileOnboarding is not called again after the load, so the revealed state has to
    // carry over to this island's button.
    EXPECT_EQ(profile->tab->alpha(), 1) << "the onboarding began in this run";
    host.Shutdown();
}

}  // namespace
