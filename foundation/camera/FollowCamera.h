// FollowCamera: the perspective camera rig that follows a target from an offset, looks at a second
// offset point on it, keeps out of the ground by a sphere test, eases its field of view toward a
// requested value and plays camera shakes, a stronger running shake not giving way to a weaker
// one. Following and shakes run on unscaled time (they go on while the game is paused), the shake's
// wave and the field of view on scaled time; every frame, or at every fixed step when chosen.
// A self-registering singleton of its scene; main thread only.
#pragma once

#include <optional>

#include "engine/render/Camera.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/util/RecordJson.h"
#include "foundation/util/SafeInstancedBehaviour.h"

enum class ShakeSize { SMALL = 0, MEDIUM = 1, LARGE = 2, NUKE = 3 };

class FollowCamera : public SafeInstancedBehaviour<FollowCamera> {
public:
    enum class AxisSpace { Global = 0, Local = 1 };

    // The axes in which an offset from the target is read.
    struct VectorSpace {
        AxisSpace xzAxis = AxisSpace::Global;
        AxisSpace yAxis = AxisSpace::Global;

        // The target's position plus the offset, horizontally along the world's or the target's
        // right and forward axes, vertically along the world's or the target's up axis.
        engine::Vector3 Apply(const engine::Transform* target, engine::Vector3 offset) const;
    };

    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    VectorSpace offsetSpace;
    engine::Vector3 lookOffset;
    VectorSpace lookOffsetSpace;
    float fieldOfView = 60;
    float fieldOfViewChangeSpeed = 5;
    bool useFixedStep = false;
    float speed = 5;      // smoothing time of the position spring, seconds
    float lookSpeed = 5;  // rate of the rotation interpolation, per second
    bool freezePosition = false;
    bool freezeRotation = false;
    bool useRaycast = false;
    int raycastLayer = 0;
    float raycastRadius = 0;

    engine::Vector3 smoothedPosition;
    engine::Quaternion smoothedRotation;
    engine::Vector3 smoothVelocity;
    float targetFieldOfView = 0;
    float shakeDuration = 0;
    float shakeRemaining = 0;  // a shake runs while this is above 0
    float shakeAmplitude = 0;
    float shakeFrequency = 0;
    float shakePriority = 0;

    void Awake() override;
    void Start() override { SnapTo(target.get()); }
    void Update() override;
    void FixedUpdate() override;

    // One smoothing step towards the target.
    void Refresh(engine::Transform* followed);
    // Jumps to the desired pose at once and stops any field-of-view change.
    void SnapTo(engine::Transform* followed);
    // Without a change speed the current one is kept.
    void SetFieldOfView(float value, std::optional<float> changeSpeed = std::nullopt);
    // Ignored while a shake of higher priority runs; an equal priority restarts the shake.
    void Shake(float duration, float frequency, float amplitude, float priority);
    void ShakeBySize(ShakeSize size);
    engine::Camera* GetCamera();
    // Where the rig wants to be: the offset point, lifted out of the ground when asked.
    engine::Vector3 GetDesiredPosition() const;

protected:
    engine::Ref<engine::Camera> camera_;
};

FOUNDATION_RECORD_JSON(FollowCamera::VectorSpace)
