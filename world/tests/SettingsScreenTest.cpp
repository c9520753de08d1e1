/*
 * Drives the settings screen's three switches and its sign-in button, and checks the stored
 * preferences, the on and off faces, the events, and the effect on sound and haptics. SetUp resets
 * the static state that the screen reads, creates the sound manager and then the screen, and runs
 * one frame. Tests that change the review flag, the login setting or the user do so before calling
 * Show, since that is when the sign-in offer is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/audio/Audio.h"
#include "engine/platform/HapticPatterns.h"
#include "foundation/effects/Haptics.h"
#include "foundation/tests/ScreenFixture.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/login/LoginScreen.h"
#include "world/game/GameManager.h"
#include "world/screens/SettingsScreen.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class SettingsScreenTest : public ScreenFixtureOf<WorldFixture> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        // This flag and the next two values are static and outlive a fixture, so a value left by
        // an earlier test would otherwise decide whether the sign-in is offered.
        GameManager::reviewMode = false;
        KorrinSDK::KorrinSettings::showKorrinLogin = true;
        KorrinSDK::PlatformAuthManager::currentUser.reset();
        sounds = MakeSoundManager({{"Interact", "click"}});
        screen = MakeScreen<SettingsScreen>("Settings", [](SettingsScreen* s) {
            engine::Transform* panel = s->panel->transform();
            // Creates an empty object under the panel to stand in for one face. The panel pointer
            // is captured by value, as the lambda needs nothing else from the screen.
            auto face = [panel](const std::string& name) {
                GameObject* object = GameObject::Create(name);
                object->transform()->SetParent(panel, false);
                return engine::Ref<GameObject>(object);
            };
            s->soundOn = face("SoundOn");
            s->soundOff = face("SoundOff");
            s->MusicOn = face("MusicOn");
            s->MusicOff = face("MusicOff");
            s->hapticsOn = face("HapticsOn");
            s->hapticsOff = face("HapticsOff");
            s->korrinIdSignInButton = face("SignIn")->AddComponent<engine::Button>();
        });
        // Lets the new screen start, so that its faces already show the stored settings when a
        // test begins.
        Frames(1);
    }

    // Both pointers are set by SetUp for each test; the objects belong to the engine, and the
    // fixture does not delete them.
    SimpleSoundManager* sounds = nullptr;
    SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, AFreshInstallShowsEverySwitchOnWithoutStoringIt) {
    EXPECT_EQ(SettingsScreen::instance.get(), screen);
    // A missing key counts as switched on. Checking this after the screen has started shows that
    // it displayed the default without writing it.
    for (const char* key : {"SoundEnabled", "MusicEnabled", "hapticsEnabled"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(screen->soundOn->activeSelf());
    EXPECT_FALSE(screen->soundOff->activeSelf());
    EXPECT_TRUE(screen->MusicOn->activeSelf());
    EXPECT_FALSE(screen->MusicOff->activeSelf());
    EXPECT_TRUE(screen->hapticsOn->activeSelf());
    EXPECT_FALSE(screen->hapticsOff->activeSelf());
}

TEST_F(SettingsScreenTest, EachSwitchStoresFlipsItsFacesAndReportsTheStoredState) {
    // One row per switch, so all three go through the same checks. The events are static members,
    // hence the plain pointers; the lambdas call the screen of the running test.
    struct Case {
        const char* key;
        std::function<void()> toggle;
        engine::Event<bool>* event;
        engine::Ref<GameObject> onFace, offFace;
    };
    for (const Case& c : {Case{"SoundEnabled", [this] { screen->ToggleSound(); }, &SettingsScreen::onSoundChanged,
                                screen->soundOn, screen->soundOff},
                           Case{"MusicEnabled", [this] { screen->ToggleMusic(); }, &SettingsScreen::onMusicChanged,
                                screen->MusicOn, screen->MusicOff},
                           Case{"hapticsEnabled", [this] { screen->ToggleHaptics(); },
                                &SettingsScreen::onHapticsChanged, screen->hapticsOn, screen->hapticsOff}}) {
        SCOPED_TRACE(c.key);
        std::vector<bool> reported;
        // Writes into a vector local to this pass, which is why the subscription has to end before
        // the pass does.
        const auto id = c.event->Subscribe([&](bool on) { reported.push_back(on); });
        c.toggle();
        // The fallback of -1 tells a missing key apart from a stored 0, so this passes only if the
        // toggle really wrote the value.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.onFace->activeSelf());
        EXPECT_TRUE(c.offFace->activeSelf());
        c.toggle();
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.onFace->activeSelf());
        EXPECT_EQ(reported, (std::vector<bool>{false, true}));
        // The event is static and would otherwise go on calling a lambda whose vector no longer
        // exists.
        c.event->Unsubscribe(id);
    }
}

TEST_F(SettingsScreenTest, TheSwitchesReachTheSoundManagerAndTheHapticsGate) {
    screen->ToggleSound();
    EXPECT_TRUE(sounds->generalSoundSource->mute());
    // The two switches are separate: turning the sound off must leave the music playing until its
    // own switch is used.
    EXPECT_FALSE(sounds->backgroundMusicSoundSource->mute());
    screen->ToggleMusic();
    EXPECT_TRUE(sounds->backgroundMusicSoundSource->mute());
    screen->ToggleSound();
    EXPECT_FALSE(sounds->generalSoundSource->mute());

    Haptics::Play(HapticPreset::LightImpact);
    EXPECT_EQ(engine::HapticPatterns::played().size(), 1u);
    screen->ToggleHaptics();
    Haptics::Play(HapticPreset::LightImpact);
    // played() keeps the earlier pulse, so a count still at 1 means that the second Play was
    // stopped.
    EXPECT_EQ(engine::HapticPatterns::played().size(), 1u) << "switched off";
}

TEST_F(SettingsScreenTest, TheSignInIsOfferedOnlyToAGuestWhenThePlatformAllowsIt) {
    struct Case {
        bool showLogin;
        bool reviewMode;
        const char* role;
        bool offered;
    };
    // The offer needs all three: login enabled, no review mode, and either no user or the role
    // "GUEST". The last two rows each break one of the first two conditions with no user signed
    // in, so the role cannot be the reason for the refusal.
    for (const Case c : {Case{true, false, "", true}, Case{true, false, "GUEST", true}, Case{true, false, "USER", false},
                         Case{true, false, "ADMIN", false}, Case{true, true, "", false}, Case{false, false, "", false}}) {
        SCOPED_TRACE(std::string(c.role) + (c.reviewMode ? " review" : "") + (c.showLogin ? "" : " no login"));
        KorrinSDK::KorrinSettings::showKorrinLogin = c.showLogin;
        GameManager::reviewMode = c.reviewMode;
        KorrinSDK::PlatformAuthManager::currentUser.reset();
        // An empty role means no user record at all, which is a different case from a recorded
        // user whose role is "GUEST".
        if (*c.role) {
            KorrinSDK::PlatformAuthManager::currentUser.emplace();
            KorrinSDK::PlatformAuthManager::currentUser->role = c.role;
        }
        screen->Show();
        EXPECT_TRUE(screen->IsShowing());
        EXPECT_EQ(screen->korrinIdSignInButton->gameObject()->activeSelf(), c.offered);
        // Hides without waiting for a clip, so the next row's Show starts from a hidden screen.
        screen->HideInstant();
    }
}

TEST_F(SettingsScreenTest, TheSignInButtonOpensTheLoginScreenWhenThereIsOne) {
    screen->korrinIdSignInButton->onClick.Invoke();  // no login screen: nothing happens
    GameObject* loginObject = GameObject::Create("Login");
    auto* login = loginObject->AddComponent<KorrinSDK::LoginScreen>();
    // The login screen starts inactive, so the click has to find an inactive object and activate
    // it as well as show it.
    loginObject->SetActive(false);
    screen->korrinIdSignInButton->onClick.Invoke();
    EXPECT_EQ(login->timesShown, 1);
    EXPECT_TRUE(loginObject->activeSelf());
}

}  // namespace
