/*
 * Turns landed hits into the fill and colour of a bar image, and mouse taps into the fighter's
 * shot delay. Both bars hear the same static events and filter on isPlayer, so one hit lowers one
 * side. Lower goes through SetFill and then raises onDeath, which the fight manager listens to.
 * The tap component shares nothing with the bars; it publishes ProjectileDelay each frame for the
 * shot code to read.
 */
#include "creatures/duel/FightHealthBar.h"

#include <algorithm>

#include "creatures/duel/DuelState.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Engine.h"

// Keys must be in ascending time order, because the first key at or after t closes the segment.
// With the default red and green keys, t = 0.25 gives (0.75, 0.25, 0, 1).
engine::Color HealthGradient::Evaluate(float t) const {
    if (keys.empty()) return {1, 1, 1, 1};
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        const float f = span > 0 ? (t - a.time) / span : 1;
        return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
    return keys.back().color;
}

void FightHealthBar::Awake() {
    if (isPlayer) playerRef = this;
    DuelState::onEnemyHit.Subscribe(this, [this](float damage) {
        if (isPlayer) return;
        engine::Debug::Log("on enemy hit!");
        Lower(damage);
    });
    DuelState::onPlayerHit.Subscribe(this, [this](float damage) {
        if (isPlayer) Lower(damage);
    });
    // The value replaces the player's fill instead of being subtracted, and it bypasses Lower, so
    // even 0 raises no death.
    DuelState::onLeagueStarterDamage.Subscribe(this, [this](float value) {
        if (isPlayer) SetFill(value);
    });
}

void FightHealthBar::OnDestroy() {
    DuelState::onEnemyHit.UnsubscribeAll(this);
    DuelState::onPlayerHit.UnsubscribeAll(this);
    DuelState::onLeagueStarterDamage.UnsubscribeAll(this);
}

float FightHealthBar::Fill() const { return healthBar ? healthBar->fillAmount() : 0.0f; }

void FightHealthBar::SetFill(float fill) {
    if (!healthBar) return;
    healthBar->set_fillAmount(std::clamp(fill, 0.0f, 1.0f));
    healthBar->set_color(healthGradient.Evaluate(healthBar->fillAmount()));
}

void FightHealthBar::Lower(float damage) {
    SetFill(Fill() - damage);
    // The clamp in SetFill makes the exact comparison work: 0.05 less a hit of 0.1 is stored as 0.
    if (Fill() == 0) onDeath.Raise(isPlayer);
}

void FightSceneTappingFrequency::Awake() { Instance = this; }

void FightSceneTappingFrequency::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        ++tapCount;
        tapTimer = 0;
    }
    tapTimer += engine::Time::deltaTime();
    // Ten taps with the last 0.2 s ago give 10 / 0.2 / 100 = 0.5, so the default rates yield a
    // delay of 1.0 - 0.4 * 0.5 = 0.8 s.
    float cadence = tapTimer > 0 ? static_cast<float>(tapCount) / tapTimer / 100.0f : (tapCount > 0 ? 1.0f : 0.0f);
    cadence = std::clamp(cadence, 0.0f, 1.0f);
    ProjectileDelay = maxFireRate + (minFireRate - maxFireRate) * cadence;
}

ENGINE_REGISTER(FightHealthBar, "Glimmora.FightHealthBar", engine::MonoBehaviour) {
    type.Field("isPlayer", &FightHealthBar::isPlayer).Field("healthBar", &FightHealthBar::healthBar);
}
ENGINE_REGISTER(FightSceneTappingFrequency, "Glimmora.FightSceneTappingFrequency", engine::MonoBehaviour) {
    type.Field("minFireRate", &FightSceneTappingFrequency::minFireRate)
        .Field("maxFireRate", &FightSceneTappingFrequency::maxFireRate);
}

namespace {
// A new run starts with no one listening for a bar that empties.
ENGINE_RUN_RESET([] {
    FightHealthBar::onDeath.Clear();
});
}  // namespace
