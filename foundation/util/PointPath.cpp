/*
 * Treats the existing points as a polyline measured by distance. Length caches the total, Sample
 * turns a distance into a position and direction, and FollowPath drives Sample from a tween.
 * MoveToStart is a separate straight tween to the first existing point, and MoveToStartThenFollow
 * chains the two through the completion callback. The tweens outlive the calls that start them, so
 * their callbacks hold handles and check them before use.
 */
#include "foundation/util/PointPath.h"

#include <string>

#include "engine/diag/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/TweenEngine.h"

using engine::Ref;
using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER(PointPath, "PointPath", engine::MonoBehaviour) {
    type.Field("points", &PointPath::points);
}

namespace {

constexpr float kShortestSegment = 0.00001f;

// Points closer together than the shortest segment give a zero direction, which avoids dividing by
// a length near zero.
Vector3 UnitOrZero(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const float length = d.magnitude();
    return length > kShortestSegment ? d / length : Vector3::zero;
}

bool CheckMove(const char* operation, const Transform* transform, float speed) {
    if (!transform) {
        engine::Debug::LogError(std::string("PointPath.") + operation + ": no transform to move");
        return false;
    }
    // Written as a negated comparison so that NaN is refused as well; the callers divide by speed.
    if (!(speed > 0.0f)) {
        engine::Debug::LogError(std::string("PointPath.") + operation + ": speed must be above 0, got " +
                                std::to_string(speed));
        return false;
    }
    return true;
}

}  // namespace

std::vector<Vector3> PointPath::PointPositions() const {
    std::vector<Vector3> positions;
    positions.reserve(points.size());
    for (const Ref<Transform>& point : points)
        if (point) positions.push_back(point->position());
    return positions;
}

float PointPath::Length() {
    // Exact comparison is sound here, since -1 is assigned as a marker and a sum of distances is
    // never negative.
    if (cachedLength != -1.0f) return cachedLength;
    const std::vector<Vector3> positions = PointPositions();
    float length = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) length += Vector3::Distance(positions[i - 1], positions[i]);
    cachedLength = length;
    return length;
}

PointPath::PathSample PointPath::Sample(float distance) {
    const float length = Length();
    const std::vector<Vector3> positions = PointPositions();
    if (positions.empty()) return {Vector3::zero, Vector3::zero};
    if (positions.size() == 1) return {positions.front(), Vector3::zero};
    // The clamp uses the cached length, while the walk below uses the points' present positions.
    const float h = engine::Mathf::Clamp(distance, 0.0f, length);
    float before = 0.0f;
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        const float segment = Vector3::Distance(positions[i], positions[i + 1]);
        // With points at x = 0, 3 and 7, distance 5 passes the first segment (before becomes 3)
        // and lands 2 into the second, at x = 5. Distance 3 satisfies the first segment, so a
        // corner reports the direction of arrival.
        if (h <= before + segment) {
            const Vector3 direction = UnitOrZero(positions[i], positions[i + 1]);
            return {positions[i] + direction * (h - before), direction};
        }
        before += segment;
    }
    // Reached when the points have moved closer since Length was cached: with 10 cached, a present
    // length of 7 and distance 9, the walk runs out and the end point is returned.
    const size_t last = positions.size() - 1;
    return {positions[last], UnitOrZero(positions[last - 1], positions[last])};
}

void PointPath::FollowPath(Transform* transform, float speed, std::function<void()> onComplete, float delay) {
    if (!CheckMove("FollowPath", transform, speed)) return;
    // The length is fixed for the whole move and sets both the duration and the distance sampled:
    // length 10 at speed 4 takes 2.5 s, and v = 0.5 samples distance 5.
    const float length = Length();
    Ref<PointPath> path = this;
    Ref<Transform> moved = transform;
    TweenEngine::StartTween(
        length / speed, delay, TweenEasing::LINEAR,
        [path, moved, length](float v) {
            if (!path || !moved) return;
            const PathSample sample = path->Sample(length * v);
            moved->set_position(sample.position);
            moved->LookAt(sample.position + sample.direction, Vector3::up);
        },
        std::move(onComplete));
}

void PointPath::MoveToStart(Transform* transform, float speed, std::function<void()> onComplete,
                            float delay) {
    if (!CheckMove("MoveToStart", transform, speed)) return;
    Ref<Transform> first;
    for (const Ref<Transform>& point : points)
        if (point) {
            first = point;
            break;
        }
    if (!first) {
        engine::Debug::LogError("PointPath.MoveToStart: the path " + name() + " has no points");
        return;
    }
    const Vector3 start = transform->position();
    // The turn happens at once, before any delay, and is not repeated during the move.
    transform->LookAt(first->position(), Vector3::up);
    Ref<Transform> moved = transform;
    TweenEngine::StartTween(
        Vector3::Distance(start, first->position()) / speed, delay, TweenEasing::LINEAR,
        [moved, first, start](float v) {
            if (!moved || !first) return;
            // The start is fixed but the first point is read afresh, so the move still ends on a
            // point that shifts. The duration keeps the distance measured at the call.
            moved->set_position(Vector3::Lerp(start, first->position(), v));
        },
        std::move(onComplete));
}

void PointPath::MoveToStartThenFollow(Transform* transform, float speed, std::function<void()> onComplete,
                                      float delay) {
    Ref<PointPath> path = this;
    Ref<Transform> moved = transform;
    MoveToStart(
        transform, speed,
        [path, moved, speed, onComplete = std::move(onComplete)] {
            // The delay applies to the first leg only. The caller's onComplete is handed to the
            // second leg, so it does not run if the path or the transform is gone by now.
            if (path && moved) path->FollowPath(moved.get(), speed, onComplete, 0.0f);
        },
        delay);
}
