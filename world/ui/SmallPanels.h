// The small screens of the islands, each a UIPanel with little of its own: a static instance, a
// haptic on show or hide, or one extra operation. Screen components; main thread.
//
// LightHapticHidePanel: the shared form of the popups whose hides (animated and at once) end with
//   a light haptic.
// StaticInstancePanel: a panel with a static slot that nothing fills.
// PortalIntroPopup: the portal's first-visit popup; a medium haptic on show, a light one on the
//   instant hide.
// EmptyEggPopup: the egg hatch's notice when no creature comes out.
// SimpleHapticPanel: a light haptic on every show and hide.
// ShopScreen: the shop, opened from the heads-up screen and the achievements screen.
// CallbackShownPanel: three one-argument handlers that each show the panel.
// UIToastPopup: a short message; once shown it plays its particles and hides itself 3 seconds
//   later (real time).
// UIDescriptorBox: a title and description box for badge, shard and reward infos.
// SingletonPopupPanel, MenuStatePanel: below.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class LightHapticHidePanel : public UIPanel {
public:
    using UIPanel::Hide;
    void Hide() override;
    void HideInstant() override;
};

class StaticInstancePanel : public UIPanel {
public:
    static inline engine::Ref<StaticInstancePanel> Instance;
};

class PortalIntroPopup : public UIPanel {
public:
    void Awake() override;
    using UIPanel::Show;
    void Show() override;
    void HideInstant() override;

    static inline engine::Ref<PortalIntroPopup> instance;
};

class EmptyEggPopup : public LightHapticHidePanel {
public:
    void Awake() override;

    static inline engine::Ref<EmptyEggPopup> instance;
};

class SimpleHapticPanel : public LightHapticHidePanel {
public:
    using UIPanel::Show;
    void Show() override;
};

class ShopScreen : public LightHapticHidePanel {
public:
    void Awake() override;

    static inline engine::Ref<ShopScreen> instance;
};

class CallbackShownPanel : public UIPanel {
public:
    // Bound to events of one argument; the argument is not read.
    void ShowOnBool(bool);
    void ShowOnInt(int);
    void ShowOnObject(engine::Object*);
};

class UIToastPopup : public UIPanel {
public:
    static constexpr float kHideAfterSeconds = 3.0f;

    void Awake() override;
    void ShowToast(const std::string& text, engine::ParticleSystem* particles);
    void OnShowAnimationFinished() override;

    static inline engine::Ref<UIToastPopup> instance;

    engine::Ref<engine::Text> playerData;

private:
    engine::Ref<engine::ParticleSystem> pendingParticles;
};

class UIDescriptorBox : public LightHapticHidePanel {
public:
    void ShowInfo(const std::string& titleText, const std::string& descriptionText);

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
};

// SingletonPopupPanel: a simple popup reached through its static instance (set when it wakes).
class SingletonPopupPanel : public UIPanel {
public:
    void Awake() override;

    static inline engine::Ref<SingletonPopupPanel> instance;
};

// MenuStatePanel: shown (buttons on) whenever the game state resets, also when already showing,
// and hidden (buttons off) when gameplay starts.
class MenuStatePanel : public UIPanel {
public:
    void Awake() override;
    void OnDestroy() override;
    using UIPanel::Hide;
    using UIPanel::Show;
    void Show() override;
    void Hide() override;
    // A bool parameter of the panel's animator.
    void SetAnimatorBool(const std::string& parameter, bool value);

    static inline engine::Ref<MenuStatePanel> instance;
};
