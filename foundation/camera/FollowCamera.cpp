/*
 * Follows a target with a smoothed position and a smoothed look direction, and adds shake and
 * field of view changes on top. Update or FixedUpdate, chosen by useFixedStep, calls Refresh,
 * which damps towards GetDesiredPosition, turns towards the look point and writes the transform
 * once. The smoothed pose is kept apart from the transform, so a shake never feeds back into the
 * following. SnapTo resets that pose at once, while Shake and SetFieldOfView only store values
 * that later refreshes work off.
 */
#include "foundation/camera/FollowCamera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER(FollowCamera::VectorSpace, "FollowCamera.VectorSpace") {
    type.Field("xzAxis", &FollowCamera::VectorSpace::xzAxis)
        .Field("yAxis", &FollowCamera::VectorSpace::yAxis);
}
ENGINE_REGISTER(FollowCamera, "FollowCamera", engine::MonoBehaviour) {
    type.Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("offsetSpace", &FollowCamera::offsetSpace)
        .Field("lookOffset", &FollowCamera::lookOffset)
        .Field("lookOffsetSpace", &FollowCamera::lookOffsetSpace)
        .Field("fieldOfView", &FollowCamera::fieldOfView)
        .Field("fieldOfViewChangeSpeed", &FollowCamera::fieldOfViewChangeSpeed)
        .Field("useFixedStep", &FollowCamera::useFixedStep)
        .Field("speed", &FollowCamera::speed)
        .Field("lookSpeed", &FollowCamera::lookSpeed)
        .Field("freezePosition", &FollowCamera::freezePosition)
        .Field("freezeRotation", &FollowCamera::freezeRotation)
        .Field("useRaycast", &FollowCamera::useRaycast)
        .Field("raycastLayer", &FollowCamera::raycastLayer)
        .Field("raycastRadius", &FollowCamera::raycastRadius);
}

namespace {

struct ShakePreset {
    float duration, amplitude, frequency, priority;
};

// Rows are picked by the numeric value of ShakeSize, so their order must match it, and a new row
// also needs the upper bound in ShakeBySize raised.
constexpr ShakePreset kShakePresets[] = {
    {0.5f, 0.03f, 45, 1},  // SMALL
    {0.65f, 0.1f, 40, 2},  // MEDIUM
    {0.8f, 0.3f, 35, 3},   // LARGE
    {1.0f, 0.45f, 35, 4},  // NUKE
};

}  // namespace

// The horizontal and vertical parts choose their space separately. For a target at (10, 0, 0)
// facing (1, 0, 0), the offset (0, 2, -5) gives (5, 2, 0) with a local xz axis and (10, 2, -5)
// with a world one. Without a target the offset itself is the result.
Vector3 FollowCamera::VectorSpace::Apply(const Transform* followed, Vector3 offset) const {
    if (!followed) return offset;
    Vector3 p = followed->position();
    if (xzAxis == AxisSpace::Local)
        p += followed->right() * offset.x + followed->forward() * offset.z;
    else
        p += Vector3(offset.x, 0, offset.z);
    if (yAxis == AxisSpace::Local)
        p += followed->up() * offset.y;
    else
        p += Vector3(0, offset.y, 0);
    return p;
}

void FollowCamera::Awake() {
    SafeInstancedBehaviour<FollowCamera>::Awake();
    camera_ = GetComponent<engine::Camera>();
}

void FollowCamera::Update() {
    if (!useFixedStep) Refresh(target.get());
}

void FollowCamera::FixedUpdate() {
    if (useFixedStep) Refresh(target.get());
}

// Awake looks only on its own object; this also searches the children, and searches again at each
// call until a camera is found.
engine::Camera* FollowCamera::GetCamera() {
    if (!camera_) camera_ = GetComponentInChildren<engine::Camera>();
    return camera_.get();
}

Vector3 FollowCamera::GetDesiredPosition() const {
    if (!target) return transform()->position();
    const Vector3 p = offsetSpace.Apply(target.get(), offset);
    // raycastLayer is a layer's index, not a mask: layer 8 becomes 256.
    const int mask = 1 << raycastLayer;
    const float r = raycastRadius;
    if (!useRaycast || !engine::Physics::CheckSphere(p, r, mask)) return p;
    engine::RaycastHit hit;
    // When the wanted spot overlaps something, a sphere is dropped from above it to find the
    // surface. With a radius of 0.5 it starts 1 above the spot and travels at most 2, so it ends 1
    // below; a hit places the camera 0.5 above the contact point. Without a hit the spot is kept.
    if (engine::Physics::SphereCast(p + Vector3::up * (2 * r), r, Vector3::down, hit, 4 * r, mask))
        return hit.point + Vector3::up * r;
    return p;
}

