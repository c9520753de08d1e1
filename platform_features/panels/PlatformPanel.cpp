/*
 * Switches a panel object on or off directly, or hands over to an animation that a subclass
 * supplies. The two step functions choose between these from the instant and animated flags; the
 * class passes them its panel object and wraps its virtual animation method in a callback. Awake
 * has to run before an animated Show, since without a found animator the panel is just activated.
 */
#include "platform_features/panels/PlatformPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"

namespace PlatformPanelSteps {

bool Show(engine::GameObject* panel, bool instant, bool animated, const std::function<void()>& showAnimation) {
    if (instant || !animated) {
        if (panel) panel->SetActive(true);
    } else {
        // The panel is not activated on this path, so the animation itself has to make it visible.
        showAnimation();
    }
    return !instant;
}

void Hide(engine::GameObject* panel, bool instant, bool animated, const std::function<void()>& hideAnimation) {
    if (instant || !animated) {
        if (panel) panel->SetActive(false);
    } else {
        // Likewise, the panel stays active unless the animation deactivates it.
        hideAnimation();
    }
}

}  // namespace PlatformPanelSteps

PlatformPanel::PlatformPanel() {
    RegisterMessage("Show", [this] { Show(false); });
    RegisterMessage("Hide", [this] { Hide(false); });
    RegisterMessage("HideInstant", [this] { Hide(true); });
}

void PlatformPanel::Awake() {
    animator = GetComponent<engine::Animator>();
    // Hide is virtual, so a subclass's override already runs during wake.
    if (startHidden) Hide(true);
}

engine::GameObject* PlatformPanel::PanelObject() const {
    return panel ? panel.get() : gameObject();
}

void PlatformPanel::Show(bool instant) {
    if (playSound) {
        if (SimpleSoundManager* sound = SimpleSoundManager::instance()) sound->PlayInteract();
    }
    if (PlatformPanelSteps::Show(PanelObject(), instant, animator.get() != nullptr, [this] { ShowAnimation(); }))
        shownTime = engine::Time::time();
}

void PlatformPanel::Hide(bool instant) {
    PlatformPanelSteps::Hide(PanelObject(), instant, animator.get() != nullptr, [this] { HideAnimation(); });
}

void PlatformPanel::ShowAnimation() {
    // Reached when the object has an animator but the subclass has no override; the panel then
    // stays as it was.
    engine::Debug::LogError("Show Anim called with no implementation");
}

void PlatformPanel::HideAnimation() {
    engine::Debug::LogError("Hide Anim called with no implementation");
}

float PlatformPanel::TimeSinceShown() const {
    return engine::Time::time() - shownTime;
}

ENGINE_REGISTER(PlatformPanel, "PlatformPanel", engine::MonoBehaviour) {
    type.Field("panel", &PlatformPanel::panel)
        .Field("startHidden", &PlatformPanel::startHidden)
        .Field("playSound", &PlatformPanel::playSound);
}
