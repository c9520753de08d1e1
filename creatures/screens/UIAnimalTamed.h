// UIAnimalTamed and CaptureNotification: the "creature tamed" panel shown when a creature is won
// outside the duel (an overworld capture, a hatched egg), which tames it; and the notice the next
// island scene shows once after a won duel, paying a 20-money bonus. The notice's pending flag is
// the plain stored setting "AnimalCaptureNotification" (1 = pending). UIPanel screens of the
// island scenes; main thread.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class Animal;
class MissionObjective;

class UIAnimalTamed : public UIPanel {
public:
    void Awake() override;

    // Tames the creature at the start level unless it is tamed already.
    void Show(Animal* animal, int startLevel);
    void HideInstant() override;

    // Lower case with the first letter upper-cased; a text shorter than two characters is all
    // upper case.
    static std::string CapitalizeFirst(const std::string& text);

    engine::Ref<engine::Text> animalName;
    engine::Ref<engine::Image> animalIcon;
    engine::Ref<MissionObjective> onCompleteAction;

    static inline engine::Ref<UIAnimalTamed> instance;
};

class CaptureNotification : public UIPanel {
public:
    static constexpr char kPendingKey[] = "AnimalCaptureNotification";
    static constexpr float kBonus = 20;

    void Awake() override;
    void Start() override;
    void Hide() override;
    void HideInstant() override;

    static bool IsPending();
    static void SetPending(int pending);

    static inline engine::Ref<CaptureNotification> Instance;

private:
    void AfterHide();
};
