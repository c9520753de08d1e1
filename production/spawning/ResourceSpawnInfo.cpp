/*
 * Creates the model for a spawned resource and places it by one of four shapes: a point, a ray
 * cast down near the producer, a ray cast into a sphere, or a list of spots.
 * ResourceSpawnInfoReference holds all four and GetSpawnInfo picks one; its CreateModel makes the
 * object that PlaceModel then moves. The two ray shapes share CastToLayer and Orient, and both
 * fall back to the producer's position when the ray hits nothing.
 */
#include "production/spawning/ResourceSpawnInfo.h"

#include "engine/diag/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/math/Random.h"
#include "foundation/util/SceneObjectUtils.h"
#include "production/spawning/ResourceModelFactory.h"

ENGINE_REGISTER(ResourceSpawnInfoPoint, "ResourceSpawnInfoPoint") {
    type.Field("modelSelection", &ResourceSpawnInfoPoint::modelSelection).Field("point", &ResourceSpawnInfoPoint::point);
}
ENGINE_REGISTER(ResourceSpawnInfoRaycastCircle, "ResourceSpawnInfoRaycastCircle") {
    using C = ResourceSpawnInfoRaycastCircle;
    type.Field("modelSelection", &C::modelSelection)
        .Field("radius", &C::radius)
        .Field("rayHeight", &C::rayHeight)
        .Field("layer", &C::layer)
        .Field("modelUpAxis", &C::modelUpAxis)
        .Field("positionModelOnFloor", &C::positionModelOnFloor)
        .Field("hitNormalOffset", &C::hitNormalOffset)
        .Field("worldYOffset", &C::worldYOffset);
}
ENGINE_REGISTER(ResourceSpawnInfoRaycastSphere, "ResourceSpawnInfoRaycastSphere") {
    using S = ResourceSpawnInfoRaycastSphere;
    type.Field("modelSelection", &S::modelSelection)
        .Field("sphere", &S::sphere)
        .Field("useOnlyTopHalf", &S::useOnlyTopHalf)
        .Field("layer", &S::layer)
        .Field("modelUpAxis", &S::modelUpAxis)
        .Field("hitNormalOffset", &S::hitNormalOffset)
        .Field("debug", &S::debug);
}
ENGINE_REGISTER(ResourceSpawnInfoSpots, "ResourceSpawnInfoSpots") {
    type.Field("modelSelection", &ResourceSpawnInfoSpots::modelSelection)
        .Field("useSpotsAsResourceModels", &ResourceSpawnInfoSpots::useSpotsAsResourceModels)
        .Field("spots", &ResourceSpawnInfoSpots::spots);
}
ENGINE_REGISTER(ResourceSpawnInfoReference, "ResourceSpawnInfoReference") {
    using R = ResourceSpawnInfoReference;
    type.Field("type", &R::type)
        .Field("spawnCircle", &R::spawnCircle)
        .Field("spawnSphere", &R::spawnSphere)
        .Field("spawnSpots", &R::spawnSpots)
        .Field("spawnPoint", &R::spawnPoint);
}

namespace {
// Shorter offsets are treated as having no direction, which avoids normalizing a vector of almost
// no length.
constexpr float kShortestRay = 0.00001f;
}

// ---- Base -------------------------------------------------------------------------------------------

engine::GameObject* ResourceSpawnInfo::CreateModel(int, const ResourceReference& resource) {
    // The slot index is ignored here; the spots shape is the one that uses it.
    return modelSelection == ModelSelection::RANDOMISED_MODEL ? ResourceModelFactory::InstantiateRandomWorldModel(resource)
                                                              : ResourceModelFactory::InstantiateWorldModel(resource);
}

void ResourceSpawnInfo::PlaceModel(engine::GameObject* product, engine::Vector3, int) {
    // Default for a shape without its own placement: the world origin, unrotated, whatever the
    // producer's position.
    if (product) product->transform()->SetPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

bool ResourceSpawnInfo::CastToLayer(engine::Vector3 origin, engine::Vector3 direction, float length, int layer,
                                    engine::Vector3& point, engine::Vector3& normal) {
    engine::RaycastHit hit;
    // `layer` is an index, and the shift makes it a mask: layer 8 becomes 256. On a miss `point`
    // and `normal` are left untouched, so callers must fill them with fallback values beforehand.
    if (!engine::Physics::Raycast(origin, direction, hit, length, 1 << layer)) return false;
    point = hit.point;
    normal = hit.normal;
    return true;
}

void ResourceSpawnInfo::Orient(engine::GameObject* product, ModelUpAxis axis, engine::Vector3 normal,
                               engine::Vector3 horizontal) {
    engine::Transform* at = product->transform();
    // For Y the surface normal is the up argument and `horizontal` the forward one; for Z they
    // swap. The random horizontal vector gives each model a different turn. Any other axis value
    // keeps the rotation the model already has.
    if (axis == ModelUpAxis::Y) at->set_rotation(engine::Quaternion::LookRotation(horizontal, normal));
    if (axis == ModelUpAxis::Z) at->set_rotation(engine::Quaternion::LookRotation(normal, horizontal));
}

// ---- Point ------------------------------------------------------------------------------------------

void ResourceSpawnInfoPoint::PlaceModel(engine::GameObject* product, engine::Vector3, int) {
    // Sets the position only, so the rotation from CreateModel stays. Without a point the product
    // is not moved at all.
    if (product && point) product->transform()->set_position(point->position());
}

// ---- Circle -----------------------------------------------------------------------------------------

void ResourceSpawnInfoRaycastCircle::PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition,
                                                int) {
    if (!product) return;
    // The two offsets are drawn independently, so the points fill a square around the producer:
    // with radius 2 a corner lies about 2.83 away.
    const float dx = engine::Random::Range(-radius, radius);
    const float dz = engine::Random::Range(-radius, radius);
    const engine::Vector3 origin = producerPosition + engine::Vector3(dx, 0, dz) + engine::Vector3::up * rayHeight;
    // These are the values for a miss: the producer's own position, and a zero normal that makes
    // the hitNormalOffset step below move nothing.
    engine::Vector3 point = producerPosition;
    engine::Vector3 normal = engine::Vector3::zero;
    // The ray is twice rayHeight long so that it reaches as far below the producer as it starts
    // above: with rayHeight 5 it covers heights from +5 to -5 around the producer.
    CastToLayer(origin, engine::Vector3::down, 2 * rayHeight, layer, point, normal);
    engine::Transform* at = product->transform();
    at->set_position(point);
    const engine::Vector3 horizontal(engine::Random::Range(-radius, radius), 0, engine::Random::Range(-radius, radius));
    Orient(product, modelUpAxis, normal, horizontal);
    // Runs before the two offsets, which are taken from the position the product has after this
    // call.
    if (positionModelOnFloor) SceneObjectUtils::PlaceOnPoint(product, point);
    // Positive offsets sink the model. On flat ground with hitNormalOffset 0.2 and worldYOffset
    // 0.1, a model at height 3 ends at 2.7; negative values raise it.
    at->set_position(at->position() - normal * hitNormalOffset);
    at->set_position(at->position() - engine::Vector3::up * worldYOffset);
}

