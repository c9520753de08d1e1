// Physics queries and settings, and the layer-name table. Every query first brings the world's
// cached shapes up to date with the transforms, so it sees objects where they are now. Ray and
// sphere casts test every collider's bounds before its shape; overlap tests go through the grid.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "core/EngineInternal.h"
#include "physics/Geometry.h"
#include "physics/PhysicsWorld.h"
#include "engine/diag/Debug.h"
#include "engine/physics/LayerMask.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using physics::ColliderRecord;
using physics::World;

// The settings live in the process-wide World and the names in a function static, so without this
// reset both would keep whatever was set last.
ENGINE_RUN_RESET([] {
    Physics::ResetSettings();
    LayerMask::ResetLayerNames();
});

// The range check comes before the shift, which is undefined for a negative or too large layer.
// Layer mask 5 (bits 0 and 2) accepts layer 2, as 1 << 2 is 4, and refuses layer 1. A solid
// collider passes on its layer alone.
bool Accepts(const World& w, const ColliderRecord& r, int layerMask, QueryTriggerInteraction triggers) {
    const int layer = r.Layer();
    if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) return false;
    if (!r.trigger) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Called only for the hits Cast returns, so colliders beaten by a nearer one cost no handles.
RaycastHit MakeHit(const physics::CastResult& r, Collider* c) {
    return RaycastHit{r.point,
                      r.normal,
                      r.distance,
                      Ref<Collider>(c),
                      Ref<Transform>(c->transform()),
                      Ref<Rigidbody>(c->attachedRigidbody())};
}

// Every hit of a ray (radius 0) or swept sphere, nearest first (instance id breaks ties).
std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers, bool nearestOnly) {
    std::vector<RaycastHit> hits;
    // Unit length makes maxDistance and the reported distances world units: direction (0, 0, 5)
    // with maxDistance 10 reaches 10 units, not 50.
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || maxDistance < 0) return hits;
    World& w = World::Get();
    w.Sync();
    struct Found {
        physics::CastResult r;
        int64_t id;
        Collider* c;
    };
    std::vector<Found> found;
    for (ColliderRecord& rec : w.records()) {
        // Bounds with a NaN or infinite corner cannot be tested meaningfully; GridInsert keeps
        // such records out of the grid too.
        if (!rec.finite) continue;
        Bounds grown = rec.shape.aabb;
        // Expand grows the whole size, so radius * 2 moves each face out by one radius. For a
        // sphere of radius 0.5, bounds 0..1 become -0.5..1.5, and a ray along the sphere's centre
        // can stand in for the sweep. This only rules colliders out; the shape test below decides.
        grown.Expand(radius * 2);
        if (!physics::RayHitsBounds(grown, origin, dir, maxDistance)) continue;
        if (!Accepts(w, rec, layerMask, triggers)) continue;
        physics::CastResult r;
        const bool hit = radius > 0 ? physics::SphereCast(rec.shape, origin, radius, dir, maxDistance, r)
                                    : physics::Raycast(rec.shape, origin, dir, maxDistance, r);
        if (!hit) continue;
        // Keeps a single entry, chosen by the same distance-then-id order as the sort below, so
        // the result equals the first hit of a full search. Hits at 4, then 2 (id 9), then 2 (id
        // 7) leave id 7.
        if (nearestOnly && !found.empty()) {
            Found& best = found.front();
            if (r.distance < best.r.distance || (r.distance == best.r.distance && rec.id < best.id))
                best = {r, rec.id, rec.collider};
            continue;
        }
        found.push_back({r, rec.id, rec.collider});
    }
    // The id must break ties: RemoveCollider moves the last record into the freed slot, so record
    // order changes over time and equal distances would otherwise come out in varying order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.r.distance != b.r.distance ? a.r.distance < b.r.distance : a.id < b.id;
    });
    hits.reserve(found.size());
    for (const Found& f : found) hits.push_back(MakeHit(f.r, f.c));
    return hits;
}

// Colliders overlapping a shape, in instance-id order.
std::vector<Collider*> Overlap(const physics::WorldShape& shape, int layerMask,
                               QueryTriggerInteraction triggers, bool any = false) {
    World& w = World::Get();
    w.Sync();
    std::vector<std::pair<int64_t, Collider*>> found;
    w.ForEachCandidate(shape.aabb, [&](ColliderRecord& rec) {
        // The walk is not stopped from here, so later candidates are just passed over. With `any`
        // the list holds one collider at most: enough to tell whether something overlaps, but not
        // necessarily the lowest id.
        if (any && !found.empty()) return;
        if (!Accepts(w, rec, layerMask, triggers)) return;
        if (physics::Overlaps(shape, rec.shape)) found.emplace_back(rec.id, rec.collider);
    });
    // Pairs compare by id first, which makes the order independent of the grid cells and slots
    // visited.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& [id, c] : found) out.push_back(c);
    return out;
}

