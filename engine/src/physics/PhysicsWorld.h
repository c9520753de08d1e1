// The physics world: every enabled collider with its world shape cached against its transform's
// pose, a uniform-grid broad phase over their bounds, the rigid bodies and joints it steps at each
// fixed step, and the contacts (trigger overlaps, collisions) it reports to behaviours. One per
// process, created on first use; it joins the frame loop as an EngineSystem whenever a physics
// component attaches (the loop forgets its systems on shutdown). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "engine/CharacterController.h"
#include "engine/Engine.h"
#include "engine/Physics.h"

namespace engine::physics {

struct ColliderRecord {
    Collider* collider = nullptr;
    int64_t id = 0;  // instance id: the order results and contacts are reported in
    WorldShape shape;
    // What the cached shape was built from.
    ColliderPose pose;
    const Transform* parent = nullptr;
    uint32_t version = 0;
    bool built = false;
    // Resolved when the pose, the parent or the set of bodies changes.
    Rigidbody* body = nullptr;
    uint64_t bodiesEpoch = 0;
    bool isController = false;
    int layer = 0;
    // Broad phase: the cells covered, or oversized (listed apart).
    int32_t cellMin[3] = {0, 0, 0};
    int32_t cellMax[3] = {-1, -1, -1};
    bool oversized = false;
    bool inGrid = false;
    uint32_t stamp = 0;  // last query that visited it
};

enum class ContactKind : uint8_t { Trigger, Collision };

class World final : public EngineSystem {
public:
    static World& Get();

    int order() const override { return -100; }
    void OnFixedStep(float fixedDelta) override;

    // Joins the frame loop (again after a shutdown); cheap when already in.
    void EnsureInLoop();

    void AddCollider(Collider* c);
    // Disabled colliders drop out of contacts at the next step (reported then); destroyed ones
    // report their exits at once, while both sides still exist.
    void RemoveCollider(Collider* c, bool destroyed);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void AddJoint(FixedJoint* j);
    void RemoveJoint(FixedJoint* j);

    // Brings every cached shape up to date with its transform.
    void Sync();
    // Calls fn(record) once for each collider whose bounds touch `area`, in no given order.
    void ForEachCandidate(const Bounds& area, const std::function<void(ColliderRecord&)>& fn);
    std::vector<ColliderRecord>& records() { return records_; }
    ColliderRecord* RecordOf(const Collider* c);

    // Settings.
    Vector3 gravity = {0, -9.81f, 0};
    bool queriesHitTriggers = true;
    uint32_t ignoredLayers[32] = {};  // bit j of entry i: layers i and j ignore each other
    bool LayersCollide(int a, int b) const;

    size_t contactCount() const { return contacts_.size(); }

private:
    World() = default;
    struct PairKey {
        int64_t a, b;
        ContactKind kind;
        bool operator<(const PairKey& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return kind < o.kind;
        }
    };
    struct Contact {
        Ref<Collider> a, b;
    };

    bool Refresh(ColliderRecord& r);
    void GridInsert(ColliderRecord& r);
    void GridErase(ColliderRecord& r);
    void ResolveBody(ColliderRecord& r);
    void StepBody(Rigidbody* b, float dt);
    void Land(Rigidbody* b, const Bounds& before, const Bounds& after);
    void CaptureJoint(FixedJoint* j);
    void StepJoint(FixedJoint* j);
    void UpdateContacts();
    void Report(const PairKey& key, const Contact& contact, int phase);
    static Collision MakeCollision(Collider* self, Collider* other);

    std::vector<ColliderRecord> records_;
    std::unordered_map<uint64_t, std::vector<Collider*>> cells_;
    std::vector<Collider*> oversized_;
    uint32_t stamp_ = 0;
    std::vector<Rigidbody*> bodies_;
    uint64_t bodiesEpoch_ = 1;
    std::vector<FixedJoint*> joints_;
    std::map<PairKey, Contact> contacts_;
};

}  // namespace engine::physics
