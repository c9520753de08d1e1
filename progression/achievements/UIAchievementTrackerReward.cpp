/*
 * Shows how many of the player's badges are claimed and pays one reward when all of them are.
 * Refresh draws the given data and then tries the payment, while a redemption first fetches fresh
 * data and comes back through Refresh. The paid mark in SecurePrefs is shared by every bar, so
 * rebuilding the list does not pay again.
 */
#include "progression/achievements/UIAchievementTrackerReward.h"

#include <algorithm>

#include "engine/text/CompositeFormat.h"
#include "engine/text/NumberFormat.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/achievements/UIAchievementScreen.h"
#include "world/ui/SmallPanels.h"

using KorrinSDK::BadgeService;

ENGINE_REGISTER(UIAchievementTrackerReward, "Glimmora.UIAchievementTrackerReward", engine::MonoBehaviour) {
    type.Field("slider", &UIAchievementTrackerReward::slider)
        .Field("progress", &UIAchievementTrackerReward::progress)
        .Field("completedOverlay", &UIAchievementTrackerReward::completedOverlay)
        .Field("rewardAmountTxt", &UIAchievementTrackerReward::rewardAmountTxt)
        .Field("reward", &UIAchievementTrackerReward::reward);
}

namespace {
int ClaimedCount(const UIAchievementTrackerReward::BadgeDataResult& data) {
    return static_cast<int>(std::count_if(data.badges.begin(), data.badges.end(),
                                          [](const KorrinSDK::Data::BadgeData& badge) { return badge.claimed; }));
}
}  // namespace

void UIAchievementTrackerReward::Awake() {
    Achievement::onRedeemAchievement.Subscribe(
        this, [this](Achievement*, const Achievement::BadgeData&, const std::vector<Achievement::ShardCardData>&) {
            RefreshFromPlatform();
        });
}

void UIAchievementTrackerReward::OnDestroy() {
    Achievement::onRedeemAchievement.UnsubscribeAll(this);
}

void UIAchievementTrackerReward::Refresh(const BadgeDataResult& data) {
    badges = data;
    const int claimed = ClaimedCount(data);
    const int total = static_cast<int>(data.badges.size());
    if (progress) progress->set_text(engine::StringFormat("{0}/{1}", claimed, total));
    // With 3 of 12 badges claimed the slider stands at 0.25. The test for zero avoids a division
    // by zero when there are no badges.
    if (slider) slider->set_value(total > 0 ? static_cast<float>(claimed) / static_cast<float>(total) : 0.0f);
    if (completedOverlay) completedOverlay->SetActive(claimed == total);
    if (rewardAmountTxt) rewardAmountTxt->set_text(engine::ToString(reward.amount));
    PayWhenAllClaimed(reward, data);
}

engine::Task<void> UIAchievementTrackerReward::RefreshFromPlatform() {
    engine::Ref<UIAchievementTrackerReward> self(this);
    // A redemption also makes the screen rebuild its list, which can destroy this bar during the
    // wait. The reward is copied beforehand so that it can still be paid without the bar.
    const AchievementReward paid = reward;
    const BadgeDataResult fresh = co_await BadgeService::GetBadgeData();
    if (UIAchievementTrackerReward* bar = self.get())
        bar->Refresh(fresh);
    else
        PayWhenAllClaimed(paid, fresh);
}

void UIAchievementTrackerReward::PayWhenAllClaimed(const AchievementReward& paid, const BadgeDataResult& data) {
    const int total = static_cast<int>(data.badges.size());
    // An empty badge list must be ruled out on its own, since 0 claimed of 0 would otherwise count
    // as complete.
    if (total == 0 || ClaimedCount(data) < total || SecurePrefs::GetBool(kPaidKey, false)) return;
    paid.Pay();
    // Payment and mark follow each other without a wait, so a second refresh cannot slip in
    // between and pay as well.
    SecurePrefs::SetBool(kPaidKey, true);
}

void UIAchievementTrackerReward::OnClickInfo() {
    UIAchievementScreen* screen = UIAchievementScreen::instance.get();
    if (!screen) return;
    Haptics::Play(HapticPreset::LightImpact);
    screen->ShowInfo("Reward", "Complete all achievements and instantly earn gems without the need to claim!");
}
