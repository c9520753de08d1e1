/*
 * Shows how full the player's piggy bank is and runs the tapping game that claims it. The status
 * view and the fill bar fetch the bank record when enabled and draw it through PiggyBankLevel; the
 * break button opens the screen. There the start button lets the breaker count taps, its ready
 * event sends the claim, and a good answer sets off the burst and builds the reward boxes. The
 * burst's exploded event starts the reveal, after which the next button steps through the rewards
 * and closes the panel.
 */
#include "platform_features/piggy/PiggyBankScreens.h"

#include <cmath>

#include "engine/async/Async.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/Time.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/panels/RewardStrip.h"

using KorrinSDK::KorrinSettings;
using KorrinSDK::PlatformApiClient;
using KorrinSDK::Data::PiggyBank;
using KorrinSDK::Data::PiggyBankRewardItem;
using KorrinSDK::Data::PublicSettingsData;

namespace {

constexpr const char* kBankPath = "piggyBanks";
constexpr const char* kClaimName = "piggy bank";

// Rounded to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value) {
    // nearbyint follows the current floating-point rounding mode, whose default sends halves to
    // even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

std::shared_ptr<KorrinSDK::Interfaces::IHapticHandler> Haptics() {
    KorrinSettings* settings = KorrinSettings::GetInstance();
    // Null without settings, so callers check the handler before each use.
    return settings ? settings->hapticsHandler.CreateInstance() : nullptr;
}

}  // namespace

// ---- Level --------------------------------------------------------------------------------------

engine::Task<double> PiggyBankLevel::TotalMinutes() {
    auto settings = co_await PlatformApiClient::DoGet<PublicSettingsData>("settings/public", false, false, true);
    // A failed request or an answer without a record falls back to the default, so callers get a
    // number either way.
    co_return settings.success && settings.record ? settings.record->minTotalPlayTime : kDefaultTotalMinutes;
}

// The share of the required time already played: 60 minutes in total with 15 left gives 0.75. A
// total of zero or less gives 0 instead of a division by zero. The result is not clamped, so more
// time left than the total gives a negative share.
float PiggyBankLevel::Of(const PiggyBank& bank, double totalMinutes) {
    if (totalMinutes <= 0) return 0;
    return static_cast<float>((totalMinutes - bank.playTimeLeft) / totalMinutes);
}

// ---- Status view --------------------------------------------------------------------------------

void PiggyBankStatusView::OnEnable() {
    RefreshData(GetConfig(kBankPath));
}

// The argument can be null after a failed fetch; ShowState reads currentData instead and checks it
// there. It is started without being awaited.
void PiggyBankStatusView::OnRefresh(const PiggyBank* /*record*/) {
    ShowState();
}

// A canClaimAfter of zero or below means the waiting time is over and only play time is missing.
// Minutes are rounded down, so 12.7 left reads as 12.
std::string PiggyBankStatusView::SliderText(const PiggyBank& bank) {
    if (bank.canClaim || bank.canClaimAfter <= 0)
        return "Play for " + std::to_string(static_cast<long long>(std::floor(bank.playTimeLeft))) +
               " more minutes to break";
    return "Come back in " + engine::Format(bank.canClaimAfter, "F2") + " hours to break again";
}

// Runs for each record that arrives, so it has to bear repeating. A guest gets the sign-in button
// and the rest is left as it was. For a signed-in player the buttons follow the record at once,
// while the slider's value and text wait for the total from the public settings.
engine::Task<void> PiggyBankStatusView::ShowState() {
    engine::Ref<PiggyBankStatusView> self(this);
    if (!KorrinSDK::PlatformAuthManager::IsLoggedInAsUser()) {
        if (signInButton) {
            signInButton->gameObject()->SetActive(true);
            signInButton->onClick.RemoveAllListeners();
            signInButton->onClick.AddListener(this, [] { PlatformSignInPath::ShowPrompt(); });
        }
        co_return;
    }
    if (signInButton) signInButton->gameObject()->SetActive(false);
    if (!currentData) co_return;
    if (slider) slider->gameObject()->SetActive(!currentData->canClaim);
    if (breakButton) {
        breakButton->gameObject()->SetActive(currentData->canClaim);
        // Without the removal each further record would add another listener, and one click would
        // run OnClickBreak several times.
        breakButton->onClick.RemoveAllListeners();
        breakButton->onClick.AddListener(this, [this] { OnClickBreak(); });
    }
    const double total = co_await PiggyBankLevel::TotalMinutes();
    // During the wait the view may have been destroyed, or a failed refresh may have emptied
    // currentData. A record that arrived meanwhile is the one drawn below.
    if (!self || !currentData) co_return;
    if (KorrinSettings::IsDebugMode())
        engine::Debug::Log("play time left: " + engine::ToString(currentData->playTimeLeft));
    if (slider) slider->set_value(PiggyBankLevel::Of(*currentData, total));
    if (sliderText) sliderText->set_text(SliderText(*currentData));
}

