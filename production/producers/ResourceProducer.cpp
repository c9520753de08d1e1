/*
 * Turns the timed slots of TimedProducer into collectible pickups and back into free slots. The
 * base's step calls Produce, which has the spawn shape build and place a model, wraps it in a
 * pickup, stores it in a slot and raises onProduce; the pickup's onPickup callback later leads to
 * Harvest, which frees the slot and starts the pause. Enabled producers share the static objects
 * list that FindNearest searches. StackPlacer and DeparentPoint work on products already stored in
 * a slot, so that step has to come before the event.
 */
#include "production/producers/ResourceProducer.h"

#include <cmath>
#include <limits>

#include "characters/settings/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(ResourceSpawnerMetaData, "ResourceSpawnerMetaData") {
    type.Field("name", &ResourceSpawnerMetaData::name).Field("description", &ResourceSpawnerMetaData::description);
}

ENGINE_REGISTER(ResourceProducer, "ResourceProducer", SaveableEntity) {
    // The template base has no registration of its own, so its authored fields are added here
    // under the concrete class.
    RegisterTimedProducerFields<ResourceProducer>(type);
    type.Field("resource", &ResourceProducer::resource)
        .Field("harvestMode", &ResourceProducer::harvestMode)
        .Field("spawnInfo", &ResourceProducer::spawnInfo)
        .Field("metaData", &ResourceProducer::metaData);
}
ENGINE_REGISTER(UpgradableResourceProducer, "UpgradableResourceProducer", ResourceProducer) {
    type.Field("maxProductionUpgrade", &UpgradableResourceProducer::maxProductionUpgrade)
        .Field("speedUpgrade", &UpgradableResourceProducer::speedUpgrade);
}
ENGINE_REGISTER(StackPlacer, "StackPlacer", engine::MonoBehaviour) {
    type.Field("stackDirection", &StackPlacer::stackDirection)
        .Field("makeCollectibleOnStack", &StackPlacer::makeCollectibleOnStack);
}
ENGINE_REGISTER(DeparentPoint, "DeparentPoint", engine::MonoBehaviour) {
    type.Field("point", &DeparentPoint::point)
        .Field("makeNonCollectibleOnParent", &DeparentPoint::makeNonCollectibleOnParent)
        .Field("deparentTiming", &DeparentPoint::deparentTiming)
        .Field("makeCollectibleOnDeparent", &DeparentPoint::makeCollectibleOnDeparent)
        .Field("deparentTime", &DeparentPoint::deparentTime)
        .Field("deparentAnimation", &DeparentPoint::deparentAnimation);
}

namespace {

// Products wait out of sight until their shape places them.
const engine::Vector3 kHiddenSpawn{0, 5000, 0};
constexpr float kReleaseForce = 1;
constexpr float kReleaseTorque = 1;
// Seconds of real time before a burst product can be collected.
constexpr float kReleaseCollectibleDelay = 1;

int DebrisLayer() {
    const GameSettings* settings = GameSettings::instance();
    return settings ? settings->layerDebris : 0;
}

}  // namespace

// ---- ResourceProducer ---------------------------------------------------------------------------------

void ResourceProducer::OnEnable() { objects.emplace_back(this); }

void ResourceProducer::OnDisable() {
    // Handles that have become empty are dropped along with this producer.
    std::erase_if(objects, [this](const engine::Ref<ResourceProducer>& p) { return !p || p.get() == this; });
}

void ResourceProducer::Start() {
    SaveableEntity::Start();
    RefreshMaxProduction();
    if (ResourceSpawnInfo* shape = spawnInfo.GetSpawnInfo()) shape->Initialize();
    // Enabled last: Update steps nothing until the capacity is taken from the shape and the shape
    // is initialized.
    isProductionEnabled = true;
}

bool ResourceProducer::RefreshMaxProduction() {
    ResourceSpawnInfo* shape = spawnInfo.GetSpawnInfo();
    const int imposed = shape ? shape->GetMaxProduction() : 0;
    // A shape that imposes no positive maximum leaves the authored maxProduction in force.
    if (imposed <= 0) return false;
    maxProduction = imposed;
    return true;
}

