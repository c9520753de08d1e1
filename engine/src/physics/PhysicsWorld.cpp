// The physics world's fixed step and bookkeeping. The step, in order: cached shapes brought up to
// date, bodies integrated (kinematic moves applied, then velocity, then position) and landed on the
// static colliders below them, joints enforced, shapes updated again, and contacts compared with the
// previous step's to report exits, then enters, then stays, each pair in instance-id order.
//
// Ground contact: a falling non-kinematic body stops on the highest top face (bounds top) of a
// solid collider that is not on a moving body, when its own bounds crossed that height during the
// step and overlap it across. That is all the collision response there is: bodies do not bounce,
// push each other or stack.
//
// Pairs: a pair reports trigger events when at least one collider is a trigger and at least one
// has a rigid body or is a character controller; collision events when neither is a trigger and at
// least one has a non-kinematic body. Colliders on one body, on one object, or a controller and the
// colliders of its own object's subtree, never pair.
#include "physics/PhysicsWorld.h"

#include "physics/SlotList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diag/GuardedCall.h"

namespace engine::physics {

namespace {

constexpr float kContactOffset = 0.01f;

enum Phase { kEnter, kStay, kExit };

int32_t CellOf(float v) {
    const float c = std::floor(v / kCellSize);
    if (std::isnan(c)) return 0;  // a broken pose must not break the grid
    return static_cast<int32_t>(
        std::clamp(c, static_cast<float>(-kCellBias + 1), static_cast<float>(kCellBias - 1)));
}

bool SameBits(const ColliderPose& a, const ColliderPose& b) {
    return std::memcmp(&a.position, &b.position, sizeof(Vector3)) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof(Quaternion)) == 0 &&
           std::memcmp(&a.scale, &b.scale, sizeof(Vector3)) == 0;
}

// The recipient lists of the deliveries under way, one per nesting level (a message may destroy a
// collider, which reports its exits at once), kept so that a report allocates nothing.
struct RecipientLists {
    std::deque<std::vector<Ref<MonoBehaviour>>> levels;
    size_t depth = 0;
};
RecipientLists& Recipients() {
    static RecipientLists* lists = new RecipientLists();
    return *lists;
}

// Behaviours whose class was found to have no handler for the message are passed over.
void AddRecipients(const GameObject* go, MonoBehaviour::ContactMessage message,
                   std::vector<Ref<MonoBehaviour>>& out) {
    if (go->monoBehaviourCount() == 0) return;
    for (const auto& c : go->components())
        if (MonoBehaviour* m = ComponentAs<MonoBehaviour>(c.get()); m && m->MayHandle(message)) out.emplace_back(m);
}

// For a collider of a compound body (on another object than its body's), the body's object,
// whose behaviours hear the collider's messages too; null otherwise.
GameObject* CompoundBodyObject(const Collider* c, const GameObject* go) {
    const ColliderRecord* record = World::Get().RecordOf(c);
    const Rigidbody* body = record ? record->body : c->attachedRigidbody();
    return body && body->gameObject() != go ? body->gameObject() : nullptr;
}

// Trigger and collision messages go to every behaviour of the collider's object (disabled ones
// too) and, for a compound body, of the body's object.
template <class F>
void Deliver(Collider* self, MonoBehaviour::ContactMessage message, F&& call) {
    GameObject* go = self->gameObject();
    if (!go) return;
    RecipientLists& lists = Recipients();
    if (lists.depth == lists.levels.size()) lists.levels.emplace_back();
    std::vector<Ref<MonoBehaviour>>& recipients = lists.levels[lists.depth];
    recipients.clear();
    AddRecipients(go, message, recipients);
    if (const GameObject* bodyObject = CompoundBodyObject(self, go))
        AddRecipients(bodyObject, message, recipients);
    if (recipients.empty()) return;
    World::Get().CopyPendingReports();  // a message is about to go out
    ++lists.depth;
    for (size_t i = 0; i < recipients.size(); ++i) {
        if (MonoBehaviour* m = recipients[i].get()) GuardedCall(m, call, m);
    }
    --lists.depth;
    recipients.clear();
}

}  // namespace

