#include "characters/combat/HealthComponent.h"

#include <algorithm>

#include "engine/TypeRegistry.h"

ENGINE_REGISTER(HealthComponent, "HealthComponent", CharacterComponent) {
    type.Field("health", &HealthComponent::health).Field("maxHealth", &HealthComponent::maxHealth);
}

namespace {
double Clamp(double value, double max) { return std::clamp(value, 0.0, std::max(0.0, max)); }
}  // namespace

void HealthComponent::SetMaxHealth(double max, bool fill) {
    maxHealth = max;
    if (fill) health = max;
    onValueChanged.Raise();
}

void HealthComponent::RefillHealth() {
    health = maxHealth;
    onValueChanged.Raise();
}

void HealthComponent::SetHealth(double value) {
    health = Clamp(value, maxHealth);
    onValueChanged.Raise();
}

void HealthComponent::Heal(double amount) {
    health = Clamp(health + amount, maxHealth);
    onValueChanged.Raise();
    if (health == maxHealth) onFullyHealed.Raise();
}

float HealthComponent::GetHealthFraction() const {
    return maxHealth > 0 ? static_cast<float>(health / maxHealth) : 0.0f;
}
