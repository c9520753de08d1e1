/*
 * Grants purchases, money, upgrade time or a caller's own reward for rewarded videos watched to
 * the end. The widgets ask through RewardedVideo::Show, which drops the answer when the asking
 * object is gone. RewardedOfferScreen and RewardedOfferPopup alternate between a random wait and a
 * countdown, cancelling old handles before they start new ones. Static lists of these panels let
 * those with the same offerGroup take turns. Buttons are locked when a video is requested, so a
 * second click cannot request another.
 */
#include "world/offers/RewardedOffers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/core/AdsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/events/GameEvents.h"
#include "foundation/ui/SmallWidgets.h"
#include "progression/economy/Currency.h"
#include "progression/upgrades/PurchaseButton.h"
#include "progression/upgrades/TimedUpgradeManager.h"

ENGINE_REGISTER(RewardedOfferScreen, "RewardedOfferScreen", UIPanel) {
    RegisterUIPanelFields<RewardedOfferScreen>(type);
    type.Field("offerGroup", &RewardedOfferScreen::offerGroup)
        .Field("regularOffer", &RewardedOfferScreen::regularOffer)
        .Field("fomoRvType", &RewardedOfferScreen::fomoRvType)
        .Field("fomoOffer", &RewardedOfferScreen::fomoOffer)
        .Field("fomoCountdownTimer", &RewardedOfferScreen::fomoCountdownTimer)
        .Field("minTimeUntilFOMO", &RewardedOfferScreen::minTimeUntilFOMO)
        .Field("maxTimeUntilFOMO", &RewardedOfferScreen::maxTimeUntilFOMO)
        .Field("fomoOfferTime", &RewardedOfferScreen::fomoOfferTime)
        .Field("numPurchasesWhenFOMO", &RewardedOfferScreen::numPurchasesWhenFOMO)
        .Field("useCustomCallbacks", &RewardedOfferScreen::useCustomCallbacks);
}
ENGINE_REGISTER(RewardedOfferPopup, "RewardedOfferPopup", UIPanel) {
    RegisterUIPanelFields<RewardedOfferPopup>(type);
    type.Field("offerGroup", &RewardedOfferPopup::offerGroup)
        .Field("rvType", &RewardedOfferPopup::rvType)
        .Field("fomoCountdownTimer", &RewardedOfferPopup::fomoCountdownTimer)
        .Field("minTimeUntilFOMO", &RewardedOfferPopup::minTimeUntilFOMO)
        .Field("maxTimeUntilFOMO", &RewardedOfferPopup::maxTimeUntilFOMO)
        .Field("fomoOfferTime", &RewardedOfferPopup::fomoOfferTime);
}
ENGINE_REGISTER(UIRVButton, "UIRVButton", UIPanel) {
    RegisterUIPanelFields<UIRVButton>(type);
    type.Field("btnGenericRV", &UIRVButton::btnGenericRV).Field("btnText", &UIRVButton::btnText);
}
ENGINE_REGISTER(TimedUpgradeAdButton, "TimedUpgradeAdButton", engine::MonoBehaviour) {
    type.Field("id", &TimedUpgradeAdButton::id)
        .Field("timeToAdd", &TimedUpgradeAdButton::timeToAdd)
        .Field("adType", &TimedUpgradeAdButton::adType);
}
ENGINE_REGISTER(CollectRewardPopup, "CollectRewardPopup", UIPanel) {
    RegisterUIPanelFields<CollectRewardPopup>(type);
    type.Field("collectX2AdType", &CollectRewardPopup::collectX2AdType)
        .Field("moneySlider", &CollectRewardPopup::moneySlider);
}

namespace {

// A countdown of the offer time taken up to the next whole second, writing the seconds left into
// the text at every tick (the first at once), then onEnd.
TimerManager::TimerHandle StartOfferCountdown(float offerSeconds, engine::Ref<engine::Text> text,
                                              std::function<void()> onEnd) {
    // An offer time of 9.2 counts down from 10. The text is held by Ref and tested at each tick,
    // because it may be gone with its scene while the timer runs.
    return TimerManager::StartTimer(
        static_cast<int>(std::ceil(offerSeconds)),
        [text](TimerManager::Timer& timer) {
            if (text) text->set_text(engine::Format(timer.secondsLeft, "n0"));
        },
        std::move(onEnd));
}

// Accepts an empty handle and leaves it empty, so callers can cancel without knowing whether
// anything is pending.
template <class T>
void Cancel(std::shared_ptr<T>& handle) {
    if (handle) handle->Cancel();
    handle = nullptr;
}

// Appends the panel and forgets panels of scenes that are gone.
template <class T>
void Enlist(std::vector<engine::Ref<T>>& list, T* panel) {
    std::erase_if(list, [](const engine::Ref<T>& entry) { return !entry; });
    list.emplace_back(panel);
}

}  // namespace

