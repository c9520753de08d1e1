// UIAchievementProgress: one row of the achievements screen: a platform badge with its icon, its
// progress (the platform's score of the badge event's score type, or the daily streak for the
// daily badge), its shard rewards and a claim button once the platform says the badge is earned.
// A claim the platform accepts redeems the matching local achievement. A screen component made
// from the screen's row template; every wait resumes in a later frame on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "platform_client/badges/BadgeService.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/net/WebRequestConfig.h"
#include "framework/utility/JsonRecord.h"
#include "foundation/util/RecordJson.h"

class Achievement;

// The answer of a score query: {"count": n}.
struct AchievementScoreCount {
    int32_t count = 0;
};
VELLORAN_JSON_RECORD(AchievementScoreCount, count)

class UIAchievementProgress : public engine::MonoBehaviour {
public:
    using BadgeData = KorrinSDK::Data::BadgeData;
    using EventData = KorrinSDK::Data::EventData;
    using DailyStreakReward = KorrinSDK::Data::DailyStreakReward;
    using ScoreCount = AchievementScoreCount;
    using ScoreResult = KorrinSDK::RequestResult<ScoreCount>;

    // One look of the row: the claim or progress button and the colours.
    struct UIPreset {
        engine::Ref<engine::Button> submitBtn;
        engine::Color bgColor{1, 1, 1, 1};
        engine::Color rewardBGColor{1, 1, 1, 1};
    };

    UIAchievementProgress();

    // Keeps what the row shows, then refreshes it.
    engine::Task<void> Init(BadgeData badge, std::optional<EventData> event, std::optional<DailyStreakReward> streak);
    engine::Task<void> Init(BadgeData badge, Achievement* local, std::optional<EventData> event,
                            std::optional<DailyStreakReward> streak);
    engine::Task<void> Refresh();

    // Bound to the claim buttons.
    engine::Task<void> OnClaimAchievement();
    void SetReadyToClaim(bool ready);

    // The platform's count of a score type, "users/scores?type=<type>". A type that is not made of
    // letters, digits and underscores is refused without a request (logged); the type is sent
    // percent-encoded.
    static engine::Task<ScoreResult> QueryScore(std::string scoreType, bool bypassCache);
    static bool IsValidScoreType(const std::string& scoreType);

    engine::AnimationCurve scaleOutCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    bool scaleOut = true;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderProgress;
    UIPreset notReadyToClaimUI;
    UIPreset readyToClaimUI;
    engine::Ref<engine::ParticleSystem> onClaimedParticles;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Image> rewardBG;
    engine::Ref<engine::GameObject> nftBoosetd;
    BadgeData achievement;
    engine::Ref<Achievement> localAchievement;
    std::optional<EventData> badgeEvent;
    std::optional<DailyStreakReward> streakReward;
    engine::Ref<engine::Text> bronzeCount;
    engine::Ref<engine::Text> silverCount;
    engine::Ref<engine::Text> goldCount;

private:
    engine::Task<void> ShowEventProgress(const EventData& event);
    engine::Task<void> ShowStreakProgress(const DailyStreakReward& reward);
    void ShowProgress(int count, int goal);
    void RemoveRow();

    KorrinSDK::RemoteImageCache::Image iconImage_;  // keeps the icon's texture alive
};
FOUNDATION_RECORD_JSON(UIAchievementProgress::UIPreset)
