// UIProfileScreen: the player's profile screen. This form is the panel with its static instance
// (set when it wakes) and the one-time profile onboarding; the profile's pages join here with the
// platform features. A screen component; main thread.
#pragma once

#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"

class UIProfileScreen : public UIPanel {
public:
    static constexpr const char* kOnboardingKey = "Onboarding.Profile";  // plain int, 1 = done

    void Awake() override;
    // Once: marks the onboarding done and shows the profile.
    void StartProfileOnboarding();

    static inline engine::Ref<UIProfileScreen> Instance;
};
