/*
 * Runs the daily spin from the availability check to the payout. LoginStep and CheckAvailability
 * decide whether the wheel may open, and FillWheel loads the segments and only then shows the
 * panel. DoSpin lets the platform choose the prize first, and the turn merely ends on the segment
 * carrying that prize's id. TurnTo leads to GivePrize, which passes the prize to the reward
 * showcase; when that is done the panel hides and availability is checked again. The steps wait on
 * requests and timers, so each holds a reference to the panel and tests it on resuming.
 */
#include "platform_features/spin/UIDailySpinWheel.h"

#include <algorithm>
#include <sstream>
#include <numeric>
#include <random>

#include "characters/character/PlayerCharacter.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/Time.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/api/ShardCardApi.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/rewards/UIRewardShowcase.h"
#include "world/game/GameManager.h"
#include "world/islands/IslandSceneManager.h"

using KorrinSDK::DailySpinApi;
using KorrinSDK::PlatformAuthManager;

// ---- Segment ------------------------------------------------------------------------------------

void UIWheelSegment::Setup(const DailySpinApi::WheelItem& item) {
    item_ = item;
    Refresh();
}

void UIWheelSegment::Refresh() {
    if (segmentIMG) segmentIMG->set_texture(item_.texture.get());
    if (quantity) {
        std::ostringstream text;
        // A stream writes a whole amount such as 3 as "3", without trailing decimals.
        text << item_.quantity;
        quantity->set_text(text.str());
    }
    quantity_ = item_.quantity;
}

// serverRewardId is the key DoSpin compares with the claimed prize, so it has to be set together
// with what the segment displays.
void UIWheelSegment::SetReward(DailySpinApi::WheelItem item, std::string rewardId) {
    Setup(std::move(item));
    serverRewardId = std::move(rewardId);
}

// ---- Wheel --------------------------------------------------------------------------------------

UIDailySpinWheel::UIDailySpinWheel() {
    // Opening by message goes through the same checks as opening after login; it does not show the
    // panel directly.
    RegisterMessage("Open", [this] { LoginStep(); });
}

void UIDailySpinWheel::Start() {
    // The button stays off until FillWheel has filled the segments.
    SetSpinEnabled(false);
    if (spinButton) spinButton->onClick.AddListener(this, [this] { OnClickSpin(); });
    if (PlatformAuthManager::isLoggedIn) LoginStep();
    else PlatformAuthManager::onLoggedIn.Subscribe(this, [this] { LoginStep(); });
}

void UIDailySpinWheel::SetStatus(const std::string& text) {
    if (statusTxt) statusTxt->set_text(text);
}

void UIDailySpinWheel::SetSpinEnabled(bool enabled) {
    if (spinButton) spinButton->set_interactable(enabled);
}

void UIDailySpinWheel::LoginStep() {
    if (GameManager::isFirstPlay || !PlatformAuthManager::IsLoggedInAsUser()) return;
    // The island is checked only when there is an island manager; without one the check is passed
    // over. Nothing here tries again after a refusal, so the wheel waits for another "Open"
    // message or login event.
    if (IslandSceneManager* islands = IslandSceneManager::instance())
        if (!IslandSceneManager::IsExplorableIsland(islands->GetCurrentIsland())) return;
    CheckAvailability();
}

engine::Task<void> UIDailySpinWheel::CheckAvailability() {
    engine::Ref<UIDailySpinWheel> self(this);
    const bool canSpin = co_await DailySpinApi::CanSpin();
    if (!self || !canSpin) co_return;
    // The wheel is filled after a delay, during which the panel may be destroyed; the action
    // therefore tests self before using it.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->FillWheel();
        },
        appOpenShowDelay);
}

// Any missing link, from the player to the formation, counts as not fighting, so the wheel is not
// held back. One helper in the ATTACKING state is enough to delay it.
bool UIDailySpinWheel::SquadIsFighting() const {
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    SquadFormation* squad = player ? player->squad.get() : nullptr;
    SquadFormation::Formation* formation = squad ? squad->GetCurrentFormation() : nullptr;
    if (!formation) return false;
    for (const Slot& slot : formation->slots) {
        if (!slot.assignedFollower) continue;
        auto* helper = slot.assignedFollower->GetComponent<AICharacter>();
        if (helper && helper->State == AICharacter::HelperState::ATTACKING) return true;
    }
    return false;
}

