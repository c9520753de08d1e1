// UIPanel: the base of every screen and popup. A screen is one object (`panel`) switched on and
// off in one piece; its appearing and disappearing are the "Show", "Hide" and "Idle" states of the
// animator on the panel's own object, and the "Show" and "Hide" clips end with animation events
// (OnShowAnimationFinished, OnHideAnimationFinished) that run a caller's callback once. It plays
// the interface click on every show and hide, gathers its buttons so they can be switched off
// together, and keeps the static list of enabled panels. A scene component owned by its screen;
// animation runs on the scaled game clock; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/core/TypeRegistry.h"

class UIPanel : public engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    UIPanel();

    // Clears isHiding, hides the panel, then runs the stored hide callback once.
    virtual void OnHideAnimationFinished();
    void OnDisable() override;
    // Hidden at once, resting in "Idle"; no callback runs.
    virtual void HideInstant();
    void OnEnable() override;
    virtual void Show(Callback onShownCallback);
    virtual void Hide(Callback onHiddenCallback);
    void Awake() override;
    // Runs the stored show callback once.
    virtual void OnShowAnimationFinished();
    virtual void Show();
    // Starts the "Hide" state; the panel goes inactive when it reports its end.
    virtual void Hide();

    // The panel is active (its own flag) and not on its way out.
    bool IsShowing() const;
    // Reaches the buttons gathered when the panel woke.
    void SetButtonsInteractable(bool interactable);

    // Every panel whose component is enabled, in order of enabling.
    static inline std::vector<engine::Ref<UIPanel>> objects;

    engine::Ref<engine::GameObject> panel;
    bool startHidden = true;
    engine::Ref<engine::Animator> animationController;
    std::vector<engine::Ref<engine::Button>> buttons;
    Callback onShown;
    Callback onHidden;
    bool playSound = true;
    bool isHiding = false;

protected:
    void PlayState(const char* state);
    void PlayInteractSound() const;

private:
    bool soundHandled = false;  // Hide (callback) has played the click already
};

template <class T>
void RegisterUIPanelFields(engine::TypeInfo& type) {
    type.Field<T, engine::Ref<engine::GameObject>>("panel", &T::panel)
        .template Field<T, bool>("startHidden", &T::startHidden)
        .template Field<T, bool>("playSound", &T::playSound);
}