// The answer is passed on for both outcomes, but only while the owner exists. The callbacks in the
// widgets below rely on this when they use `self` without testing it first.
void RewardedVideo::Show(const engine::Object* owner, const AdVariantReference& variant,
                         std::function<void(bool)> onAnswer) {
    const engine::Ref<const engine::Object> alive = owner;
    // Copied, since the answer comes later, when the caller's reference may no longer be valid.
    const std::string id = variant.type;
    AdsManager::ShowRewarded(variant, [alive, id, answer = std::move(onAnswer)](bool watched) {
        if (!watched)
            engine::Debug::Log("Rewarded video " + id + " was not watched to the end: nothing is granted");
        if (alive && answer) answer(watched);
    }, "");
}

// ---- Rewarded offer screen ----------------------------------------------------------------------

void RewardedOfferScreen::Awake() {
    UIPanel::Awake();
    purchaseButton = GetComponentInParent<PurchaseButton>(true);
    Enlist(offers, this);
}

// Enabling the object counts as showing the screen, so each enable begins a fresh wait with the
// regular face.
void RewardedOfferScreen::OnEnable() {
    UIPanel::OnEnable();
    Show();
}

void RewardedOfferScreen::OnDisable() {
    Hide();
    UIPanel::OnDisable();
}

void RewardedOfferScreen::Show() {
    UIPanel::Show();
    SetButtonsInteractable(true);
    ScheduleFomo();
    SetFomoFace(false);
}

void RewardedOfferScreen::Hide() {
    UIPanel::Hide();
    Cancel(fomoCall);
}

// Cancels both handles first, so a screen has either one wait or one countdown pending, not
// several. The wait is drawn anew each time: with limits of 30 and 60 it falls somewhere between
// them, which also spreads out the screens of a group.
void RewardedOfferScreen::ScheduleFomo() {
    Cancel(fomoCountdown);
    Cancel(fomoCall);
    // The scheduled call can outlive the screen, so it holds a Ref and tests it instead of
    // capturing `this`.
    const engine::Ref<RewardedOfferScreen> self = this;
    fomoCall = PausableScheduler::Schedule(engine::Random::Range(minTimeUntilFOMO, maxTimeUntilFOMO), [self] {
        if (self) self->OnFomoReady();
    });
}

// Keeps the two faces exclusive: one is switched on as the other goes off. Layers count from 0, so
// layer 1 exists only when there are at least two.
void RewardedOfferScreen::SetFomoFace(bool timed) {
    if (fomoOffer) fomoOffer->SetActive(timed);
    if (regularOffer) regularOffer->SetActive(!timed);
    if (animationController && animationController->layerCount() > 1)
        animationController->SetLayerWeight(1, timed ? 1.0f : 0.0f);
}

// The caller is in the list as well, but it asks while its own timed face is off, so it does not
// block itself. Entries whose screen is gone are skipped.
bool RewardedOfferScreen::IsGroupFomoShowing(const std::string& group) {
    for (const engine::Ref<RewardedOfferScreen>& screen : offers)
        if (screen && screen->offerGroup == group && screen->fomoOffer && screen->fomoOffer->activeSelf()) return true;
    return false;
}

void RewardedOfferScreen::OnFomoReady() {
    // The call has just fired, so its handle is dropped rather than cancelled.
    fomoCall = nullptr;
    const bool groupShowing = IsGroupFomoShowing(offerGroup);
    engine::Debug::Log(std::string(kReadyLog) + (groupShowing ? "True" : "False"), this);
    // One timed offer per group: if another screen of the group shows its own, this one draws a
    // new random wait and asks again, rather than queueing right behind it.
    if (groupShowing) {
        ScheduleFomo();
        return;
    }
    SetFomoFace(true);
    Cancel(fomoCountdown);
    const engine::Ref<RewardedOfferScreen> self = this;
    fomoCountdown = StartOfferCountdown(fomoOfferTime, fomoCountdownTimer, [self] {
        if (!self) return;
        // The timer has finished, so its handle is cleared before ScheduleFomo, which would
        // otherwise cancel a timer from inside its own end callback.
        self->fomoCountdown = nullptr;
        self->SetFomoFace(false);
        self->ScheduleFomo();
    });
}

