/*
 * Resolves one hit in a fixed order: attacker's stats, attacker's weakening, direct target, then
 * area. The first two steps rewrite damage.amount in place, and the later ones read the result, so
 * their order decides the numbers. Kills from both the direct and the area part are gathered in
 * one DamageResult. Area queries share the static hitBuffer, whose contents are copied out and
 * cleared before damage is dealt.
 */
#include "characters/combat/Damage.h"

#include <algorithm>
#include <span>

#include "characters/character/CharacterBase.h"
#include "characters/settings/GameSettings.h"
#include "engine/physics/Collider.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/math/Random.h"
#include "engine/text/TextFormat.h"
#include "foundation/effects/FXManager.h"

namespace {

using Effect = StatusEffects::Type;

void ShowNumber(HealthComponent* body, double value) {
    FXManager::ShowFloatingText(body->GetDamageNumberPosition(), engine::Format(value, "n0"),
                                body->GetDamageNumberColor());
}

// A roll of [0, 100] for the percentage chances of the attacker's stats.
float PercentRoll() {
    return engine::Random::Range(0.0f, 100.0f);
}

}  // namespace

// Callers pass a body here only when TakeDamage returned true; the search keeps a body from being
// listed twice.
void DamageResult::AddKilled(HealthComponent* health) {
    if (std::find(killed.begin(), killed.end(), health) == killed.end()) killed.push_back(health);
}

DamageResult Damage::Deal(CharacterBase* attacker, Damage& damage, engine::Vector3 position,
                          HealthComponent* target) {
    DamageResult result;
    // The steps below scale damage.amount in the instance itself, so a second pass would start
    // from an already multiplied amount. A used instance gives an empty result.
    if (damage.dealt) {
        engine::Debug::LogError(
            "You are re-using a Damage() instance, this is not recommended and the damage is not being dealt!");
        return result;
    }

    // Stats need both sides: a hit with no direct target, such as a pure area hit, brings no life
    // steal, stun, weaken or critical roll.
    if (attacker && target) ApplyAttackerStats(attacker, damage, target, result);
    ApplyAttackerWeakening(attacker, damage);
    if (target) HitTarget(attacker, damage, target, result);
    if (damage.explosionRadius > 0) HitArea(attacker, damage, position, result);

    damage.dealt = true;
    return result;
}

// The attacker's combat stats: life steal, stun, weaken, critical hits and double damage.
void Damage::ApplyAttackerStats(CharacterBase* attacker, Damage& damage, HealthComponent* target,
                                DamageResult& result) {
    const Vanto::Stats::StatCollection stats = attacker->GetStats();
    const double lifeSteal = stats.GetPercent("life.steal");
    // Runs before the critical, double and weakening steps, so the healing is a share of the
    // amount as it was passed in.
    if (lifeSteal > 0 && attacker->Health) attacker->Health->Heal(lifeSteal * damage.amount);

    const double stun = stats.GetValue("stun.chance");
    // The chance is on the 0 to 100 scale of the roll: 25 succeeds on rolls up to 25. The stun
    // lasts 2 seconds and carries no strength, hence the value 0.
    if (stun > 0 && stun >= PercentRoll()) target->affects.Apply(attacker, Effect::STUNNED, 2, 0, damage.source);

    const double weaken = stats.GetValue("weaken");
    // This weakens the target for 5 seconds; it matters when that body later attacks and
    // ApplyAttackerWeakening reads it from its health.
    if (weaken > 0) target->affects.Apply(attacker, Effect::WEAKENED, 5, weaken, damage.source);

    bool criticalShown = false;
    if (damage.canCrit) {
        const double chance = stats.GetPercent("critical.chance");
        const double multiplier = stats.GetMultiplier("critical.damage");
        // This stat is read as a fraction, so it is scaled by 100 to meet the roll: 0.2 becomes
        // 20.
        if (chance * 100 >= PercentRoll()) {
            result.isCritical = true;
            damage.amount = multiplier * 10 * damage.amount;
            if (damage.showNumbers) {
                FXManager::ShowFloatingText(target->GetDamageNumberPosition() + engine::Vector3(0, 0.5f, 0),
                                            "CRITICAL HIT", target->GetDamageNumberColor());
                criticalShown = true;
            }
        }
    }

    const double doubleChance = stats.GetValue("double.damage.chance");
    if (doubleChance > 0 && doubleChance >= PercentRoll()) {
        // Doubles whatever the critical step left, so both bonuses can land on one hit. The label
        // moves up to 1.0 when the critical text already occupies 0.5.
        damage.amount *= 2;
        if (damage.showNumbers)
            FXManager::ShowFloatingText(
                target->GetDamageNumberPosition() + engine::Vector3(0, criticalShown ? 1.0f : 0.5f, 0),
                "DOUBLE DPS", target->GetDamageNumberColor());
    }
}

