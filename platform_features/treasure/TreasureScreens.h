// The screens of a collected treasure chest: the chest screen (fetches the prizes when shown and
// opens the chest on its button), the "nothing won" screen and the reveal, which shows the prizes
// side by side in a strip and slides to the next one at each press until the last, whose press
// closes it. Each screen is a PlatformPanel with a static instance that the last woken one sets;
// TreasureRewardView shows one prize. A fetch that fails three times shows the chest screen's
// error state and makes its button a retry; showing the screen again starts the count afresh.
// Scene components; main thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/async/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform_features/panels/PlatformPanel.h"
#include "platform_features/treasure/TreasureSettings.h"

class TreasureRewardView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> rewardTitle;
    engine::Ref<engine::RawImage> icon;

    void Refresh(const KorrinSDK::Data::TreasureReward& reward);

private:
    engine::Task<void> LoadIcon(std::string address);
};

class TreasureChestScreen : public PlatformPanel {
public:
    static constexpr int kMaxRetries = 2;  // three fetches in all, one second apart
    static inline engine::Ref<TreasureChestScreen> instance;

    bool isReady = false;
    bool noRewards = false;
    engine::Ref<engine::Button> getRewardsButton;
    std::optional<KorrinSDK::Data::TreasureRewardsList> lastRewards;
    int32_t claimAttempts = 0;
    engine::Ref<engine::GameObject> errorState;  // optional: shown once the fetches gave up
    bool gaveUp = false;

    void Show(bool instant) override;
    void ShowAnimation() override;
    engine::Task<void> GetRewards();
    void OnClickGetRewards();

protected:
    void Awake() override;

private:
    void SetErrorShown(bool shown);
};

class NoTreasurePrizeScreen : public PlatformPanel {
public:
    static inline engine::Ref<NoTreasurePrizeScreen> instance;
    engine::Ref<engine::Button> gotItButton;

protected:
    void Awake() override;
};

class TreasureRewardReveal : public PlatformPanel {
public:
    static constexpr float kSlideOffset = -1109.1f;
    static constexpr std::size_t kMaxRewards = 50;  // prizes shown from one reply; the rest logged
    static inline engine::Ref<TreasureRewardReveal> instance;

    engine::Ref<TreasureRewardView> templateReward;
    engine::Ref<engine::Button> nextRewardButton;
    engine::Ref<engine::Text> nextRewardText;
    engine::Ref<engine::Transform> rewardLayout;
    engine::Ref<engine::RectTransform> rewardContent;
    engine::AnimationCurve nextRewardAnimCurve;
    float nextRewardAnimTime = 0.5f;
    std::vector<engine::Ref<TreasureRewardView>> rewardViews;
    int32_t rewardsLeft = 0;

    void Show(bool instant) override;
    void Show(const KorrinSDK::Data::TreasureRewardsList& rewards);
    void SetRewards(const KorrinSDK::Data::TreasureRewardsList& rewards);
    void AddReward(const KorrinSDK::Data::TreasureReward& reward);
    void OnClickNext();

protected:
    void Awake() override;

private:
    void SetLabel(const char* label);
};