std::vector<int32_t>& CellTable::Get(uint64_t key) {
    if (std::vector<int32_t>* list = Find(key)) return *list;
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i].list >= 0) i = (i + 1) & (slots_.size() - 1);
    int32_t index;
    if (!freeLists_.empty()) {
        index = freeLists_.back();
        freeLists_.pop_back();
    } else {
        index = static_cast<int32_t>(lists_.size());
        lists_.emplace_back();
    }
    slots_[i] = {key, index};
    ++used_;
    return lists_[static_cast<size_t>(index)];
}

void CellTable::Erase(uint64_t key) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = Home(key);
    while (slots_[i].list >= 0 && slots_[i].key != key) i = (i + 1) & mask;
    if (slots_[i].list < 0) return;
    lists_[static_cast<size_t>(slots_[i].list)].clear();
    freeLists_.push_back(slots_[i].list);
    --used_;
    // Shifts back the entries after it that would no longer be found past the gap.
    for (size_t gap = i, j = (i + 1) & mask;; j = (j + 1) & mask) {
        if (slots_[j].list < 0) {
            slots_[gap] = Slot{};
            return;
        }
        const size_t home = Home(slots_[j].key);
        const bool between = gap <= j ? (home > gap && home <= j) : (home > gap || home <= j);
        if (!between) {
            slots_[gap] = slots_[j];
            gap = j;
        }
    }
}

void CellTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& s : old) {
        if (s.list < 0) continue;
        size_t i = Home(s.key);
        while (slots_[i].list >= 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
    }
}

void CellRange(const Bounds& b, int32_t mn[3], int32_t mx[3]) {
    const Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 3; ++i) {
        mn[i] = CellOf(lo[i]);
        mx[i] = CellOf(hi[i]);
    }
}

int64_t CellCount(const int32_t mn[3], const int32_t mx[3]) {
    double n = 1;  // in floating point: three spans of 2^21 cells overflow 64 bits
    for (int i = 0; i < 3; ++i) n *= static_cast<double>(mx[i]) - mn[i] + 1;
    return n > 1e18 ? static_cast<int64_t>(1e18) : static_cast<int64_t>(n);
}

int ColliderRecord::Layer() const {
    return gameObject->layer();
}

World& World::Get() {
    static World* world = new World();
    return *world;
}

void World::EnsureInLoop() {
    Engine::AddSystem(this);
}

bool World::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (ignoredLayers[a] & (1u << b)) == 0;
}

ColliderRecord* World::RecordOf(const Collider* c) {
    if (!c || c->worldSlot_ < 0 || static_cast<size_t>(c->worldSlot_) >= records_.size()) return nullptr;
    return &records_[static_cast<size_t>(c->worldSlot_)];
}

// ---- membership ------------------------------------------------------------------------------

void World::AddCollider(Collider* c) {
    if (!c || c->worldSlot_ >= 0) return;
    EnsureInLoop();
    ColliderRecord r;
    r.collider = c;
    r.transform = c->transform();
    r.gameObject = c->gameObject();
    r.id = c->GetInstanceID();
    r.isController = dynamic_cast<CharacterController*>(c) != nullptr;
    c->worldSlot_ = static_cast<int32_t>(records_.size());
    records_.push_back(r);
    boxes_.emplace_back();
    stamps_.push_back(0);
    ++recordsEpoch_;
    Refresh(records_.back());
}

void World::RemoveCollider(Collider* c, bool destroyed) {
    if (!c) return;
    if (ColliderRecord* r = RecordOf(c)) {
        GridErase(*r);
        const size_t slot = static_cast<size_t>(c->worldSlot_);
        if (slot + 1 != records_.size()) {
            // The last record takes the freed slot: the grid lists it under its new slot.
            const bool listed = records_.back().inGrid;
            GridErase(records_.back());
            records_[slot] = records_.back();
            boxes_[slot] = boxes_.back();
            stamps_[slot] = stamps_.back();
            records_[slot].collider->worldSlot_ = static_cast<int32_t>(slot);
            if (listed) GridInsert(records_[slot]);
        }
        records_.pop_back();
        boxes_.pop_back();
        stamps_.pop_back();
        ++recordsEpoch_;
        c->worldSlot_ = -1;
    }
    if (!destroyed) return;
    // Both sides still exist now; after this the collider is gone.
    const int64_t id = c->GetInstanceID();
    CopyPendingReports();  // the list is about to change
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](Contact& contact) {
        if (contact.key.a != id && contact.key.b != id) return false;
        ended.push_back(std::move(contact));
        return true;
    });
    if (!ended.empty()) ++contactChanges_;
    for (const Contact& contact : ended) Report(contact, kExit);
}

