// PointPath: a polyline through the positions of a list of scene objects, sampled by distance,
// along which a transform is sent at a constant speed facing its direction of travel. The moves
// are tweens of the tween engine, so they run on the scaled game clock. A scene behaviour owned
// by its object; main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/core/Object.h"

class PointPath : public engine::MonoBehaviour {
public:
    struct PathSample {
        engine::Vector3 position;
        engine::Vector3 direction;  // unit length, or zero on a segment without length
    };

    std::vector<engine::Ref<engine::Transform>> points;
    // The length as first measured; -1 until then. It is never measured again, even when the
    // points move.
    float cachedLength = -1.0f;

    // Sum of the distances between consecutive points; 0 with fewer than two points. Points that
    // no longer exist are left out.
    float Length();
    // The point at `distance` along the path (clamped to the path) and the direction of travel there.
    PathSample Sample(float distance);
    engine::Vector3 PositionAt(float distance) { return Sample(distance).position; }

    // Sends the transform along the whole path in Length / speed seconds of game time, after the
    // delay; onComplete at the end. A speed of 0 or less is refused with an error.
    void FollowPath(engine::Transform* transform, float speed, std::function<void()> onComplete = {},
                    float delay = 0.0f);
    // Turns the transform towards the first point and moves it there at the speed.
    void MoveToStart(engine::Transform* transform, float speed, std::function<void()> onComplete = {},
                     float delay = 0.0f);
    void MoveToStartThenFollow(engine::Transform* transform, float speed,
                               std::function<void()> onComplete = {}, float delay = 0.0f);

private:
    std::vector<engine::Vector3> PointPositions() const;
};