void PiggyBankStatusView::OnClickBreak() {
    // The listener stays attached between records, so the latest record decides whether the click
    // counts.
    if (!currentData || !currentData->canClaim) return;
    // Hidden before the new record is in, so a second click cannot reopen the screen; ShowState
    // brings the button back if the bank can still be claimed.
    if (breakButton) breakButton->gameObject()->SetActive(false);
    RefreshData(GetConfig(kBankPath));
    if (PiggyBankScreen::instance) PiggyBankScreen::instance->Show(true);
}

// ---- Fill bar -----------------------------------------------------------------------------------

void PiggyBankFill::OnEnable() {
    RefreshData(GetConfig(kBankPath));
}

void PiggyBankFill::OnRefresh(const PiggyBank* /*record*/) {
    MoveSlider();
}

float PiggyBankFill::LoadLastValue() {
    // 0 on the first run, so the bar then fills from empty.
    return SecurePrefs::GetFloat(kLastValueKey, 0.0f);
}

void PiggyBankFill::SaveLastValue(float value) {
    SecurePrefs::SetFloat(kLastValueKey, value);
}

engine::Task<void> PiggyBankFill::MoveSlider() {
    engine::Ref<PiggyBankFill> self(this);
    if (!currentData) co_return;
    const double total = co_await PiggyBankLevel::TotalMinutes();
    if (!self || !currentData) co_return;
    const float target = PiggyBankLevel::Of(*currentData, total);
    float elapsed = 0;
    float p = 0;
    // Each step adds one frame's duration but waits 100 ms, so the bar moves for longer than the
    // duration says; the step count bounds it when the clock stands still.
    for (int step = 0; p < 1 && step < kMaxSteps; ++step) {
        // Read again at each step, so when another move ends meanwhile and saves its target, this
        // one goes on from there. With 0.2 saved and a target of 0.6, p = 0.5 sets the bar to 0.4.
        const float last = LoadLastValue();
        if (fill) fill->set_fillAmount(last + engine::Mathf::Clamp01(p) * (target - last));
        elapsed += engine::Time::deltaTime();
        p = elapsed / kDuration;
        co_await engine::Delay(0.1);
        if (!self) co_return;
    }
    if (fill) fill->set_fillAmount(target);
    // Saved only once the bar has arrived: a move cut short by destruction leaves the old value,
    // and the next one starts from it again.
    SaveLastValue(target);
}

// ---- One reward ---------------------------------------------------------------------------------

void PiggyBankRewardView::ShowMotes(double amount) {
    if (rewardTitle) rewardTitle->set_text("MOTE");
    if (icon && MOTEGem) icon->set_texture(MOTEGem->texture());
    if (rewardDescription)
        rewardDescription->set_text(std::to_string(static_cast<long long>(std::floor(amount))) + " MOTE");
}

void PiggyBankRewardView::Refresh(const PiggyBankRewardItem& item) {
    KorrinSDK::InGameCurrencySettings* currency = KorrinSettings::GetInGameCurrencySettings();
    const bool inGame = item.type == "inGameCurrency";
    std::string heading = "reward!";
    // An in-game reward without currency settings gets an empty heading and keeps the description
    // "reward!". Types not named here keep "reward!" for both texts.
    if (inGame) heading = currency ? currency->currencyPluralName : std::string();
    else if (item.type == "avatar") heading = "avatar";
    else if (item.type == "giftCard") heading = "gift card discount";
    if (rewardTitle) rewardTitle->set_text(heading);
    std::string description = "reward!";
    if (inGame && currency) {
        if (icon && currency->currencyIcon) icon->set_texture(currency->currencyIcon->texture());
        // The roll has to come before the read, because the amount shown is the last one rolled.
        // Each refresh of such an item rolls anew.
        currency->RollInGameReward();
        description = engine::ToString(currency->GetLastInGameReward()) + " " + currency->currencyPluralName;
    }
    if (rewardDescription) rewardDescription->set_text(description);
}

