/*
 * Publishes itself as the scene's instance on waking, then runs BuildSaleUpgrade over the database
 * found on the same object. The static lookups go through ResourceDatabase::instance() instead and
 * return null while there is no database. Model copies are made on demand and remembered per
 * definition.
 */
#include "production/resources/ResourceValueFactors.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER(ResourceValueFactors, "ResourceValueFactors", engine::MonoBehaviour) {
    type.Field("standardResourceValueFactor", &ResourceValueFactors::standardResourceValueFactor)
        .Field("boostedResourceValueFactor", &ResourceValueFactors::boostedResourceValueFactor);
}

void ResourceValueFactors::Awake() {
    // Set before the database check, so GetValueFactor can read the factors even when the database
    // is missing.
    instance = this;
    ResourceDatabase* database = gameObject()->GetComponent<ResourceDatabase>();
    if (!database) {
        engine::Debug::LogError("ResourceValueFactors needs a ResourceDatabase on its object", this);
        return;
    }
    for (const engine::Ref<Resource>& resource : database->list)
        if (resource) resource->BuildSaleUpgrade();
}

Vanto::Core::DefinitionRegistryBase<Resource>* ResourceValueFactors::Database() {
    return ResourceDatabase::instance();
}

Resource* ResourceValueFactors::FindResourceById(std::string_view id) {
    auto* database = Database();
    return database ? Vanto::Core::FindInList(database->list, id) : nullptr;
}

Resource* ResourceValueFactors::FindResourceByTier(int tier) {
    auto* database = Database();
    if (!database) return nullptr;
    // The tier is a float compared exactly: a resource authored with tier 2.5 is found by no
    // integer.
    for (const engine::Ref<Resource>& resource : database->list)
        if (resource && resource->tier == static_cast<float>(tier)) return resource.get();
    return nullptr;
}

engine::GameObject* ResourceValueFactors::GetCachedWorldModel(const Resource* resource) {
    if (!resource || !resource->worldModel) return nullptr;
    // An entry whose reference is empty counts as a miss, and the new copy made below replaces it.
    if (auto found = cachedWorldModels.find(resource); found != cachedWorldModels.end() && found->second)
        return found->second.get();
    engine::GameObject* copy = engine::Object::Instantiate(resource->worldModel.get());
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(false);
    cachedWorldModels[resource] = copy;
    return copy;
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    ResourceValueFactors::instance = {};
});
}  // namespace
