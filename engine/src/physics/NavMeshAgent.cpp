// NavMeshAgent and the navigation system that moves the enabled agents once per frame (Update
// phase, scaled frame time). An agent walks along its corner path at a speed that rises and falls
// at `acceleration`, braking (with autoBraking) so that it comes to rest at the stopping distance,
// and never past it. It keeps its own position on the walkable area and writes it to the
// transform; a transform moved by someone else is taken as the agent's new position.
#include <algorithm>
#include <cmath>

#include "physics/NavMeshInternal.h"
#include "physics/SlotList.h"
#include "engine/diag/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/NavMesh.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
struct NavFields {
    static void Agent(TypeInfo& t) {
        t.Field("speed", &NavMeshAgent::speed_)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
            .Field("acceleration", &NavMeshAgent::acceleration_)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
            .Field("autoBraking", &NavMeshAgent::autoBraking_)
            .Field("radius", &NavMeshAgent::radius_)
            .Field("height", &NavMeshAgent::height_)
            .Field("baseOffset", &NavMeshAgent::baseOffset_)
            .Field("areaMask", &NavMeshAgent::areaMask_);
    }
};
}  // namespace detail

ENGINE_REGISTER(NavMeshAgent, "Engine.NavMeshAgent", Behaviour) {
    detail::NavFields::Agent(type);
}

