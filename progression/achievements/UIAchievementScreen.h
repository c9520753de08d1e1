// UIAchievementScreen: the achievements screen. It lists the player's unclaimed platform badges as
// rows (UIAchievementProgress) headed by the all-achievements bar (UIAchievementTrackerReward),
// asks the player to sign in when needed, highlights the first claimable badge once, and shows and
// pays a redeemed achievement's rewards through the reward showcase. The first list of a run also
// sends the login score and backfills the platform's capture and duel scores from the creatures
// tamed on the device. A screen with a static instance set when it wakes; every wait resumes in a
// later frame on the main thread.
#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/ui/Unmask.h"
#include "platform_client/badges/BadgeService.h"
#include "progression/achievements/Achievement.h"

class UIAchievementProgress;
class UIAchievementTrackerReward;
class UIDescriptorBox;
class UIRewardShowcase;

class UIAchievementScreen : public UIPanel {
public:
    using BadgeDataResult = KorrinSDK::BadgeService::BadgeDataResult;

    static constexpr float kBackfillSpacingSeconds = 11;

    void Awake() override;
    void OnDestroy() override;
    using UIPanel::Show;
    void Show() override;
    using UIPanel::Hide;
    void Hide() override;
    void HideInstant() override;
    void OnHideAnimationFinished() override;

    void RefreshHeader(const BadgeDataResult& data);
    engine::Task<void> RefreshList(BadgeDataResult data);
    // True when the platform's tamed, capture and duel scores are up to date with the device.
    static engine::Task<bool> BackTrackProgress();
    void OnClickPurchaseMoreCurrency();
    void ShowInfo(const std::string& title, const std::string& text);
    void HideClaimHighlight();

    void OnAchievementRedeemed(Achievement* achievement, const Achievement::BadgeData& badge,
                               const std::vector<Achievement::ShardCardData>& shardCards);
    void OnLoggedIn();

    // Badge types in the order the list takes them, one of each in turn.
    static const std::vector<std::string>& ListedTypes();
    // The unclaimed badges of the listed types, interleaved by type.
    static std::vector<Achievement::BadgeData> InterleaveUnclaimed(const std::vector<Achievement::BadgeData>& badges);
    // "ANIMAL_TAMED_" and the creature id with blanks as "_", in upper case.
    static std::string TamedScoreType(const std::string& creatureId);

    engine::Event<> onOpenScreen;
    engine::Event<const std::vector<engine::Ref<UIAchievementProgress>>&> onAchievementsLoaded;
    engine::Ref<engine::Transform> listParent;
    engine::Ref<engine::GameObject> noAchievementFound;
    engine::Ref<engine::Text> achievementProgressTxt;
    engine::Ref<engine::GameObject> topBar;
    engine::Ref<UIAchievementProgress> achievementProgressPrefab;
    engine::Ref<UIAchievementTrackerReward> achivementTracker;
    engine::Ref<UIRewardShowcase> rewardScreen;
    engine::Ref<UIDescriptorBox> descriptorBox;
    engine::Ref<engine::GameObject> signInOverlay;
    engine::Ref<engine::GameObject> nonSignedInTopBar;
    engine::Ref<Unmask> unmask;
    engine::Ref<engine::GameObject> unmaskOverlay;
    engine::Ref<UIAchievementTrackerReward> trackerRow;
    bool claimHighlightShown = false;

    static inline bool progressBackfilled = false;
    static inline engine::Ref<UIAchievementScreen> instance;

private:
    engine::Task<void> ShowRoutine();
    // Shows or hides the sign-in overlay and the headers that go with it; returns whether shown.
    bool ApplySignInOverlay(bool consultReviewMode);
    void ShowClaimHighlight(UIAchievementProgress& first);

    int listGeneration_ = 0;  // the list build in progress; an older one stops when superseded
};