void RewardedOfferScreen::OnClickFOMOOffer() {
    SetButtonsInteractable(false);
    const engine::Ref<RewardedOfferScreen> self = this;
    RewardedVideo::Show(this, fomoRvType, [self](bool watched) {
        if (self) self->OnVideoAnswer(watched);
    });
}

// A watched video ends the timed offer before anything is granted, and ScheduleFomo also cancels
// the countdown. Custom callbacks take precedence over the purchase button; otherwise a
// numPurchasesWhenFOMO of 3 completes three purchases in a row. An unwatched video leaves the
// timed face and its countdown as they are.
void RewardedOfferScreen::OnVideoAnswer(bool watched) {
    if (watched) {
        SetFomoFace(false);
        ScheduleFomo();
        if (useCustomCallbacks) {
            onWatchedFomoRv.Raise();
        } else if (purchaseButton) {
            for (int i = 0; i < numPurchasesWhenFOMO; ++i) purchaseButton->CompletePurchase();
        } else {
            engine::Debug::LogError(name() + ": the timed offer has no purchase button to grant its levels", this);
        }
    }
    // Reached for both outcomes, so a video broken off can be tried again.
    SetButtonsInteractable(true);
}

// ---- Rewarded offer popup -----------------------------------------------------------------------

void RewardedOfferPopup::Awake() {
    UIPanel::Awake();
    Enlist(offers, this);
}

// Enabling only starts the wait; the popup shows itself later, from OnOfferTime.
void RewardedOfferPopup::OnEnable() {
    UIPanel::OnEnable();
    ScheduleOffer();
}

void RewardedOfferPopup::Show() {
    UIPanel::Show();
    SetButtonsInteractable(true);
}

// Cancels the wait as well as the countdown. Code that hides the popup and wants another offer
// must therefore call ScheduleOffer after Hide, not before, or the new wait would be cancelled at
// once.
void RewardedOfferPopup::Hide() {
    UIPanel::Hide();
    Cancel(offerCall);
    Cancel(offerCountdown);
}

bool RewardedOfferPopup::IsGroupOfferShowing(const std::string& group) {
    for (const engine::Ref<RewardedOfferPopup>& popup : offers)
        if (popup && popup->offerGroup == group && popup->IsShowing()) return true;
    return false;
}

void RewardedOfferPopup::ScheduleOffer() {
    Cancel(offerCountdown);
    Cancel(offerCall);
    const engine::Ref<RewardedOfferPopup> self = this;
    offerCall = PausableScheduler::Schedule(engine::Random::Range(minTimeUntilFOMO, maxTimeUntilFOMO), [self] {
        if (self) self->OnOfferTime();
    });
}

// An offer needs an active object, no other popup of its group showing, and the consent of
// canShowOffer, where an unset function counts as consent. If one of these fails, the offer is put
// off by a new random wait, not given up.
void RewardedOfferPopup::OnOfferTime() {
    offerCall = nullptr;
    const bool allowed = !canShowOffer || canShowOffer();
    if (!gameObject()->activeInHierarchy() || IsGroupOfferShowing(offerGroup) || !allowed) {
        ScheduleOffer();
        return;
    }
    Show();
    Cancel(offerCountdown);
    const engine::Ref<RewardedOfferPopup> self = this;
    offerCountdown = StartOfferCountdown(fomoOfferTime, fomoCountdownTimer, [self] {
        if (!self) return;
        self->offerCountdown = nullptr;
        // Hide comes first because it would cancel the wait that ScheduleOffer starts.
        self->Hide();
        self->ScheduleOffer();
    });
}

void RewardedOfferPopup::OnClickWatch() {
    SetButtonsInteractable(false);
    const engine::Ref<RewardedOfferPopup> self = this;
    RewardedVideo::Show(this, rvType, [self](bool watched) {
        if (watched) {
            self->Hide();
            self->ScheduleOffer();
            // Raised last, when the popup is already hidden and its next wait is running.
            // Listeners may destroy the popup, hence the test of `self` after it.
            self->onWatchedFomoRv.Raise();
        }
        if (self) self->SetButtonsInteractable(true);
    });
}

// ---- Generic rewarded button --------------------------------------------------------------------

void UIRVButton::Awake() {
    UIPanel::Awake();
    instance = this;
}

// Holds one offer at a time: a second call replaces the label, variant, reward and way of hiding
// of the first. All of them are set before Show makes the button available.
void UIRVButton::Offer(const AdVariantReference& rvVariant, const std::string& label, std::function<void()> onReward,
                       bool hideAtOnce) {
    if (btnGenericRV) {
        // Without this, each further Offer would add a listener, and one click would ask for
        // several videos.
        btnGenericRV->onClick.RemoveAllListeners();
        btnGenericRV->onClick.AddListener(this, [this] { OnClickRV(); });
    }
    if (btnText) btnText->set_text(label);
    variant = rvVariant;
    onRewarded = std::move(onReward);
    hideInstantly = hideAtOnce;
    Show();
}