namespace {
// The wheel's draws come from a source of its own: a wheel that opens when the platform answers
// leaves the game's shared sequence (creatures, drops) as it would be without it.
engine::RandomSource& WheelRandom() {
    static engine::RandomSource source(static_cast<int>(std::random_device{}()));
    return source;
}
}  // namespace

float UIDailySpinWheel::DrawQuantity(float maxAmount) {
    const int upper = static_cast<int>(maxAmount);  // truncated; excluded from the draw
    // A maximum of 5.9 is cut to 5 and draws 1 to 4. Below 2 the range would hold no number, so
    // the amount is fixed at 1.
    return upper < 2 ? 1.0f : static_cast<float>(WheelRandom().Range(1, upper));
}

engine::Task<void> UIDailySpinWheel::FillWheel() {
    engine::Ref<UIDailySpinWheel> self(this);
    if (SquadIsFighting()) {
        // During a fight the whole method is tried again every 3 seconds, before anything is
        // fetched or any overlay is shown.
        DelayedInvoker::Schedule(
            [self] {
                if (self) self->FillWheel();
            },
            3.0f);
        co_return;
    }
    const bool debug = KorrinSDK::KorrinSettings::IsDebugMode();
    if (debug) engine::Debug::Log("[WHEEL] Populating...");
    if (loadingOverlay) loadingOverlay->SetActive(true);
    SetStatus("Fetching wheel data, please wait");

    const std::vector<DailySpinApi::ShardReward> rewards = co_await DailySpinApi::GetAllWheelItems();
    if (!self) co_return;
    if (debug) engine::Debug::Log("[WHEEL] Got " + std::to_string(rewards.size()) + " rewards");

    // The loops index wheelSegments by numbers below this count, so it must not exceed the
    // vector's size.
    const std::size_t n = SegmentCount();
    if (n < wheelSegments.size())
        engine::Debug::LogWarning("Spin wheel: segments past the first " + std::to_string(n) + " are left empty");
    // Shuffles the segment indices by sorting them on random keys: keys 7, 2, 5 give the order 1,
    // 2, 0, so the first reward lands on segment 1. Each index appears once, so no segment is
    // filled twice.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random{std::random_device{}()};
    std::vector<uint32_t> keys(n);
    for (auto& key : keys) key = random();
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    for (std::size_t k = 0; k < n; ++k) {
        UIWheelSegment* segment = wheelSegments[order[k]].get();
        if (!segment) continue;
        // Platform rewards are placed first and local ones fill the rest: with 8 segments and 5
        // rewards, k from 0 to 4 uses the platform's and 5 to 7 the fallbacks.
        if (k < rewards.size()) {
            const std::string rewardId = rewards[k].rewardId;
            auto card = co_await KorrinSDK::ShardCardApi::GetShardCardData(rewardId);
            if (!self) co_return;
            // A missing card ends the fill before Show and before the button is enabled. A missing
            // image does not: the segment is set up without a texture.
            if (!card) {
                engine::Debug::LogError("Spin wheel: the shard card " + rewardId + " could not be fetched");
                co_return;
            }
            auto image = co_await KorrinSDK::RemoteImageCache::DownloadIconImage(card->imageUrl, nullptr, true);
            if (!self) co_return;
            DailySpinApi::WheelItem item;
            if (image && image->texture) item.texture = image->texture.get();
            item.quantity = 1;
            // The segment is looked up again because it may have been destroyed during the two
            // awaits, which would leave the earlier raw pointer dangling. The fallback branch
            // awaits nothing and can use that pointer.
            if (wheelSegments[order[k]]) wheelSegments[order[k]]->SetReward(item, rewardId);
        } else {
            if (fallbackRewards.empty()) {
                engine::Debug::LogError("Spin wheel: no local reward to fill the segments the platform left empty");
                co_return;
            }
            const OfflineCurrencyReward& fallback =
                fallbackRewards[static_cast<std::size_t>(WheelRandom().Range(0, static_cast<int>(fallbackRewards.size())))];
            DailySpinApi::WheelItem item;
            if (fallback.currency && fallback.currency->icon) item.texture = fallback.currency->icon->texture();
            item.quantity = DrawQuantity(fallback.maxAmount);
            segment->SetReward(item, fallback.currency ? fallback.currency->type : std::string());
        }
    }
    if (loadingOverlay) loadingOverlay->SetActive(false);
    SetStatus("Tap to start spinning");
    SetSpinEnabled(true);
    Show();
}

