// Achievement: an authored goal (tame creatures, tame one creature, fish out a catch, win duels,
// check in on consecutive days) counted on the device and paired by `badgeName` with a badge of
// the player platform. Counting is done by AchievementTracker; claiming the badge on the platform
// redeems the achievement, whose redemption event lets the achievements screen show and pay the
// rewards. Definitions are shared assets kept for the process; main thread.
//
// Saved form (plain stored settings, <id> the definition's id):
//   "Achievement.<id>.value" (float counter within 0..target, 0), "Achievement.<id>.IsRedeemed"
//   (int, 1 = redeemed, 0).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/util/RecordJson.h"
#include "platform_client/badges/BadgeService.h"
#include "world/fishing/FishingManager.h"

class Animal;
class Currency;

// What redeeming an achievement pays: an amount of one currency.
struct AchievementReward {
    // Adds the amount to the local player's wallet stack of the currency (announced, within the
    // limit); a reward without a currency the wallet holds pays nothing and is logged.
    void Pay() const;

    engine::Ref<Currency> currency;
    float amount = 0;
};
FOUNDATION_RECORD_JSON(AchievementReward)

class Achievement : public Vanto::Core::BaseScriptableType {
public:
    using BadgeData = KorrinSDK::Data::BadgeData;
    using ShardCardData = KorrinSDK::Data::ShardCardData;

    std::string ValueKey() const { return "Achievement." + type + ".value"; }
    std::string RedeemedKey() const { return "Achievement." + type + ".IsRedeemed"; }

    // ---- Saved state ---------------------------------------------------------------------------
    float GetValue() const;
    // Clamped to 0..target and stored at once.
    void SetValue(float value);
    bool IsRedeemed() const;
    void SetRedeemed(int redeemed);

    float TargetValue() const { return _targetValue; }
    // Counter / target; a target of 0 or below is reached from the start (1).
    float Progress() const;
    bool IsReadyToRedeem() const;
    const std::vector<AchievementReward>& GetRewards() const { return onCompleteRewards; }

    // One counted event: ignored once redeemed; raises onAchievementReadyToRedeem whenever the
    // counter is left at or above the target.
    void Increment();

    // The kind's title; the base has none and throws std::logic_error.
    virtual std::string GetTitle() const;
    virtual engine::Sprite* GetSprite() const { return sprite.get(); }
    // Marks the achievement redeemed and raises onRedeemAchievement; refused silently when it is
    // redeemed already or its counter is below the target.
    virtual void Redeem(const BadgeData& badge, const std::vector<ShardCardData>& shardCards);
    // Redeems after the platform accepted the badge's claim: the platform has judged the badge
    // earned, so the counter is brought to the target first. Redeemed achievements stay as they
    // are, so an accepted claim pays once.
    void RedeemClaimed(const BadgeData& badge, const std::vector<ShardCardData>& shardCards);

    // The achievement is empty when a claimed badge has no local definition.
    static inline engine::Event<Achievement*, const BadgeData&, const std::vector<ShardCardData>&>
        onRedeemAchievement;
    static inline engine::Event<Achievement*> onAchievementReadyToRedeem;

    engine::Ref<engine::Sprite> sprite;
    float incrementAmount = 1;
    float _targetValue = 1;
    std::vector<AchievementReward> onCompleteRewards;
    std::string badgeName;
};

// Counted for every creature tamed.
class CaptureAchievement : public Achievement {
public:
    std::string GetTitle() const override;
};

// Counted when `glimmoraToCapture` is tamed.
class CharacterAchievement : public Achievement {
public:
    std::string GetTitle() const override;

    engine::Ref<Animal> glimmoraToCapture;
};

// Counted for a coin catch of exactly `amountOfGoldToFind`, or a catch of `glimmoraToFind`.
class FishingAchievement : public Achievement {
public:
    std::string GetTitle() const override;

    FishingRewardType fishingType = FishingRewardType::NOTHING;
    engine::Ref<Animal> glimmoraToFind;
    float amountOfGoldToFind = 0;
};

// Counted for every duel won; `amountOfDuelsWin` only feeds the title.
class DuelingAchievement : public Achievement {
public:
    std::string GetTitle() const override;

    int amountOfDuelsWin = 1;
};

// Follows the platform's daily streak: complete once the streak reaches `daysToCheckIn` days.
class DailyCheckInAchievement : public Achievement {
public:
    std::string GetTitle() const override;
    // Counts the player's streak (its largest day): from `daysToCheckIn` days on the counter is
    // brought to the target (raising the ready event); shorter streaks leave it as it is.
    void CountStreak(int streakDays);

    int daysToCheckIn = 1;
};

class AchievementDatabase : public Vanto::Core::DefinitionRegistry<Achievement> {};

class AchievementReference : public Vanto::Core::BaseScriptableTypeReference<Achievement> {
public:
    AchievementReference() = default;
    explicit AchievementReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(AchievementReference);
