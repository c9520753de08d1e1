// UIAchievementTrackerReward: the all-achievements bar at the head of the achievements list. It
// counts the claimed badges and pays its reward once per device when every badge is claimed. After
// every redemption it asks the platform for the badges again, so the claim that completes the set
// is seen. A screen component made from the screen's bar template; main thread.
//
// Saved form: encrypted bool "Unlocked.CompletedAllAchievements" (set once the reward is paid).
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "platform_client/badges/BadgeService.h"
#include "progression/achievements/Achievement.h"

class UIAchievementTrackerReward : public engine::MonoBehaviour {
public:
    static constexpr const char* kPaidKey = "Unlocked.CompletedAllAchievements";
    using BadgeDataResult = KorrinSDK::BadgeService::BadgeDataResult;

    void Awake() override;
    void OnDestroy() override;

    void Refresh(const BadgeDataResult& data);
    // Fetches the badges and refreshes with them; the reward is paid even if the bar is gone by then.
    engine::Task<void> RefreshFromPlatform();
    void OnClickInfo();

    // Pays `reward` once per device when there are badges and all of them are claimed.
    static void PayWhenAllClaimed(const AchievementReward& reward, const BadgeDataResult& data);

    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::GameObject> completedOverlay;
    engine::Ref<engine::Text> rewardAmountTxt;
    AchievementReward reward;
    BadgeDataResult badges;
};
