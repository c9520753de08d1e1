// FightHealthBar: one side's health bar in the duel: a fill from 1 (full) to 0 (empty) lowered by
// the landed hits of its side, recoloured along its gradient, reporting the death of its side
// when it reaches exactly 0. Also FightSceneTappingFrequency, the player's tap cadence that sets
// the fighter's shot delay. Scene components of the battle scene; scaled clock; main thread.
#pragma once

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"

// A colour gradient over 0..1: linear between the keys, the end colours beyond them.
struct HealthGradient {
    struct Key {
        float time = 0;
        engine::Color color;
    };
    engine::Color Evaluate(float t) const;

    std::vector<Key> keys{{0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}};
};

class FightHealthBar : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    float Fill() const;

    HealthGradient healthGradient;
    bool isPlayer = false;
    engine::Ref<engine::Image> healthBar;

    static inline engine::Event<bool> onDeath;
    static inline engine::Ref<FightHealthBar> playerRef;

private:
    void Lower(float damage);
    void SetFill(float fill);
};

class FightSceneTappingFrequency : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Update() override;

    float minFireRate = 0.6f;
    float maxFireRate = 1.0f;
    float ProjectileDelay = 1.0f;
    float tapTimer = 0;
    int tapCount = 0;

    static inline engine::Ref<FightSceneTappingFrequency> Instance;
};