ResourceProducer::ProductType ResourceProducer::Produce() {
    if (debug) engine::Debug::Log(">> Production", this);
    if (matchAnimationToProduction && deltaProductionAnimation)
        deltaProductionAnimation->SetTime(deltaProductionAnimationType, GetProductionFraction());
    // Called for its side effect: it pads the slots to the present capacity. Without it the search
    // below would find no free slot in a list that has not grown yet.
    GetCapacity();
    // Filling runs from the highest index down while HarvestFor takes the lowest filled slot. With
    // 5 empty slots, three products land in 4, 3 and 2, and the one in slot 2, the newest, is
    // handed over first.
    const int slot = GetLastFreeSlot();
    ResourceSpawnInfo* shape = spawnInfo.GetSpawnInfo();
    if (slot < 0 || !shape) return {};
    engine::GameObject* model = shape->CreateModel(slot, resource);
    ResourcePickup* pickup = PickupFactory::CreateResourcePickup(model, kHiddenSpawn, resource, 1, false, 0,
                                                                 PickupExpiryMode::DESTROY);
    if (!pickup) {
        // No pickup to carry it: the model goes back to its pool.
        if (model) ObjectPoolManager::Release(model);
        // The slot was not assigned yet, so it stays free for a later attempt.
        return {};
    }
    engine::Ref<ResourceProducer> self(this);
    engine::Ref<ResourcePickup> product(pickup);
    pickup->onPickup = [self, product](CharacterBase*) {
        if (self) self->Harvest(product);
    };
    shape->PlaceModel(pickup->gameObject(), transform()->position(), slot);
    // Stored before the pickup becomes collectible, since Harvest ignores a product that no slot
    // holds. It also means that onProduce listeners already see the new product in
    // GetProducedCount.
    SetProduct(slot, product);
    pickup->SetCollectible(harvestMode == ResourceHarvestMode::INSTANTLY_COLLECTIBLE);
    // Raised after SetCollectible so that a listener has the last word; DeparentPoint relies on
    // this to make a held product non-collectible again.
    onProduce.Raise(product);
    return product;
}

void ResourceProducer::Harvest(ProductType pickup) {
    TimedProducer::Harvest(pickup);
    if (!HasProduced()) productsReleased = false;
}

void ResourceProducer::HarvestFor(CharacterBase* character, int count, std::optional<engine::Vector3> position) {
    for (int i = 0; i < count; ++i) {
        const int slot = GetFirstProducedSlot();
        if (slot < 0) continue;
        ResourcePickup* pickup = GetProduct(slot).get();
        if (position) pickup->transform()->set_position(*position);
        // This loop does not free the slot itself; that happens in Harvest, reached through the
        // pickup's onPickup callback. A changed slot is therefore the sign that the pickup was
        // taken.
        pickup->MakeCollectibleAndPickup(character, nullptr);
        // A pickup that did not fit stays in its slot; asking again would only hand it over again.
        if (GetProduct(slot).get() == pickup) break;
    }
}

void ResourceProducer::ReleaseProducts(bool withPhysics) {
    if (productsReleased) return;
    productsReleased = true;
    for (const ProductType& product : slots) {
        ResourcePickup* pickup = product.get();
        if (!pickup) continue;
        if (!withPhysics) {
            pickup->SetCollectible(true);
            continue;
        }
        // The burst comes first and collecting is allowed only after the delay. The callback holds
        // a handle and tests it, because the pickup may be gone by then.
        pickup->AddMeshColliderPhysics(kReleaseForce, kReleaseTorque, DebrisLayer());
        engine::Ref<ResourcePickup> later(pickup);
        DelayedInvoker::Schedule(
            [later] {
                if (later) later->SetCollectible(true);
            },
            kReleaseCollectibleDelay);
    }
}

ResourceProducer* ResourceProducer::FindNearest(engine::Vector3 position, const ResourceReference& resource,
                                                bool onlyWithProducts) {
    ResourceProducer* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<ResourceProducer>& producer : objects) {
        if (!producer || !(producer->resource == resource)) continue;
        if (onlyWithProducts && !producer->HasProduced()) continue;
        // Squared distances order the same way as true ones, so no square root is needed. On a tie
        // the producer earlier in the list wins, as only a smaller distance replaces it.
        const float distance = (producer->transform()->position() - position).sqrMagnitude();
        if (distance < best) {
            best = distance;
            nearest = producer.get();
        }
    }
    return nearest;
}

// ---- UpgradableResourceProducer ------------------------------------------------------------------------