// Logs the error under the caller's name, `what`; callers then return without changing anything.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer <= 31) return true;
    Debug::LogError(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

}  // namespace

// ---- settings ------------------------------------------------------------------------------------

Vector3 Physics::gravity() {
    return World::Get().gravity;
}
// World::StepBody reads this for awake, non-kinematic bodies that use gravity. Changing it does
// not wake a sleeping body.
void Physics::set_gravity(Vector3 value) {
    World::Get().gravity = value;
}
bool Physics::queriesHitTriggers() {
    return World::Get().queriesHitTriggers;
}
void Physics::set_queriesHitTriggers(bool value) {
    World::Get().queriesHitTriggers = value;
}

// Both layers are checked before anything is written, so a bad one leaves the table untouched. A
// pair already in contact when it becomes ignored drops out at the next UpdateContacts and is
// reported as an exit. Queries do not consult this table.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "Physics.IgnoreLayerCollision") ||
        !ValidLayer(layer2, "Physics.IgnoreLayerCollision"))
        return;
    World& w = World::Get();
    if (ignore) {
        // LayersCollide reads only the row of its first argument, so both rows must agree. For
        // layers 3 and 5, row 3 gains bit 5 and row 5 gains bit 3.
        w.ignoredLayers[layer1] |= 1u << layer2;
        w.ignoredLayers[layer2] |= 1u << layer1;
    } else {
        w.ignoredLayers[layer1] &= ~(1u << layer2);
        w.ignoredLayers[layer2] &= ~(1u << layer1);
    }
}

// A layer outside 0..31 gives false without an error, because LayersCollide answers true for it.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !World::Get().LayersCollide(layer1, layer2);
}

void Physics::ResetSettings() {
    World& w = World::Get();
    w.gravity = {0, -9.81f, 0};
    w.queriesHitTriggers = true;
    // With every row zero no pair is ignored, and UpdateContacts can skip reading layers.
    std::fill(std::begin(w.ignoredLayers), std::end(w.ignoredLayers), 0u);
}

// ---- queries -------------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = Cast(origin, direction, 0, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    // Written only on a hit; after a miss the caller's hitInfo keeps its old contents.
    hitInfo = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, triggers);
}

// Cast tests each collider record once, so a collider appears at most once, with a single hit.
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return Cast(origin, direction, 0, maxDistance, layerMask, triggers, false);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits =
        Cast(origin, direction, std::max(radius, 0.0f), maxDistance, layerMask, triggers, true);
    if (hits.empty()) return false;
    hitInfo = hits.front();
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !Overlap(physics::WorldShape::Sphere(position, std::max(radius, 0.0f)), layerMask, triggers, true)
                .empty();
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return Overlap(physics::WorldShape::Sphere(position, std::max(radius, 0.0f)), layerMask, triggers);
}

// Takes the full id-ordered list and copies what fits: with 5 overlaps and room for 3, the three
// lowest ids are written and 3 is returned. Entries past the returned count are left as they were.
int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    const std::vector<Collider*> all = OverlapSphere(position, radius, layerMask, triggers);
    const size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    // The signs of the half extents are dropped, so (-1, 2, 3) gives the same box as (1, 2, 3).
    const Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return Overlap(physics::WorldShape::Box(center, orientation, h), layerMask, triggers);
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return !Overlap(physics::WorldShape::Box(center, orientation, h), layerMask, triggers, true).empty();
}

// Builds a shape for the given pose on the spot, taking only the scale from the collider's
// transform. The world's cached shape is neither read nor changed, so no Sync is needed. A null
// collider gives the point back.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider, Vector3 position,
                              Quaternion rotation) {
    if (!collider) return point;
    const ColliderPose pose{position, rotation, collider->transform()->lossyScale()};
    return physics::ClosestPoint(collider->BuildShape(pose), point);
}

// ---- layers ---------------------------------------------------------------------------------------

namespace {
std::array<std::string, 32> BuiltInLayerNames() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = BuiltInLayerNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default. If two layers share a name, the lower one is found.
    if (layerName.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return LayerNames()[static_cast<size_t>(layer)];
}

// Unknown names are skipped without an error. "Default" and "Water" give 1 | 16 = 17; if no name
// is known the mask is 0, which no collider passes in Accepts.
int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

// Names are not checked for duplicates. Masks built earlier hold layer bits, not names, so
// renaming a layer does not alter them.
void LayerMask::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer, "LayerMask.SetLayerName")) return;
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    LayerNames() = BuiltInLayerNames();
}

}  // namespace engine
