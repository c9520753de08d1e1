/*
 * Compares the transform's pose with the one stored by the previous call. Sample has to measure
 * before Capture overwrites that stored pose, and it smooths last. Reset stores the current pose
 * too, so a jump made before it is not measured as speed.
 */
#include "foundation/util/OrientationFrame.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

using engine::Vector2;
using engine::Vector3;

OrientationFrame::OrientationFrame(engine::Transform* transform_, float smoothing_)
    : transform(transform_), smoothing(smoothing_) {
    Capture();
    // One unit behind: the first measure reads as a forward move of one unit.
    if (transform) lastPosition = transform->position() - transform->forward();
}

void OrientationFrame::Capture() {
    if (!transform) return;
    lastPosition = transform->position();
    lastForward = transform->forward();
    lastUp = transform->up();
    lastRight = transform->right();
}

void OrientationFrame::Sample() {
    if (!transform) return;
    const float dt = engine::Time::smoothDeltaTime();
    // With no frame time the raw rates keep their last values, and the smoothing below still uses
    // them.
    if (dt > 0) {
        rawVelocity = (transform->position() - lastPosition) / dt;
        rawAngularRate.x = SignedAngle(false, lastUp, transform->up(), transform->right()) / dt;
        rawAngularRate.y = SignedAngle(false, lastForward, transform->forward(), transform->up()) / dt;
    }
    Capture();
    // The share of the gap closed in this frame: smoothing 5 at 0.02 s closes a tenth, and a
    // product of 1 or more copies the raw value.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * smoothing);
    Velocity = Velocity + (rawVelocity - Velocity) * k;
    AngularRate = AngularRate + (rawAngularRate - AngularRate) * k;
}

void OrientationFrame::Reset() {
    Capture();
    rawVelocity = Vector3::zero;
    rawAngularRate = Vector2::zero;
    Velocity = Vector3::zero;
    AngularRate = Vector2::zero;
}

// Takes the sine part along axis × c and the cosine part along c with its axis component removed,
// so the axis must have unit length. With axis +y, c = +z and p = +x the result is +π/2.
float OrientationFrame::SignedAngle(bool flip, Vector3 p, Vector3 c, Vector3 axis) {
    const float angle = std::atan2(Vector3::Dot(p, Vector3::Cross(axis, c)),
                                   Vector3::Dot(p, Vector3::Cross(axis, Vector3::Cross(c, axis))));
    return flip ? -angle : angle;
}
