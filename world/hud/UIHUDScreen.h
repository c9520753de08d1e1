// UIHUDScreen: the island's main heads-up screen. This form keeps the panel, its static instance
// and the encyclopedia onboarding marker; its buttons and popups join here with the world. A scene
// component; main thread.
#pragma once

#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class UIHUDScreen : public UIPanel {
public:
    void Awake() override;

    // Unless that onboarding step is done, marks the encyclopedia button for the player.
    static void ShowEncyclopediaOnboarding();

    static inline engine::Ref<UIHUDScreen> Instance;
    static inline int encyclopediaOnboardingShown = 0;
};

// EmptyEggPopup: the popup of an egg that held no creature.
class EmptyEggPopup : public UIPanel {
public:
    void Awake() override;

    static inline engine::Ref<EmptyEggPopup> instance;
};
