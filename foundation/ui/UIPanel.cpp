/*
 * Switches a panel object on and off around animator states, with the end of each animation
 * reported back by name as a message. Show activates the panel before playing its state, whereas
 * Hide only starts a state and leaves deactivation to the end message. Callers' callbacks wait in
 * two fields until those messages arrive.
 */
#include "foundation/ui/UIPanel.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "foundation/audio/SimpleSoundManager.h"

ENGINE_REGISTER(UIPanel, "UIPanel", engine::MonoBehaviour) {
    RegisterUIPanelFields<UIPanel>(type);
}

namespace {

// Runs a stored single-shot callback: the field is emptied first, so a callback that stores a new
// one (a hide that hides again) keeps it.
void RunOnce(UIPanel::Callback& stored) {
    if (!stored) return;
    UIPanel::Callback callback = std::move(stored);
    stored = nullptr;
    callback();
}

}  // namespace

UIPanel::UIPanel() {
    RegisterMessage("OnShowAnimationFinished", [this] { OnShowAnimationFinished(); });
    RegisterMessage("OnHideAnimationFinished", [this] { OnHideAnimationFinished(); });
    // Close buttons of authored screens.
    RegisterMessage("Hide", [this] { Hide(); });
    RegisterMessage("HideInstant", [this] { HideInstant(); });
}

void UIPanel::OnHideAnimationFinished() {
    // State first, callback last: a callback that shows the panel again finds the hide complete,
    // and its changes are not undone here.
    isHiding = false;
    if (panel) panel->SetActive(false);
    RunOnce(onHidden);
}

void UIPanel::OnDisable() {
    const auto it = std::find(objects.begin(), objects.end(), engine::Ref<UIPanel>(this));
    if (it != objects.end()) objects.erase(it);
}

void UIPanel::HideInstant() {
    PlayInteractSound();
    if (animationController) PlayState("Idle");
    if (panel) panel->SetActive(false);
}

void UIPanel::OnEnable() {
    objects.emplace_back(this);
}

void UIPanel::Show(Callback onShownCallback) {
    // Stored before the show starts, so it is in place when the animation reports its end.
    onShown = std::move(onShownCallback);
    Show();
}

void UIPanel::Hide(Callback onHiddenCallback) {
    PlayInteractSound();
    onHidden = std::move(onHiddenCallback);
    // The click has just been played; the flag keeps the plain Hide called next from playing it a
    // second time.
    soundHandled = true;
    Hide();
    soundHandled = false;
}

void UIPanel::Awake() {
    animationController = GetComponent<engine::Animator>();
    // Gathered once, so buttons added below the panel later are not reached by
    // SetButtonsInteractable.
    for (engine::Button* button : GetComponentsInChildren<engine::Button>()) buttons.emplace_back(button);
    if (!panel) {
        engine::Debug::LogError(name() + ": the screen has no panel object to show and hide", this);
        return;
    }
    panel->SetActive(!startHidden);
    // A panel that starts visible plays its appearance without the click.
    if (!startHidden && animationController) PlayState("Show");
}

void UIPanel::OnShowAnimationFinished() {
    RunOnce(onShown);
}

void UIPanel::Show() {
    // A show that interrupts a hide ends it: the hide's end event never comes.
    isHiding = false;
    if (panel) panel->SetActive(true);
    PlayInteractSound();
    if (animationController) PlayState("Show");
}

void UIPanel::Hide() {
    if (!soundHandled) PlayInteractSound();
    if (!animationController) return;
    isHiding = true;
    PlayState("Hide");
}

bool UIPanel::IsShowing() const {
    // While the hide animation runs the panel object is still active, so isHiding is what makes
    // this false.
    return panel && panel->activeSelf() && !isHiding;
}

void UIPanel::SetButtonsInteractable(bool interactable) {
    for (const engine::Ref<engine::Button>& button : buttons)
        if (button) button->set_interactable(interactable);
}

void UIPanel::PlayState(const char* state) {
    // The explicit time of 0 starts the state from its beginning, even if it is already playing.
    animationController->Play(state, -1, 0.0f);
}

void UIPanel::PlayInteractSound() const {
    if (!playSound) return;
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
}

namespace {
// The list of enabled panels belongs to one run.
ENGINE_RUN_RESET([] { UIPanel::objects.clear(); });
}  // namespace
