/*
 * Shows the creature selection onboarding until the player has opened a creature's info once.
 * StartSelectionOnboarding works through the static Instance, so Awake must have run first. The
 * info event then leads to OnInfoOpened, which stores the done flag and hides the panel. That flag
 * is shared by both paths: once it is 1, neither does anything more.
 */
#include "progression/onboarding/OnboardingEncyclopedia.h"

#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"

ENGINE_REGISTER(OnboardingEncyclopedia, "OnboardingEncyclopedia", engine::MonoBehaviour) {
    type.Field("reviveGlimmoraSection", &OnboardingEncyclopedia::reviveGlimmoraSection)
        .Field("onboardingPanel", &OnboardingEncyclopedia::onboardingPanel)
        .Field("maskObj", &OnboardingEncyclopedia::maskObj);
}

void OnboardingEncyclopedia::Awake() {
    Instance = this;
    CreatureCard::onInfoOpen.Subscribe(this, [this](Animal* creature) { OnInfoOpened(creature); });
}

void OnboardingEncyclopedia::OnDestroy() {
    // The event is static and can outlive this object, while its handler holds a plain this.
    CreatureCard::onInfoOpen.UnsubscribeAll(this);
}

bool OnboardingEncyclopedia::IsEquipOnboarded() {
    return engine::PlayerPrefs::GetInt(kEquippedKey, 0) == 1;
}

void OnboardingEncyclopedia::MarkEquipOnboarded() {
    engine::PlayerPrefs::SetInt(kEquippedKey, 1);
}

void OnboardingEncyclopedia::StartSelectionOnboarding() {
    if (IsEquipOnboarded()) return;
    OnboardingEncyclopedia* onboarding = Instance.get();
    // The done flag is not touched here, so a later call can still start the step.
    if (!onboarding) {
        engine::Debug::LogError("Couldn't start selection onboarding");
        return;
    }
    if (onboarding->onboardingPanel) onboarding->onboardingPanel->SetActive(true);
    // With no first card the mask keeps its target; a card without a mask target clears it to
    // null.
    if (Unmask* mask = onboarding->maskObj.get())
        if (CreatureCard* card = CreatureCard::FirstCard.get())
            mask->SetTarget(card->onboardingMaskTarget ? card->onboardingMaskTarget->transform() : nullptr);
}

void OnboardingEncyclopedia::OnInfoOpened(Animal*) {
    if (IsEquipOnboarded()) return;
    MarkEquipOnboarded();
    if (onboardingPanel) onboardingPanel->SetActive(false);
}
