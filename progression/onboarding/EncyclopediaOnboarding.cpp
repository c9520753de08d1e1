/*
 * Gates two onboarding steps on stored integers, where 1 means done. The achievements start stores
 * its flag itself, so later calls return early. The encyclopedia start only reads its flag and
 * shows the panel again at each call until 1 is stored; it needs Awake to have set the instance.
 */
#include "progression/onboarding/EncyclopediaOnboarding.h"

#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"

void AchievementsOnboarding::TryStartOnboarding() {
    if (engine::PlayerPrefs::GetInt(kShownKey, 0) == 1) return;
    engine::PlayerPrefs::SetInt(kShownKey, 1);
    ++starts;
}

void OnboardingEncyclopedia::Awake() { instance = this; }

void OnboardingEncyclopedia::StartSelectionOnboarding() {
    if (engine::PlayerPrefs::GetInt(kEquippedKey, 0) == 1) return;
    OnboardingEncyclopedia* onboarding = instance.get();
    if (!onboarding) {
        engine::Debug::Log("Couldn't start selection onboarding");
        return;
    }
    if (onboarding->onboardingPanel) onboarding->onboardingPanel->SetActive(true);
    // Without a first card the earlier highlight stays.
    if (CreatureCard* card = CreatureCard::FirstCard.get()) onboarding->highlighted = card->onboardingMaskTarget;
}

ENGINE_REGISTER(OnboardingEncyclopedia, "OnboardingEncyclopedia", engine::MonoBehaviour) {
    type.Field("onboardingPanel", &OnboardingEncyclopedia::onboardingPanel);
}
