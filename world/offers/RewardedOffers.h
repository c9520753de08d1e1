// The panels and buttons that trade a watched rewarded video for something: an upgrade screen
// whose regular offer turns, at random moments, into a short timed offer; a popup that offers
// itself at random moments for a few seconds; the generic rewarded button that world triggers arm
// with a label and a reward; and the popup that pays a coin reward, optionally multiplied by the
// bonus slider after a video. Every video goes through RewardedVideo::Show: the panel's buttons
// are locked until the answer, and a video that failed or was closed early grants nothing and
// says so in the log. Timing runs on the pausable scheduler and the countdown timers (scaled game
// time, made up for pauses). Screen components; main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/definitions/AdVariant.h"
#include "foundation/scheduling/PausableScheduler.h"
#include "foundation/scheduling/TimerManager.h"
#include "foundation/ui/UIPanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class BonusSlider;
class PurchaseButton;
class TimedUpgrade;

namespace RewardedVideo {
// Shows a rewarded video of the variant; onAnswer(watched) runs unless `owner` is gone by then.
void Show(const engine::Object* owner, const AdVariantReference& variant, std::function<void(bool)> onAnswer);
}  // namespace RewardedVideo

class RewardedOfferScreen : public UIPanel {
public:
    static constexpr const char* kReadyLog = "FOMO Offer ready - ";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    using UIPanel::Show;
    using UIPanel::Hide;
    void Show() override;
    void Hide() override;

    void OnClickFOMOOffer();
    // Some live screen of the group shows its timed offer.
    static bool IsGroupFomoShowing(const std::string& group);

    // Every screen that woke and still exists.
    static inline std::vector<engine::Ref<RewardedOfferScreen>> offers;

    std::string offerGroup;
    engine::Ref<engine::GameObject> regularOffer;
    AdVariantReference fomoRvType;
    engine::Ref<engine::GameObject> fomoOffer;
    engine::Ref<engine::Text> fomoCountdownTimer;
    float minTimeUntilFOMO = 10;
    float maxTimeUntilFOMO = 30;
    float fomoOfferTime = 8;
    int numPurchasesWhenFOMO = 3;
    bool useCustomCallbacks = false;
    engine::Event<> onWatchedFomoRv;
    engine::Ref<PurchaseButton> purchaseButton;
    PausableScheduler::EntryHandle fomoCall;
    TimerManager::TimerHandle fomoCountdown;

private:
    void ScheduleFomo();
    void OnFomoReady();
    void SetFomoFace(bool timed);
    void OnVideoAnswer(bool watched);
};

class RewardedOfferPopup : public UIPanel {
public:
    void Awake() override;
    void OnEnable() override;
    using UIPanel::Show;
    using UIPanel::Hide;
    void Show() override;
    void Hide() override;

    void OnClickWatch();
    // Some live popup of the group is showing.
    static bool IsGroupOfferShowing(const std::string& group);

    static inline std::vector<engine::Ref<RewardedOfferPopup>> offers;

    std::string offerGroup;
    AdVariantReference rvType;
    engine::Ref<engine::Text> fomoCountdownTimer;
    float minTimeUntilFOMO = 10;
    float maxTimeUntilFOMO = 30;
    float fomoOfferTime = 9;
    engine::Event<> onWatchedFomoRv;
    std::function<bool()> canShowOffer;  // unset: always
    PausableScheduler::EntryHandle offerCall;
    TimerManager::TimerHandle offerCountdown;

private:
    void ScheduleOffer();
    void OnOfferTime();
};

class UIRVButton : public UIPanel {
public:
    void Awake() override;

    // Arms the button (replacing the previous arming's click) and shows it.
    void Offer(const AdVariantReference& rvVariant, const std::string& label, std::function<void()> onReward,
               bool hideAtOnce);
    void OnClickRV();

    static inline engine::Ref<UIRVButton> instance;
    engine::Ref<engine::Button> btnGenericRV;
    engine::Ref<engine::Text> btnText;
    AdVariantReference variant;
    bool hideInstantly = false;
    std::function<void()> onRewarded;
};

// Extends a timed boost for a rewarded video; hidden while the boost runs.
class TimedUpgradeAdButton : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnClick();

    std::string id = "AutoClick";
    double timeToAdd = 60;
    AdVariantReference adType;
    TimedUpgrade* upgrade = nullptr;  // the scene manager's boost, looked up when it starts
};

class CollectRewardPopup : public UIPanel {
public:
    void Awake() override;

    using UIPanel::Show;
    void Show(int showState);
    void OnClickCollect();
    void CollectWithBonus();

    static inline engine::Ref<CollectRewardPopup> instance;
    AdVariantReference collectX2AdType;
    engine::Ref<BonusSlider> moneySlider;
    double amount = 0;
    int state = 0;

private:
    void Pay(double paid);
};