// A weakened attacker deals less.
void Damage::ApplyAttackerWeakening(CharacterBase* attacker, Damage& damage) {
    if (attacker && attacker->Health && attacker->Health->affects.Has(Effect::WEAKENED))
        damage.amount *= 1 - attacker->Health->affects.GetHighestValue(Effect::WEAKENED) / 100;
}

// The target: the damage itself, then fire and ice.
void Damage::HitTarget(CharacterBase* attacker, Damage& damage, HealthComponent* target, DamageResult& result) {
    if (damage.amount > 0) {
        if (target->TakeDamage(damage.amount, attacker, Type::DEFAULT)) result.AddKilled(target);
        if (damage.showNumbers) ShowNumber(target, damage.amount);
    }
    if (damage.fireDamage > 0 && engine::Random::value() <= damage.fireChance) {
        // The effect and the burn share the same source key, which lets an early removal of the
        // effect find and stop its burn. With fireDamage 10 and fireDuration 3, the half-second
        // interval gives 6 ticks of 5.
        target->affects.Apply(attacker, Effect::ON_FIRE, damage.fireDuration, damage.fireDamage, damage.source);
        target->DamageOverTime(attacker, damage.fireDamage, damage.fireDuration, 0.5f, Type::FIRE, damage.source);
    }
    if (damage.iceValue > 0 && engine::Random::value() <= damage.iceChance)
        target->affects.Apply(attacker, Effect::ICED, damage.iceDuration, damage.iceValue, damage.source);
}

// The area around the hit point: every living body in the radius but the attacker's own.
void Damage::HitArea(CharacterBase* attacker, Damage& damage, engine::Vector3 position, DamageResult& result) {
    const GameSettings* settings = GameSettings::instance();
    // The setting is a layer index and the query wants a bit mask: index 8 becomes 256. Without
    // settings all layers are searched.
    const int layerMask = settings ? 1 << settings->layerHitbox : engine::Physics::AllLayers;
    const int count = engine::Physics::OverlapSphereNonAlloc(position, damage.explosionRadius,
                                                             std::span(hitBuffer), layerMask);
    std::vector<HealthComponent*> bodies;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hitBuffer[static_cast<size_t>(i)];
        if (!collider) continue;
        HealthComponent* body = collider->gameObject()->GetComponentInParent<HealthComponent>();
        // The direct hit came first, so a target it killed is left out here, while one that
        // survived can take the area damage as well.
        if (body && !body->IsDead()) bodies.push_back(body);
    }
    // Cleared before any damage is dealt: from here on only the local list is used, so a handler
    // that starts another area hit can reuse the buffer.
    hitBuffer.fill(nullptr);
    if (attacker && attacker->Health)
        if (auto it = std::find(bodies.begin(), bodies.end(), attacker->Health.get()); it != bodies.end())
            bodies.erase(it);
    if (damage.explosionDamage > 0) {
        const float radiusSquared = damage.explosionRadius * damage.explosionRadius;
        for (HealthComponent* body : bodies) {
            // The query finds colliders that touch the sphere, but the body's own position must
            // also lie strictly inside. With radius 3, a body at distance 3.5 whose collider
            // reaches in is skipped, since 12.25 >= 9. Comparing squares avoids a square root.
            if ((body->GetPosition() - position).sqrMagnitude() >= radiusSquared) continue;
            // Rolled separately for each body, so one blast can hurt some and spare others.
            if (engine::Random::value() > damage.explosionChance) continue;
            if (body->TakeDamage(damage.explosionDamage, attacker, Type::EXPLOSION)) result.AddKilled(body);
            if (damage.showNumbers) ShowNumber(body, damage.explosionDamage);
        }
    }
}
