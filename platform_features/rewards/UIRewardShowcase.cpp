/*
 * Plays a batch of rewards as a small state machine driven by taps. ShowRewards builds the queue
 * and calls PlayNext, which takes the last entry, pays it, shows it and sets waiting_; Update then
 * turns a tap into the next PlayNext. Finish hides the object and hands control back through the
 * kept done action.
 */
#include "platform_features/rewards/UIRewardShowcase.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/text/NumberFormat.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "progression/economy/Currency.h"

ENGINE_REGISTER(UIRewardShowcase, "UIRewardShowcase", engine::MonoBehaviour) {
    type.Field("rewardObj", &UIRewardShowcase::rewardObj)
        .Field("rewardIcon", &UIRewardShowcase::rewardIcon)
        .Field("rewardAnimator", &UIRewardShowcase::rewardAnimator)
        .Field("rewardType", &UIRewardShowcase::rewardType)
        .Field("rewardQuantity", &UIRewardShowcase::rewardQuantity)
        .Field("achivementRewards", &UIRewardShowcase::achivementRewards);
}

namespace {

}  // namespace

// The match is exact and in lower case: "gold" finds the currency with id "GoldShard", while
// "Gold" gives null. Callers must handle null.
Currency* UIRewardShowcase::ShardCurrency(std::string_view rarity) {
    const char* id = rarity == "bronze" ? "BronzeShard"
                     : rarity == "silver" ? "SilverShard"
                     : rarity == "gold"   ? "GoldShard"
                                          : nullptr;
    return id ? Vanto::Core::DefinitionRegistry<Currency>::FindById(id) : nullptr;
}

void UIRewardShowcase::Push(const AchievementReward& reward) {
    if (queue_.size() >= kMaxRewards) {
        engine::Debug::LogWarning("The reward showcase holds " + std::to_string(kMaxRewards) +
                                      " rewards at most; a further reward was left out",
                                  this);
        return;
    }
    queue_.push_back(reward);
}

void UIRewardShowcase::ShowRewards(const std::vector<AchievementReward>* rewards,
                                   const std::vector<KorrinSDK::Data::ShardCardData>* cards,
                                   std::function<void()> onDone) {
    engine::Debug::Log("Showing rewards: " + (rewards ? std::to_string(rewards->size()) : std::string()));
    SetActive(rewardObj, true);
    waiting_ = false;
    queue_.clear();
    if (rewards)
        for (const AchievementReward& reward : *rewards) Push(reward);
    if (cards)
        for (const KorrinSDK::Data::ShardCardData& card : *cards) {
            Currency* currency = ShardCurrency(card.rarity);
            engine::Debug::Log("rewards count: " + std::to_string(queue_.size()));
            if (!currency) continue;
            // Cards of one currency become one reward: bronze cards counting 2 and 3 come up once
            // as 5. The amount can also join a reward from the first list, and merging still works
            // when the queue is full, since no entry is added.
            auto same = std::find_if(queue_.rbegin(), queue_.rend(),
                                     [&](const AchievementReward& reward) { return reward.currency.get() == currency; });
            if (same != queue_.rend()) {
                same->amount += static_cast<float>(card.count);
            } else {
                AchievementReward added;
                added.currency = currency;
                added.amount = static_cast<float>(card.count);
                Push(added);
            }
        }
    if (onDone) onDone_ = std::move(onDone);
    // With nothing queued this goes straight to Finish, so the done action can run before
    // ShowRewards returns.
    PlayNext();
}

void UIRewardShowcase::ShowAuthoredRewards() {
    ShowRewards(&achivementRewards, nullptr, nullptr);
}

void UIRewardShowcase::Finish() {
    SetActive(rewardObj, false);
    if (!onDone_) return;
    // The action is moved out and the member cleared before the call, so it runs once and may
    // itself start a batch with a new done action that is not wiped afterwards.
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    done();
}

void UIRewardShowcase::PlayNext() {
    if (queue_.empty()) {
        waiting_ = false;
        Finish();
        return;
    }
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();
    SetActive(rewardObj, true);
    // Taken from the back, so the reward pushed last comes up first. It is a copy because pop_back
    // destroys the entry.
    const AchievementReward reward = queue_.back();
    queue_.pop_back();
    const Currency* currency = reward.currency.get();
    if (rewardIcon && currency) rewardIcon->set_sprite(currency->icon.get());
    if (rewardAnimator) rewardAnimator->Play("PlayReward", 0, 0.0f);
    // Payment happens here, not when the batch is queued; rewards still in the queue are unpaid.
    reward.Pay();
    if (currency) {
        if (rewardType) rewardType->set_text(currency->displayCategory + " Reward");
        if (rewardQuantity) {
            rewardQuantity->set_color(currency->displayColor);
            rewardQuantity->set_text(currency->pluralName + " x" + engine::ToString(reward.amount));
        }
    }
    waiting_ = true;
}

void UIRewardShowcase::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // PlayNext sets waiting_ again for the next reward. After the last one, this tap only hides
    // the object; a later tap finds nothing waiting and reaches Finish, which runs the done
    // action.
    if (waiting_) {
        waiting_ = false;
        if (rewardAnimator) rewardAnimator->Play("WaitForPlayerInput", 0, 0.0f);
        if (!queue_.empty())
            PlayNext();
        else
            SetActive(rewardObj, false);
    } else if (queue_.empty()) {
        Finish();
    }
}
