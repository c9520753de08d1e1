// HealthComponent: the current health of a damageable entity and its change event. Health is
// never part of the entity's saved record (the component keeps the default save hooks).
#pragma once

#include "characters/entity/CharacterComponent.h"
#include "engine/core/Event.h"

class HealthComponent : public CharacterComponent {
public:
    // Never below 0.
    float health = 100;
    engine::Event<float> onValueChanged;
};
