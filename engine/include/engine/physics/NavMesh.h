// Navigation: the walkable area (convex polygons, set in code or read from data; polygons that
// share a whole edge connect), position sampling and path finding over it (polygon search, then
// the shortest corner path through the shared edges), and NavMeshAgent, which walks its object
// along such a path each frame (the Update phase) and stops at its stopping distance. The area is
// process-wide; agents are owned by their game objects. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace nav {
class NavigationSystem;
}
namespace detail {
struct NavFields;
}

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int mask = 0;  // area bit of the polygon found
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshPath {
public:
    // The start, each turning point, and the end.
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

// One convex polygon of the walkable area; `area` is its area type (0..31) for area masks.
struct NavMeshPolygon {
    std::vector<Vector3> vertices;
    int area = 0;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // How far from the walkable area CalculatePath's end points may lie.
    static constexpr float kPathSearchDistance = 2.0f;

    // Replaces the walkable area. Polygons with fewer than three corners, vertical or non-convex
    // ones are left out with an error. Returns how many polygons were kept.
    static int SetWalkableArea(std::vector<NavMeshPolygon> polygons);
    // A level rectangle of size.x by size.y (along X and Z) centred on `center`.
    static void SetWalkablePlane(Vector3 center, Vector2 size, int area = 0);
    // {"polygons": [{"vertices": [[x, y, z], ...], "area": 0}, ...]} or
    // {"plane": {"center": [x, y, z], "size": [width, depth]}}. False (and an error) when malformed.
    static bool LoadWalkableArea(const Json& data);
    static void ClearWalkableArea();
    static bool hasWalkableArea();

    // The nearest point of the walkable area (of the masked areas) within maxDistance.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // A path between two points (each within kPathSearchDistance of the area). False, with an
    // invalid path, when either point is off the area or no connected route exists.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                              NavMeshPath& path);
};

// A scene's walkable area as authored data: when it is enabled it replaces the process-wide area
// with `walkableArea` (the form NavMesh::LoadWalkableArea reads); when the surface that loaded the
// current area ends, the area is cleared, so a scene that has none does not walk on the last one's.
class NavMeshSurface : public MonoBehaviour {
public:
    Json walkableArea = Json::object();

    void OnEnable() override;
    void OnDestroy() override;

private:
    uint64_t loaded_ = 0;  // the area's version this surface loaded; 0 when it loaded none
};

// Walks its object over the walkable area toward a destination at up to `speed`, accelerating and
// braking at `acceleration` and turning at `angularSpeed` (degrees per second), and comes to rest
// `stoppingDistance` short of the destination. Off the area (too far from it) it does nothing
// until its object comes within `height` of the area again.
class NavMeshAgent : public Behaviour {
public:
    // False when the agent is not on the area, the point is not within 2 x (radius + height) of
    // the area, or no route leads there. The path is found at once (pathPending stays false).
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void set_destination(Vector3 target) { SetDestination(target); }
    bool pathPending() const { return false; }
    bool hasPath() const { return hasPath_; }
    // Along the path, from the agent to the destination (0 without a path).
    float remainingDistance() const;
    const std::vector<Vector3>& pathCorners() const { return corners_; }
    Vector3 steeringTarget() const;
    void ResetPath();
    // Moves the agent to the nearest point of the area within `height`; false when there is none.
    bool Warp(Vector3 position);
    bool isOnNavMesh() const;
    Vector3 nextPosition() const { return position_; }

    Vector3 velocity() const { return velocity_; }
    void set_velocity(Vector3 value);
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    bool isStopped() const { return isStopped_; }
    void set_isStopped(bool value);

    float speed() const { return speed_; }
    void set_speed(float value) { speed_ = value < 0 ? 0 : value; }
    float acceleration() const { return acceleration_; }
    void set_acceleration(float value) { acceleration_ = value < 0 ? 0 : value; }
    float angularSpeed() const { return angularSpeed_; }
    void set_angularSpeed(float value) { angularSpeed_ = value; }
    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float value) { stoppingDistance_ = value < 0 ? 0 : value; }
    bool autoBraking() const { return autoBraking_; }
    void set_autoBraking(bool value) { autoBraking_ = value; }
    float radius() const { return radius_; }
    void set_radius(float value) { radius_ = value < 0 ? 0 : value; }
    float height() const { return height_; }
    void set_height(float value) { height_ = value < 0 ? 0 : value; }
    float baseOffset() const { return baseOffset_; }
    void set_baseOffset(float value) { baseOffset_ = value; }
    int areaMask() const { return areaMask_; }
    void set_areaMask(int mask) { areaMask_ = mask; }
    bool updatePosition() const { return updatePosition_; }
    void set_updatePosition(bool value) { updatePosition_ = value; }
    bool updateRotation() const { return updateRotation_; }
    void set_updateRotation(bool value) { updateRotation_ = value; }

    // Engine-internal: one frame of movement.
    void Step(float deltaTime);

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::NavFields;
    friend class nav::NavigationSystem;
    bool TryPlace() const;
    void ClearPath();
    void WriteTransform();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    int areaMask_ = NavMesh::AllAreas;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool isStopped_ = false;

    // Where the agent stands on the area, and what it last wrote to its transform.
    mutable bool onMesh_ = false;
    mutable Vector3 position_;
    mutable Vector3 written_;
    mutable uint64_t areaVersion_ = 0;  // the walkable area it was placed on
    mutable bool remapped_ = false;
    bool hasPath_ = false;
    std::vector<Vector3> corners_;  // turning points still ahead, the destination last
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    float currentSpeed_ = 0;
    int32_t slot_ = -1;
};

}  // namespace engine
