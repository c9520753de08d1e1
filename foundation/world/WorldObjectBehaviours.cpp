/*
 * Holds the start-up and per-frame steps of small scene behaviours, each acting on its own object.
 * Timers and motion advance by Time::deltaTime, so they follow game time and not the frame count.
 * The types meet in one place: when its time runs out, TimedParticleStop disables a StraightMover
 * on the same object.
 */
#include "foundation/world/WorldObjectBehaviours.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "platform_client/startup/GameTimeTracker.h"

using engine::Random;
using engine::Time;
using engine::Vector3;

ENGINE_REGISTER(TimedParticleStop, "TimedParticleStop", engine::MonoBehaviour) {
    type.Field("effectDuration", &TimedParticleStop::effectDuration);
}
ENGINE_REGISTER(RandomRotation, "RandomRotation", engine::MonoBehaviour) {
    type.Field("min", &RandomRotation::min).Field("max", &RandomRotation::max);
}
ENGINE_REGISTER(DestroyWhenChildless, "DestroyWhenChildless", engine::MonoBehaviour) {}
ENGINE_REGISTER(GameTimeStarter, "GameTimeStarter", engine::MonoBehaviour) {}
ENGINE_REGISTER(SwayMotion, "SwayMotion", engine::MonoBehaviour) {
    type.Field("swayAmount", &SwayMotion::swayAmount).Field("swaySpeed", &SwayMotion::swaySpeed);
}
ENGINE_REGISTER(StraightMover, "StraightMover", engine::MonoBehaviour) {
    type.Field("speed", &StraightMover::speed)
        .Field("rotation", &StraightMover::rotation)
        .Field("axis", &StraightMover::axis)
        .Field("gravity", &StraightMover::gravity);
}
ENGINE_REGISTER(TriggerFader, "TriggerFader", engine::MonoBehaviour) {
    type.Field("fadeIn", &TriggerFader::fadeIn)
        .Field("fadeOut", &TriggerFader::fadeOut)
        .Field("minMaxFade", &TriggerFader::minMaxFade);
}

void TimedParticleStop::Update() {
    // Zero or less means the stop has already run, so it happens once per enable. From 2.5 with
    // frames of 0.5 s, the fifth update reaches 0 and stops the effect.
    if (remainingTime <= 0) return;
    remainingTime -= Time::deltaTime();
    if (remainingTime > 0) return;
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Stop(true);
    if (auto* mover = GetComponent<StraightMover>()) mover->set_enabled(false);
}

void RandomRotation::Start() {
    // With the default bounds x and z stay 0 and only the turn about y varies.
    const float x = Random::Range(min.x, max.x);
    const float y = Random::Range(min.y, max.y);
    const float z = Random::Range(min.z, max.z);
    transform()->set_eulerAngles({x, y, z});
}

void DestroyWhenChildless::Update() {
    // An object that has no children to begin with goes on its first update.
    if (transform()->childCount() == 0) engine::Object::Destroy(gameObject());
}

void GameTimeStarter::Start() {
    KorrinSDK::GameTimeTracker::InitializePlatform();
}

void SwayMotion::Update() {
    elapsed += Time::deltaTime();
    const float phase = elapsed * swaySpeed;
    // Computed from the base position each time, so rounding does not build up into drift. The
    // axes run at one, two and half the phase, so the path repeats after a phase of 4π.
    transform()->set_position(
        basePosition + Vector3(std::sin(phase), std::sin(phase * 2), std::sin(phase * 0.5f)) * swayAmount);
}

void StraightMover::Start() {
    const float x = Random::Range(0.0f, 360.0f);
    const float y = Random::Range(0.0f, 360.0f);
    const float z = Random::Range(0.0f, 360.0f);
    // With the default factors (0, 0, 1), a draw of (100, 200, 300) becomes (0, 0, 300): a roll
    // about z, which leaves the default direction of travel unchanged.
    swp = Vector3::Scale({x, y, z}, rotation);
    transform()->set_localEulerAngles(swp);
}

void StraightMover::Update() {
    transform()->Translate(axis * (speed * Time::deltaTime()), engine::Space::Self);
}
