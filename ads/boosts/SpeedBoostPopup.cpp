/*
 * Offers the speed boost, starts it once the video is watched and ends it with a timer.
 * boostActive guards both ends: it blocks the offer while a boost runs and stops a late video
 * result from starting a second one.
 */
#include "ads/boosts/SpeedBoostPopup.h"

#include "ads/core/AdsManager.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TimerManager.h"
#include "world/interest/InterestPoint.h"

ENGINE_REGISTER(SpeedBoostPopup, "SpeedBoostPopup", UIPanel) {
    RegisterUIPanelFields<SpeedBoostPopup>(type);
    type.Field("adIcon", &SpeedBoostPopup::adIcon);
}

SpeedBoostPopup::SpeedBoostPopup() {
    // Authored buttons find these handlers by text, so the strings must match the scene data.
    RegisterMessage("Show", [this] { Show(); });
    RegisterMessage("OnClickStartBoost", [this] { OnClickStartBoost(); });
}

void SpeedBoostPopup::Show() {
    if (boostActive) return;
    if (adIcon) adIcon->SetActive(true);
    UIPanel::Show();
}

void SpeedBoostPopup::OnClickStartBoost() {
    const engine::Ref<SpeedBoostPopup> self = this;
    AdsManager::ShowRewarded(
        AdVariantReference("RV_SpeedBoost"),
        [self](bool watched) {
            // boostActive is tested again because a boost may have begun between the request and
            // the video's end.
            if (watched && self && !self->boostActive) self->StartBoost();
        },
        "", nullptr);
}

void SpeedBoostPopup::StartBoost() {
    // Set before onSpeedBoostUpdate is raised, so a listener that calls Show is refused.
    boostActive = true;
    Haptics::Play(HapticPreset::MediumImpact);
    if (InterestPoint* point = InterestPoint::lastInterestPointInteracted.get())
        if (UIPanel* screen = point->intrestBaseScreen.get()) screen->HideInstant();
    onSpeedBoostUpdate.Raise(true);
    const engine::Ref<SpeedBoostPopup> self = this;
    TimerManager::StartTimer(kBoostSeconds, [](TimerManager::Timer&) {}, [self] {
        if (!self) return;
        // Cleared before the event, so a listener may open the offer again at once.
        self->boostActive = false;
        onSpeedBoostUpdate.Raise(false);
    });
}