// ---- Breaker ------------------------------------------------------------------------------------

void PiggyBankBreaker::Awake() {
    // Scale and position at wake are the rest state that ResetBreaker restores after pulses and
    // the burst have changed them.
    if (scaleTransform) baseScale = scaleTransform->localScale();
    basePosition_ = transform()->localPosition();
}

void PiggyBankBreaker::OnDestroy() {
    onReady.Clear();
    onExploded.Clear();
}

// With zero or fewer taps required the piggy counts as fully cracked, so the first tap raises
// onReady. Of 8 required taps, one is 12.5 and gives 12, three are 37.5 and give 38. The result
// passes 100 when tapping goes on.
int PiggyBankBreaker::Percent() const {
    if (numTapsRequiredToBreak <= 0) return 100;
    return RoundHalfEven(static_cast<double>(tapCount) / numTapsRequiredToBreak * 100.0);
}

void PiggyBankBreaker::Tap() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Taps are limited per one-second window, opened by the first tap after the previous window
    // ran out. Real time is used, so the game's time scale has no effect. A start of -1 means no
    // window has been opened yet.
    if (tapWindowStart_ < 0 || now - tapWindowStart_ >= 1.0) {
        tapWindowStart_ = now;
        tapsInWindow_ = 0;
    }
    // A tap over the limit is dropped whole: no count, haptics, crack or pulse.
    if (tapsInWindow_ >= kMaxTapsPerSecond) return;
    ++tapsInWindow_;

    // With 10 taps required, the tenth tap still sees 90 here; the eleventh sees 100 and raises
    // onReady.
    const int percent = Percent();  // before this tap counts
    ++tapCount;
    if (auto haptics = Haptics()) haptics->Light();
    if (percent < 100 && pigAnim) {
        pigAnim->Play("Crack", 1, static_cast<float>(percent) / 100.0f);
        pigAnim->set_enabled(true);
    }
    // The rays run a quarter ahead of the cracks: with 8 rays, 0 percent gives ray 2 and 50
    // percent gives ray 6, and from 75 percent on it is the last. The clamp keeps the number
    // within the list, and the test for at least 1 below covers an empty list.
    const int ray = RoundHalfEven(engine::Mathf::Clamp01(static_cast<float>(percent) / 100.0f + 0.25f) *
                                  static_cast<float>(rays.size()));
    if (percent < 100 && ray >= 1 && rays[static_cast<std::size_t>(ray - 1)])
        rays[static_cast<std::size_t>(ray - 1)]->SetActive(true);
    pulseTime = 0;
    if (coinsPs) coinsPs->Play();
    // Tapping can go on while the claim is under way; the flag holds onReady to one raise until
    // Explode or ResetBreaker clears it.
    if (percent >= 100 && !readyRaised) {
        readyRaised = true;
        onReady.Raise();
    }
}

void PiggyBankBreaker::Update() {
    // Taps count only from the moment the screen sets canBreak until Explode.
    if (!canBreak || isExploding) return;
    if (engine::Input::GetMouseButtonDown(0)) Tap();
    if (!scaleTransform) return;
    if (pulseTime < 1) {
        // A tap sets pulseTime to 0 and this carries it to 1: a frame of 0.1 s with a total of 0.5
        // s adds 0.2. A total of zero or less ends the pulse in one frame.
        pulseTime += totalScaleTime > 0 ? engine::Time::deltaTime() / totalScaleTime : 1.0f;
        const float f = engine::Mathf::Clamp01(scaleCurve.Evaluate(pulseTime));
        // With scaleIncreaasePercentage at 0.2 and f at 0.5 the piggy stands at 1.1 times its base
        // scale.
        scaleTransform->set_localScale(baseScale * (1 + scaleIncreaasePercentage * f));
    } else {
        scaleTransform->set_localScale(baseScale);
    }
}

