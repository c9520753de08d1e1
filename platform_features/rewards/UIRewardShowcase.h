// UIRewardShowcase: presents a batch of rewards one at a time. Each reward is paid into the local
// player's wallet when it comes up and waits for a tap before the next one; shard cards are turned
// into rewards of the three shard currencies and merged into the batch. The batch is kept as copies
// of the caller's records, so merging a card never changes an authored reward, and holds at most
// kMaxRewards rewards. A scene object (not a panel); taps are read each frame; main thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "platform_client/data/PlatformRecords.h"
#include "progression/achievements/Achievement.h"

class UIRewardShowcase : public engine::MonoBehaviour {
public:
    static constexpr std::size_t kMaxRewards = 64;

    engine::Ref<engine::GameObject> rewardObj;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Animator> rewardAnimator;  // states "PlayReward" and "WaitForPlayerInput"
    engine::Ref<engine::Text> rewardType;
    engine::Ref<engine::Text> rewardQuantity;
    std::vector<AchievementReward> achivementRewards;

    // Starts a batch; either list may be absent. onDone, when given, replaces a kept done action.
    void ShowRewards(const std::vector<AchievementReward>* rewards,
                     const std::vector<KorrinSDK::Data::ShardCardData>* cards, std::function<void()> onDone);
    void ShowAuthoredRewards();
    void Update() override;

    // The shard currency a card's rarity names, or none.
    static Currency* ShardCurrency(std::string_view rarity);

    bool IsWaiting() const { return waiting_; }
    // Rewards still to come up, the top one last.
    const std::vector<AchievementReward>& Queue() const { return queue_; }

private:
    void PlayNext();
    void Finish();
    void Push(const AchievementReward& reward);

    bool waiting_ = false;
    std::vector<AchievementReward> queue_;
    std::function<void()> onDone_;
};
