// Damage: one hit (a direct amount that may be critical, optional fire, ice and area parts), dealt
// once through Damage::Deal, which applies the attacker's combat stats (life steal, stun, weaken,
// critical hits, double damage), the attacker's own weakening, then the target and the area,
// shows the floating numbers and reports who died. Rolls use the engine's shared Random stream.
// A plain value made by whoever attacks; main thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "characters/combat/HealthComponent.h"
#include "engine/math/Vector.h"

namespace engine {
class Collider;
}

struct DamageResult {
    bool isCritical = false;
    std::vector<HealthComponent*> killed;  // each once, in the order they died
    void AddKilled(HealthComponent* health);
};

class Damage {
public:
    using Type = DamageType;

    Damage() = default;
    explicit Damage(double value) : amount(value) {}

    // attacker and target may each be null; position is the hit point and the area's centre.
    static DamageResult Deal(CharacterBase* attacker, Damage& damage, engine::Vector3 position,
                             HealthComponent* target);

    double amount = 0;
    bool canCrit = true;
    double explosionDamage = 0;
    float explosionRadius = 0;  // 0 or less: no area part
    float explosionChance = 0;
    double fireDamage = 0;      // per second; 0 or less: no fire
    float fireDuration = 0;
    float fireChance = 1;
    double iceValue = 0;        // 0 or less: no ice
    float iceDuration = 0;
    float iceChance = 1;
    std::string source = "weapon";
    bool showNumbers = true;
    bool dealt = false;

    // Shared by every area query; hits past its size are ignored.
    static inline std::array<engine::Collider*, 128> hitBuffer{};

private:
    // The steps of Deal, in its order.
    static void ApplyAttackerStats(CharacterBase* attacker, Damage& damage, HealthComponent* target,
                                   DamageResult& result);
    static void ApplyAttackerWeakening(CharacterBase* attacker, Damage& damage);
    static void HitTarget(CharacterBase* attacker, Damage& damage, HealthComponent* target, DamageResult& result);
    static void HitArea(CharacterBase* attacker, Damage& damage, engine::Vector3 position, DamageResult& result);
};
