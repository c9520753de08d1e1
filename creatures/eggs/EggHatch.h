// Eggs and hatching. An egg lies in an island scene; walking into it offers a hatch (EggPrompt),
// the prompt opens the hatch popup (HatchPopup) and its open button starts the hatch. One egg
// hatches at a time: the heads-up button (EggHatchButton) counts the hatch down on the wall clock
// and, at zero, reveals and tames the creature the egg held or shows the empty-egg popup.
//
// Saved: secure ints "egg.<id>.pendingOpen" and "egg.<id>.finished" (1 = true) per egg, the id
// printed as a number; plain "egg.onboarded" (int), and the hatch in progress, owned by the
// button: "egg.hatchingAnEgg" (int), "egg.hatchingAnimalType" (text, "empty_egg"),
// "egg.hatchingAnimalLvl" (int, 1), "EggHatchStartTime" (local time "yyyy-MM-dd HH:mm:ss",
// invariant culture) and "EggHatchDuration" (float seconds).
// Scene components and UIPanel screens of the island scenes; main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class Animal;

class EggHatch : public engine::MonoBehaviour {
public:
    static constexpr char kOnboardedKey[] = "egg.onboarded";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void StartHatching();
    void MarkFinishedAndSync();
    void AssignRandomId();

    bool PendingOpen() const;
    void SetPendingOpen(bool pending) const;
    bool Finished() const;
    void SetFinished(bool finished) const;
    static bool Onboarded();
    static void SetOnboarded(bool onboarded);
    std::string IdText() const;

    float id = 0;
    static inline engine::Event<EggHatch*> onEggStartedHatching;
    engine::Event<> onClickHatch;
    engine::Ref<engine::GameObject> onboardingWorldSpaceUI;
    float _hatchDuration = 60;
    engine::Ref<engine::GameObject> egg;
    engine::Ref<engine::ParticleSystem> onCollectParticles;
    bool containsAnimal = false;
    engine::Ref<Animal> unlockAnimal;
    int animalUnlockLevel = 1;
};

class EggPrompt : public UIPanel {
public:
    // The button actions are reachable by name, so the authored buttons call them.
    EggPrompt();
    void Awake() override;

    // Nothing while another egg hatches.
    void Offer(EggHatch* egg);
    void Show() override;
    void Hide() override;
    void OnClickEggPrompt();

    engine::Ref<EggHatch> currentEgg;

    static inline engine::Ref<EggPrompt> Instance;
};

class HatchPopup : public UIPanel {
public:
    HatchPopup();
    void Awake() override;

    void Open(EggHatch* egg);
    void OnClickOpenHatch();
    void Close();

    engine::Ref<EggHatch> currentEgg;

    static inline engine::Ref<HatchPopup> Instance;
};

class EggHatchButton : public engine::MonoBehaviour {
public:
    static constexpr char kHatchingKey[] = "egg.hatchingAnEgg";
    static constexpr char kAnimalTypeKey[] = "egg.hatchingAnimalType";
    static constexpr char kAnimalLevelKey[] = "egg.hatchingAnimalLvl";
    static constexpr char kStartTimeKey[] = "EggHatchStartTime";
    static constexpr char kDurationKey[] = "EggHatchDuration";
    static constexpr char kEmptyEgg[] = "empty_egg";
    static constexpr char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";

    EggHatchButton();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshTimer();
    void OnEggStartedHatching(EggHatch* egg);
    void OnClickHatchFinished();

    static bool HatchingAnEgg();
    static void SetHatchingAnEgg(bool hatching);
    static std::string HatchingAnimalType();
    static void SetHatchingAnimalType(const std::string& id);
    static int HatchingAnimalLvl();
    static void SetHatchingAnimalLvl(int level);
    // "mm:ss" with the total minutes, so an hour or more still reads right.
    static std::string FormatRemaining(double seconds);

    engine::Ref<engine::CanvasGroup> eggDisplay;
    engine::Ref<engine::Button> hatchbtn;
    engine::Ref<engine::Text> remainingText;
    engine::DateTime startTime;
    double activeDuration = 0;
    std::string startTimeText;
    float storedDuration = 0;
    double remainingSeconds = 0;

private:
    void ReadStoredHatch();
    void StoreStartTime();
};
