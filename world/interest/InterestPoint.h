// InterestPoint: a walk-in spot of an island. When the player's collector volume (the collider
// named "Collector") enters its trigger, it shows its world marker and its screen, plays the world
// sound, clears its first-visit onboarding arrow and runs its own hook; leaving hides the screen
// (the marker stays). The fishing spot and the zoo are interest points; so is the multiplier point
// here, which opens the coin-multiplier offer once and is gone for good after that.
// Stored: plain "<object name>.ArrowOnboarded" (int, 1 once entered) and, for the multiplier point,
// the encrypted "MultiplierInterestPoint_<id>_Used" (int, 1 once used). Scene components; main
// thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ui/UIPanel.h"

namespace engine {
class Collider;
}

class InterestPoint : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollectorName = "Collector";
    static constexpr const char* kArrowSuffix = ".ArrowOnboarded";

    void Awake() override;
    void OnTriggerExit(engine::Collider* other) override;
    void Start() override;
    // The base writes the log line "player entered".
    virtual void OnPlayerEntered(engine::GameObject* entering);
    void OnTriggerEnter(engine::Collider* other) override;

    bool IsArrowOnboarded() const;
    void SetArrowOnboarded(int value) const;

    // The point the player entered last; read by the speed-boost offer.
    static inline engine::Ref<InterestPoint> lastInterestPointInteracted;

    engine::Ref<engine::GameObject> intrestUI;
    engine::Ref<UIPanel> intrestBaseScreen;
    bool onboardWithArrow = false;

protected:
    static bool IsCollector(const engine::Collider* other);
    // The base wake step: the world marker starts hidden.
    void HideMarker() const;
    // The base start step: the onboarding arrow over a point not yet visited.
    void ShowArrowUnlessOnboarded() const;
};

class MultiplierInterestPoint : public InterestPoint {
public:
    static std::string UsedKey(float id);

    // Replaces the base wake step: a used point removes itself before it is seen.
    void Awake() override;
    void Start() override;
    void OnPlayerEntered(engine::GameObject* entering) override;

    bool IsUsed() const;
    void SetUsed(int value) const;
    // Authoring: a fresh id from [10000, 9999999).
    void GenerateId();

    float id = -1;
    int multiplier = 2;
};

template <class T>
void RegisterInterestPointFields(engine::TypeInfo& type) {
    type.Field<T, engine::Ref<engine::GameObject>>("intrestUI", &T::intrestUI)
        .template Field<T, engine::Ref<UIPanel>>("intrestBaseScreen", &T::intrestBaseScreen)
        .template Field<T, bool>("onboardWithArrow", &T::onboardWithArrow);
}
