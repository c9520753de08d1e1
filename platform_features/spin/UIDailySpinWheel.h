// The daily spin wheel: once the player is signed in and on an explorable island, the game asks the
// platform whether a spin is available; if so the wheel fills its segments with the platform's
// shard-card rewards (padded with local currency rewards) and opens. A spin asks the platform for
// the prize, turns the wheel to the prize's segment and hands the prize to the reward showcase as
// shard currency. A spin that fails, or whose prize matches no segment, ends in an error status and
// grants nothing. A screen (UIPanel); each segment is a UIWheelSegment. Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/ISlotView.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/RecordJson.h"
#include "platform_client/api/DailySpinApi.h"
#include "progression/economy/Currency.h"

class UIRewardShowcase;

struct OfflineCurrencyReward {
    engine::Ref<Currency> currency;
    float maxAmount = 0;
};
FOUNDATION_RECORD_JSON(OfflineCurrencyReward)

class UIWheelSegment : public engine::MonoBehaviour, public ISlotView<KorrinSDK::DailySpinApi::WheelItem> {
public:
    std::string serverRewardId;
    engine::Ref<engine::RawImage> segmentIMG;
    engine::Ref<engine::Text> quantity;

    void Setup(const KorrinSDK::DailySpinApi::WheelItem& item) override;
    void Refresh() override;
    void SetReward(KorrinSDK::DailySpinApi::WheelItem item, std::string rewardId);
    float Quantity() const { return quantity_; }
    const KorrinSDK::DailySpinApi::WheelItem& Item() const { return item_; }

private:
    KorrinSDK::DailySpinApi::WheelItem item_;
    float quantity_ = 0;
};

class UIDailySpinWheel : public UIPanel {
public:
    static constexpr std::size_t kMaxSegments = 24;
    static constexpr const char* kSpinFailed = "The spin did not go through. Try again later.";

    std::vector<engine::Ref<UIWheelSegment>> wheelSegments;
    std::vector<OfflineCurrencyReward> fallbackRewards;
    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<engine::GameObject> spinText;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::GameObject> loadingOverlay;
    engine::Ref<engine::Text> statusTxt;
    int32_t revolutions = 3;
    float spinDuration = 5;
    float appOpenShowDelay = 3;
    engine::Ref<UIRewardShowcase> rewardShowcase;

    bool spinning = false;
    float currentAngle = 0;  // degrees, unwrapped
    engine::Ref<UIWheelSegment> wonSegment;

    // Authored buttons (the dashboard's) reach "Open": the availability check, which opens the
    // wheel when a spin is there.
    UIDailySpinWheel();
    void Start() override;
    void OnClickSpin();

    // The steps the wheel runs by itself, open for the game's tests.
    void LoginStep();
    engine::Task<void> CheckAvailability();
    engine::Task<void> FillWheel();
    // Turns the wheel to the won segment (ignored while a spin runs).
    void StartSpin(UIWheelSegment* segment);
    // The angle in degrees the wheel ends at for the segment at `index`.
    float TargetAngle(std::size_t index) const;
    std::size_t SegmentCount() const { return std::min(wheelSegments.size(), kMaxSegments); }
    // A local reward's quantity: a whole number from 1 up to below truncate(maxAmount); 1 when that
    // range is empty.
    static float DrawQuantity(float maxAmount);

    static inline engine::Event<const std::string&> onSpinStarted;
    static inline engine::Event<const std::string&, float> onPrizeWon;
    static inline engine::Event<> onSpinFailed;

private:
    engine::Task<void> DoSpin();
    engine::Routine TurnTo(float target);
    engine::Task<void> GivePrize();
    void SetStatus(const std::string& text);
    void SetSpinEnabled(bool enabled);
    bool SquadIsFighting() const;
    void Fail(const std::string& log);
};
