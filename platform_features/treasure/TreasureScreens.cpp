/*
 * Shows the outcome of an opened chest on three panels. Showing the chest screen starts a fetch
 * through TreasureSettings, which is retried after failures until the screen gives up and offers
 * its button as a retry. A press waits for the answer, then closes the chest screen and hands over
 * through static instances, either to the nothing-won panel or to the reveal with the fetched
 * list. The reveal builds one view per prize and slides the strip by one at each press;
 * rewardsLeft tells it when to close instead.
 */
#include "platform_features/treasure/TreasureScreens.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/images/RawImageGIFHelper.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/panels/RewardStrip.h"

using KorrinSDK::Data::TreasureReward;
using KorrinSDK::Data::TreasureRewardsList;

// ---- One prize ----------------------------------------------------------------------------------

void TreasureRewardView::Refresh(const TreasureReward& reward) {
    if (rewardTitle) rewardTitle->set_text(reward.displayName);
    LoadIcon(reward.imageUrl);
}

engine::Task<void> TreasureRewardView::LoadIcon(std::string address) {
    // The view can be destroyed while the download is awaited; the Ref then tests false, where a
    // bare this would dangle.
    engine::Ref<TreasureRewardView> self(this);
    KorrinSDK::RemoteImageCache::Image image =
        co_await KorrinSDK::RemoteImageCache::DownloadIconImage(address, nullptr, true);
    if (!self || !image || !self->icon) co_return;
    if (image->HasFrames()) {
        auto* gif = self->icon->gameObject()->AddComponent<KorrinSDK::RawImageGIFHelper>();
        gif->Play(image, 1);
    } else if (image->texture) {
        self->icon->set_texture(image->texture.get());
    }
}

// ---- Chest screen -------------------------------------------------------------------------------

void TreasureChestScreen::Awake() {
    if (getRewardsButton) getRewardsButton->onClick.AddListener(this, [this] { OnClickGetRewards(); });
    instance = this;
    PlatformPanel::Awake();
}

void TreasureChestScreen::ShowAnimation() {
    PanelObject()->SetActive(true);
    if (animator) animator->Play("Show");
}

void TreasureChestScreen::Show(bool instant) {
    claimAttempts = 0;  // every showing starts the failure count afresh
    SetErrorShown(false);
    if (getRewardsButton) getRewardsButton->set_interactable(true);
    // Started after the count and the error are reset, because a failed fetch decides by
    // claimAttempts whether to retry.
    GetRewards();
    ShowAnimation();
    PlatformPanel::Show(instant);
    PlatformScreenEvents::onScreenShown.Raise("treasure chest");
}

void TreasureChestScreen::SetErrorShown(bool shown) {
    gaveUp = shown;
    if (errorState) errorState->SetActive(shown);
}

// Each failure below kMaxRetries raises the count and books another fetch in 1 s. With a limit of
// 2, failures one and two leave it at 1 and 2, and the third sets it back to 0 and shows the
// error. Missing settings leave rewards empty and take the same path as a failed request.
engine::Task<void> TreasureChestScreen::GetRewards() {
    engine::Ref<TreasureChestScreen> self(this);
    isReady = false;
    noRewards = false;
    TreasureSettings* settings = TreasureSettings::Instance();
    std::optional<TreasureRewardsList> rewards;
    if (settings) rewards = co_await settings->ClaimTreasureChest();
    if (!self) co_return;
    lastRewards = rewards;
    if (rewards) {
        claimAttempts = 0;
        noRewards = rewards->msg == TreasureSettings::kNoPrizes;
        isReady = true;
    } else if (claimAttempts < kMaxRetries) {
        ++claimAttempts;
        DelayedInvoker::Schedule(
            [self] {
                if (self) self->GetRewards();
            },
            1.0f);
    } else {
        claimAttempts = 0;
        engine::Debug::LogWarning("Treasure chest: the prizes could not be fetched");
        SetErrorShown(true);
        if (getRewardsButton) getRewardsButton->set_interactable(true);  // the button now retries
    }
}

// Works as its own poll: while no answer is in, it books itself again every 3 s and moves on as
// soon as a re-check finds isReady. The button is off while it waits.
void TreasureChestScreen::OnClickGetRewards() {
    if (!gameObject()) return;
    if (getRewardsButton) getRewardsButton->set_interactable(false);
    // A retry carries on below: GetRewards clears isReady first, so unless the answer is already
    // in, the same press goes on to book a re-check.
    if (gaveUp) {
        SetErrorShown(false);
        GetRewards();
    }
    if (isReady) {
        Hide(true);
        if (noRewards) {
            if (NoTreasurePrizeScreen::instance) NoTreasurePrizeScreen::instance->Show(true);
        } else if (TreasureRewardReveal::instance && lastRewards) {
            TreasureRewardReveal::instance->Show(*lastRewards);
        }
        return;
    }
    engine::Ref<TreasureChestScreen> self(this);
    DelayedInvoker::Schedule(
        [self] {
            // After giving up the chain ends here, since the button is on again and the next press
            // is up to the player.
            if (self && !self->gaveUp) self->OnClickGetRewards();
        },
        3.0f);
}

