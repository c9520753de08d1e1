/*
 * Drives one badge row of the achievements list, from loading to claiming. Init stores the badge
 * with its optional event or streak data, and Refresh fills the row step by step from the image
 * cache and platform queries. The row can be destroyed during any of these waits, so the
 * coroutines hold a Ref to it and test that before touching members again. A claim is sent to the
 * platform first; only an accepted one redeems the local achievement, or raises the redemption
 * event without one, and then removes the row.
 */
#include "progression/achievements/UIAchievementProgress.h"

#include <algorithm>
#include <cctype>

#include "engine/core/RecordFieldCopy.h"
#include "engine/diag/Debug.h"
#include "engine/text/CompositeFormat.h"
#include "foundation/scheduling/TweenEngine.h"
#include "platform_client/api/DailyStreakApi.h"
#include "platform_client/api/HolderApi.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "progression/achievements/Achievement.h"
#include "progression/achievements/UIAchievementScreen.h"

using KorrinSDK::BadgeService;

// One look of the row: its button and two colours. SetReadyToClaim switches between two of these.
ENGINE_REGISTER(UIAchievementProgress::UIPreset, "Glimmora.UIAchievementProgress.UIPreset") {
    type.Field("submitBtn", &UIAchievementProgress::UIPreset::submitBtn)
        .Field("bgColor", &UIAchievementProgress::UIPreset::bgColor)
        .Field("rewardBGColor", &UIAchievementProgress::UIPreset::rewardBGColor);
}
// A row made from the list's template presses its own buttons, not the template's.
ENGINE_RECORD_FIELD_COPY(UIAchievementProgress::UIPreset);
ENGINE_REGISTER(UIAchievementProgress, "Glimmora.UIAchievementProgress", engine::MonoBehaviour) {
    type.Field("scaleOutCurve", &UIAchievementProgress::scaleOutCurve)
        .Field("scaleOut", &UIAchievementProgress::scaleOut)
        .Field("description", &UIAchievementProgress::description)
        .Field("icon", &UIAchievementProgress::icon)
        .Field("bg", &UIAchievementProgress::bg)
        .Field("slider", &UIAchievementProgress::slider)
        .Field("sliderProgress", &UIAchievementProgress::sliderProgress)
        .Field("notReadyToClaimUI", &UIAchievementProgress::notReadyToClaimUI)
        .Field("readyToClaimUI", &UIAchievementProgress::readyToClaimUI)
        .Field("onClaimedParticles", &UIAchievementProgress::onClaimedParticles)
        .Field("claimBtn", &UIAchievementProgress::claimBtn)
        .Field("rewardBG", &UIAchievementProgress::rewardBG)
        .Field("nftBoosetd", &UIAchievementProgress::nftBoosetd)
        .Field("bronzeCount", &UIAchievementProgress::bronzeCount)
        .Field("silverCount", &UIAchievementProgress::silverCount)
        .Field("goldCount", &UIAchievementProgress::goldCount);
}

namespace {
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->set_interactable(interactable);
}
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

UIAchievementProgress::UIAchievementProgress() {
    // Makes the claim reachable by message name. The handler does not wait for the task, so
    // success and failure are both dealt with inside OnClaimAchievement.
    RegisterMessage("OnClaimAchievement", [this] { OnClaimAchievement(); });
}

// ---- Score queries ------------------------------------------------------------------------------------

