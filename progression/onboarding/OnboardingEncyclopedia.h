// OnboardingEncyclopedia: the first time the encyclopedia's selection list opens, a dark overlay
// opens over a creature card; opening any creature's info ends it for good. A scene object with a
// static instance set when it wakes; main thread.
//
// Saved form: plain stored int "Onboarding.Encyclopedia.Equip" (1 = done, 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/ui/Unmask.h"

class Animal;

class OnboardingEncyclopedia : public engine::MonoBehaviour {
public:
    static constexpr char kEquippedKey[] = "Onboarding.Encyclopedia.Equip";

    void Awake() override;
    void OnDestroy() override;

    static bool IsEquipOnboarded();
    static void MarkEquipOnboarded();
    // Unless done: shows the panel and opens the overlay over the current creature card.
    static void StartSelectionOnboarding();
    void OnInfoOpened(Animal* creature);

    static inline engine::Ref<OnboardingEncyclopedia> Instance;
    engine::Ref<engine::GameObject> reviveGlimmoraSection;
    engine::Ref<engine::GameObject> onboardingPanel;
    engine::Ref<Unmask> maskObj;
};
