/*
 * Registers the small panels and adds their few extras around the UIPanel base. Overrides run the
 * base version first and then their haptic, button or particle step, while each Awake fills the
 * static instance before the base wakes. Text is written before the panel is shown. The toast
 * works in two stages: ShowToast stores the particles, and the end of the show animation plays
 * them and schedules the hide.
 */
#include "world/ui/SmallPanels.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/effects/Haptics.h"
#include "foundation/events/GameEvents.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(LightHapticHidePanel, "LightHapticHidePanel", UIPanel) {
    RegisterUIPanelFields<LightHapticHidePanel>(type);
}
ENGINE_REGISTER(StaticInstancePanel, "StaticInstancePanel", UIPanel) {
    RegisterUIPanelFields<StaticInstancePanel>(type);
}
ENGINE_REGISTER(PortalIntroPopup, "PortalIntroPopup", UIPanel) {
    RegisterUIPanelFields<PortalIntroPopup>(type);
}
ENGINE_REGISTER(EmptyEggPopup, "EmptyEggPopup", LightHapticHidePanel) {
    RegisterUIPanelFields<EmptyEggPopup>(type);
}
ENGINE_REGISTER(SimpleHapticPanel, "SimpleHapticPanel", LightHapticHidePanel) {
    RegisterUIPanelFields<SimpleHapticPanel>(type);
}
ENGINE_REGISTER(ShopScreen, "ShopScreen", LightHapticHidePanel) {
    RegisterUIPanelFields<ShopScreen>(type);
}
ENGINE_REGISTER(CallbackShownPanel, "CallbackShownPanel", UIPanel) {
    RegisterUIPanelFields<CallbackShownPanel>(type);
}
ENGINE_REGISTER(UIToastPopup, "UIToastPopup", UIPanel) {
    RegisterUIPanelFields<UIToastPopup>(type);
    type.Field("playerData", &UIToastPopup::playerData);
}
ENGINE_REGISTER(UIDescriptorBox, "UIDescriptorBox", LightHapticHidePanel) {
    RegisterUIPanelFields<UIDescriptorBox>(type);
    type.Field("title", &UIDescriptorBox::title).Field("description", &UIDescriptorBox::description);
}
ENGINE_REGISTER(SingletonPopupPanel, "SingletonPopupPanel", UIPanel) {
    RegisterUIPanelFields<SingletonPopupPanel>(type);
}
ENGINE_REGISTER(MenuStatePanel, "MenuStatePanel", UIPanel) {
    RegisterUIPanelFields<MenuStatePanel>(type);
}

namespace {

void LightTap() {
    Haptics::Play(HapticPreset::LightImpact);
}

}  // namespace

// Panels derived from this class get the tap on both hides without code of their own.
void LightHapticHidePanel::Hide() {
    UIPanel::Hide();
    LightTap();
}

void LightHapticHidePanel::HideInstant() {
    UIPanel::HideInstant();
    LightTap();
}

void PortalIntroPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

void PortalIntroPopup::Show() {
    UIPanel::Show();
    Haptics::Play(HapticPreset::MediumImpact);
}

// Only the instant hide is overridden, so the animated one stays the plain UIPanel version.
void PortalIntroPopup::HideInstant() {
    UIPanel::HideInstant();
    LightTap();
}

void EmptyEggPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

void SimpleHapticPanel::Show() {
    UIPanel::Show();
    LightTap();
}

void ShopScreen::Awake() {
    instance = this;
    UIPanel::Awake();
}

// The parameter only fits the event's signature: ShowOnBool(false) shows the panel just as true
// does, and likewise 0 or a null object below.
void CallbackShownPanel::ShowOnBool(bool) {
    Show();
}
void CallbackShownPanel::ShowOnInt(int) {
    Show();
}
void CallbackShownPanel::ShowOnObject(engine::Object*) {
    Show();
}

void UIToastPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

void UIToastPopup::ShowToast(const std::string& text, engine::ParticleSystem* particles) {
    if (playerData) playerData->set_text(text);
    // Assigned even when null, so a toast without particles does not replay those of the toast
    // before it.
    pendingParticles = particles;
    Show();
}

void UIToastPopup::OnShowAnimationFinished() {
    UIPanel::OnShowAnimationFinished();
    if (pendingParticles) pendingParticles->Play();
    // The delayed call holds a reference rather than a bare this, because the panel may be
    // destroyed during the three seconds; the check inside then skips the hide.
    engine::Ref<UIToastPopup> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->Hide();
        },
        kHideAfterSeconds);
}

// Either text may be left unassigned; the box then shows with the other one alone.
void UIDescriptorBox::ShowInfo(const std::string& titleText, const std::string& descriptionText) {
    if (title) title->set_text(titleText);
    if (description) description->set_text(descriptionText);
    Show();
}

void SingletonPopupPanel::Awake() {
    instance = this;
    UIPanel::Awake();
}

void MenuStatePanel::Awake() {
    instance = this;
    UIPanel::Awake();
    // Both subscriptions are made under this object as owner, which lets OnDestroy drop them
    // without stored ids. The handlers capture this, so they must not outlive the panel.
    GameEvents::onReset.Subscribe(this, [this] { Show(); });
    GameEvents::onGameplay.Subscribe(this, [this] { Hide(); });
}

void MenuStatePanel::OnDestroy() {
    GameEvents::onReset.UnsubscribeAll(this);
    GameEvents::onGameplay.UnsubscribeAll(this);
}

// The reset handler comes through here as well, so the buttons are switched on again even if the
// panel was already up.
void MenuStatePanel::Show() {
    UIPanel::Show();
    SetButtonsInteractable(true);
}

void MenuStatePanel::Hide() {
    UIPanel::Hide();
    SetButtonsInteractable(false);
}

void MenuStatePanel::SetAnimatorBool(const std::string& parameter, bool value) {
    if (animationController) animationController->SetBool(parameter, value);
}