void UIDailySpinWheel::OnClickSpin() { DoSpin(); }

// Common exit for a spin that brings no prize. It forgets the won segment and enables the button
// before raising the event, so listeners see a wheel that is ready for another try.
void UIDailySpinWheel::Fail(const std::string& log) {
    engine::Debug::LogWarning("Spin wheel: " + log);
    wonSegment = {};
    SetStatus(kSpinFailed);
    SetSpinEnabled(true);
    onSpinFailed.Raise();
}

engine::Task<void> UIDailySpinWheel::DoSpin() {
    engine::Ref<UIDailySpinWheel> self(this);
    const bool canSpin = co_await DailySpinApi::CanSpin();
    if (!self) co_return;
    SetSpinEnabled(false);
    if (!canSpin) {
        HideInstant();
        co_return;
    }
    // The prize is settled by this request, before the wheel moves; what follows only displays it.
    const std::optional<DailySpinApi::ClaimedReward> claimed = co_await DailySpinApi::SpinWheel();
    if (!self) co_return;
    if (!claimed) {
        Fail("the spin request failed");
        co_return;
    }
    UIWheelSegment* won = nullptr;
    // Segments with an empty id are skipped so that they cannot match. If two segments carry the
    // same id, the one with the lower index wins.
    for (std::size_t i = 0; i < SegmentCount() && !won; ++i)
        if (wheelSegments[i] && !wheelSegments[i]->serverRewardId.empty() &&
            wheelSegments[i]->serverRewardId == claimed->rewardId)
            won = wheelSegments[i].get();
    if (!won) {
        Fail("the prize " + claimed->rewardId + " is on no segment");
        co_return;
    }
    onSpinStarted.Raise(claimed->rewardId);
    StartSpin(won);
    SetStatus("Spinning the wheel...");
}

float UIDailySpinWheel::TargetAngle(std::size_t index) const {
    // At least 1, so that an empty wheel does not divide by zero. With 8 segments, index 3 and 5
    // revolutions the angle is 45 * 3 + 1800 = 1935, which comes to rest at 135 degrees.
    const std::size_t n = std::max<std::size_t>(SegmentCount(), 1);
    return 360.0f / static_cast<float>(n) * static_cast<float>(index) + static_cast<float>(revolutions) * 360.0f;
}

void UIDailySpinWheel::StartSpin(UIWheelSegment* segment) {
    // A turn in progress is not restarted: a second one would run its own coroutine on the same
    // wheel and currentAngle.
    if (spinning || !segment) return;
    wonSegment = segment;
    Haptics::Play(HapticPreset::LightImpact);
    if (spinText) spinText->SetActive(false);
    spinning = true;
    std::size_t index = 0;
    while (index < wheelSegments.size() && wheelSegments[index].get() != segment) ++index;
    StartCoroutine(TurnTo(TargetAngle(index)));
}

