#include "characters/combat/HealthComponent.h"

ENGINE_REGISTER(HealthComponent, "HealthComponent", CharacterComponent) {
    type.Field("health", &HealthComponent::health);
}
