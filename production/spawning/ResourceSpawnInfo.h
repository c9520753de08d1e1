// Resource spawn shapes: how many products a resource producer holds, which model each shows and
// where each is put: a point, random drops onto the ground in a square around the producer, drops
// onto the surface inside a sphere, or a list of authored spots. A producer carries one
// ResourceSpawnInfoReference holding one of each and a selector. Plain records owned by the
// producer; the rays are physics queries of the moment; main thread.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/util/RecordJson.h"
#include "production/resources/Resource.h"

class ResourceSpawnInfo {
public:
    enum class ModelSelection { DEFAULT_MODEL = 0, RANDOMISED_MODEL = 1 };
    enum class ModelUpAxis { X = 0, Y = 1, Z = 2 };

    virtual ~ResourceSpawnInfo() = default;

    // 0: the shape imposes no capacity.
    virtual int GetMaxProduction() const { return 0; }
    virtual void Initialize() {}
    // The resource's default world model, or a random one of its models.
    virtual engine::GameObject* CreateModel(int slotIndex, const ResourceReference& resource);
    // The base puts the product at the world origin with no rotation.
    virtual void PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition, int slotIndex);
    virtual void DrawEditorMarkers(const engine::Transform*) {}
    virtual void DrawEditorMarkersSelected(const engine::Transform*) {}

    ModelSelection modelSelection = ModelSelection::DEFAULT_MODEL;

protected:
    // A ray against one layer; false on a miss, which leaves the point and normal as given.
    static bool CastToLayer(engine::Vector3 origin, engine::Vector3 direction, float length, int layer,
                            engine::Vector3& point, engine::Vector3& normal);
    // Turns the product by the up-axis rule, with `horizontal` the fresh random direction.
    static void Orient(engine::GameObject* product, ModelUpAxis axis, engine::Vector3 normal,
                       engine::Vector3 horizontal);
};

class ResourceSpawnInfoPoint : public ResourceSpawnInfo {
public:
    // To the point's position; the rotation is kept.
    void PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition, int slotIndex) override;

    engine::Ref<engine::Transform> point;
};

class ResourceSpawnInfoRaycastCircle : public ResourceSpawnInfo {
public:
    // A ray straight down from a random point of the square of half-side `radius` around the
    // producer; a miss leaves the product at the producer's position.
    void PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition, int slotIndex) override;

    float radius = 5;
    float rayHeight = 5;
    int layer = 0;  // a single physics layer index
    ModelUpAxis modelUpAxis = ModelUpAxis::Y;
    bool positionModelOnFloor = false;
    float hitNormalOffset = 0;
    float worldYOffset = 0;
};

class ResourceSpawnInfoRaycastSphere : public ResourceSpawnInfo {
public:
    // A ray from a random point of the sphere's surface towards its centre; a miss leaves the
    // product at the producer's position.
    void PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition, int slotIndex) override;

    engine::Ref<engine::SphereCollider> sphere;
    bool useOnlyTopHalf = true;
    int layer = 0;
    ModelUpAxis modelUpAxis = ModelUpAxis::Y;
    float hitNormalOffset = 0;
    bool debug = false;
};

class ResourceSpawnInfoSpots : public ResourceSpawnInfo {
public:
    // One product per spot.
    int GetMaxProduction() const override { return static_cast<int>(spots.size()); }
    // Hides the authored spots when they serve as the models.
    void Initialize() override;
    // A copy of the slot's spot object when the spots are the models.
    engine::GameObject* CreateModel(int slotIndex, const ResourceReference& resource) override;
    // The pose of the slot's spot.
    void PlaceModel(engine::GameObject* product, engine::Vector3 producerPosition, int slotIndex) override;

    bool useSpotsAsResourceModels = true;
    std::vector<engine::Ref<engine::Transform>> spots;

private:
    engine::Transform* SpotFor(int slotIndex) const;
};

class ResourceSpawnInfoReference {
public:
    enum class Type { RAYCASTED_CIRCLE = 0, RAYCASTED_SPHERE = 1, SPOTS = 2, POINT = 3 };

    // The shape that `type` selects; none for any other value.
    ResourceSpawnInfo* GetSpawnInfo();

    Type type = Type::RAYCASTED_CIRCLE;
    ResourceSpawnInfoRaycastCircle spawnCircle;
    ResourceSpawnInfoRaycastSphere spawnSphere;
    ResourceSpawnInfoSpots spawnSpots;
    ResourceSpawnInfoPoint spawnPoint;
};

FOUNDATION_RECORD_JSON(ResourceSpawnInfoPoint)
FOUNDATION_RECORD_JSON(ResourceSpawnInfoRaycastCircle)
FOUNDATION_RECORD_JSON(ResourceSpawnInfoRaycastSphere)
FOUNDATION_RECORD_JSON(ResourceSpawnInfoSpots)
FOUNDATION_RECORD_JSON(ResourceSpawnInfoReference)