// ---- Sphere -----------------------------------------------------------------------------------------

void ResourceSpawnInfoRaycastSphere::PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition,
                                                int) {
    if (!product) return;
    engine::Vector3 point = producerPosition;
    engine::Vector3 normal = engine::Vector3::zero;
    // Without a sphere no ray is cast, and the product lands on the producer's position.
    if (sphere) {
        const float r = sphere->radius();
        engine::Vector3 offset = engine::Random::onUnitSphere() * r;
        // Mirrors a lower point upwards instead of drawing again: a y of -0.6 becomes 0.6, and the
        // distance to the centre stays the same.
        if (useOnlyTopHalf && offset.y < 0) offset.y = -offset.y;
        const engine::Vector3 centre = sphere->transform()->position() + sphere->center();
        const engine::Vector3 direction =
            offset.magnitude() > kShortestRay ? (-offset).normalized() : engine::Vector3::zero;
        // The ray starts on the sphere's surface and is one radius long, so it ends at the centre
        // and finds only what lies between the two.
        CastToLayer(centre + offset, direction, r, layer, point, normal);
    }
    product->transform()->set_position(point);
    // Serves only as a direction for Orient, so its range has nothing to do with the sphere's
    // size.
    const engine::Vector3 horizontal(engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f));
    Orient(product, modelUpAxis, normal, horizontal);
    product->transform()->set_position(product->transform()->position() - normal * hitNormalOffset);
}

// ---- Spots ------------------------------------------------------------------------------------------

engine::Transform* ResourceSpawnInfoSpots::SpotFor(int slotIndex) const {
    if (spots.empty()) {
        engine::Debug::LogError("A spots spawn shape has no spots");
        return nullptr;
    }
    const int count = static_cast<int>(spots.size());
    // The remainder keeps the sign of slotIndex in C++, so adding count and taking it again wraps
    // negative slots too: with 4 spots, slot 5 gives 1 and slot -1 gives 3. The entry found may be
    // empty, so callers check for null.
    return spots[static_cast<size_t>(((slotIndex % count) + count) % count)].get();
}

void ResourceSpawnInfoSpots::Initialize() {
    if (!useSpotsAsResourceModels) return;
    // In this mode the spots' own objects are the templates. They are switched off so that only
    // their copies are active in the scene.
    for (const engine::Ref<engine::Transform>& spot : spots)
        if (spot) spot->gameObject()->SetActive(false);
}

engine::GameObject* ResourceSpawnInfoSpots::CreateModel(int slotIndex, const ResourceReference& resource) {
    if (!useSpotsAsResourceModels) return ResourceSpawnInfo::CreateModel(slotIndex, resource);
    engine::Transform* spot = SpotFor(slotIndex);
    if (!spot) return nullptr;
    // The spot's object is the template here, so neither `resource` nor modelSelection plays a
    // part.
    engine::GameObject* copy = ResourceModelFactory::InstantiatePooled(spot->gameObject());
    copy->transform()->set_localPosition(engine::Vector3::zero);
    copy->transform()->set_localRotation(engine::Quaternion::identity);
    // Initialize switched the template off, so the copy is switched on explicitly.
    copy->SetActive(true);
    return copy;
}

void ResourceSpawnInfoSpots::PlaceModel(engine::GameObject* product, engine::Vector3, int slotIndex) {
    // Pass the same slot index as to CreateModel; otherwise a copy of one spot is placed at
    // another. The spot's pose is read at the time of the call, so a spot that has moved is
    // followed.
    engine::Transform* spot = SpotFor(slotIndex);
    if (product && spot) product->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
}

// ---- Reference --------------------------------------------------------------------------------------

ResourceSpawnInfo* ResourceSpawnInfoReference::GetSpawnInfo() {
    // The result points at a member of this reference: it is not the caller's to delete and is
    // valid only while the reference exists.
    switch (type) {
        case Type::RAYCASTED_CIRCLE:
            return &spawnCircle;
        case Type::RAYCASTED_SPHERE:
            return &spawnSphere;
        case Type::SPOTS:
            return &spawnSpots;
        case Type::POINT:
            return &spawnPoint;
    }
    // Reached when `type` holds a number outside the enum, so callers must be ready for null.
    return nullptr;
}