bool UIAchievementProgress::IsValidScoreType(const std::string& scoreType) {
    // The empty check is needed because all_of is true for an empty range. The cast matters too:
    // isalnum is undefined for negative char values. "fish_2" passes, while "a&b" does not.
    return !scoreType.empty() && std::all_of(scoreType.begin(), scoreType.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

engine::Task<UIAchievementProgress::ScoreResult> UIAchievementProgress::QueryScore(std::string scoreType,
                                                                                   bool bypassCache) {
    if (!IsValidScoreType(scoreType)) {
        engine::Debug::LogError("The score type \"" + scoreType + "\" is not a score type; nothing was asked");
        // Has the form of a failed request, so the caller needs no separate path for a bad score
        // type.
        co_return ScoreResult{false, 0, std::nullopt};
    }
    co_return co_await KorrinSDK::PlatformApiClient::DoGet<ScoreCount>(
        "users/scores?type=" + KorrinSDK::PlatformPath::EncodeQueryValue(scoreType), bypassCache);
}

// ---- Showing ------------------------------------------------------------------------------------------

engine::Task<void> UIAchievementProgress::Init(BadgeData badge, std::optional<EventData> event,
                                               std::optional<DailyStreakReward> streak) {
    // The data goes into members first because Refresh takes no arguments and reads it from there.
    achievement = std::move(badge);
    badgeEvent = std::move(event);
    streakReward = std::move(streak);
    co_await Refresh();
}

engine::Task<void> UIAchievementProgress::Init(BadgeData badge, Achievement* local, std::optional<EventData> event,
                                               std::optional<DailyStreakReward> streak) {
    // Set before the other Init runs, since its refresh may already report a streak to this
    // achievement. The overload without a local achievement leaves this member as it was.
    localAchievement = local;
    co_await Init(std::move(badge), std::move(event), std::move(streak));
}

engine::Task<void> UIAchievementProgress::Refresh() {
    engine::Ref<UIAchievementProgress> self(this);
    // Puts the row into a neutral state before the first wait, so a refreshed row does not show
    // its earlier progress while loading.
    if (nftBoosetd) nftBoosetd->SetActive(false);
    if (slider) slider->set_value(0);
    if (description) description->set_text(achievement.description);

    KorrinSDK::RemoteImageCache::Image image =
        co_await KorrinSDK::RemoteImageCache::DownloadIconImage(achievement.imageUrl, nullptr, true);
    if (!self) co_return;
    // Stored in the row because the local copy ends with this coroutine while the icon goes on
    // using the texture.
    iconImage_ = image;
    if (icon && image && image->texture) icon->set_texture(image->texture.get());

    // Event data takes precedence over streak data, and a streak is used only for a badge of type
    // "daily". With neither, the slider stays at 0.
    if (badgeEvent) {
        co_await ShowEventProgress(*badgeEvent);
    } else if (streakReward && achievement.type == "daily") {
        co_await ShowStreakProgress(*streakReward);
    }
    if (!self) co_return;

    const bool holder = co_await KorrinSDK::HolderApi::GetIsNFTHolder();
    if (!self) co_return;
    if (nftBoosetd) nftBoosetd->SetActive(holder);

    // A badge that was already claimed gets the same look as one not yet earned.
    SetReadyToClaim(achievement.hasBadge && !achievement.claimed);
    // A badge without shard rewards falls back to default counts, so the three texts are written
    // in either case.
    const KorrinSDK::Data::ShardRewards shards = achievement.shardRewards.value_or(KorrinSDK::Data::ShardRewards{});
    if (bronzeCount) bronzeCount->set_text(engine::StringFormat("x{0}", shards.bronze));
    if (silverCount) silverCount->set_text(engine::StringFormat("x{0}", shards.silver));
    if (goldCount) goldCount->set_text(engine::StringFormat("x{0}", shards.gold));
}

engine::Task<void> UIAchievementProgress::ShowEventProgress(const EventData& event) {
    engine::Ref<UIAchievementProgress> self(this);
    // Copied before the wait: event refers to a member of this row, which may be gone when the
    // answer arrives, and the copy serves all later lines.
    const KorrinSDK::Data::EventParameters parameters = event.parameters.value_or(KorrinSDK::Data::EventParameters{});
    const ScoreResult answer = co_await QueryScore(parameters.scoreType, false);
    if (!self) co_return;
    // A successful answer without a record carries no count, so it is shown as an error too:
    // "error/10" for a goal of 10.
    if (answer.success && answer.record) {
        ShowProgress(answer.record->count, parameters.goal);
        co_return;
    }
    if (slider) slider->set_value(0);
    if (sliderProgress) sliderProgress->set_text(engine::StringFormat("error/{0}", parameters.goal));
}

engine::Task<void> UIAchievementProgress::ShowStreakProgress(const DailyStreakReward& reward) {
    engine::Ref<UIAchievementProgress> self(this);
    const auto streaks = co_await KorrinSDK::DailyStreakApi::GetUserGameDailyStreaks();
    // Also guards reward, which refers to this row's own streakReward and is read further down.
    if (!self) co_return;
    int day = 0;
    // The longest streak counts. Days 3 and 5 give 5, and no streaks give 0; with a reward day of
    // 7 the row then reads "5/7".
    for (const auto& streak : streaks) day = std::max(day, static_cast<int>(streak.day));
    ShowProgress(day, reward.day);
    // The platform's streak is what completes a check-in achievement.
    if (auto* checkIn = dynamic_cast<DailyCheckInAchievement*>(localAchievement.get())) checkIn->CountStreak(day);
}

// Both outputs are limited to the goal: 12 of 10 fills the slider and reads "10/10". A goal of 0
// with a count of 4 fills the slider and reads "0/0"; the inner max keeps the clamp bounds in
// order for a negative goal.
void UIAchievementProgress::ShowProgress(int count, int goal) {
    // A goal of 0 or below is reached by any count.
    const float fraction = goal > 0 ? static_cast<float>(count) / static_cast<float>(goal) : 1.0f;
    if (slider) slider->set_value(std::clamp(fraction, 0.0f, 1.0f));
    if (sliderProgress)
        sliderProgress->set_text(engine::StringFormat("{0}/{1}", std::clamp(count, 0, std::max(goal, 0)), goal));
}

// Exactly one of the two looks is active: its button is shown, the other's is hidden, and the
// slider appears only while the badge cannot be claimed.
void UIAchievementProgress::SetReadyToClaim(bool ready) {
    SetShown(notReadyToClaimUI.submitBtn, !ready);
    SetShown(readyToClaimUI.submitBtn, ready);
    if (slider) slider->gameObject()->SetActive(!ready);
    const UIPreset& look = ready ? readyToClaimUI : notReadyToClaimUI;
    if (bg) bg->set_color(look.bgColor);
    if (rewardBG) rewardBG->set_color(look.rewardBGColor);
}

// ---- Claiming -----------------------------------------------------------------------------------------

engine::Task<void> UIAchievementProgress::OnClaimAchievement() {
    engine::Ref<UIAchievementProgress> self(this);
    // Disabled before the request goes out, so a second press cannot send another claim while the
    // first is pending.
    SetInteractable(readyToClaimUI.submitBtn, false);
    SetInteractable(claimBtn, false);
    // The badge and the local achievement are copied because the row may be destroyed, or given
    // another badge by Init, before the answer arrives.
    const BadgeData badge = achievement;
    engine::Ref<Achievement> local = localAchievement;
    const BadgeService::ClaimResult answer = co_await BadgeService::ClaimBadge(badge);
    if (!answer.success) {
        // A refused claim can be tried again, so the buttons come back if the row still exists.
        // After an accepted claim they stay disabled until the row is removed.
        if (self) {
            SetInteractable(readyToClaimUI.submitBtn, true);
            SetInteractable(claimBtn, true);
        }
        co_return;
    }
    const std::vector<KorrinSDK::Data::ShardCardData> won =
        answer.record ? answer.record->won : std::vector<KorrinSDK::Data::ShardCardData>{};
    // Runs without testing self: the platform has accepted the claim, so the redemption must be
    // recorded even if the row has been closed meanwhile.
    if (Achievement* redeemed = local.get())
        redeemed->RedeemClaimed(badge, won);
    else
        Achievement::onRedeemAchievement.Raise(nullptr, badge, won);
    if (self) RemoveRow();
}

void UIAchievementProgress::RemoveRow() {
    if (engine::ParticleSystem* particles = onClaimedParticles.get()) {
        // Under the screen's panel the effect outlives the row.
        if (UIAchievementScreen* screen = UIAchievementScreen::instance.get())
            if (engine::GameObject* panelObject = screen->panel ? screen->panel.get() : screen->gameObject())
                if (engine::Transform* holder = particles->transform()->parent())
                    holder->SetParent(panelObject->transform(), true);
        // Played after the move, so the effect runs under its new parent from the start.
        particles->Play();
    }
    // Without the scale-out there is nothing to wait for, and the row is destroyed straight away.
    if (!scaleOut) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Ref<UIAchievementProgress> self(this);
    // The row shrinks or grows as scaleOutCurve dictates and is destroyed when the tween
    // completes. Both callbacks go through self, because something else may destroy the row in the
    // meantime.
    TweenEngine::TweenLinear(
        0.15f,
        [self](float t) {
            if (UIAchievementProgress* row = self.get()) {
                const float scale = row->scaleOutCurve.Evaluate(t);
                row->transform()->set_localScale({scale, scale, scale});
            }
        },
        [self] {
            if (UIAchievementProgress* row = self.get()) engine::Object::Destroy(row->gameObject());
        });
}
