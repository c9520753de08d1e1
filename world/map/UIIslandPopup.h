// UIIslandPopup: the banner over an island that names the creature to fight there, or shows how
// many creatures of one type the player has tamed, fading in and out. A scene component reached
// through `instance` (the last that woke); the fade runs on scaled time.
#pragma once

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class Animal;
class AnimalType;

class UIIslandPopup : public engine::MonoBehaviour {
public:
    void Awake() override;

    static void ShowFightTarget(Animal* creature);
    static void ShowTypeProgress(AnimalType* type);

    static inline engine::Ref<UIIslandPopup> instance;

    engine::Ref<AnimalType> defaultAnimalType;  // not read by the popup
    float totalFadeTime = 4;
    float totalTimeAtMaxOpacity = 1.5f;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::Image> animalIcon;

private:
    bool TextsPresent() const;
    engine::Routine Fade();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::CoroutineHandle fading;
};