void UIRVButton::OnClickRV() {
    SetButtonsInteractable(false);
    const engine::Ref<UIRVButton> self = this;
    RewardedVideo::Show(this, variant, [self](bool watched) {
        self->SetButtonsInteractable(true);
        // An unwatched video leaves the offer in place, with its button already usable again.
        if (!watched) return;
        if (self->onRewarded) self->onRewarded();
        // The reward callback may have destroyed the button, so `self` is tested again before it
        // is hidden.
        if (!self) return;
        if (self->hideInstantly)
            self->HideInstant();
        else
            self->Hide();
    });
}

// ---- Timed-upgrade button -----------------------------------------------------------------------

void TimedUpgradeAdButton::Start() {
    upgrade = TimedUpgradeManager::GetUpgrade(id);
    if (!upgrade) {
        engine::Debug::LogError("No timed upgrade '" + id + "' for its rewarded button", this);
        return;
    }
    // Subscribed with this button as owner: a button that is gone is not called.
    const engine::Ref<engine::GameObject> object = gameObject();
    // The button is hidden while its upgrade runs and returns when it expires. Both handlers are
    // subscribed once, in Start, and hiding the object does not unsubscribe them here; onExpire
    // needs its handler to bring the button back.
    upgrade->onBegin.Subscribe(this, [object] {
        if (object) object->SetActive(false);
    });
    upgrade->onExpire.Subscribe(this, [object] {
        if (object) object->SetActive(true);
    });
}

void TimedUpgradeAdButton::OnClick() {
    engine::Button* button = GetComponent<engine::Button>();
    if (button) button->set_interactable(false);
    const engine::Ref<TimedUpgradeAdButton> self = this;
    RewardedVideo::Show(this, adType, [self](bool watched) {
        // Unlocked before the outcome is looked at, so the button also works again after an
        // unwatched video. The component is looked up anew instead of keeping a raw pointer across
        // the video.
        if (engine::Button* own = self->GetComponent<engine::Button>()) own->set_interactable(true);
        if (!watched) return;
        if (TimedUpgradeManager* manager = TimedUpgradeManager::instance())
            manager->Activate(self->id, self->timeToAdd, false);
        else
            engine::Debug::LogError("No timed upgrade manager to extend '" + self->id + "'", self.get());
    });
}

// ---- Collect-reward popup -----------------------------------------------------------------------

void CollectRewardPopup::Awake() {
    UIPanel::Awake();
    instance = this;
}

void CollectRewardPopup::Show(int showState) {
    UIPanel::Show();
    state = showState;
    // Collecting leaves the buttons locked when it pays, so each new showing has to unlock them.
    SetButtonsInteractable(true);
    Haptics::Play(HapticPreset::HeavyImpact);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlaySound("complete");
}

// Both ways of collecting end here. A missing wallet is logged, but the reset event and the hiding
// still follow, so the player is not held on the popup.
void CollectRewardPopup::Pay(double paid) {
    if (const auto money = Currency::GetPlayerMoney())
        money->Add(paid, false, false);
    else
        engine::Debug::LogError(name() + ": no player wallet to pay the reward into", this);
    GameEvents::EnterReset();
    Hide();
}

void CollectRewardPopup::OnClickCollect() {
    SetButtonsInteractable(false);
    Pay(amount);
}

void CollectRewardPopup::CollectWithBonus() {
    SetButtonsInteractable(false);
    // Stopped before the video starts, because the bonus is read only when the answer arrives and
    // should be the one shown at the click.
    if (moneySlider) moneySlider->isAnimating = false;
    const engine::Ref<CollectRewardPopup> self = this;
    RewardedVideo::Show(this, collectX2AdType, [self](bool watched) {
        if (!watched) {
            self->SetButtonsInteractable(true);
            return;
        }
        // An amount of 200 at a bonus of 2.5 pays 500; without a slider the factor is 1 and the
        // plain 200 is paid.
        const double bonus = self->moneySlider ? self->moneySlider->GetCurrentBonus() : 1.0;
        self->Pay(self->amount * bonus);
    });
}

namespace {
// The lists are static, so they are emptied between runs to keep one run's panels out of the next
// run's group checks.
ENGINE_RUN_RESET([] {
    RewardedOfferScreen::offers.clear();
    RewardedOfferPopup::offers.clear();
});
}  // namespace
