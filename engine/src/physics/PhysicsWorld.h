// The physics world: every enabled collider with its world shape cached against its transform's
// pose, a uniform-grid broad phase over their bounds, the rigid bodies and joints it steps at each
// fixed step, and the contacts (trigger overlaps, collisions) it reports to behaviours. One per
// process, created on first use; it joins the frame loop as an EngineSystem whenever a physics
// component attaches (the loop forgets its systems on shutdown). Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "physics/Geometry.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine::physics {

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // kept here so a refresh reads the transform alone
    GameObject* gameObject = nullptr;
    int64_t id = 0;  // instance id: the order results and contacts are reported in
    WorldShape shape;
    bool finite = true;  // false for a pose with NaN or infinite parts: such a collider is left out
    bool trigger = false;
    // What the cached shape was built from; `dirty` when a setter changed the collider since.
    ColliderPose pose;
    const Transform* parent = nullptr;
    bool built = false;
    bool dirty = true;
    // Resolved when the pose, the parent or the set of bodies changes.
    Rigidbody* body = nullptr;
    uint64_t bodiesEpoch = 0;
    bool isController = false;
    int Layer() const;
    // Broad phase: the cells covered, or oversized (listed apart).
    int32_t cellMin[3] = {0, 0, 0};
    int32_t cellMax[3] = {-1, -1, -1};
    bool oversized = false;
    bool inGrid = false;
};

enum class ContactKind : uint8_t { Trigger, Collision };

// The broad phase: a uniform grid of cells; colliders covering too many cells are listed apart,
// and queries covering too many cells walk every collider instead.
constexpr float kCellSize = 4.0f;
constexpr int64_t kMaxCellsPerCollider = 256;
constexpr int64_t kMaxCellsPerQuery = 4096;
void CellRange(const Bounds& b, int32_t mn[3], int32_t mx[3]);
int64_t CellCount(const int32_t mn[3], const int32_t mx[3]);
constexpr int32_t kCellBias = 1 << 20;
inline uint64_t CellKey(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint64_t>(x + kCellBias) << 42) | (static_cast<uint64_t>(y + kCellBias) << 21) |
           static_cast<uint64_t>(z + kCellBias);
}

// The grid's occupied cells: an open-addressed table from cell key to the list of colliders in
// the cell (their record slots, in the order they entered it), without a node per cell.
class CellTable {
public:
    std::vector<int32_t>* Find(uint64_t key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.list < 0) return nullptr;
            if (s.key == key) return &lists_[static_cast<size_t>(s.list)];
        }
    }
    std::vector<int32_t>& Get(uint64_t key);
    void Erase(uint64_t key);

