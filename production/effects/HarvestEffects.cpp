/*
 * Spawns harvest and confetti particles and flies a resource label from one point to another. The
 * static calls go through the instance that Awake registers; without one the particles are skipped
 * and a label flight only runs its onDone. A tween moves each label along LabelPosition, then
 * destroys it and reports back.
 */
#include "production/effects/HarvestEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/scheduling/TweenEngine.h"
#include "progression/economy/NumberFormatter.h"

ENGINE_REGISTER(HarvestEffects, "HarvestEffects", FXManager) {
    type.Field("harvestParticle", &HarvestEffects::harvestParticle)
        .Field("confettiParticle", &HarvestEffects::confettiParticle)
        .Field("resourceLabelTemplate", &HarvestEffects::resourceLabelTemplate);
}

namespace {
constexpr float kLabelFlightSeconds = 0.5f;
}

void HarvestEffects::Awake() {
    FXManager::Awake();
    instance = this;
    harvestParticle.Initialize();
    confettiParticle.Initialize();
}

void HarvestEffects::PlayHarvestParticle(engine::Vector3 position) {
    if (HarvestEffects* effects = instance.get()) effects->harvestParticle.Spawn(position);
}

void HarvestEffects::PlayConfetti(engine::Vector3 position) {
    if (HarvestEffects* effects = instance.get()) effects->confettiParticle.Spawn(position);
}

engine::Vector3 HarvestEffects::LabelPosition(engine::Vector3 from, engine::Vector3 to, float arcHeight, float t) {
    // Clamping keeps the label between its two ends. At t = 0.5, s is 0.5 and the lift is the full
    // arcHeight; at t = 0.25, s is 0.15625 and an arc of 2 lifts the label by about 0.94.
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float s = 3 * c * c - 2 * c * c * c;
    return from + (to - from) * s + engine::Vector3::up * (std::sin(s * std::numbers::pi_v<float>) * arcHeight);
}

void HarvestEffects::FlyResourceLabel(const ResourceReference& resource, double amount, engine::Vector3 from,
                                      engine::Vector3 to, float arcHeight, std::function<void()> onDone,
                                      bool useBackpackIcon) {
    HarvestEffects* effects = instance.get();
    // onDone runs at once here, so a caller that waits for the landing carries on without the
    // effect.
    if (!effects || !effects->resourceLabelTemplate) {
        if (onDone) onDone();
        return;
    }
    engine::GameObject* label = engine::Object::Instantiate(effects->resourceLabelTemplate.get());
    label->SetActive(true);
    if (const Resource* definition = resource.GetResource()) {
        if (auto* image = label->GetComponentInChildren<engine::Image>(true))
            image->set_sprite(useBackpackIcon && definition->backPackIcon ? definition->backPackIcon.get()
                                                                          : definition->icon.get());
    }
    if (auto* text = label->GetComponentInChildren<engine::Text>(true))
        text->set_text(NumberFormatter::Format(amount, 2));
    label->transform()->set_position(from);
    // The label may be destroyed during the flight, so both callbacks test this Ref; onDone runs
    // either way.
    engine::Ref<engine::GameObject> flying(label);
    TweenEngine::TweenLinear(
        kLabelFlightSeconds,
        [flying, from, to, arcHeight](float t) {
            if (flying) flying->transform()->set_position(LabelPosition(from, to, arcHeight, t));
        },
        [flying, onDone = std::move(onDone)] {
            if (flying) engine::Object::Destroy(flying.get());
            if (onDone) onDone();
        });
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    // Until the next Awake sets it again, calls find no instance and take the paths without an
    // effect.
    HarvestEffects::instance = {};
});
}  // namespace
