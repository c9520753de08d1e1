// HealthBar: shows one health component on a slider and two number labels, found above it in the
// hierarchy, set in the scene or bound by code; optionally hidden when the body dies. Follows the
// component's change and death events. A scene component; the creature nameplate derives from
// it. Main thread.
#pragma once

#include "characters/combat/HealthComponent.h"
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}

class HealthBar : public engine::MonoBehaviour {
public:
    enum class BindMode { FIND_IN_PARENT = 0, SET_MANUALLY = 1, SET_BY_CODE = 2 };

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    virtual void Subscribe();
    virtual void SetFill(float fraction);

    void Bind(HealthComponent* value);
    void Unsubscribe();
    // The two numbers, then the fill.
    void Refresh();
    // Each label shows its number with the "n0" format specifier, when it exists.
    void SetHealthText(double value);
    void SetMaxHealthText(double value);
    void HideIfDead();

    BindMode mode = BindMode::FIND_IN_PARENT;
    bool hideWhenDead = false;
    engine::Ref<HealthComponent> health;  // bound in SET_MANUALLY mode
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> healthNumber;
    engine::Ref<engine::Text> maxHealthNumber;
    engine::Ref<HealthComponent> boundHealth;

private:
    engine::SubscriptionId changeSubscription_ = 0;
    engine::SubscriptionId deathSubscription_ = 0;
};
