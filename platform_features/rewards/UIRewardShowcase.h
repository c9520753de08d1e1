// UIRewardShowcase: shows won rewards one at a time, paying each currency reward into the local
// player's wallet as it is shown. This form pays them all at once, keeps what it was given and
// runs the completion action; the one-by-one showing joins here with the platform screens. A
// screen; main thread.
#pragma once

#include <functional>
#include <vector>

#include "foundation/ui/UIPanel.h"
#include "platform_client/badges/BadgeService.h"
#include "progression/achievements/Achievement.h"

class UIRewardShowcase : public UIPanel {
public:
    // Either list may be absent.
    void ShowRewards(const std::vector<AchievementReward>* rewards,
                     const std::vector<KorrinSDK::Data::ShardCardData>* shardCards, std::function<void()> onDone);

    std::vector<AchievementReward> shownRewards;
    std::vector<KorrinSDK::Data::ShardCardData> shownShardCards;
};
