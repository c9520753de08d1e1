#include "platform_features/panels/PlatformPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"

void PlatformPanel::Awake() {
    animator = GetComponent<engine::Animator>();
    if (startHidden) Hide(true);
}

engine::GameObject* PlatformPanel::PanelObject() const {
    return panel ? panel.get() : gameObject();
}

void PlatformPanel::Show(bool instant) {
    if (playSound) {
        if (SimpleSoundManager* sound = SimpleSoundManager::instance()) sound->PlayInteract();
    }
    if (instant) {
        PanelObject()->SetActive(true);
        return;
    }
    if (animator) {
        ShowAnimation();
    } else {
        PanelObject()->SetActive(true);
    }
    shownTime = engine::Time::time();
}

void PlatformPanel::Hide(bool instant) {
    if (instant || !animator) {
        PanelObject()->SetActive(false);
    } else {
        HideAnimation();
    }
}

void PlatformPanel::ShowAnimation() {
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
