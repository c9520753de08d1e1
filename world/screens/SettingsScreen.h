// SettingsScreen: the panel behind the heads-up screen's settings button. It switches sound, music
// and haptics on and off (plain stored settings read by the sound manager and the haptics gate,
// absent counting as on), opens the consent-management view and the privacy-policy viewer's panel
// (its privacy-policy and terms pages) for the privacy-policy and terms buttons, and offers the
// platform sign-in to a guest when the platform allows it outside review mode. A scene component
// reached through `instance`; main thread.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundSwitches.h"
#include "foundation/effects/Haptics.h"
#include "foundation/ui/UIPanel.h"

class SettingsScreen : public UIPanel {
public:
    // ---- Stored keys (plain stored settings, int, 1 = on, default 1) ---------------------------
    static constexpr const char* kSoundKey = SoundSwitches::kSoundKey;
    static constexpr const char* kMusicKey = SoundSwitches::kMusicKey;
    static constexpr const char* kHapticsKey = Haptics::kEnabledKey;

    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    static bool IsHapticsEnabled();
    static void SetSoundEnabled(int value);
    static void SetMusicEnabled(int value);
    static void SetHapticsEnabled(int value);

    void Awake() override;
    virtual void OnStart();
    void Start() override { OnStart(); }
    using UIPanel::Show;
    void Show() override;

    virtual void OnPrivacyPolicyClicked();
    virtual void ToggleSound();
    virtual void ToggleMusic();
    virtual void ToggleHaptics();
    virtual void OnTermsOfUseClicked();
    virtual void RefreshHapticsSwitch();
    virtual void RefreshSoundSwitch();
    virtual void RefreshMusicSwitch();

    static inline engine::Ref<SettingsScreen> instance;
    // The new state, read back from the stored setting.
    static inline engine::Event<bool>& onSoundChanged = SoundSwitches::onSoundChanged;
    static inline engine::Event<bool> onHapticsChanged;
    static inline engine::Event<bool>& onMusicChanged = SoundSwitches::onMusicChanged;

    std::string privacyPolicy;
    std::string termsOfUse;
    engine::Ref<engine::GameObject> hapticsOn, hapticsOff;
    engine::Ref<engine::Button> korrinIdSignInButton;
    engine::Ref<engine::GameObject> MusicOn, MusicOff, soundOn, soundOff;

private:
    static void OpenConsentManagement();
    static void ShowPrivacyPolicyViewer();
};
