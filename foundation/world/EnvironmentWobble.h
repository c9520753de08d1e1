// EnvironmentWobble: tilts and squashes a plant or prop away from the environment collider that
// touches it, holds for half a second of game time and eases back to its rest pose. Every contact
// runs its own sequence (a routine on the scaled frame time); quick contacts overlap and the last
// write of a frame wins. A scene behaviour owned by its object; main thread only.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"
#include "engine/math/Math.h"

class EnvironmentWobble : public engine::MonoBehaviour {
public:
    // Only a collider on an object of exactly this name starts a wobble.
    static constexpr const char* kEnvironmentColliderName = "EnviromentCollider";

    float tiltAngle = 30;  // degrees
    float duration = 0.2f;
    float scalePercentage = 0.8f;
    engine::Quaternion restRotation;  // world
    engine::Vector3 restScale;        // local

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Eases to the tilt and squash over `seconds`, holds 0.5 s, then starts Restore.
    engine::Routine TiltAndSquash(engine::Quaternion tilt, engine::Vector3 squash, float seconds);
    // Eases back to the rest rotation and scale over `seconds`, ending exactly on them.
    engine::Routine Restore(float seconds);

private:
    engine::Routine EaseTo(engine::Quaternion rotation, engine::Vector3 scale, float seconds);
};
