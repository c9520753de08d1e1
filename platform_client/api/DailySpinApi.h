// DailySpinApi: the platform side of the daily spin wheel: whether the player may spin now, the
// rewards the wheel holds, and the spin itself, whose outcome the platform decides. The can-spin
// check and the spin always reach the server; the reward list may come from the 30-second cache.
// Static, main thread; failures give false, an empty list or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "platform_client/data/RecordMapping.h"

namespace KorrinSDK {

class DailySpinApi {
public:
    // One reward of the wheel; rewardId names its shard card.
    struct ShardReward {
        std::string id;
        std::string type;
        std::string rewardId;
        int32_t chance = 0;
    };
    struct ShardRewardList {
        std::optional<std::vector<ShardReward>> list;
    };
    struct CanSpinResponse {
        bool canClaim = false;
        int32_t canClaimAfter = 0;
        std::vector<ShardReward> availableRewards;
    };
    // The reward a spin won.
    struct ClaimedReward {
        std::string rewardId;
        std::string type;
    };
    struct ServerData {
        int32_t user = 0;
        std::string rvId;
        double rvReward = 0;
        bool claimed = false;
    };
    // What one wheel segment shows.
    struct WheelItem {
        engine::Ref<engine::Texture2D> texture;
        float quantity = 0;
    };

    // Needs a signed-in player.
    static engine::Task<bool> CanSpin();
    // Asked also while nobody is signed in.
    static engine::Task<std::vector<ShardReward>> GetAllWheelItems();
    // Needs a signed-in player; none when the platform refused the spin.
    static engine::Task<std::optional<ClaimedReward>> SpinWheel();
};

KORRIN_RECORD(DailySpinApi::ShardReward, id, type, rewardId, chance)
KORRIN_RECORD(DailySpinApi::ShardRewardList, list)
KORRIN_RECORD(DailySpinApi::CanSpinResponse, canClaim, canClaimAfter, availableRewards)
KORRIN_RECORD(DailySpinApi::ClaimedReward, rewardId, type)
KORRIN_RECORD(DailySpinApi::ServerData, user, rvId, rvReward, claimed)

}  // namespace KorrinSDK
