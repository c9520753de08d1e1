// ItemUpgrade: a small levelled upgrade embedded in a game object (a resource's sale price with
// its harvest speed as a second value, a craft building's speed): a closed-form cost, two linear
// affect values, and its level kept in the plain stored setting "upgrade." + id (int), written on
// every change. UpgradeRow is the screen row that shows one and buys its levels with the player's
// money or, by the upgrade's rewarded-video rule, for a watched rewarded video. The upgrade is a
// plain object owned by whatever embeds it; the row is a scene component. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "foundation/definitions/AdVariant.h"
#include "progression/economy/Currency.h"

enum class ItemUpgradeRewardedRule { NO_RV = 0, RV_EVERY_X_LEVELS = 1, RV_WHEN_UNAFFORDABLE = 2 };

class UpgradeRow;

class ItemUpgrade {
public:
    ItemUpgrade() = default;
    // A row still showing this upgrade lets go of it.
    virtual ~ItemUpgrade();
    ItemUpgrade(const ItemUpgrade&) = delete;
    ItemUpgrade& operator=(const ItemUpgrade&) = delete;

    virtual void Save();
    virtual void Load();
    // Reads the stored level; binds the row the first time there is one, then refreshes it.
    virtual void Refresh();
    // To the new level when it is within the levels (always when unlimited): saved, refreshed,
    // announced; false and no change past the last level.
    virtual bool AddLevels(int count);
    // baseCost at level 0, else baseCost × baseExpo^level + linearIncrease × level, in single
    // precision; the level boost plays no part.
    virtual double GetCost() const;
    // The affect at a level; -1 stands for the effective level (level + levelBoost).
    virtual float GetAffect(int atLevel = -1) const;
    // From the level to the next, without the boost.
    virtual float GetAffectIncrease() const;
    virtual std::string GetAffectText() const;
    virtual float GetAffect2(int atLevel = -1) const;
    virtual std::string GetAffect2Text() const;

    void ResetLevel();
    int EffectiveLevel() const { return level + levelBoost; }
    // The last of maxLevel levels (0 .. maxLevel - 1) is reached; never when unlimited.
    bool IsMaxLevel() const { return maxLevel > 0 && level >= maxLevel - 1; }
    std::string StoredKey() const { return "upgrade." + id; }

    engine::Event<> onUpgrade;
    engine::Ref<UpgradeRow> uiElement;
    std::string id;
    std::string description;
    engine::Ref<engine::Sprite> icon;
    std::string displayName;
    engine::Color color{0, 0, 0, 0};
    std::string affectPrefix = "+";
    std::string affectSuffix = "%";
    float baseAffect = 0;
    float affectMultiplier = 100;
    std::string affect2Prefix = "+";
    std::string affect2Suffix = "%";
    float baseAffect2 = 0;
    float affect2Multiplier = 100;
    int maxLevel = -1;  // number of levels; 0 or below means unlimited
    float baseCost = 100;
    float baseExpo = 1.5f;
    float linearIncrease = 0;
    ItemUpgradeRewardedRule rvBehaviour = ItemUpgradeRewardedRule::RV_WHEN_UNAFFORDABLE;
    AdVariantReference adType{"RV_FREE_SALE_UPGRADE"};
    int rvMinLevel = 1;
    int rvFrequency = 5;
    int level = 0;
    int levelBoost = 0;
    bool rowBound = false;
};

class UpgradeRow : public engine::MonoBehaviour {
public:
    // Shows the upgrade, wires the buy button and follows the player's money from now on.
    void Bind(ItemUpgrade* value);
    // On only while a rewarded video can be shown for the upgrade's placement.
    void SetRewardedMode(bool on);
    bool IsRewardedMode() const { return rewardedMode; }
    bool IsMaxed() const { return upgrade && upgrade->IsMaxLevel(); }
    void Refresh();
    // A tap of the buy button: a rewarded video in rewarded mode, else a payment in money.
    void OnBuyClicked();
    void OnDestroy() override;

    ItemUpgrade* upgrade = nullptr;  // cleared by the upgrade when it ends first
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> upgradeName;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> rvPrice;
    engine::Ref<engine::Text> affect;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> rvSetup;
    engine::Ref<engine::GameObject> nonRvSetup;
    bool rewardedMode = false;

private:
    void FinishUpgrade();
    void StopFollowingMoney();

    std::shared_ptr<CurrencyAmountStack> followedMoney_;
    engine::SubscriptionId moneySubscription_ = 0;
};