namespace nav {

class NavigationSystem final : public EngineSystem {
public:
    static NavigationSystem& Get() {
        static NavigationSystem* system = new NavigationSystem();
        return *system;
    }
    int order() const override { return 100; }
    void OnUpdate() override {
        const float dt = Time::deltaTime();
        // An agent's step runs no game code, so the list cannot change during the walk.
        for (NavMeshAgent* agent : agents_) agent->Step(dt);
    }
    void Add(NavMeshAgent* a) {
        if (physics::SlotListAdd(agents_, a, &NavMeshAgent::slot_)) Engine::AddSystem(this);
    }
    void Remove(NavMeshAgent* a) { physics::SlotListRemove(agents_, a, &NavMeshAgent::slot_); }

private:
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace nav

namespace {
// Vector3::magnitude, inlined here: every agent measures its path twice a frame.
float Length(Vector3 v) {
    return std::sqrt(v.sqrMagnitude());
}

float PathLength(Vector3 from, const std::vector<Vector3>& corners) {
    float total = 0;
    for (const Vector3& c : corners) {
        total += Length(from - c);
        from = c;
    }
    return total;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

// ---- placement ----------------------------------------------------------------------------------

bool NavMeshAgent::TryPlace() const {
    const GameObject* go = gameObject();
    if (!go) return false;
    const Vector3 at = transform()->position();
    const bool areaChanged = areaVersion_ != nav::AreaVersion();
    if (onMesh_ && !areaChanged && (!updatePosition_ || at == written_)) return true;
    // First placement, a new area, or a transform moved from outside: map the transform's point.
    Vector3 feet = at - Vector3(0, baseOffset_, 0);
    Vector3 onArea;
    int polygon = -1;
    areaVersion_ = nav::AreaVersion();
    onMesh_ = nav::Locate(feet, std::max(height_, 0.1f), areaMask_, onArea, polygon);
    if (onMesh_) {
        position_ = onArea;
        written_ = at;
        remapped_ = true;
    }
    return onMesh_;
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && TryPlace();
}

bool NavMeshAgent::Warp(Vector3 position) {
    Vector3 onArea;
    int polygon = -1;
    if (!nav::Locate(position - Vector3(0, baseOffset_, 0), std::max(height_, 0.1f), areaMask_, onArea,
                     polygon))
        return false;
    areaVersion_ = nav::AreaVersion();
    onMesh_ = true;
    position_ = onArea;
    ClearPath();
    WriteTransform();
    return true;
}

void NavMeshAgent::WriteTransform() {
    const Vector3 at = position_ + Vector3(0, baseOffset_, 0);
    if (updatePosition_) transform()->set_position(at);
    written_ = updatePosition_ ? transform()->position() : at;
}

// ---- paths ----------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || !TryPlace()) {
        Debug::LogError(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
            this);
        return false;
    }
    Vector3 end, start;
    int endPoly = -1, startPoly = -1;
    if (!nav::Locate(target, 2 * (radius_ + height_), areaMask_, end, endPoly)) return false;
    if (!nav::Locate(position_, std::max(height_, 0.1f), areaMask_, start, startPoly)) return false;
    std::vector<Vector3> corners;
    if (!nav::FindPath(start, startPoly, end, endPoly, areaMask_, corners)) return false;
    corners_.assign(corners.begin() + 1, corners.end());
    destination_ = end;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ClearPath() {
    corners_.clear();
    hasPath_ = false;
    velocity_ = desiredVelocity_ = Vector3::zero;
    currentSpeed_ = 0;
}

void NavMeshAgent::ResetPath() {
    ClearPath();
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? PathLength(position_, corners_) : 0.0f;
}

Vector3 NavMeshAgent::steeringTarget() const {
    return corners_.empty() ? position_ : corners_.front();
}

void NavMeshAgent::set_velocity(Vector3 value) {
    velocity_ = value;
    currentSpeed_ = value.magnitude();
}

void NavMeshAgent::set_isStopped(bool value) {
    isStopped_ = value;
    if (value) {
        velocity_ = desiredVelocity_ = Vector3::zero;
        currentSpeed_ = 0;
    }
}

// ---- movement ---------------------------------------------------------------------------------------

void NavMeshAgent::Step(float dt) {
    remapped_ = false;
    if (!TryPlace()) {
        velocity_ = desiredVelocity_ = Vector3::zero;
        currentSpeed_ = 0;
        return;
    }
    // Moved from outside or onto a new area: the old corners no longer start where it stands.
    if (hasPath_ && remapped_ && !SetDestination(destination_)) ClearPath();
    if (!hasPath_ || isStopped_ || dt <= 0) {
        velocity_ = desiredVelocity_ = Vector3::zero;
        currentSpeed_ = 0;
        return;
    }
    const float toGo = PathLength(position_, corners_) - stoppingDistance_;
    float target = toGo > 0 ? speed_ : 0.0f;
    if (autoBraking_ && toGo > 0) target = std::min(target, std::sqrt(2 * acceleration_ * toGo));
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, target, acceleration_ * dt);
    float step = std::min(currentSpeed_ * dt, std::max(toGo, 0.0f));
    Vector3 heading;
    while (step > 0 && !corners_.empty()) {
        const Vector3 leg = corners_.front() - position_;
        const float len = Length(leg);
        if (len > 1e-6f) heading = leg / len;
        if (len <= step) {
            position_ = corners_.front();
            corners_.erase(corners_.begin());
            step -= len;
        } else {
            position_ += heading * step;
            step = 0;
        }
    }
    if (float ground = 0; nav::PolygonUnder(position_, areaMask_, &ground) >= 0) position_.y = ground;
    const bool arrived = corners_.empty() || PathLength(position_, corners_) <= stoppingDistance_ + 1e-5f;
    if (arrived) currentSpeed_ = 0;
    velocity_ = heading * currentSpeed_;
    desiredVelocity_ =
        corners_.empty() ? Vector3::zero : (corners_.front() - position_).normalized() * target;
    if (corners_.empty()) hasPath_ = false;
    const Vector3 facing = Flat(heading);
    if (!updateRotation_ || !(facing.sqrMagnitude() > 1e-8f)) {
        WriteTransform();
        return;
    }
    // Moved and turned: the transform's pose is set once (its world rotation does not depend on
    // its position).
    Transform* t = transform();
    const Quaternion turned =
        Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(facing), angularSpeed_ * dt);
    if (!updatePosition_) {
        WriteTransform();
        t->set_rotation(turned);
        return;
    }
    t->SetPositionAndRotation(position_ + Vector3(0, baseOffset_, 0), turned);
    written_ = t->position();
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void NavMeshAgent::OnAttached() {
    Engine::AddSystem(&nav::NavigationSystem::Get());
}

void NavMeshAgent::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        nav::NavigationSystem::Get().Add(this);
        onMesh_ = false;
        TryPlace();
    } else {
        nav::NavigationSystem::Get().Remove(this);
        ClearPath();
        onMesh_ = false;
    }
}

void NavMeshAgent::OnBeforeDestroy() {
    nav::NavigationSystem::Get().Remove(this);
}

}  // namespace engine
