// Relays beside an onboarding step that do the step's own work. OnboardingStepMessageRelay shows
// the step's message with its progress; CollectResourceStep and DepositResourceStep count a
// resource added to or taken from the player's backpack; ReachTargetStep completes when the player
// comes near a target, through its guide arrow. Counters are not saved: a resumed step counts from
// 0 again. Scene components beside the step; main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "production/resources/Resource.h"

class GameOnboardingStep;
class ResourceInventory;

class OnboardingStepMessageRelay : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // -1: no progress bar.
    virtual float GetProgress() const { return -1; }
    virtual void OnStepCompleted() {}
    virtual void OnStepStarted(engine::Transform* target);

    // While the step is not done: the text (the step's message when empty) and the progress.
    void ShowStepMessage(const std::string& text = "");

    engine::Ref<GameOnboardingStep> step;
};

// The shared counting of the two backpack steps.
class ResourceCountStep : public OnboardingStepMessageRelay {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnStepStarted(engine::Transform* target) override;
    float GetProgress() const override;

    ResourceReference resource;
    double amountRequired = 1;
    engine::Ref<engine::Transform> target;
    double counted = 0;

protected:
    virtual void Watch(ResourceInventory& inventory) = 0;
    virtual void Unwatch(ResourceInventory& inventory) = 0;
    // Counts a stack of the step's resource while the step runs.
    bool Counts(const ResourceReference& stackResource) const;
    void CompleteWhenDone();

private:
    std::weak_ptr<ResourceInventory> watched_;
};

class CollectResourceStep : public ResourceCountStep {
protected:
    void Watch(ResourceInventory& inventory) override;
    void Unwatch(ResourceInventory& inventory) override;
};

class DepositResourceStep : public ResourceCountStep {
protected:
    void Watch(ResourceInventory& inventory) override;
    void Unwatch(ResourceInventory& inventory) override;
};

class ReachTargetStep : public OnboardingStepMessageRelay {
public:
    void OnStepStarted(engine::Transform* target) override;

    engine::Ref<engine::Transform> target;
    float distanceTolerance = 2;
};
