// OrientationFrame: measures a transform's velocity and its pitch and yaw rates from one frame to
// the next, and keeps smoothed copies of both. Its owner calls Sample once per frame; the raw
// measure uses the engine's smoothed frame time and the smoothing the scaled frame time. A plain
// object owned by the behaviour that samples it; main thread only.
#pragma once

#include "engine/math/Math.h"
#include "engine/core/Object.h"

class OrientationFrame {
public:
    OrientationFrame(engine::Transform* transform, float smoothing);

    engine::Ref<engine::Transform> transform;
    float smoothing = 0;
    engine::Vector3 lastPosition, lastForward, lastUp, lastRight;
    engine::Vector3 rawVelocity;     // units per second
    engine::Vector2 rawAngularRate;  // pitch rate (x) and yaw rate (y), radians per second
    engine::Vector3 Velocity;        // smoothed
    engine::Vector2 AngularRate;     // smoothed

    void Capture();
    void Sample();
    void Reset();

    // The angle in radians of p relative to c about the axis, positive in the direction that turns
    // c towards axis × c; negated when flip is set.
    static float SignedAngle(bool flip, engine::Vector3 p, engine::Vector3 c, engine::Vector3 axis);
};