void World::AddBody(Rigidbody* b) {
    if (!SlotListAdd(bodies_, b, &Rigidbody::worldSlot_)) return;
    EnsureInLoop();
    ++bodiesEpoch_;
}

void World::RemoveBody(Rigidbody* b) {
    if (!SlotListRemove(bodies_, b, &Rigidbody::worldSlot_)) return;
    ++bodiesEpoch_;
    // Colliders resolved to this body must not keep the pointer until their next refresh.
    for (ColliderRecord& r : records_)
        if (r.body == b) r.body = nullptr, r.bodiesEpoch = 0;
}

void World::AddJoint(FixedJoint* j) {
    if (SlotListAdd(joints_, j, &FixedJoint::worldSlot_)) EnsureInLoop();
}

void World::RemoveJoint(FixedJoint* j) {
    SlotListRemove(joints_, j, &FixedJoint::worldSlot_);
}

// ---- shapes and broad phase ----------------------------------------------------------------------

void World::ResolveBody(ColliderRecord& r) {
    r.body = r.collider->attachedRigidbody();
    r.bodiesEpoch = bodiesEpoch_;
}

void World::MarkDirty(const Collider* c) {
    if (ColliderRecord* r = RecordOf(c)) r->dirty = true;
}

void World::Retarget(const Collider* c) {
    if (ColliderRecord* r = RecordOf(c)) {
        r->transform = c->transform();
        r->dirty = true;
    }
}

bool World::Refresh(ColliderRecord& r) {
    const Transform* t = r.transform;
    const ColliderPose pose{t->position(), t->rotation(), t->lossyScale()};
    if (!r.dirty && r.built && r.parent == t->parent() && SameBits(pose, r.pose)) {
        if (r.bodiesEpoch != bodiesEpoch_) ResolveBody(r);
        return false;
    }
    Collider* c = r.collider;
    r.pose = pose;
    r.parent = t->parent();
    r.dirty = false;
    r.trigger = c->isTrigger();
    r.shape = c->BuildShape(pose);
    boxes_[static_cast<size_t>(SlotOf(r))] = r.shape.aabb;
    r.built = true;
    const Vector3 lo = r.shape.aabb.min(), hi = r.shape.aabb.max();
    r.finite = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
               std::isfinite(hi.y) && std::isfinite(hi.z);
    ResolveBody(r);
    int32_t mn[3], mx[3];
    CellRange(r.shape.aabb, mn, mx);
    const bool oversized = CellCount(mn, mx) > kMaxCellsPerCollider;
    const bool sameCells =
        r.finite && r.inGrid && oversized == r.oversized &&
        (oversized || (std::equal(mn, mn + 3, r.cellMin) && std::equal(mx, mx + 3, r.cellMax)));
    if (!sameCells) {
        GridErase(r);
        GridInsert(r);
    }
    return true;
}

void World::GridInsert(ColliderRecord& r) {
    if (!r.finite) return;
    CellRange(r.shape.aabb, r.cellMin, r.cellMax);
    r.oversized = CellCount(r.cellMin, r.cellMax) > kMaxCellsPerCollider;
    r.inGrid = true;
    const int32_t slot = SlotOf(r);
    if (r.oversized) {
        oversized_.push_back(slot);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        listedMin_[i] = std::min(listedMin_[i], r.cellMin[i]);
        listedMax_[i] = std::max(listedMax_[i], r.cellMax[i]);
    }
    for (int32_t x = r.cellMin[0]; x <= r.cellMax[0]; ++x)
        for (int32_t y = r.cellMin[1]; y <= r.cellMax[1]; ++y)
            for (int32_t z = r.cellMin[2]; z <= r.cellMax[2]; ++z)
                cells_.Get(CellKey(x, y, z)).push_back(slot);
}

