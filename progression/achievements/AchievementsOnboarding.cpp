/*
 * Steers the reveal of the achievements button and its highlight through two saved flags.
 * TryStartOnboarding reveals the button and may switch the overlay on; the screen's open event and
 * the redemption event, both subscribed here, switch it off again. Because the flags are saved,
 * Start can restore the button's visibility in a later session.
 */
#include "progression/achievements/AchievementsOnboarding.h"

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "platform_client/badges/BadgeService.h"
#include "progression/achievements/UIAchievementScreen.h"

ENGINE_REGISTER(AchievementsOnboarding, "Glimmora.AchievementsOnboarding", engine::MonoBehaviour) {
    type.Field("btn", &AchievementsOnboarding::btn).Field("onboardingOverlay", &AchievementsOnboarding::onboardingOverlay);
}

namespace {
// Does nothing when there is no screen or it has no unmaskOverlay, so callers need no checks of
// their own.
void HideScreenHighlight() {
    if (UIAchievementScreen* screen = UIAchievementScreen::instance.get())
        if (screen->unmaskOverlay) screen->unmaskOverlay->SetActive(false);
}
}  // namespace

bool AchievementsOnboarding::IsButtonShown() {
    // A key that was never written reads as 0, so a new device counts as not shown.
    return engine::PlayerPrefs::GetInt(kShownKey, 0) == 1;
}
void AchievementsOnboarding::MarkButtonShown() {
    engine::PlayerPrefs::SetInt(kShownKey, 1);
}
bool AchievementsOnboarding::IsDone() {
    return engine::PlayerPrefs::GetInt(kDoneKey, 0) == 1;
}
void AchievementsOnboarding::MarkDone() {
    engine::PlayerPrefs::SetInt(kDoneKey, 1);
}

void AchievementsOnboarding::Awake() {
    instance = this;
    Achievement::onRedeemAchievement.Subscribe(
        this, [this](Achievement*, const Achievement::BadgeData&, const std::vector<Achievement::ShardCardData>&) {
            OnAchievementRedeemed();
        });
}

void AchievementsOnboarding::Start() {
    // The screen is remembered so that OnDestroy unsubscribes from the same one, even if
    // UIAchievementScreen::instance has changed by then.
    screen_ = UIAchievementScreen::instance;
    if (UIAchievementScreen* screen = screen_.get()) screen->onOpenScreen.Subscribe(this, [this] { OnScreenOpened(); });
    // Hidden through alpha; the button's object stays active.
    if (btn) btn->set_alpha(IsButtonShown() ? 1.0f : 0.0f);
    HideScreenHighlight();
}

void AchievementsOnboarding::OnDestroy() {
    Achievement::onRedeemAchievement.UnsubscribeAll(this);
    if (UIAchievementScreen* screen = screen_.get()) screen->onOpenScreen.UnsubscribeAll(this);
}

engine::Task<void> AchievementsOnboarding::TryStartOnboarding() {
    if (IsButtonShown()) co_return;
    if (AchievementsOnboarding* onboarding = instance.get())
        if (onboarding->btn) onboarding->btn->set_alpha(1);
    // Saved before the request is awaited, so a second call made while it is pending returns at
    // the first check. It also means the badge lookup is not repeated later.
    MarkButtonShown();
    const KorrinSDK::BadgeService::BadgeDataResult data = co_await KorrinSDK::BadgeService::GetBadgeData();
    // One badge that is earned but not claimed is enough; an empty list gives no highlight.
    const bool waiting = std::any_of(data.badges.begin(), data.badges.end(),
                                     [](const KorrinSDK::Data::BadgeData& badge) { return badge.hasBadge && !badge.claimed; });
    if (!waiting) co_return;
    // The instance is read again because the component may have been destroyed or replaced during
    // the request.
    if (AchievementsOnboarding* onboarding = instance.get())
        if (onboarding->onboardingOverlay) onboarding->onboardingOverlay->SetActive(true);
}

void AchievementsOnboarding::OnScreenOpened() {
    if (onboardingOverlay) onboardingOverlay->SetActive(false);
    // Someone who has already opened the screen needs no introduction: TryStartOnboarding will
    // then return at once.
    MarkButtonShown();
}

void AchievementsOnboarding::OnAchievementRedeemed() {
    // Only the first redemption has work to do; later ones stop here.
    if (IsDone()) return;
    HideScreenHighlight();
    if (onboardingOverlay) onboardingOverlay->SetActive(false);
    MarkDone();
}
