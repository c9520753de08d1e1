/*
 * Runs simple item upgrades whose level is kept in PlayerPrefs, and the shop rows that show and
 * sell them. An ItemUpgrade computes cost and affect from its level; an UpgradeRow displays them
 * and takes the tap, paid with money or with a rewarded video. Both ways end in AddLevels, which
 * saves, refreshes the row and raises onUpgrade. The two point at each other, so the upgrade
 * clears the row's pointer when it is destroyed. A row also listens to the player's money and
 * redraws whenever it changes.
 */
#include "progression/upgrades/ItemUpgrade.h"

#include <cmath>

#include "ads/core/AdsManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/TextFormat.h"
#include "foundation/effects/Haptics.h"
#include "progression/economy/NumberFormatter.h"
#include "world/game/GameManager.h"

// The bound upgrade and the rewarded mode are not registered here, since Bind and SetRewardedMode
// set them at run time.
ENGINE_REGISTER(UpgradeRow, "UpgradeRow", engine::MonoBehaviour) {
    type.Field("buyButton", &UpgradeRow::buyButton)
        .Field("upgradeName", &UpgradeRow::upgradeName)
        .Field("level", &UpgradeRow::level)
        .Field("price", &UpgradeRow::price)
        .Field("rvPrice", &UpgradeRow::rvPrice)
        .Field("affect", &UpgradeRow::affect)
        .Field("icon", &UpgradeRow::icon)
        .Field("rvSetup", &UpgradeRow::rvSetup)
        .Field("nonRvSetup", &UpgradeRow::nonRvSetup);
}

// ---- ItemUpgrade ----------------------------------------------------------------------------------

ItemUpgrade::~ItemUpgrade() {
    // The row can outlive the upgrade and would keep a dangling pointer. It is cleared only if it
    // still points here, because the row may have been bound to another upgrade since.
    if (UpgradeRow* row = uiElement.get(); row && row->upgrade == this) row->upgrade = nullptr;
}

void ItemUpgrade::Save() { engine::PlayerPrefs::SetInt(StoredKey(), level); }

// An upgrade that was never saved starts at level 0.
void ItemUpgrade::Load() { level = engine::PlayerPrefs::GetInt(StoredKey(), 0); }

void ItemUpgrade::Refresh() {
    // The stored level replaces the one in memory, so a changed level must be saved before Refresh
    // or it is lost.
    Load();
    UpgradeRow* row = uiElement.get();
    if (!row) return;
    if (!rowBound) {
        // Binding happens once per upgrade; later calls only redraw, which avoids rewiring the
        // button and the money listener each time.
        rowBound = true;
        row->Bind(this);
    }
    row->Refresh();
}

bool ItemUpgrade::AddLevels(int count) {
    const int next = level + count;
    // Levels count from 0 but are shown from 1, so a maxLevel of 5 allows levels 0 to 4, shown as
    // 1 to 5. A maxLevel of 0 or less means no limit. A refused request changes and saves nothing.
    if (maxLevel > 0 && next > maxLevel - 1) return false;
    level = next;
    Save();
    Refresh();
    onUpgrade.Raise();
    return true;
}

void ItemUpgrade::ResetLevel() {
    level = 0;
    Save();
    Refresh();
    onUpgrade.Raise();
}

double ItemUpgrade::GetCost() const {
    if (level == 0) return baseCost;
    const float at = static_cast<float>(level);
    // For example, a base of 100, an exponent base of 1.5 and a linear increase of 10 cost 100 ×
    // 2.25 + 20 = 245 at level 2. The sum is computed in float and widened only on return, so
    // large costs carry float precision.
    const float cost = baseCost * std::pow(baseExpo, at) + linearIncrease * at;
    return static_cast<double>(cost);
}

float ItemUpgrade::GetAffect(int atLevel) const {
    // -1 stands for the effective level; any other value is used as given.
    const int used = atLevel == -1 ? EffectiveLevel() : atLevel;
    return baseAffect + affectMultiplier * static_cast<float>(used);
}

// Both levels are passed explicitly, so the step is counted from the bought level, not the
// effective one. As the affect is linear, it comes to affectMultiplier, apart from float rounding.
float ItemUpgrade::GetAffectIncrease() const { return GetAffect(level + 1) - GetAffect(level); }

std::string ItemUpgrade::GetAffectText() const {
    return affectPrefix + engine::ToString(GetAffect(-1)) + affectSuffix;
}

float ItemUpgrade::GetAffect2(int atLevel) const {
    const int used = atLevel == -1 ? EffectiveLevel() : atLevel;
    return baseAffect2 + affect2Multiplier * static_cast<float>(used);
}

std::string ItemUpgrade::GetAffect2Text() const {
    return affect2Prefix + engine::ToString(GetAffect2(-1)) + affect2Suffix;
}

// ---- UpgradeRow -----------------------------------------------------------------------------------