void World::GridErase(ColliderRecord& r) {
    if (!r.inGrid) return;
    r.inGrid = false;
    const int32_t slot = SlotOf(r);
    auto drop = [&](std::vector<int32_t>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (r.oversized) {
        drop(oversized_);
        return;
    }
    for (int32_t x = r.cellMin[0]; x <= r.cellMax[0]; ++x)
        for (int32_t y = r.cellMin[1]; y <= r.cellMax[1]; ++y)
            for (int32_t z = r.cellMin[2]; z <= r.cellMax[2]; ++z) {
                std::vector<int32_t>* list = cells_.Find(CellKey(x, y, z));
                if (!list) continue;
                drop(*list);
                if (list->empty()) cells_.Erase(CellKey(x, y, z));
            }
}

void World::Sync() {
    for (ColliderRecord& r : records_) Refresh(r);
}

// ---- the fixed step ----------------------------------------------------------------------------

void World::OnFixedStep(float dt) {
    Sync();
    // Joints connected since the last step take the relative pose the bodies have now.
    for (FixedJoint* j : joints_)
        if (!j->captured_) CaptureJoint(j);
    // Each body with the records of its colliders, found in one pass: body i owns
    // ownedRecords_[ownedStart_[i] .. ownedStart_[i + 1]), in record order.
    ownedStart_.assign(bodies_.size() + 1, 0);
    for (const ColliderRecord& r : records_)
        if (r.body && r.body->worldSlot_ >= 0) ++ownedStart_[static_cast<size_t>(r.body->worldSlot_) + 1];
    for (size_t i = 1; i < ownedStart_.size(); ++i) ownedStart_[i] += ownedStart_[i - 1];
    ownedRecords_.resize(ownedStart_.back());
    ownedFill_.assign(ownedStart_.begin(), ownedStart_.end() - 1);
    for (size_t i = 0; i < records_.size(); ++i)
        if (Rigidbody* b = records_[i].body; b && b->worldSlot_ >= 0)
            ownedRecords_[ownedFill_[static_cast<size_t>(b->worldSlot_)]++] = i;
    auto owned = [this](size_t body) {
        return std::span<const size_t>(ownedRecords_.data() + ownedStart_[body], ownedStart_[body + 1] - ownedStart_[body]);
    };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        const bool moved = !b->isKinematic_ && !b->sleeping_;
        Bounds before;
        bool solid = false;
        for (size_t ri : owned(i)) {
            if (!moved) break;  // only a body that moves can land
            const ColliderRecord& r = records_[ri];
            if (r.trigger) continue;
            if (!solid)
                before = r.shape.aabb, solid = true;
            else
                before.Encapsulate(r.shape.aabb);
        }
        StepBody(b, dt);
        if (!moved || !solid || b->velocity_.y > 0) continue;
        Bounds after;
        bool first = true;
        for (size_t ri : owned(i)) {
            ColliderRecord& r = records_[ri];
            Refresh(r);
            if (r.trigger) continue;
            if (first)
                after = r.shape.aabb, first = false;
            else
                after.Encapsulate(r.shape.aabb);
        }
        Land(b, before, after);
    }
    for (size_t i = 0; i < joints_.size(); ++i) StepJoint(joints_[i]);
    Sync();
    UpdateContacts();
}

