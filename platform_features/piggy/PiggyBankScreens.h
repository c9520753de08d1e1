// The player's platform piggy bank: play fills it, and once full it can be broken for reward
// currency (MOTE) and further prizes. PiggyBankStatusView shows how full the bank is and offers
// the break button; PiggyBankFill animates a fill image to the bank's level and keeps the last
// level shown in the secure preferences; PiggyBankScreen runs the tap game on a PiggyBankBreaker,
// claims the bank and reveals the rewards one by one (PiggyBankRewardView shows one). The views
// take every bank record the REST client caches. A claim that fails shows the screen's error state
// and turns the start button into a retry; showing the screen again puts the piggy back whole.
// Scene components; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/KorrinDataView.h"
#include "platform_features/panels/PlatformPanel.h"

// How full a bank is: the play time that fills it comes from the platform's public settings.
class PiggyBankLevel {
public:
    static constexpr double kDefaultTotalMinutes = 60;
    // Minutes of play that fill the bank: "settings/public"'s minTotalPlayTime, 60 without a record.
    static engine::Task<double> TotalMinutes();
    // (total - playTimeLeft) / total; 0 for a total of 0 or less.
    static float Of(const KorrinSDK::Data::PiggyBank& bank, double totalMinutes);
};

class PiggyBankStatusView : public KorrinDataView<KorrinSDK::Data::PiggyBank> {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderText;
    engine::Ref<engine::Button> breakButton;
    engine::Ref<engine::Button> signInButton;

    void OnRefresh(const KorrinSDK::Data::PiggyBank* record) override;
    void OnClickBreak();
    // "Play for N more minutes to break" or "Come back in H.HH hours to break again".
    static std::string SliderText(const KorrinSDK::Data::PiggyBank& bank);

protected:
    void OnEnable() override;

private:
    engine::Task<void> ShowState();
};

class PiggyBankFill : public KorrinDataView<KorrinSDK::Data::PiggyBank> {
public:
    static constexpr const char* kLastValueKey = "KorrinSDK.PiggyBank.lastValue";
    static constexpr float kDuration = 1.5f;
    static constexpr int kMaxSteps = 3000;  // a paused clock ends the fill after five minutes

    engine::Ref<engine::Image> fill;

    void OnRefresh(const KorrinSDK::Data::PiggyBank* record) override;
    engine::Task<void> MoveSlider();
    static float LoadLastValue();
    static void SaveLastValue(float value);

protected:
    void OnEnable() override;
};

class PiggyBankRewardView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> rewardTitle;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Text> rewardDescription;
    engine::Ref<engine::Sprite> MOTEGem;

    void ShowMotes(double amount);
    void Refresh(const KorrinSDK::Data::PiggyBankRewardItem& item);
};

class PiggyBankBreaker : public engine::MonoBehaviour {
public:
    static constexpr int kMaxTapsPerSecond = 20;  // presses past this in one second are not counted

    engine::Ref<engine::SkinnedMeshRenderer> mesh;
    engine::Ref<engine::Animator> pigAnim;
    int32_t numTapsRequiredToBreak = 10;
    bool canBreak = false;
    bool isExploding = false;
    bool readyRaised = false;
    int32_t tapCount = 0;
    engine::Ref<engine::Transform> scaleTransform;
    float totalScaleTime = 0.2f;
    float explodeTime = 1;
    float scaleIncreaasePercentage = 0.1f;
    engine::AnimationCurve scaleCurve;
    engine::AnimationCurve explodeScaleCurve;
    float pulseTime = 1;
    engine::Vector3 baseScale = engine::Vector3::one;
    engine::Ref<engine::ParticleSystem> coinsPs;
    std::vector<engine::Ref<engine::GameObject>> rays;
    engine::Ref<engine::GameObject> Shadow;
    engine::Ref<engine::ParticleSystem> coinExplosion;
    engine::Event<> onReady;
    engine::Event<> onExploded;

    void Explode();
    // Whole again: no taps, not breakable, not bursting, at its first place and size, shadow shown
    // and rays off.
    void ResetBreaker();
    // The progress of the taps so far, 0..100 (rounded, halves to even).
    int Percent() const;
    // Counts one press as the frame's tap would (the per-second cap applies).
    void Tap();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Burst();
    void SetRaysActive(bool active);

    engine::Vector3 basePosition_;
    engine::CoroutineHandle burst_;
    double tapWindowStart_ = -1;
    int tapsInWindow_ = 0;
};

class PiggyBankScreen : public PlatformPanel {
public:
    static constexpr float kSlideOffset = -1193.3f;
    static constexpr std::size_t kMaxRewards = 50;  // reward views made from one claim; the rest logged
    static inline engine::Ref<PiggyBankScreen> instance;

    engine::Ref<engine::Text> title;
    engine::Ref<PiggyBankBreaker> breaker;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> nextRewardButton;
    engine::Ref<engine::Text> nextRewardText;
    engine::Ref<PiggyBankRewardView> templateRewardBox;
    engine::AnimationCurve animCurve;
    engine::AnimationCurve nextRewardAnimCurve;
    float animTime = 0.5f;
    float nextRewardAnimTime = 0.5f;
    engine::Ref<engine::Transform> rewardLayout;
    engine::Ref<engine::RectTransform> rewardContent;
    std::vector<engine::Ref<PiggyBankRewardView>> rewardViews;
    int32_t rewardsLeft = 0;
    engine::Ref<engine::GameObject> errorState;  // optional: shown while a failed claim waits for a retry
    bool claimFailed = false;

    // Authored buttons (the dashboard's) reach "Open": shows the screen at once.
    PiggyBankScreen();
    void Show(bool instant) override;
    void OnClickStart();
    engine::Task<void> OnPiggyBankReady();
    void OnBreakerExploded();
    void BuildRewards(const KorrinSDK::Data::PiggyBank& bank);
    void OnClickNext();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> ScheduleReminder();
    engine::Routine Reveal();
    void AddRewardView(const std::function<void(PiggyBankRewardView&)>& fillView);
    void SetTitle(const std::string& text);
    void SetLabel(const char* label);
    void SetClaimFailed(bool failed);
    void Unsubscribe();

    engine::SubscriptionId readyId_ = 0;
    engine::SubscriptionId explodedId_ = 0;
};
