/*
 * Holds the health value and funnels changes through setters that raise onValueChanged. Burns are
 * repeating scheduled calls back into TakeDamage, stored in dotHandles by source so that they can
 * be lengthened, stopped by the status effects or cancelled on destruction. Scheduled calls reach
 * the component through the shared self_ cell, which OnDestroy empties.
 */
#include "characters/combat/HealthComponent.h"

#include <algorithm>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/core/Transform.h"
#include "foundation/audio/SimpleSoundManager.h"

ENGINE_REGISTER(HealthComponent, "HealthComponent", CharacterComponent) {
    type.Field("isInvincible", &HealthComponent::isInvincible)
        .Field("health", &HealthComponent::health)
        .Field("maxHealth", &HealthComponent::maxHealth);
}

void HealthComponent::SetOwner(SaveableEntity* entity) {
    CharacterComponent::SetOwner(entity);
    engine::Ref<SaveableEntity> owned = entity;
    auto ownerPosition = [owned] {
        SaveableEntity* e = owned.get();
        // Once the owner is gone, the position providers fall back to the zero vector, with the
        // offset ones giving one unit above it.
        return e ? e->GetTransform()->position() : engine::Vector3::zero;
    };
    GetPosition = ownerPosition;
    GetDamageNumberColor = [] { return engine::Color(1, 0, 0, 1); };
    GetDamageEffectPosition = [ownerPosition] { return ownerPosition() + engine::Vector3::up; };
    GetDamageNumberPosition = [ownerPosition] { return ownerPosition() + engine::Vector3::up; };
    std::weak_ptr<HealthComponent*> weak = self_;
    // Called by the status effects when a fire effect is taken away early. A source without a
    // stored burn is ignored.
    affects.endBurn = [weak](const std::string& source) {
        auto self = weak.lock();
        if (!self || !*self) return;
        auto& handles = (*self)->dotHandles;
        if (auto it = handles.find(source); it != handles.end()) {
            it->second.Cancel();
            handles.erase(it);
        }
    };
}

void HealthComponent::OnDestroy() {
    *self_ = nullptr;
    for (auto& [source, handle] : dotHandles) handle.Cancel();
    dotHandles.clear();
}

double HealthComponent::ClampValue(double value, double min, double max) {
    // std::clamp is undefined when the upper bound is below the lower one, so a negative maximum
    // is raised to min: with bounds 0 and -5 the result is 0.
    return std::clamp(value, min, std::max(min, max));
}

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
    health = ClampValue(value, 0, maxHealth);
    onValueChanged.Raise();
}

void HealthComponent::Heal(double amount) {
    health = ClampValue(health + amount, 0, maxHealth);
    onValueChanged.Raise();
    // Exact comparison works because clamping returns maxHealth itself. Healing a body that is
    // already full raises the event again.
    if (health == maxHealth) onFullyHealed.Raise();
}

bool HealthComponent::TakeDamage(double amount, CharacterBase* source, DamageType) {
    if (health <= 0 || isInvincible) return false;
    // The upper limit matters after a maximum was lowered: health 80 with maximum 50, hit for 10,
    // ends at 50, not 70.
    health = std::min(std::max(0.0, health - amount), maxHealth);
    onValueChanged.Raise();
    // Reports the amount asked for, not the health lost: a hit of 20 on 5 health reports 20.
    onTakeDamage.Raise(amount, source);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayCombatHit();
    if (health <= 0) onDeath.Raise();
    // Read again after the handlers ran, so a death handler that refills health makes this return
    // false.
    return health <= 0;
}

float HealthComponent::GetHealthFraction() const {
    return maxHealth == 0 ? 0.0f : static_cast<float>(health / maxHealth);
}

void HealthComponent::DamageOverTime(CharacterBase* dealer, double damagePerSecond, float duration,
                                     float interval, DamageType type, const std::string& source) {
    if (interval <= 0) return;
    const int ticks = static_cast<int>(std::floor(duration / interval));
    if (ticks <= 0) return;
    // Spreads the whole damage over the whole ticks: 10 per second for 2.2 s at 0.5 s gives 4
    // ticks of 5.5, 22 in all.
    const double perTick = duration * damagePerSecond / ticks;
    // Finished burns are dropped first, so the lookup below can only find one that is still
    // scheduled.
    std::erase_if(dotHandles, [](const auto& entry) { return !entry.second.IsScheduled(); });
    if (auto it = dotHandles.find(source); it != dotHandles.end()) {
        it->second.AddRepeats(ticks);
        return;
    }
    std::weak_ptr<HealthComponent*> weak = self_;
    engine::Ref<CharacterBase> attacker = dealer;
    dotHandles[source] = DelayedInvoker::ScheduleWithHandle(
        [weak, attacker, perTick, type] {
            if (auto self = weak.lock(); self && *self) (*self)->TakeDamage(perTick, attacker.get(), type);
        },
        interval, ticks);
}
