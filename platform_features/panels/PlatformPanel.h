// PlatformPanel: the base of the platform's panels (message popup, signed-in panel, login screen,
// onboarding bubble, badge detail popup and the others): shows and hides one panel object, at once
// or through an animation a subclass supplies when an animator sits on the component's object,
// plays the interact sound on every Show, and keeps the scaled game time at which it was last shown
// through the animated path. The platform screens' own panel family, apart from the game's UIPanel.
// A scene component; main thread.
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlatformPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> panel;  // the component's own object when not set
    bool startHidden = false;
    bool playSound = true;
    engine::Ref<engine::Animator> animator;  // found on the own object when it wakes
    float shownTime = 0;                     // scaled game time of the last animated show

    // Authored buttons reach "Show", "Hide" (animated) and "HideInstant" by name.
    PlatformPanel();

    // Instant: activates the panel (shownTime untouched). Otherwise the animation when there is an
    // animator, else activation, and shownTime becomes now. The interact sound plays on both paths.
    virtual void Show(bool instant);
    virtual void ShowAnimation();
    // Instant or without an animator: deactivates the panel; otherwise the hide animation.
    virtual void Hide(bool instant);
    virtual void HideAnimation();
    float TimeSinceShown() const;
    void SetShownTime(float time) { shownTime = time; }
    engine::GameObject* PanelObject() const;

protected:
    // Finds the animator; hides at once when startHidden is set. Subclasses that keep a static
    // instance set it first and then run this.
    void Awake() override;
};

// The show and hide steps PlatformPanel and KorrinPanel share (the latter plays no sound).
namespace PlatformPanelSteps {
// Activates the panel or runs `showAnimation`; true when shownTime is to be set (not instant).
bool Show(engine::GameObject* panel, bool instant, bool animated, const std::function<void()>& showAnimation);
void Hide(engine::GameObject* panel, bool instant, bool animated, const std::function<void()>& hideAnimation);
}  // namespace PlatformPanelSteps