// ---- Nothing won --------------------------------------------------------------------------------

void NoTreasurePrizeScreen::Awake() {
    instance = this;
    if (gotItButton) gotItButton->onClick.AddListener(this, [this] { Hide(true); });
    PlatformPanel::Awake();
}

// ---- Reveal -------------------------------------------------------------------------------------

void TreasureRewardReveal::Awake() {
    if (templateReward) templateReward->gameObject()->SetActive(false);
    instance = this;
    PlatformPanel::Awake();
}

void TreasureRewardReveal::Show(bool instant) {
    // Copies of an earlier showing go first; this overload must therefore run before SetRewards,
    // which adds the new ones.
    for (auto& view : rewardViews)
        if (view) engine::Object::Destroy(view->gameObject());
    rewardViews.clear();
    if (nextRewardButton) nextRewardButton->gameObject()->SetActive(true);
    PlatformPanel::Show(instant);
}

void TreasureRewardReveal::Show(const TreasureRewardsList& rewards) {
    Show(true);
    SetRewards(rewards);
    PlatformScreenEvents::onScreenShown.Raise("treasure reveal");
}

void TreasureRewardReveal::SetLabel(const char* label) {
    if (nextRewardText) nextRewardText->set_text(label);
}

void TreasureRewardReveal::SetRewards(const TreasureRewardsList& rewards) {
    // AddReward counts up from here, so rewardsLeft holds the views made and not the prizes sent.
    // With no prize or no template it stays 0, and the first press closes the panel.
    rewardsLeft = 0;
    const std::size_t shown = std::min(rewards.prizes.size(), kMaxRewards);
    if (shown < rewards.prizes.size())
        engine::Debug::LogWarning("Treasure reveal: " + std::to_string(rewards.prizes.size() - shown) +
                                  " prizes past the first " + std::to_string(shown) + " are left out");
    for (std::size_t i = 0; i < shown; ++i) AddReward(rewards.prizes[i]);
    SetLabel(shown > 1 ? "Next Reward" : "Finish!");
    if (nextRewardButton) {
        // The screen can be shown more than once; a listener left from before would make one press
        // count as two.
        nextRewardButton->onClick.RemoveAllListeners();
        nextRewardButton->onClick.AddListener(this, [this] { OnClickNext(); });
    }
}

void TreasureRewardReveal::AddReward(const TreasureReward& reward) {
    if (!templateReward) return;
    engine::GameObject* copy = engine::Object::Instantiate(templateReward->gameObject());
    copy->transform()->SetParent(templateReward->transform()->parent(), false);
    copy->transform()->set_localScale(engine::Vector3::one);
    auto* view = copy->GetComponent<TreasureRewardView>();
    if (view) view->Refresh(reward);
    // Awake switched the template off, and the copy is turned on only once its title is set.
    copy->SetActive(true);
    rewardViews.emplace_back(view);
    ++rewardsLeft;
}

// For three prizes: the first press leaves 2, gives the haptic signal if there is one and slides;
// the second leaves 1, changes the label to "Finish!" and slides; the third finds 1 left and
// closes without sliding.
void TreasureRewardReveal::OnClickNext() {
    if (rewardsLeft <= 1) {
        Hide(false);
        return;
    }
    --rewardsLeft;
    if (rewardsLeft == 1) {
        SetLabel("Finish!");
    } else if (auto* settings = KorrinSDK::KorrinSettings::GetInstance()) {
        if (auto haptics = settings->hapticsHandler.CreateInstance()) haptics->Success();
    }
    StartCoroutine(
        RewardStrip::Slide(rewardContent, nextRewardButton, kSlideOffset, nextRewardAnimCurve, nextRewardAnimTime));
}

ENGINE_REGISTER(TreasureRewardView, "TreasureRewardView", engine::MonoBehaviour) {
    type.Field("rewardTitle", &TreasureRewardView::rewardTitle).Field("icon", &TreasureRewardView::icon);
}
ENGINE_REGISTER(TreasureChestScreen, "TreasureChestScreen", PlatformPanel) {
    type.Field("getRewardsButton", &TreasureChestScreen::getRewardsButton)
        .Field("errorState", &TreasureChestScreen::errorState);
}
ENGINE_REGISTER(NoTreasurePrizeScreen, "NoTreasurePrizeScreen", PlatformPanel) {
    type.Field("gotItButton", &NoTreasurePrizeScreen::gotItButton);
}
ENGINE_REGISTER(TreasureRewardReveal, "TreasureRewardReveal", PlatformPanel) {
    type.Field("templateReward", &TreasureRewardReveal::templateReward)
        .Field("nextRewardButton", &TreasureRewardReveal::nextRewardButton)
        .Field("nextRewardText", &TreasureRewardReveal::nextRewardText)
        .Field("rewardLayout", &TreasureRewardReveal::rewardLayout)
        .Field("rewardContent", &TreasureRewardReveal::rewardContent)
        .Field("nextRewardAnimCurve", &TreasureRewardReveal::nextRewardAnimCurve)
        .Field("nextRewardAnimTime", &TreasureRewardReveal::nextRewardAnimTime);
}
