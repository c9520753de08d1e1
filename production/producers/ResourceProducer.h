// ResourceProducer: a timed producer whose products are pickups worth one unit of its resource,
// each showing the model its spawn shape chooses and placed where the shape says. Collecting a
// pickup harvests it. UpgradableResourceProducer follows two upgrades (capacity, speed);
// StackPlacer piles products up; DeparentPoint holds new products at a point and lets them go.
// Products are pooled pickups; times are scaled game time except the release and deparent delays
// (real time). Scene components; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/util/RecordJson.h"
#include "production/producers/TimedProducer.h"
#include "production/resources/Resource.h"
#include "production/spawning/ResourceSpawnInfo.h"
#include "progression/upgrades/Upgrade.h"
#include "world/pickups/PickupFactory.h"

enum class ResourceHarvestMode { INSTANTLY_COLLECTIBLE = 0, REQUIRES_ACTION = 1 };

// Authored descriptive texts; nothing reads them while the game runs.
struct ResourceSpawnerMetaData {
    std::string name;
    std::string description;
};
FOUNDATION_RECORD_JSON(ResourceSpawnerMetaData)

class ResourceProducer : public TimedProducer<engine::Ref<ResourcePickup>> {
public:
    void Start() override;
    ProductType Produce() override;
    bool RefreshMaxProduction() override;
    // The base harvest; an emptied producer may release its products again.
    void Harvest(ProductType pickup) override;
    void OnEnable() override;
    void OnDisable() override;
    // Up to count pickups, first filled slot first, handed to the character (moved to the position
    // when given); a pickup that does not fit completely stays in its slot.
    virtual void HarvestFor(CharacterBase* character, int count, std::optional<engine::Vector3> position);
    // Once per fill: makes every product collectible, with a physics burst first when asked.
    virtual void ReleaseProducts(bool withPhysics);

    // The enabled producer of the resource nearest to the position; none when none matches.
    static ResourceProducer* FindNearest(engine::Vector3 position, const ResourceReference& resource,
                                         bool onlyWithProducts);

    static inline std::vector<engine::Ref<ResourceProducer>> objects;  // every enabled producer

    ResourceReference resource;
    ResourceHarvestMode harvestMode = ResourceHarvestMode::INSTANTLY_COLLECTIBLE;
    ResourceSpawnInfoReference spawnInfo;
    ResourceSpawnerMetaData metaData;
    bool productsReleased = false;
};

class UpgradableResourceProducer : public ResourceProducer {
public:
    // ceil(maxProduction × the capacity upgrade's affect fraction); 0 without it.
    int GetExtraCapacity() const override;
    // 1 / (the speed upgrade's affect fraction + 1); 1 without it.
    float GetTimeMultiplier() const override;
    // The entity's record plus "maxProductionUpgrade" and "speedUpgrade", each an upgrade's own form.
    engine::Json SaveToJson() override;
    void LoadFromJson(const engine::Json& node) override;

    engine::Ref<Upgrade> maxProductionUpgrade;
    engine::Ref<Upgrade> speedUpgrade;
};

class StackPlacer : public engine::MonoBehaviour {
public:
    // Moves the pickup by stackDirection × (produced count − 1).
    void PlaceOnStack(ResourceProducer* producer, ResourcePickup* pickup);

    engine::Vector3 stackDirection{0, 1, 0};
    bool makeCollectibleOnStack = true;
};

// Raised when a product leaves the deparent point: the producer and the pickup.
using DeparentEvent = engine::Event<ResourceProducer*, ResourcePickup*>;

enum class DeparentTiming { DO_NOT_DEPARENT = 0, DEPARENT_AT_FIXED_TIME = 1, DEPARENT_AT_ANIMATION_FINISHED = 2 };

class DeparentPoint : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnProduce(ResourcePickup* pickup);
    void Deparent(ResourcePickup* pickup);

    engine::Ref<engine::Transform> point;
    bool makeNonCollectibleOnParent = true;
    DeparentTiming deparentTiming = DeparentTiming::DO_NOT_DEPARENT;
    bool makeCollectibleOnDeparent = true;
    float deparentTime = 1;
    engine::Ref<AnimationPresetPlayer> deparentAnimation;
    DeparentEvent deparentFinishedEvent;

    // run time
    engine::Ref<ResourceProducer> producer;
    engine::Ref<engine::Transform> lastAttached;

private:
    engine::SubscriptionId produceSubscription_ = 0;
};
