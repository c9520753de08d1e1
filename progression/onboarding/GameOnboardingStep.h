// The onboarding path: GameOnboardingStep is one step placed in the scene (an id, a message for the
// onboarding message panel, a link to the next step), OnboardingManager the scene's registry of
// steps that saves which are started and completed, begins the running ones again when the scene
// starts and begins the first step by itself when asked to. Relays beside a step do the step's own
// work (OnboardingStepRelays.h). Scene components; messages wait on real time; main thread.
//
// Saved form: SaveStore "onboarding" . "steps" = [{"type": id, "isStarted": bool, "isCompleted":
// bool}, ...] in the registry's list order; nothing saved reads as "{}", which loads no step.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

class GameOnboardingStep;

class OnboardingStepReference : public Vanto::Core::BaseBehaviourTypeReference<GameOnboardingStep> {
public:
    OnboardingStepReference() = default;
    explicit OnboardingStepReference(std::string id) : BaseBehaviourTypeReference(std::move(id)) {}
};

class GameOnboardingStep : public Vanto::Core::BaseBehaviourType {
public:
    void LoadFromJson(const engine::Json& node) override;
    engine::Json SaveToJson() override;
    // Running to done: raises onCompleted, hides the message, begins the next step when chained.
    // Ignored unless running.
    virtual void Complete();
    // New (or running: begun again) to running: raises onStarted with the target and shows the
    // message 1 second later. Ignored once done.
    virtual void Begin(engine::Transform* target = nullptr);

    void ShowMessage();
    // An empty text leaves the panel's message as it is.
    void SetMessageText(const std::string& text);
    bool IsRunning() const { return isStarted && !isCompleted; }

    std::string uiMessage;
    bool automaticNextStep = false;
    OnboardingStepReference nextStep;
    bool debug = false;
    engine::Event<engine::Transform*> onStarted;
    engine::Event<> onCompleted;
    bool isStarted = false;
    bool isCompleted = false;
};

class OnboardingManager : public Vanto::Core::BehaviourTypeRegistry<GameOnboardingStep> {
public:
    static constexpr const char* kSaveSection = "onboarding";
    static constexpr const char* kSaveKey = "steps";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // An array of saved steps; anything else loads nothing.
    void LoadFromJson(const engine::Json& node) override;
    engine::Json ToJson() override;
    void Load() override;
    void Save() override;

    // No registered step is incomplete.
    static bool IsOnboardingComplete();

    bool automaticallyBeginOnboarding = false;
    OnboardingStepReference firstStep;
    engine::Ref<GameOnboardingStep> firstStepMain;
};
