/*
 * Stores achievement progress in PlayerPrefs and turns it into two events, ready and redeemed. The
 * definitions hold authored values only: each getter reads the saved setting again, so no copy in
 * memory can go stale. Increment and CountStreak move the counter and announce readiness;
 * RedeemClaimed fills the counter and then goes through Redeem, which sets the saved flag and
 * raises the redemption event. The derived kinds differ in their titles and authored fields, and
 * the check-in kind adds its own way of counting.
 */
#include "progression/achievements/Achievement.h"

#include <algorithm>
#include <stdexcept>

#include "creatures/definitions/Animal.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/CompositeFormat.h"
#include "engine/text/NumberFormat.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(AchievementReward, "Glimmora.AchievementReward") {
    type.Field("currency", &AchievementReward::currency).Field("amount", &AchievementReward::amount);
}

ENGINE_REGISTER(Achievement, "Glimmora.Achievement", Vanto::Core::BaseScriptableType) {
    type.Field("sprite", &Achievement::sprite)
        .Field("incrementAmount", &Achievement::incrementAmount)
        .Field("_targetValue", &Achievement::_targetValue)
        .Field("onCompleteRewards", &Achievement::onCompleteRewards)
        .Field("badgeName", &Achievement::badgeName);
}
ENGINE_REGISTER(CaptureAchievement, "Glimmora.CaptureAchievement", Achievement) {}
ENGINE_REGISTER(CharacterAchievement, "Glimmora.CharacterAchievement", Achievement) {
    type.Field("glimmoraToCapture", &CharacterAchievement::glimmoraToCapture);
}
ENGINE_REGISTER(FishingAchievement, "Glimmora.FishingAchievement", Achievement) {
    type.Field("fishingType", &FishingAchievement::fishingType)
        .Field("glimmoraToFind", &FishingAchievement::glimmoraToFind)
        .Field("amountOfGoldToFind", &FishingAchievement::amountOfGoldToFind);
}
ENGINE_REGISTER(DuelingAchievement, "Glimmora.DuelingAchievement", Achievement) {
    type.Field("amountOfDuelsWin", &DuelingAchievement::amountOfDuelsWin);
}
ENGINE_REGISTER(DailyCheckInAchievement, "Glimmora.DailyCheckInAchievement", Achievement) {
    type.Field("daysToCheckIn", &DailyCheckInAchievement::daysToCheckIn);
}
ENGINE_REGISTER(AchievementDatabase, "Glimmora.AchievementDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<AchievementDatabase>(type);
}
ENGINE_REGISTER(AchievementReference, "Glimmora.AchievementReference") {
    // The template arguments are spelled out because type is inherited: the plain member pointer
    // would have the base class as its owner, not AchievementReference.
    type.Field<AchievementReference, std::string>("type", &AchievementReference::type);
}

void AchievementReward::Pay() const {
    const Currency* paid = currency.get();
    // A reward without a currency and a currency without a player stack both end as an empty
    // stack, so one check handles both.
    std::shared_ptr<CurrencyAmountStack> stack =
        paid ? CurrencyReference(paid->type).GetPlayerStack() : std::shared_ptr<CurrencyAmountStack>();
    if (!stack) {
        engine::Debug::LogError("An achievement reward names no currency of the player's wallet; nothing was paid");
        return;
    }
    stack->Add(amount, false, false);
}

float Achievement::GetValue() const {
    return engine::PlayerPrefs::GetFloat(ValueKey(), 0.0f);
}

void Achievement::SetValue(float value) {
    // The upper bound is raised to at least 0 because std::clamp needs ordered bounds. With a
    // target of 3, storing 7 saves 3; with a target of -1, the only value that can be saved is 0.
    engine::PlayerPrefs::SetFloat(ValueKey(), std::clamp(value, 0.0f, std::max(_targetValue, 0.0f)));
}

bool Achievement::IsRedeemed() const {
    // Only a stored 1 counts as redeemed, so a missing key or SetRedeemed(0) leaves the
    // achievement open.
    return engine::PlayerPrefs::GetInt(RedeemedKey(), 0) == 1;
}

