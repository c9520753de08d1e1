// HealthComponent: the health of anything that can be hurt, kept within 0..maxHealth, and the
// events its bars and owners follow. A character component; health is never part of the owner's
// saved record. Main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"
#include "engine/Event.h"

class HealthComponent : public CharacterComponent {
public:
    // No clamp: without fill, health may stay above a lowered maximum until the next setter.
    void SetMaxHealth(double max, bool fill);
    void RefillHealth();
    void SetHealth(double value);
    void Heal(double amount);
    bool IsDead() const { return health <= 0; }
    // health / maxHealth; 0 without a maximum.
    float GetHealthFraction() const;

    engine::Event<> onDeath;
    engine::Event<> onFullyHealed;
    engine::Event<> onValueChanged;

    double health = 0;
    double maxHealth = 0;
};