int UpgradableResourceProducer::GetExtraCapacity() const {
    if (!maxProductionUpgrade) return 0;
    const auto fraction = static_cast<float>(maxProductionUpgrade->GetAffectPercent());
    // Rounding up gives at least one extra slot for a positive fraction: maxProduction 5 at 0.25
    // is 1.25, so 2 extra and a base capacity of 7.
    return static_cast<int>(std::ceil(static_cast<float>(maxProduction) * fraction));
}

float UpgradableResourceProducer::GetTimeMultiplier() const {
    if (!speedUpgrade) return 1;
    // A fraction of 0.5 gives 1 / 1.5, about 0.67, which cuts a 10 second pause to about 6.7
    // seconds; a fraction of 1 halves it.
    return 1.0f / (static_cast<float>(speedUpgrade->GetAffectPercent()) + 1.0f);
}

engine::Json UpgradableResourceProducer::SaveToJson() {
    engine::Json node = ResourceProducer::SaveToJson();
    if (maxProductionUpgrade) node["maxProductionUpgrade"] = maxProductionUpgrade->ToJson();
    if (speedUpgrade) node["speedUpgrade"] = speedUpgrade->ToJson();
    return node;
}

void UpgradableResourceProducer::LoadFromJson(const engine::Json& node) {
    ResourceProducer::LoadFromJson(node);
    if (!node.is_object()) return;
    // A record without the key leaves the upgrade as it is. Nothing needs recomputing after a
    // load, since capacity and times read the upgrades at each call.
    if (maxProductionUpgrade && node.contains("maxProductionUpgrade"))
        maxProductionUpgrade->LoadFromJson(node["maxProductionUpgrade"]);
    if (speedUpgrade && node.contains("speedUpgrade")) speedUpgrade->LoadFromJson(node["speedUpgrade"]);
}

// ---- StackPlacer -------------------------------------------------------------------------------------

void StackPlacer::PlaceOnStack(ResourceProducer* producer, ResourcePickup* pickup) {
    if (!producer || !pickup) return;
    // The count must already include this pickup: the first product then moves by 0 and the third
    // by 2 × stackDirection.
    const float below = static_cast<float>(producer->GetProducedCount() - 1);
    engine::Transform* at = pickup->transform();
    // The offset is added to the current position, so a second call for the same pickup would move
    // it again.
    at->set_position(at->position() + stackDirection * below);
    if (makeCollectibleOnStack) pickup->SetCollectible(true);
}

// ---- DeparentPoint -----------------------------------------------------------------------------------

void DeparentPoint::Awake() {
    producer = gameObject()->GetComponent<ResourceProducer>();
    if (!producer) {
        engine::Debug::LogError("DeparentPoint needs a ResourceProducer on its object", this);
        return;
    }
    engine::Ref<DeparentPoint> self(this);
    produceSubscription_ = producer->onProduce.Subscribe(this, [self](const engine::Ref<ResourcePickup>& pickup) {
        if (self && pickup) self->OnProduce(pickup.get());
    });
}

void DeparentPoint::OnDestroy() {
    if (producer) producer->onProduce.Unsubscribe(produceSubscription_);
}

void DeparentPoint::OnProduce(ResourcePickup* pickup) {
    if (point) pickup->transform()->SetParent(point.get(), true);
    lastAttached = pickup->transform();
    // Overrides the collectible state that Produce has just set, so that even an instantly
    // collectible product waits at the point.
    if (makeNonCollectibleOnParent) pickup->SetCollectible(false);
    engine::Ref<DeparentPoint> self(this);
    engine::Ref<ResourcePickup> held(pickup);
    auto release = [self, held] {
        if (self && held) self->Deparent(held.get());
    };
    // With DO_NOT_DEPARENT neither branch applies, and the pickup stays attached until something
    // else calls Deparent.
    if (deparentTiming == DeparentTiming::DEPARENT_AT_FIXED_TIME) DelayedInvoker::Schedule(release, deparentTime);
    if (deparentTiming == DeparentTiming::DEPARENT_AT_ANIMATION_FINISHED && deparentAnimation)
        deparentAnimation->onAnimationEventFinished.Subscribe(this, release);
}

void DeparentPoint::Deparent(ResourcePickup* pickup) {
    pickup->transform()->SetParent(nullptr, true);
    // Listeners run before the pickup is made collectible, so with makeCollectibleOnDeparent set,
    // a listener that turns collecting off is overruled by the next line.
    deparentFinishedEvent.Raise(producer.get(), pickup);
    if (makeCollectibleOnDeparent) pickup->SetCollectible(true);
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    ResourceProducer::objects.clear();
});
}  // namespace