void PiggyBankBreaker::SetRaysActive(bool active) {
    for (auto& ray : rays)
        if (ray) ray->SetActive(active);
}

void PiggyBankBreaker::Explode() {
    if (Shadow) Shadow->SetActive(false);
    isExploding = true;
    readyRaised = false;
    // Kept so that ResetBreaker can stop the routine midway.
    burst_ = StartCoroutine(Burst());
}

engine::Routine PiggyBankBreaker::Burst() {
    if (pigAnim) pigAnim->set_enabled(false);
    engine::Ref<PiggyBankBreaker> self(this);
    // The delayed action can fire after the breaker is destroyed, hence the captured Ref and the
    // check inside.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->SetRaysActive(false);
        },
        1.0f, "");
    const engine::Vector3 start = transform()->localPosition();
    float elapsed = 0;
    float p = 0;
    bool coinsPlayed = false;
    while (p < 1) {
        elapsed += engine::Time::deltaTime();
        if (mesh) mesh->SetBlendShapeWeight(0, explodeScaleCurve.Evaluate(p) * 100);
        // An explodeTime of zero or less gives 1 at once, so coins, event and full movement all
        // fall in the first frame.
        p = explodeTime > 0 ? elapsed / explodeTime : 1.0f;
        if (p >= 0.1f && !coinsPlayed) {
            coinsPlayed = true;
            if (coinExplosion) coinExplosion->Play();
        }
        if (p >= 0.7f) {
            // Raised in each frame from 70 percent on, not just once, so a listener that should
            // act once has to unsubscribe on the first call, as OnBreakerExploded does.
            onExploded.Raise();
            // The last 30 percent carry the piggy 20 units along z: p = 0.85 gives 10, and the
            // clamp holds it at 20 when p oversteps 1.
            const float along = 20 * engine::Mathf::Clamp01((p - 0.7f) / 0.3f);
            transform()->set_localPosition(start + engine::Vector3{0, 0, along});
        }
        co_yield engine::WaitForEndOfFrame{};
    }
}

void PiggyBankBreaker::ResetBreaker() {
    // The burst is stopped first; left running, it would go on moving the piggy and shaping the
    // mesh after the values below are restored.
    if (burst_) StopCoroutine(burst_);
    burst_ = {};
    canBreak = false;
    isExploding = false;
    readyRaised = false;
    tapCount = 0;
    // 1 means no pulse is running, so Update holds the base scale.
    pulseTime = 1;
    tapWindowStart_ = -1;
    tapsInWindow_ = 0;
    if (scaleTransform) scaleTransform->set_localScale(baseScale);
    transform()->set_localPosition(basePosition_);
    if (mesh) mesh->SetBlendShapeWeight(0, 0);
    if (pigAnim) pigAnim->set_enabled(true);
    if (Shadow) Shadow->SetActive(true);
    SetRaysActive(false);
}

// ---- Screen -------------------------------------------------------------------------------------

PiggyBankScreen::PiggyBankScreen() {
    RegisterMessage("Open", [this] { Show(true); });
}

void PiggyBankScreen::Awake() {
    instance = this;
    // The template serves only as the source for copies; AddRewardView activates each copy once it
    // is filled.
    if (templateRewardBox) templateRewardBox->gameObject()->SetActive(false);
    PlatformPanel::Awake();
}

void PiggyBankScreen::OnDestroy() {
    Unsubscribe();
}

// Drops both breaker subscriptions and sets their ids back to 0, meaning none. Show and
// OnClickStart run it first, so that a repeated start does not leave two handlers on one event.
void PiggyBankScreen::Unsubscribe() {
    if (!breaker) return;
    breaker->onReady.Unsubscribe(readyId_);
    breaker->onExploded.Unsubscribe(explodedId_);
    readyId_ = explodedId_ = 0;
}

void PiggyBankScreen::SetTitle(const std::string& text) {
    if (title) title->set_text(text);
}

void PiggyBankScreen::SetLabel(const char* label) {
    if (nextRewardText) nextRewardText->set_text(label);
}

void PiggyBankScreen::SetClaimFailed(bool failed) {
    claimFailed = failed;
    if (errorState) errorState->SetActive(failed);
}

