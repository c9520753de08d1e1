/*
 * Reacts to a matching trigger contact with a tilt and a squash, followed by a return to rest. The
 * contact starts TiltAndSquash, which eases out, waits and then starts Restore; both use EaseTo
 * for the movement. The rest pose is read once in Awake, so later changes to the object's rotation
 * or scale are undone by the next return.
 */
#include "foundation/world/EnvironmentWobble.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using engine::Quaternion;
using engine::Routine;
using engine::Vector3;

ENGINE_REGISTER(EnvironmentWobble, "EnvironmentWobble", engine::MonoBehaviour) {
    type.Field("tiltAngle", &EnvironmentWobble::tiltAngle)
        .Field("duration", &EnvironmentWobble::duration)
        .Field("scalePercentage", &EnvironmentWobble::scalePercentage);
}

void EnvironmentWobble::Awake() {
    restRotation = transform()->rotation();
    restScale = transform()->localScale();
}

void EnvironmentWobble::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->name() != kEnvironmentColliderName) return;
    // Points from the collider to this object. For a collider on the negative x side d is (1, 0,
    // 0), and the default angle gives a z rotation of -30 degrees, leaning towards positive x.
    const Vector3 d = (transform()->position() - other->transform()->position()).normalized();
    // An absolute world rotation: the object's own heading is not kept.
    const Quaternion tilt = Quaternion::Euler(d.z * tiltAngle, 0, -d.x * tiltAngle);
    // The squash is taken from the rest scale, so overlapping contacts do not shrink the object
    // further and further.
    StartCoroutine(TiltAndSquash(tilt, restScale * scalePercentage, duration));
}

Routine EnvironmentWobble::EaseTo(Quaternion rotation, Vector3 scale, float seconds) {
    // Starting from the present pose lets a new contact take over in mid-movement.
    const Quaternion r0 = transform()->rotation();
    const Vector3 s0 = transform()->localScale();
    // A duration of zero skips the loop, and with it the division by zero.
    for (float t = 0; t < seconds; t += engine::Time::deltaTime()) {
        const float f = t / seconds;
        transform()->set_rotation(Quaternion::Lerp(r0, rotation, f));
        transform()->set_localScale(s0 + (scale - s0) * engine::Mathf::Clamp01(f));
        co_yield nullptr;
    }
    // The loop ends before the fraction reaches 1, so the exact target is written here.
    transform()->set_rotation(rotation);
    transform()->set_localScale(scale);
}

Routine EnvironmentWobble::TiltAndSquash(Quaternion tilt, Vector3 squash, float seconds) {
    co_yield EaseTo(tilt, squash, seconds);
    co_yield engine::WaitForSeconds(0.5f);
    StartCoroutine(Restore(seconds));
}

Routine EnvironmentWobble::Restore(float seconds) {
    co_yield EaseTo(restRotation, restScale, seconds);
}