void UpgradeRow::Bind(ItemUpgrade* value) {
    upgrade = value;
    SetRewardedMode(false);
    if (engine::Button* button = buyButton.get()) {
        // Listeners from an earlier Bind are removed, otherwise one tap would buy several levels.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] { OnBuyClicked(); });
    }
    Refresh();
    // The old subscription has to end before followedMoney_ is replaced, because its id belongs to
    // the old stack.
    StopFollowingMoney();
    followedMoney_ = Currency::GetPlayerMoney();
    if (followedMoney_) moneySubscription_ = followedMoney_->onChanged.Subscribe(this, [this] { Refresh(); });
}

void UpgradeRow::SetRewardedMode(bool on) {
    // Asking for the rewarded mode is not enough: it stays off without a bound upgrade or an
    // available video.
    rewardedMode = on && upgrade && AdsManager::CanShowRewarded(upgrade->adType, "");
    if (engine::GameObject* look = rvSetup.get()) look->SetActive(rewardedMode);
    if (engine::GameObject* look = nonRvSetup.get()) look->SetActive(!rewardedMode);
}

void UpgradeRow::Refresh() {
    ItemUpgrade* shown = upgrade;
    if (!shown) return;
    const double cost = shown->GetCost();
    const std::shared_ptr<CurrencyAmountStack> money = Currency::GetPlayerMoney();
    const bool affordable = money && money->Has(cost);

    // In review mode no rule is applied, so the row stays in the mode it already has, which is the
    // paid one after Bind.
    if (!GameManager::reviewMode) {
        switch (shown->rvBehaviour) {
            case ItemUpgradeRewardedRule::RV_WHEN_UNAFFORDABLE:
                SetRewardedMode(shown->level >= shown->rvMinLevel && !affordable);
                break;
            case ItemUpgradeRewardedRule::RV_EVERY_X_LEVELS: {
                const int frequency = shown->rvFrequency;
                // With a frequency of 3, levels 2, 5 and 8 are due, as level + 1 is divisible by
                // 3. -1 makes every level due, while 0 and other negative values make none due;
                // testing for > 0 first also avoids a division by zero.
                const bool due = frequency == -1 || (frequency > 0 && (shown->level + 1) % frequency == 0);
                SetRewardedMode(shown->level >= shown->rvMinLevel && due);
                break;
            }
            case ItemUpgradeRewardedRule::NO_RV: break;
        }
    }

    const std::string priceText = NumberFormatter::Format(cost, 2);
    if (upgradeName) upgradeName->set_text(shown->displayName);
    if (level) level->set_text("Level " + std::to_string(shown->level + 1));
    if (price) price->set_text(priceText);
    if (rvPrice) rvPrice->set_text("(was " + priceText + ")");
    if (affect) affect->set_text(shown->GetAffectText());
    if (icon) icon->set_sprite(shown->icon.get());

    const bool maxed = shown->IsMaxLevel();
    // A maxed upgrade blocks both ways of buying. The looks are set once more after this because
    // the rules above know nothing of the maximum and may have switched to the rewarded look.
    if (buyButton) buyButton->set_interactable(!maxed && (affordable || rewardedMode));
    if (rvSetup) rvSetup->SetActive(rewardedMode && !maxed);
    if (nonRvSetup) nonRvSetup->SetActive(!rewardedMode || maxed);
    // This has to follow the normal price text, which it replaces.
    if (maxed && price) price->set_text("MAX");
}

void UpgradeRow::OnBuyClicked() {
    ItemUpgrade* shown = upgrade;
    if (!shown) return;
    if (rewardedMode) {
        // The row may be gone when the video ends, so the callback holds a Ref and checks both the
        // row and its upgrade again instead of using the pointers from the tap.
        engine::Ref<UpgradeRow> self(this);
        AdsManager::ShowRewarded(
            shown->adType,
            [self](bool earned) {
                UpgradeRow* row = self.get();
                if (!earned || !row || !row->upgrade) return;
                if (row->upgrade->AddLevels(1)) row->FinishUpgrade();
            },
            "");
        return;
    }
    // The cost is read before the level rises, since GetCost would afterwards return the next
    // level's price.
    const double cost = shown->GetCost();
    const std::shared_ptr<CurrencyAmountStack> money = Currency::GetPlayerMoney();
    if (!money || !money->Has(cost)) return;
    // The level is added before the money is taken, so an upgrade refused at its maximum costs
    // nothing.
    if (!shown->AddLevels(1)) return;
    money->Add(-cost, false, false);
    FinishUpgrade();
}

void UpgradeRow::FinishUpgrade() {
    // The row drops back to the paid mode first; the Refresh below can switch the offer on again
    // if the new level qualifies.
    SetRewardedMode(false);
    Haptics::Play(HapticPreset::LightImpact);
    Refresh();
}

void UpgradeRow::StopFollowingMoney() {
    // Calling this with no stack followed does nothing harmful, so Bind and OnDestroy need not
    // check first.
    if (followedMoney_) followedMoney_->onChanged.Unsubscribe(moneySubscription_);
    followedMoney_.reset();
    moneySubscription_ = 0;
}

// The money stack can outlive the row, and its listener captures this row, so the subscription has
// to end here.
void UpgradeRow::OnDestroy() { StopFollowingMoney(); }
