/*
 * Keeps three on/off settings in the player preferences and mirrors them in pairs of switch
 * objects. A toggle stores the new value, refreshes its pair from storage and then raises the
 * change event with the value read back. Sound and music share their keys and events with
 * SoundSwitches, while the haptics event belongs to this class. The legal buttons and the sign-in
 * button hand over to other screens and services.
 */
#include "world/screens/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/Core.h"
#include "ads/privacy/PrivacyViewer.h"
#include "engine/core/ObjectFind.h"
#include "framework/privacy/IConsentService.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/login/LoginScreen.h"
#include "world/game/GameManager.h"

ENGINE_REGISTER(SettingsScreen, "SettingsScreen", UIPanel) {
    RegisterUIPanelFields<SettingsScreen>(type);
    type.Field("privacyPolicy", &SettingsScreen::privacyPolicy)
        .Field("termsOfUse", &SettingsScreen::termsOfUse)
        .Field("hapticsOn", &SettingsScreen::hapticsOn)
        .Field("hapticsOff", &SettingsScreen::hapticsOff)
        .Field("korrinIdSignInButton", &SettingsScreen::korrinIdSignInButton)
        .Field("MusicOn", &SettingsScreen::MusicOn)
        .Field("MusicOff", &SettingsScreen::MusicOff)
        .Field("soundOn", &SettingsScreen::soundOn)
        .Field("soundOff", &SettingsScreen::soundOff);
}

namespace {

// Only a stored 1 is on: an absent key reads as 1, while 0, 2 or any other number is off.
bool On(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 1) == 1;
}

// Exactly one of the two objects is active when both are assigned, and either may be missing.
void Face(const engine::Ref<engine::GameObject>& onFace, const engine::Ref<engine::GameObject>& offFace, bool on) {
    if (onFace) onFace->SetActive(on);
    if (offFace) offFace->SetActive(!on);
}

// Stores the flipped state, then reports the state as stored.
bool Flip(const char* key) {
    // An absent key counts as on, so the first flip of a fresh install stores 0. An odd value such
    // as 2 counts as off and becomes 1.
    engine::PlayerPrefs::SetInt(key, On(key) ? 0 : 1);
    return On(key);
}

// Listeners of one run never hear the next run's switches.
ENGINE_RUN_RESET([] {
    // The sound and music events are references to those of SoundSwitches, so clearing them here
    // drops the listeners registered there as well.
    SettingsScreen::onSoundChanged.Clear();
    SettingsScreen::onMusicChanged.Clear();
    SettingsScreen::onHapticsChanged.Clear();
});

}  // namespace

bool SettingsScreen::IsSoundEnabled() {
    return SoundSwitches::IsSoundEnabled();
}
bool SettingsScreen::IsMusicEnabled() {
    return SoundSwitches::IsMusicEnabled();
}
bool SettingsScreen::IsHapticsEnabled() {
    return On(kHapticsKey);
}
// This setter and the two below only write the preference: they raise no event and leave the
// switch objects as they are. Use the toggles when listeners must hear of the change.
void SettingsScreen::SetSoundEnabled(int value) {
    engine::PlayerPrefs::SetInt(kSoundKey, value);
}
void SettingsScreen::SetMusicEnabled(int value) {
    engine::PlayerPrefs::SetInt(kMusicKey, value);
}
void SettingsScreen::SetHapticsEnabled(int value) {
    engine::PlayerPrefs::SetInt(kHapticsKey, value);
}

void SettingsScreen::Awake() {
    UIPanel::Awake();
    // The screen that woke last is the one reached through `instance`.
    instance = this;
    if (korrinIdSignInButton)
        korrinIdSignInButton->onClick.AddListener(this, [] {
            if (KorrinSDK::LoginScreen* login = KorrinSDK::LoginScreen::instance()) login->Show(false);
        });
}

void SettingsScreen::OnStart() {
    RefreshHapticsSwitch();
    RefreshSoundSwitch();
    RefreshMusicSwitch();
}

void SettingsScreen::Show() {
    // Decided anew at every opening, so a player who has signed in since the last one no longer
    // sees the button. Signing in while the panel is open does not hide it by itself.
    if (korrinIdSignInButton)
        korrinIdSignInButton->gameObject()->SetActive(KorrinSDK::KorrinSettings::showKorrinLogin &&
                                                      !GameManager::reviewMode &&
                                                      !KorrinSDK::PlatformAuthManager::IsLoggedInAsUser());
    UIPanel::Show();
}

// The event comes last, so listeners that read the setting or look at the switch find both already
// changed. From a stored 1 this writes 0, shows `soundOff` and raises false.
void SettingsScreen::ToggleSound() {
    const bool on = Flip(kSoundKey);
    RefreshSoundSwitch();
    onSoundChanged.Raise(on);
}

void SettingsScreen::ToggleMusic() {
    const bool on = Flip(kMusicKey);
    RefreshMusicSwitch();
    onMusicChanged.Raise(on);
}

void SettingsScreen::ToggleHaptics() {
    const bool on = Flip(kHapticsKey);
    RefreshHapticsSwitch();
    onHapticsChanged.Raise(on);
}

void SettingsScreen::RefreshHapticsSwitch() {
    Face(hapticsOn, hapticsOff, IsHapticsEnabled());
}
void SettingsScreen::RefreshSoundSwitch() {
    Face(soundOn, soundOff, IsSoundEnabled());
}
void SettingsScreen::RefreshMusicSwitch() {
    Face(MusicOn, MusicOff, IsMusicEnabled());
}

// Both legal buttons take this same route: consent management is requested first, then the
// viewer's panel is shown without waiting for it.
void SettingsScreen::OnPrivacyPolicyClicked() {
    OpenConsentManagement();
    ShowPrivacyPolicyViewer();
}
void SettingsScreen::OnTermsOfUseClicked() {
    OpenConsentManagement();
    ShowPrivacyPolicyViewer();
}

void SettingsScreen::ShowPrivacyPolicyViewer() {
    // The pages themselves open from the viewer's panel, when the scene has one.
    if (auto* viewer = engine::Object::FindObjectOfType<PrivacyPolicyViewer>(true)) viewer->Show();
}

void SettingsScreen::OpenConsentManagement() {
    auto consent = Velloran::Core::GetService<Velloran::Privacy::IConsentService>();
    // A missing service ends only this step; the caller still goes on to show the viewer.
    if (!consent) {
        engine::Debug::LogWarning("SettingsScreen: no consent service to open");
        return;
    }
    // The view reports back to the consent service; the screen does not wait for it.
    consent->OpenConsentManagementAsync();
}
