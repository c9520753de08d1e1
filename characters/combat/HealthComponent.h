// HealthComponent: the health of anything that can be hurt: a value kept within 0..maxHealth,
// invincibility, the timed status effects, burns (damage over time on the delayed-action
// scheduler, real time, one per source key) and the events its bars and owners follow. A
// character component; health is never part of the owner's saved record. Main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "characters/combat/StatusEffects.h"
#include "characters/entity/CharacterComponent.h"
#include "engine/math/Color.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "foundation/scheduling/DelayedInvoker.h"

class CharacterBase;

enum class DamageType { DEFAULT = 0, FIRE = 1, ICE = 2, EXPLOSION = 3, POISON = 4 };

class HealthComponent : public CharacterComponent {
public:
    // Keeps the owner and installs the default providers (the owner's position; red numbers
    // one unit above it).
    void SetOwner(SaveableEntity* entity) override;
    // Pending burns end with the component.
    void OnDestroy() override;

    // No clamp: without fill, health may stay above a lowered maximum until the next setter.
    void SetMaxHealth(double max, bool fill);
    void RefillHealth();
    void SetHealth(double value);
    void Heal(double amount);
    // False when refused (already dead, invincible) or when the body survived.
    bool TakeDamage(double amount, CharacterBase* source, DamageType type = DamageType::DEFAULT);
    bool IsDead() const { return health <= 0; }
    float GetHealthFraction() const;
    // Ticks of damagePerSecond × interval; a burn still running for the same source is
    // lengthened at its first per-tick damage.
    void DamageOverTime(CharacterBase* dealer, double damagePerSecond, float duration, float interval,
                        DamageType type, const std::string& source);
    static double ClampValue(double value, double min, double max);

    StatusEffects affects;
    std::function<engine::Vector3()> GetPosition;
    std::function<engine::Color()> GetDamageNumberColor;
    std::function<engine::Vector3()> GetDamageEffectPosition;
    std::function<engine::Vector3()> GetDamageNumberPosition;

    engine::Event<> onDeath;
    engine::Event<> onFullyHealed;
    engine::Event<double, CharacterBase*> onTakeDamage;  // amount, attacker (may be null)
    engine::Event<> onValueChanged;

    bool isInvincible = false;
    double health = 0;
    double maxHealth = 0;
    std::map<std::string, DelayedInvoker::Handle> dotHandles;  // running burns by source key

private:
    // Shared with the scheduled ticks: a tick after the component is gone does nothing.
    std::shared_ptr<HealthComponent*> self_ = std::make_shared<HealthComponent*>(this);
};
