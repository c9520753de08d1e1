// PlatformPanel: the base of the platform's panels (message popup, login screen and the others):
// shows and hides one panel object, at once or through an animation a subclass supplies when an
// animator sits on the component's object, plays the interact sound on every Show, and keeps the
// scaled game time at which it was last shown through the animated path. This form carries what
// the sign-in screens use; the record views build beside it. A scene component; main thread.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlatformPanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> panel;  // the component's own object when not set
    bool startHidden = false;
    bool playSound = true;
    engine::Ref<engine::Animator> animator;
    float shownTime = 0;

    virtual void Show(bool instant);
    virtual void ShowAnimation();
    virtual void Hide(bool instant);
    virtual void HideAnimation();
    float TimeSinceShown() const;
    void SetShownTime(float time) { shownTime = time; }

protected:
    // Finds the animator; hides at once when startHidden is set. Subclasses that keep a static
    // instance set it first and then run this.
    void Awake() override;
    engine::GameObject* PanelObject() const;
};