engine::Routine UIDailySpinWheel::TurnTo(float target) {
    // Every turn starts from zero, because TargetAngle is measured from the unrotated wheel and
    // not from where the last spin stopped.
    currentAngle = 0;
    float elapsed = 0;
    while (elapsed < spinDuration) {
        const float frame = engine::Time::deltaTime();
        // Covers the share of the remaining angle that this frame takes of the remaining time,
        // which gives a constant speed whatever the frame lengths. For 1000 degrees in 4 seconds,
        // a 1-second frame moves 250, and the next moves 750 / 3 = 250 again. The loop condition
        // keeps the divisor above zero.
        currentAngle += (target - currentAngle) * frame / (spinDuration - elapsed);
        if (wheel) wheel->set_localRotation(engine::Quaternion::Euler(0, 0, currentAngle));
        elapsed += frame;
        co_yield engine::WaitForEndOfFrame{};
    }
    Haptics::Play(HapticPreset::Success);
    SetStatus("PRIZE WON!");
    // The last frame can be longer than the time left and overshoot, so the exact target is set
    // here. With a duration of 0 the loop is skipped and the wheel jumps straight to it.
    currentAngle = target;
    if (wheel) wheel->set_localRotation(engine::Quaternion::Euler(0, 0, target));
    spinning = false;
    if (spinText) spinText->SetActive(true);
    engine::Ref<UIDailySpinWheel> self(this);
    // Leaves the result on view for 2 seconds before the showcase opens. The spin button stays off
    // here; the next FillWheel enables it.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->GivePrize();
        },
        2.0f);
}

engine::Task<void> UIDailySpinWheel::GivePrize() {
    engine::Ref<UIDailySpinWheel> self(this);
    if (!wonSegment) co_return;
    // Read before the await, so the amount is the one the wheel stopped on even if the segment
    // changes while the card is fetched.
    const float amount = wonSegment->Quantity();
    const auto card = co_await KorrinSDK::ShardCardApi::GetShardCardData(wonSegment->serverRewardId);
    if (!self) co_return;
    // The currency comes from the card's rarity and the amount from the segment. Without a card, a
    // known rarity or a showcase, the method logs and ends with nothing paid.
    Currency* currency = card ? UIRewardShowcase::ShardCurrency(card->rarity) : nullptr;
    if (!currency || !rewardShowcase) {
        engine::Debug::LogError("NOT FOUND REWARD | NOT SHOWING REWARD SCREEN!");
        co_return;
    }
    // Listeners run before the payment, which the showcase makes when it brings the reward up.
    onPrizeWon.Raise(currency->type, amount);
    std::vector<AchievementReward> prize{AchievementReward{}};
    prize[0].currency = currency;
    prize[0].amount = amount;
    // The showcase copies the list into its own queue, so passing a local vector is enough. It
    // keeps the action until the player has tapped through, hence the test of self. The new
    // availability check reopens the wheel if the platform grants another spin.
    rewardShowcase->ShowRewards(&prize, nullptr, [self] {
        if (!self) return;
        self->HideInstant();
        Haptics::Play(HapticPreset::LightImpact);
        self->CheckAvailability();
    });
}

ENGINE_REGISTER(OfflineCurrencyReward, "OfflineCurrencyReward") {
    type.Field("currency", &OfflineCurrencyReward::currency).Field("maxAmount", &OfflineCurrencyReward::maxAmount);
}
ENGINE_REGISTER(UIWheelSegment, "UIWheelSegment", engine::MonoBehaviour) {
    type.Field("serverRewardId", &UIWheelSegment::serverRewardId)
        .Field("segmentIMG", &UIWheelSegment::segmentIMG)
        .Field("quantity", &UIWheelSegment::quantity);
}
ENGINE_REGISTER(UIDailySpinWheel, "UIDailySpinWheel", UIPanel) {
    RegisterUIPanelFields<UIDailySpinWheel>(type);
    type.Field("wheelSegments", &UIDailySpinWheel::wheelSegments)
        .Field("fallbackRewards", &UIDailySpinWheel::fallbackRewards)
        .Field("wheel", &UIDailySpinWheel::wheel)
        .Field("spinText", &UIDailySpinWheel::spinText)
        .Field("spinButton", &UIDailySpinWheel::spinButton)
        .Field("loadingOverlay", &UIDailySpinWheel::loadingOverlay)
        .Field("statusTxt", &UIDailySpinWheel::statusTxt)
        .Field("revolutions", &UIDailySpinWheel::revolutions)
        .Field("spinDuration", &UIDailySpinWheel::spinDuration)
        .Field("appOpenShowDelay", &UIDailySpinWheel::appOpenShowDelay)
        .Field("rewardShowcase", &UIDailySpinWheel::rewardShowcase);
}