private:
    struct Slot {
        uint64_t key = 0;
        int32_t list = -1;  // -1: empty
    };
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void Grow();
    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t used_ = 0;
    std::vector<std::vector<int32_t>> lists_;
    std::vector<int32_t> freeLists_;
};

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
    // A setter changed the collider's shape or trigger flag.
    void MarkDirty(const Collider* c);
    // The collider's object has a new transform: its shape is rebuilt from that one.
    void Retarget(const Collider* c);
    // Calls fn(record) once for each collider whose bounds touch `area`, in no given order. fn
    // must not add or remove colliders.
    template <class F>
    void ForEachCandidate(const Bounds& area, F&& fn);
    std::vector<ColliderRecord>& records() { return records_; }
    ColliderRecord* RecordOf(const Collider* c);

    // Settings.
    Vector3 gravity = {0, -9.81f, 0};
    bool queriesHitTriggers = true;
    uint32_t ignoredLayers[32] = {};  // bit j of entry i: layers i and j ignore each other
    bool LayersCollide(int a, int b) const;

    size_t contactCount() const { return contacts_.size(); }
    // Deliveries call this before their first message: the pairs still to be reported this step
    // are copied from the list while it is as the step's merge left it.
    void CopyPendingReports();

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
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b && kind == o.kind; }
    };
    struct Contact {
        PairKey key;
        Ref<Collider> a, b;  // a has the lower instance id
    };
    struct Touch {  // a pair found this step, before it becomes a contact
        PairKey key;
        Collider* a;
        Collider* b;
    };

    bool Refresh(ColliderRecord& r);
    void GridInsert(ColliderRecord& r);
    void GridErase(ColliderRecord& r);
    int32_t SlotOf(const ColliderRecord& r) const { return static_cast<int32_t>(&r - records_.data()); }
    void ResolveBody(ColliderRecord& r);
    void StepBody(Rigidbody* b, float dt);
    void Land(Rigidbody* b, const Bounds& before, const Bounds& after);
    void CaptureJoint(FixedJoint* j);
    void StepJoint(FixedJoint* j);
    void UpdateContacts();
    bool InContact(const PairKey& key) const;
    void Report(const Contact& contact, int phase);
    static Collision MakeCollision(Collider* self, Collider* other);

    std::vector<ColliderRecord> records_;
    // By record slot, packed for the grid walk: each record's bounds and the last query that
    // visited it.
    std::vector<Bounds> boxes_;
    std::vector<uint32_t> stamps_;
    CellTable cells_;
    std::vector<int32_t> oversized_;  // record slots, as in the cells
    // The span of the cells colliders were ever listed in (none yet: empty).
    int32_t listedMin_[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    int32_t listedMax_[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    uint32_t stamp_ = 0;
    std::vector<Rigidbody*> bodies_;
    uint64_t bodiesEpoch_ = 1;
    std::vector<FixedJoint*> joints_;
    std::vector<Contact> contacts_;  // sorted by key
    uint64_t contactChanges_ = 0;    // bumped whenever contacts_ changes
    std::vector<Touch> touches_;     // this step's pairs (kept to reuse its storage)
    // Ordering the pairs: each record's rank by id (worked out again when membership changes).
    void SortTouches();
    uint64_t recordsEpoch_ = 1, rankedEpoch_ = 0;
    std::vector<size_t> byId_, rank_, binStart_;
    std::vector<Touch> sortedTouches_;
    // Storage the step reuses: the records each body owns, and the contact lists of the merge.
    std::vector<size_t> ownedStart_, ownedFill_, ownedRecords_;
    struct MergeLists {
        std::vector<Contact> next, exits, entering, staying;
        std::vector<size_t> enters, stays;
    };
    MergeLists merge_;
    MergeLists* uncopied_ = nullptr;  // this step's pairs to report, not copied yet
    bool WouldDeliver(const Contact& contact, int phase);
};

template <class F>
void World::ForEachCandidate(const Bounds& area, F&& fn) {
    int32_t mn[3], mx[3];
    CellRange(area, mn, mx);
    if (CellCount(mn, mx) > kMaxCellsPerQuery) {
        for (ColliderRecord& r : records_)
            if (r.finite && r.shape.aabb.Intersects(area)) fn(r);
        return;
    }
    if (++stamp_ == 0) {  // wrapped: no record may look visited
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    const uint32_t stamp = stamp_;
    // Cells outside every collider's cells ever listed hold nothing: the walk skips them.
    for (int i = 0; i < 3; ++i) {
        mn[i] = std::max(mn[i], listedMin_[i]);
        mx[i] = std::min(mx[i], listedMax_[i]);
    }
    auto visit = [&](int32_t slot) {
        const size_t i = static_cast<size_t>(slot);
        if (stamps_[i] == stamp) return;
        stamps_[i] = stamp;
        if (boxes_[i].Intersects(area)) fn(records_[i]);
    };
    for (int32_t x = mn[0]; x <= mx[0]; ++x)
        for (int32_t y = mn[1]; y <= mx[1]; ++y)
            for (int32_t z = mn[2]; z <= mx[2]; ++z) {
                const std::vector<int32_t>* list = cells_.Find(CellKey(x, y, z));
                if (!list) continue;
                for (int32_t slot : *list) visit(slot);
            }
    for (int32_t slot : oversized_) visit(slot);
}

}  // namespace engine::physics