void PiggyBankScreen::Show(bool instant) {
    for (auto& view : rewardViews)
        if (view) engine::Object::Destroy(view->gameObject());
    rewardViews.clear();
    // A new game on a whole piggy, whatever the last one left.
    Unsubscribe();
    SetClaimFailed(false);
    if (breaker) breaker->ResetBreaker();
    // BuildRewards shrinks the layout to zero and Reveal grows it back; this restores the size if
    // the last game ended in between.
    if (rewardLayout) rewardLayout->set_localScale(engine::Vector3::one);
    SetTitle("<size=74>TAP THE SCREEN<size=150><color=#FFDC31>\nAS FAST\n<size=100><color=#FFFFFF>AS YOU CAN");
    if (nextRewardButton) nextRewardButton->gameObject()->SetActive(false);
    if (startButton) {
        startButton->gameObject()->SetActive(true);
        startButton->set_interactable(true);
        // After a failed claim the button still carries the retry listener, which has to give way
        // to the normal start.
        startButton->onClick.RemoveAllListeners();
        startButton->onClick.AddListener(this, [this] { OnClickStart(); });
    }
    PlatformPanel::Show(instant);
    PlatformScreenEvents::onScreenShown.Raise(kClaimName);
}

void PiggyBankScreen::OnClickStart() {
    if (startButton) startButton->gameObject()->SetActive(false);
    SetTitle("TAP TAP TAP!");
    if (!breaker) return;
    // From here on the breaker's Update takes taps.
    breaker->canBreak = true;
    Unsubscribe();
    readyId_ = breaker->onReady.Subscribe(this, [this] { OnPiggyBankReady(); });
    explodedId_ = breaker->onExploded.Subscribe(this, [this] { OnBreakerExploded(); });
}

// Sends the claim, called by the breaker's ready event or by the retry button. The piggy bursts
// only after a good answer, so a failed claim loses nothing the player has tapped.
engine::Task<void> PiggyBankScreen::OnPiggyBankReady() {
    engine::Ref<PiggyBankScreen> self(this);
    if (breaker) breaker->onReady.Unsubscribe(readyId_);
    readyId_ = 0;
    SetClaimFailed(false);
    if (startButton) startButton->gameObject()->SetActive(false);
    PlatformScreenEvents::onClaimStarted.Raise(kClaimName);
    auto claim = co_await PlatformApiClient::DoPost<PiggyBank>(std::string(kBankPath) + "/" + KorrinSettings::GetGameId(),
                                                               engine::Json::object(), true, false, false);
    // Raised before the check on self: the event is static and uses nothing of the screen, so
    // listeners that saw the claim start also get its answer when the screen is gone.
    PlatformScreenEvents::onClaimAnswered.Raise(kClaimName, claim.code);
    if (!self) co_return;
    // A successful status without a record counts as a failure too, since there would be no
    // rewards to show.
    if (!claim.success || !claim.record) {
        // The piggy stays whole; the error state and the start button, now a retry, wait for the
        // player.
        engine::Debug::LogWarning("Piggy bank: the claim failed (status " + std::to_string(claim.code) + ")");
        SetClaimFailed(true);
        SetTitle("Something went wrong");
        if (startButton) {
            startButton->gameObject()->SetActive(true);
            startButton->onClick.RemoveAllListeners();
            startButton->onClick.AddListener(this, [this] { OnPiggyBankReady(); });
        }
        co_return;
    }
    const PiggyBank bank = *claim.record;
    if (breaker) breaker->Explode();
    BuildRewards(bank);
    SetTitle("");

    KorrinSDK::Interfaces::EventParameters parameters{{"motes_reward", engine::ToString(bank.sparks)}};
    // Numbered from 1, as got_reward_1 and so on, and capped at the same kMaxRewards as the boxes
    // on screen.
    for (std::size_t i = 0; i < bank.items.size() && i < kMaxRewards; ++i)
        parameters.emplace_back("got_reward_" + std::to_string(i + 1), bank.items[i].type);
    KorrinSDK::PlatformHandlers::TrackEvent("Claimed_piggy_bank", parameters, false);

    co_await ScheduleReminder();
}

