// AchievementsOnboarding and OnboardingEncyclopedia: the two onboarding steps the encyclopedia
// starts. This form keeps their stored "done" settings, the achievements step's start and the
// encyclopedia step's panel and highlighted target; the onboarding path itself joins here with the
// onboarding work. Scene components and statics; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class AchievementsOnboarding {
public:
    static constexpr char kShownKey[] = "Onboarding.btn.Achievements";

    // Unless shown before: marks it shown and starts the achievements onboarding.
    static void TryStartOnboarding();

    static inline int starts = 0;  // onboardings started in this process
};

class OnboardingEncyclopedia : public engine::MonoBehaviour {
public:
    static constexpr char kEquippedKey[] = "Onboarding.Encyclopedia.Equip";

    void Awake() override;

    // Unless that step is done: shows the panel and highlights the first creature card's target.
    static void StartSelectionOnboarding();

    engine::Ref<engine::GameObject> onboardingPanel;
    engine::Ref<engine::GameObject> highlighted;

    static inline engine::Ref<OnboardingEncyclopedia> instance;
};