void Achievement::SetRedeemed(int redeemed) {
    engine::PlayerPrefs::SetInt(RedeemedKey(), redeemed);
}

float Achievement::Progress() const {
    if (_targetValue <= 0) return 1;  // nothing to count: the goal holds from the start
    // A counter of 1 with a target of 4 gives 0.25. The saved counter is not clamped on reading,
    // so one saved under a larger target can give more than 1.
    return GetValue() / _targetValue;
}

bool Achievement::IsReadyToRedeem() const {
    return Progress() >= 1 && !IsRedeemed();
}

void Achievement::Increment() {
    if (IsRedeemed()) return;
    SetValue(GetValue() + incrementAmount);
    // Reads the counter back after SetValue has clamped it. With a target of 3 and a step of 1,
    // the third call raises the event, and a fourth stays at 3 and raises it again until the
    // achievement is redeemed.
    if (GetValue() >= _targetValue) onAchievementReadyToRedeem.Raise(this);
}

std::string Achievement::GetTitle() const {
    throw std::logic_error("Achievement '" + type + "' has no title of its own");
}

void Achievement::Redeem(const BadgeData& badge, const std::vector<ShardCardData>& shardCards) {
    if (IsRedeemed()) return;
    if (GetValue() < _targetValue) return;
    // The flag is saved before the event is raised, so a listener that calls Redeem again is
    // turned away by the first check.
    SetRedeemed(1);
    onRedeemAchievement.Raise(this, badge, shardCards);
}

void Achievement::RedeemClaimed(const BadgeData& badge, const std::vector<ShardCardData>& shardCards) {
    if (IsRedeemed()) return;
    // Needed for Redeem to pass its counter check when the local count lags behind the platform.
    // No ready event is raised on this path.
    SetValue(_targetValue);
    Redeem(badge, shardCards);
}

std::string CaptureAchievement::GetTitle() const {
    if (_targetValue == 1) return "Capture your first Glimmora";
    return engine::StringFormat("Capture {0} Glimmora", _targetValue);
}

namespace {
// The title uses the creature's id as its name. The owner is passed only so that the error can say
// which achievement lacks a creature.
std::string IdOf(const engine::Ref<Animal>& animal, const Achievement& owner) {
    if (const Animal* creature = animal.get()) return creature->type;
    throw std::logic_error("Achievement '" + owner.type + "' names no creature for its title");
}
}  // namespace

std::string CharacterAchievement::GetTitle() const {
    return "Capture " + IdOf(glimmoraToCapture, *this);
}

std::string FishingAchievement::GetTitle() const {
    // Any other fishingType, the default NOTHING included, takes the creature title and throws
    // when no creature is set.
    if (fishingType == FishingRewardType::COINS)
        return engine::StringFormat("Fish out {0} gold in one go", amountOfGoldToFind);
    return "Fish out " + IdOf(glimmoraToFind, *this);
}

std::string DuelingAchievement::GetTitle() const {
    return engine::StringFormat("Win {0} duels", amountOfDuelsWin);
}

std::string DailyCheckInAchievement::GetTitle() const {
    return engine::StringFormat("Check-in for {0} consecutive days", daysToCheckIn);
}

void DailyCheckInAchievement::CountStreak(int streakDays) {
    // Compares with daysToCheckIn, while the counter is then set to _targetValue. With 7 days
    // required, a streak of 6 changes nothing; a streak of 7 fills the counter in one step and
    // raises the ready event, again on each later call until redeemed.
    if (IsRedeemed() || streakDays < daysToCheckIn) return;
    SetValue(_targetValue);
    onAchievementReadyToRedeem.Raise(this);
}

namespace {
// Each run starts with no listeners of the achievement events.
ENGINE_RUN_RESET([] {
    Achievement::onRedeemAchievement.Clear();
    Achievement::onAchievementReadyToRedeem.Clear();
});
}  // namespace