// Reads the bank again after the claim and plans a notification for when it can next be claimed.
// It touches no member after its await, so it needs no check that the screen still exists.
engine::Task<void> PiggyBankScreen::ScheduleReminder() {
    auto again = co_await PlatformApiClient::DoGet<PiggyBank>(kBankPath, false, false, true);
    if (!again.success || !again.record) co_return;
    KorrinSettings* settings = KorrinSettings::GetInstance();
    auto notifications = settings ? settings->notificationsManager.CreateInstance() : nullptr;
    if (!notifications) co_return;
    // A negative wait counts as zero. A wait of 2.5 hours becomes 2 hours and 30 minutes below.
    const double after = std::max(0.0, again.record->canClaimAfter);
    const int hours = static_cast<int>(std::min(std::floor(after), 1e6));
    const int minutes = static_cast<int>(std::floor((after - hours) * 60));
    notifications->ScheduleNotification(engine::TimeSpan(hours, minutes, 0), "Piggy bank reset",
                                        "Start playing for big rewards now!", "Korrin_piggy");
}

void PiggyBankScreen::OnBreakerExploded() {
    // Burst raises the event frame after frame; without this each raise would start another
    // Reveal.
    if (breaker) breaker->onExploded.Unsubscribe(explodedId_);
    explodedId_ = 0;
    StartCoroutine(Reveal());
}

engine::Routine PiggyBankScreen::Reveal() {
    co_yield engine::WaitForSeconds(1.0f);
    if (auto haptics = Haptics()) haptics->Success();
    if (nextRewardButton) {
        nextRewardButton->gameObject()->SetActive(true);
        // Shown but held until the rewards have grown to full size, so the player cannot step on
        // during the animation.
        nextRewardButton->set_interactable(false);
    }
    SetTitle("Your Rewards!");
    float elapsed = 0;
    float t = 0;
    while (t <= 1) {
        const float scale = animCurve.Evaluate(t);
        if (rewardLayout) rewardLayout->set_localScale({scale, scale, scale});
        elapsed += engine::Time::deltaTime();
        // With animTime at zero or below, t becomes 2 and the growth ends after one frame.
        t = animTime > 0 ? elapsed / animTime : 2.0f;
        co_yield engine::WaitForEndOfFrame{};
    }
    // Sets full size whatever value the curve ended on.
    if (rewardLayout) rewardLayout->set_localScale(engine::Vector3::one);
    if (nextRewardButton) nextRewardButton->set_interactable(true);
}

// Copies the hidden template beside it, lets the caller fill the copy and only then activates it,
// so an unfilled box is not shown. Each copy adds one to rewardsLeft, which OnClickNext counts
// down.
void PiggyBankScreen::AddRewardView(const std::function<void(PiggyBankRewardView&)>& fillView) {
    if (!templateRewardBox) return;
    engine::GameObject* copy = engine::Object::Instantiate(templateRewardBox->gameObject());
    copy->transform()->SetParent(templateRewardBox->transform()->parent(), false);
    copy->transform()->set_localScale(engine::Vector3::one);
    auto* view = copy->GetComponent<PiggyBankRewardView>();
    if (view) fillView(*view);
    copy->SetActive(true);
    rewardViews.emplace_back(view);
    ++rewardsLeft;
}

void PiggyBankScreen::BuildRewards(const PiggyBank& bank) {
    // The boxes are built while the piggy bursts; zero scale keeps them out of sight until Reveal.
    if (rewardLayout) rewardLayout->set_localScale(engine::Vector3::zero);
    rewardsLeft = 0;
    // The motes box comes first and is made even when there are no items, so 3 items give
    // rewardsLeft = 4.
    AddRewardView([&](PiggyBankRewardView& view) { view.ShowMotes(bank.sparks); });
    const std::size_t shown = std::min(bank.items.size(), kMaxRewards);
    if (shown < bank.items.size())
        engine::Debug::LogWarning("Piggy bank: " + std::to_string(bank.items.size() - shown) +
                                  " rewards past the first " + std::to_string(shown) + " are left out");
    for (std::size_t i = 0; i < shown; ++i)
        AddRewardView([&](PiggyBankRewardView& view) { view.Refresh(bank.items[i]); });
    SetLabel(bank.items.empty() ? "Finish!" : "Next Reward");
    if (nextRewardButton) {
        nextRewardButton->onClick.RemoveAllListeners();
        nextRewardButton->onClick.AddListener(this, [this] { OnClickNext(); });
    }
}