void FollowCamera::SnapTo(Transform* followed) {
    if (!followed) return;
    // Writing the smoothed pose as well as the transform keeps the next Refresh from gliding in
    // from the old place.
    smoothedPosition = GetDesiredPosition();
    smoothedRotation =
        Quaternion::LookRotation(lookOffsetSpace.Apply(followed, lookOffset) - smoothedPosition, Vector3::up);
    transform()->SetPositionAndRotation(smoothedPosition, smoothedRotation);
    // Drops a field of view change still under way and stays at the value reached so far.
    targetFieldOfView = fieldOfView;
    if (engine::Camera* cam = GetCamera()) cam->set_fieldOfView(fieldOfView);
}

void FollowCamera::Refresh(Transform* followed) {
    if (!followed) return;
    // Unscaled time keeps the following and turning going while the game's time scale is 0.
    const float du = Time::unscaledDeltaTime();
    // Here speed is SmoothDamp's smoothing time, so a larger value makes the camera follow more
    // slowly.
    if (!freezePosition)
        smoothedPosition = Vector3::SmoothDamp(smoothedPosition, GetDesiredPosition(), smoothVelocity, speed,
                                               Mathf::Infinity, du);
    if (!freezeRotation) {
        const Quaternion goal = Quaternion::LookRotation(
            lookOffsetSpace.Apply(followed, lookOffset) - smoothedPosition, Vector3::up);
        // Each step turns by a share of the remaining angle: 0.02 seconds at a lookSpeed of 5
        // covers a tenth. The clamp stops a long frame from turning past the goal.
        smoothedRotation = Quaternion::Slerp(smoothedRotation, goal, Mathf::Clamp01(du * lookSpeed));
    }
    Vector3 shake = Vector3::zero;
    if (shakeRemaining > 0) {
        // Clamped to a second at most: a longer shake starts its envelope below 1.
        shakeRemaining = Mathf::Clamp(shakeRemaining - du, 0.0f, 1.0f);
        // The swing shrinks in step with the time left: an amplitude of 0.1 over 0.65 seconds
        // peaks at 0.05 when 0.325 seconds remain.
        const float s =
            std::sin(Time::time() * shakeFrequency) * shakeAmplitude * shakeRemaining / shakeDuration;
        shake = {s, s, s};
    }
    // The look rotation comes from the unshaken position: a shake moves the camera without turning it.
    transform()->SetPositionAndRotation(smoothedPosition + shake, smoothedRotation);
    // fieldOfView is the live value and moves a share of the way at each step: from 60 towards 50,
    // 0.02 seconds at a change speed of 5 gives 59. It uses scaled time, so unlike the following
    // it halts at time scale 0.
    fieldOfView +=
        (targetFieldOfView - fieldOfView) * Mathf::Clamp01(Time::deltaTime() * fieldOfViewChangeSpeed);
    if (engine::Camera* cam = GetCamera()) cam->set_fieldOfView(fieldOfView);
}

// A given changeSpeed stays in force for later changes that pass none.
void FollowCamera::SetFieldOfView(float value, std::optional<float> changeSpeed) {
    targetFieldOfView = value;
    if (changeSpeed) fieldOfViewChangeSpeed = *changeSpeed;
}

void FollowCamera::Shake(float duration, float frequency, float amplitude, float priority) {
    // Only a running shake of higher priority holds a new one off: MEDIUM is ignored during LARGE,
    // while a second LARGE restarts it. Once a shake has run out, its priority no longer counts.
    if (shakeRemaining > 0 && shakePriority > priority) return;
    shakeDuration = duration;
    // A duration of 0 ends the running shake, and Refresh then skips the branch that divides by
    // the duration.
    shakeRemaining = duration;
    shakeFrequency = frequency;
    shakeAmplitude = amplitude;
    shakePriority = priority;
}

void FollowCamera::ShakeBySize(ShakeSize size) {
    const int index = static_cast<int>(size);
    // Keeps a value cast from outside the enum from reading past the four presets.
    if (index < 0 || index > 3) return;
    const ShakePreset& preset = kShakePresets[index];
    Shake(preset.duration, preset.frequency, preset.amplitude, preset.priority);
}