void World::StepBody(Rigidbody* b, float dt) {
    if (b->isKinematic_) {  // the transform is read only for a move asked for
        if (b->hasMovePosition_) {
            Transform* t = b->transform();
            const Vector3 from = t->position();
            t->set_position(b->movePosition_);
            b->velocity_ = dt > 0 ? (b->movePosition_ - from) / dt : Vector3::zero;
        }
        b->contactVelocity_ = b->velocity_;
        if (b->hasMoveRotation_) b->transform()->set_rotation(b->moveRotation_);
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        b->pendingForce_ = b->pendingTorque_ = Vector3::zero;
        return;
    }
    Transform* t = b->transform();
    if (b->hasMovePosition_) t->set_position(b->movePosition_);
    if (b->hasMoveRotation_) t->set_rotation(b->moveRotation_);
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    if (b->sleeping_) {
        b->pendingForce_ = b->pendingTorque_ = b->contactVelocity_ = Vector3::zero;
        return;
    }
    const RigidbodyConstraints k = b->constraints_;
    Vector3 v = b->velocity_ + b->pendingForce_ * dt;
    if (b->useGravity_) v += gravity * dt;
    v *= Mathf::Clamp01(1.0f - b->drag_ * dt);
    Vector3 w = b->angularVelocity_ + b->pendingTorque_ * dt;
    w *= Mathf::Clamp01(1.0f - b->angularDrag_ * dt);
    if (HasConstraint(k, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(k, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasConstraint(k, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    if (HasConstraint(k, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (HasConstraint(k, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (HasConstraint(k, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    b->velocity_ = b->contactVelocity_ = v;
    b->angularVelocity_ = w;
    b->pendingForce_ = b->pendingTorque_ = Vector3::zero;
    if (v.sqrMagnitude() > 0) t->set_position(t->position() + v * dt);
    const float spin = w.magnitude();
    if (spin > 1e-9f)
        t->set_rotation(Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, w / spin) * t->rotation());
}

void World::Land(Rigidbody* b, const Bounds& before, const Bounds& after) {
    Bounds swept = before;
    swept.Encapsulate(after);
    constexpr float eps = 1e-4f;
    const int layer = b->gameObject()->layer();
    float support = -Mathf::Infinity;
    ForEachCandidate(swept, [&](ColliderRecord& o) {
        if (o.body == b || o.trigger || o.isController) return;
        if (o.body && !o.body->isKinematic_) return;
        if (!LayersCollide(layer, o.Layer())) return;
        const Bounds& ob = o.shape.aabb;
        if (after.min().x >= ob.max().x - eps || after.max().x <= ob.min().x + eps) return;
        if (after.min().z >= ob.max().z - eps || after.max().z <= ob.min().z + eps) return;
        const float top = ob.max().y;
        if (top <= before.min().y + 1e-3f && top >= after.min().y) support = std::max(support, top);
    });
    if (support == -Mathf::Infinity) return;
    Transform* t = b->transform();
    t->set_position(t->position() + Vector3(0, support - after.min().y, 0));
    if (b->velocity_.y < 0) b->velocity_.y = 0;
}

void World::CaptureJoint(FixedJoint* j) {
    const Rigidbody* body = j->GetComponent<Rigidbody>();
    if (!body) return;
    const Rigidbody* other = j->connectedBody_.get();
    const Transform* t = body->transform();
    const Transform* ot = other ? other->transform() : nullptr;
    j->relativeRotation_ = ot ? Quaternion::Inverse(ot->rotation()) * t->rotation() : t->rotation();
    if (j->autoConfigureConnectedAnchor_) {
        const Vector3 anchorWorld = t->TransformPoint(j->anchor_);
        j->connectedAnchor_ = ot ? ot->InverseTransformPoint(anchorWorld) : anchorWorld;
    }
    j->captured_ = true;
}

void World::StepJoint(FixedJoint* j) {
    Rigidbody* body = j->GetComponent<Rigidbody>();
    if (!body || body->isKinematic_) return;
    if (!j->captured_) CaptureJoint(j);
    Rigidbody* other = j->connectedBody_.get();
    Transform* t = body->transform();
    const Transform* ot = other ? other->transform() : nullptr;
    t->set_rotation(ot ? ot->rotation() * j->relativeRotation_ : j->relativeRotation_);
    const Vector3 target = ot ? ot->TransformPoint(j->connectedAnchor_) : j->connectedAnchor_;
    const Vector3 offset = t->TransformPoint(j->anchor_) - t->position();
    t->set_position(target - offset);
    body->velocity_ = other ? other->velocity_ : Vector3::zero;
    body->angularVelocity_ = other ? other->angularVelocity_ : Vector3::zero;
}

// ---- contacts ----------------------------------------------------------------------------------

Collision World::MakeCollision(Collider* self, Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    Rigidbody* otherBody = other->attachedRigidbody();
    Rigidbody* selfBody = self->attachedRigidbody();
    c.rigidbody = otherBody;
    const WorldShape a = self->CurrentShape(), b = other->CurrentShape();
    ContactPoint p;
    ContactBetween(a, b, p.point, p.normal);
    p.thisCollider = self;
    p.otherCollider = other;
    p.separation = 0;
    c.contacts.push_back(p);
    // The speeds the bodies had before this step's landing stopped them.
    c.relativeVelocity = (selfBody ? selfBody->contactVelocity_ : Vector3::zero) -
                         (otherBody ? otherBody->contactVelocity_ : Vector3::zero);
    return c;
}

void World::UpdateContacts() {
    touches_.clear();
    // While no two layers ignore each other, the layers of a pair need not be read.
    const bool layersMatter =
        std::any_of(std::begin(ignoredLayers), std::end(ignoredLayers), [](uint32_t bits) { return bits != 0; });
    for (size_t i = 0; i < records_.size(); ++i) {
        ColliderRecord& d = records_[i];
        if ((!d.body && !d.isController) || !d.finite) continue;
        Bounds area = d.shape.aabb;
        area.Expand(2 * kContactOffset);
        const int dLayer = layersMatter ? d.Layer() : 0;
        ForEachCandidate(area, [&](ColliderRecord& o) {
            if (&o == &d) return;
            const bool otherMoves = o.body || o.isController;
            if (otherMoves && o.id < d.id) return;  // that pair is found from the other side
            if (d.body && d.body == o.body) return;
            if (d.gameObject == o.gameObject) return;
            ContactKind kind;
            if (d.trigger || o.trigger)
                kind = ContactKind::Trigger;
            else if ((d.body && !d.body->isKinematic_) || (o.body && !o.body->isKinematic_))
                kind = ContactKind::Collision;
            else
                return;
            if (!Overlaps(d.shape, o.shape, kind == ContactKind::Trigger ? 0.0f : kContactOffset)) return;
            if (layersMatter && !LayersCollide(dLayer, o.Layer())) return;
            if ((d.isController && o.transform->IsChildOf(d.transform)) ||
                (o.isController && d.transform->IsChildOf(o.transform)))
                return;
            const bool dFirst = d.id < o.id;
            touches_.push_back({PairKey{dFirst ? d.id : o.id, dFirst ? o.id : d.id, kind},
                                dFirst ? d.collider : o.collider, dFirst ? o.collider : d.collider});
        });
    }
    SortTouches();
    // Merge with the previous step's contacts: both lists are sorted by key. The lists come from
    // storage kept between steps (a step started from a message finds it taken and makes its own).
    MergeLists lists = std::move(merge_);
    std::vector<Contact>& next = lists.next;
    std::vector<Contact>& exits = lists.exits;
    std::vector<Contact>& entering = lists.entering;
    std::vector<Contact>& staying = lists.staying;
    std::vector<size_t>& enters = lists.enters;  // indexes into next
    std::vector<size_t>& stays = lists.stays;
    next.clear(), exits.clear(), entering.clear(), staying.clear(), enters.clear(), stays.clear();
    next.reserve(touches_.size());
    size_t old = 0;
    for (const Touch& t : touches_) {
        while (old < contacts_.size() && contacts_[old].key < t.key)
            exits.push_back(std::move(contacts_[old++]));
        if (old < contacts_.size() && contacts_[old].key == t.key) {
            stays.push_back(next.size());
            next.push_back(std::move(contacts_[old++]));
        } else {
            enters.push_back(next.size());
            next.push_back(Contact{t.key, Ref<Collider>(t.a), Ref<Collider>(t.b)});
        }
    }
    while (old < contacts_.size()) exits.push_back(std::move(contacts_[old++]));
    contacts_.swap(next);
    next.clear();
    const uint64_t listed = ++contactChanges_;
    // Reports may end contacts (destroying a collider reports its exits at once) or shift the
    // list, so each report works on a copy of the pair as the merge left it and skips pairs no
    // longer listed. The copies are made just before the first message goes out: until then the
    // list is as the merge left it, and a pair whose objects have no behaviours is passed over.
    uncopied_ = &lists;
    for (const Contact& c : exits) Report(c, kExit);
    auto report = [&](const std::vector<size_t>& indexes, const std::vector<Contact>& copies, int phase) {
        for (size_t k = 0; k < indexes.size(); ++k) {
            if (uncopied_ == &lists) {
                if (!WouldDeliver(contacts_[indexes[k]], phase)) continue;
                CopyPendingReports();
            }
            // While no report has changed the list, every pair taken from it is still listed.
            const Contact& c = copies[k];
            if (contactChanges_ == listed || InContact(c.key)) Report(c, phase);
        }
    };
    report(enters, entering, kEnter);
    report(stays, staying, kStay);
    uncopied_ = nullptr;
    exits.clear(), entering.clear(), staying.clear();
    merge_ = std::move(lists);
}

// Puts this step's pairs in key order in time linear in the pairs and colliders: two stable
// counting passes over the colliders' ranks by id, the second collider's first. (A pair of
// colliders is found once a step, so its kind never decides the order.) The ranks are worked out
// again only after colliders joined or left.
void World::SortTouches() {
    if (rankedEpoch_ != recordsEpoch_) {
        byId_.resize(records_.size());
        for (size_t i = 0; i < byId_.size(); ++i) byId_[i] = i;
        std::sort(byId_.begin(), byId_.end(), [this](size_t x, size_t y) { return records_[x].id < records_[y].id; });
        rank_.resize(records_.size());
        for (size_t i = 0; i < byId_.size(); ++i) rank_[byId_[i]] = i;
        rankedEpoch_ = recordsEpoch_;
    }
    auto pass = [this](const std::vector<Touch>& from, std::vector<Touch>& to, auto rankOf) {
        binStart_.assign(records_.size() + 1, 0);
        for (const Touch& t : from) ++binStart_[rankOf(t) + 1];
        for (size_t i = 1; i < binStart_.size(); ++i) binStart_[i] += binStart_[i - 1];
        to.resize(from.size());
        for (const Touch& t : from) to[binStart_[rankOf(t)]++] = t;
    };
    pass(touches_, sortedTouches_, [this](const Touch& t) { return rank_[static_cast<size_t>(t.b->worldSlot_)]; });
    pass(sortedTouches_, touches_, [this](const Touch& t) { return rank_[static_cast<size_t>(t.a->worldSlot_)]; });
}

void World::CopyPendingReports() {
    MergeLists* lists = uncopied_;
    if (!lists) return;
    uncopied_ = nullptr;
    lists->entering.reserve(lists->enters.size());
    lists->staying.reserve(lists->stays.size());
    for (size_t i : lists->enters) lists->entering.push_back(contacts_[i]);
    for (size_t i : lists->stays) lists->staying.push_back(contacts_[i]);
}

// Whether Report would send anything for the pair: both sides alive, a phase that is reported for
// its kind, and a behaviour on either side (as Deliver finds them).
bool World::WouldDeliver(const Contact& contact, int phase) {
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (!a || !b) return false;
    if (contact.key.kind == ContactKind::Collision && phase == kStay) return false;
    auto receives = [](const Collider* c) {
        const GameObject* go = c->gameObject();
        if (!go) return false;
        if (go->monoBehaviourCount() > 0) return true;
        const GameObject* bodyObject = CompoundBodyObject(c, go);
        return bodyObject && bodyObject->monoBehaviourCount() > 0;
    };
    return receives(a) || receives(b);
}

bool World::InContact(const PairKey& key) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, const PairKey& k) { return c.key < k; });
    return it != contacts_.end() && it->key == key;
}

void World::Report(const Contact& contact, int phase) {
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (!a || !b) return;
    // The handle and the collision record are made at the first recipient: an object without
    // behaviours costs no more than the look at its components.
    if (contact.key.kind == ContactKind::Trigger) {
        auto send = [phase](Collider* self, Collider* other) {
            std::optional<Ref<Collider>> otherRef;
            const MonoBehaviour::ContactMessage message = phase == kEnter  ? MonoBehaviour::kTriggerEnterMessage
                                                          : phase == kStay ? MonoBehaviour::kTriggerStayMessage
                                                                           : MonoBehaviour::kTriggerExitMessage;
            Deliver(self, message, [&](MonoBehaviour* m) {
                if (!otherRef) otherRef.emplace(other);
                Collider* o = otherRef->get();
                if (!o) return;
                if (phase == kEnter)
                    m->OnTriggerEnter(o);
                else if (phase == kStay)
                    m->OnTriggerStay(o);
                else
                    m->OnTriggerExit(o);
            });
        };
        send(a, b);
        if (contact.a && contact.b) send(b, a);
        return;
    }
    if (phase == kStay) return;
    auto send = [phase](Collider* self, Collider* other) {
        std::optional<Collision> record;
        const MonoBehaviour::ContactMessage message =
            phase == kEnter ? MonoBehaviour::kCollisionEnterMessage : MonoBehaviour::kCollisionExitMessage;
        Deliver(self, message, [&](MonoBehaviour* m) {
            if (!record) record = World::MakeCollision(self, other);
            if (phase == kEnter)
                m->OnCollisionEnter(*record);
            else
                m->OnCollisionExit(*record);
        });
    };
    send(a, b);
    if (Collider* a2 = contact.a.get(); a2 && contact.b) send(contact.b.get(), a2);
}

}  // namespace engine::physics
