#include "platform_features/rewards/UIRewardShowcase.h"

ENGINE_REGISTER(UIRewardShowcase, "UIRewardShowcase", UIPanel) {
    RegisterUIPanelFields<UIRewardShowcase>(type);
}

void UIRewardShowcase::ShowRewards(const std::vector<AchievementReward>* rewards,
                                   const std::vector<KorrinSDK::Data::ShardCardData>* shardCards,
                                   std::function<void()> onDone) {
    if (rewards)
        for (const AchievementReward& reward : *rewards) {
            reward.Pay();
            shownRewards.push_back(reward);
        }
    if (shardCards) shownShardCards.insert(shownShardCards.end(), shardCards->begin(), shardCards->end());
    if (onDone) onDone();
}
