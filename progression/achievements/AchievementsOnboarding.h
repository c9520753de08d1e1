// AchievementsOnboarding: the heads-up screen's achievements button starts invisible; the first
// time the player leaves the creature encyclopedia it is revealed, with a highlight over it when the
// platform already holds an earned, unclaimed badge. Opening the achievements screen removes the
// highlight; the first redemption ends the onboarding. A scene component; the last one that woke is
// the instance; main thread.
//
// Saved form (plain stored ints, 1 = set): "Onboarding.btn.Achievements" (the button was revealed),
// "Onboarding.Achievements" (an achievement was redeemed: the onboarding is over).
#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "progression/achievements/Achievement.h"

class UIAchievementScreen;

class AchievementsOnboarding : public engine::MonoBehaviour {
public:
    static constexpr char kShownKey[] = "Onboarding.btn.Achievements";
    static constexpr char kDoneKey[] = "Onboarding.Achievements";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Once per device: reveals the button, then highlights it when a badge waits to be claimed.
    static engine::Task<void> TryStartOnboarding();
    static bool IsButtonShown();
    static void MarkButtonShown();
    static bool IsDone();
    static void MarkDone();

    void OnScreenOpened();
    void OnAchievementRedeemed();

    static inline engine::Ref<AchievementsOnboarding> instance;
    engine::Ref<engine::CanvasGroup> btn;
    engine::Ref<engine::GameObject> onboardingOverlay;

private:
    engine::Ref<UIAchievementScreen> screen_;  // whose opening this one follows
};