void PiggyBankScreen::OnClickNext() {
    // rewardsLeft includes the reward on view. From 3, the first click leaves 2, the second leaves
    // 1 and changes the label to "Finish!", and the third closes the panel without sliding.
    if (rewardsLeft <= 1) {
        Hide(false);
        return;
    }
    --rewardsLeft;
    if (rewardsLeft == 1) SetLabel("Finish!");
    StartCoroutine(
        RewardStrip::Slide(rewardContent, nextRewardButton, kSlideOffset, nextRewardAnimCurve, nextRewardAnimTime));
}

ENGINE_REGISTER(PiggyBankStatusView, "PiggyBankStatusView", engine::MonoBehaviour) {
    type.Field("slider", &PiggyBankStatusView::slider)
        .Field("sliderText", &PiggyBankStatusView::sliderText)
        .Field("breakButton", &PiggyBankStatusView::breakButton)
        .Field("signInButton", &PiggyBankStatusView::signInButton);
}
ENGINE_REGISTER(PiggyBankFill, "PiggyBankFill", engine::MonoBehaviour) {
    type.Field("fill", &PiggyBankFill::fill);
}
ENGINE_REGISTER(PiggyBankRewardView, "PiggyBankRewardView", engine::MonoBehaviour) {
    type.Field("rewardTitle", &PiggyBankRewardView::rewardTitle)
        .Field("icon", &PiggyBankRewardView::icon)
        .Field("rewardDescription", &PiggyBankRewardView::rewardDescription)
        .Field("MOTEGem", &PiggyBankRewardView::MOTEGem);
}
// Running state such as tapCount and pulseTime is not registered; ResetBreaker sets it.
ENGINE_REGISTER(PiggyBankBreaker, "PiggyBankBreaker", engine::MonoBehaviour) {
    type.Field("mesh", &PiggyBankBreaker::mesh)
        .Field("pigAnim", &PiggyBankBreaker::pigAnim)
        .Field("numTapsRequiredToBreak", &PiggyBankBreaker::numTapsRequiredToBreak)
        .Field("scaleTransform", &PiggyBankBreaker::scaleTransform)
        .Field("totalScaleTime", &PiggyBankBreaker::totalScaleTime)
        .Field("explodeTime", &PiggyBankBreaker::explodeTime)
        .Field("scaleIncreaasePercentage", &PiggyBankBreaker::scaleIncreaasePercentage)
        .Field("scaleCurve", &PiggyBankBreaker::scaleCurve)
        .Field("explodeScaleCurve", &PiggyBankBreaker::explodeScaleCurve)
        .Field("coinsPs", &PiggyBankBreaker::coinsPs)
        .Field("rays", &PiggyBankBreaker::rays)
        .Field("Shadow", &PiggyBankBreaker::Shadow)
        .Field("coinExplosion", &PiggyBankBreaker::coinExplosion);
}
// PlatformPanel is named as the base, and its own fields are registered there rather than repeated
// here.
ENGINE_REGISTER(PiggyBankScreen, "PiggyBankScreen", PlatformPanel) {
    type.Field("title", &PiggyBankScreen::title)
        .Field("breaker", &PiggyBankScreen::breaker)
        .Field("startButton", &PiggyBankScreen::startButton)
        .Field("nextRewardButton", &PiggyBankScreen::nextRewardButton)
        .Field("nextRewardText", &PiggyBankScreen::nextRewardText)
        .Field("templateRewardBox", &PiggyBankScreen::templateRewardBox)
        .Field("animCurve", &PiggyBankScreen::animCurve)
        .Field("nextRewardAnimCurve", &PiggyBankScreen::nextRewardAnimCurve)
        .Field("animTime", &PiggyBankScreen::animTime)
        .Field("nextRewardAnimTime", &PiggyBankScreen::nextRewardAnimTime)
        .Field("rewardLayout", &PiggyBankScreen::rewardLayout)
        .Field("rewardContent", &PiggyBankScreen::rewardContent)
        .Field("errorState", &PiggyBankScreen::errorState);
}
