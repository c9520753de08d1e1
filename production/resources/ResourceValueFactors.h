// ResourceValueFactors: sits on the resource registry's scene object. When it wakes it builds
// every resource's sale-price upgrade; it holds the standard and boosted ("income") value
// factors, finds resources by id or tier, and keeps one inactive copy of each resource's world
// model for effects that borrow its mesh and materials. A scene singleton; main thread.
#pragma once

#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "production/resources/Resource.h"

class ResourceValueFactors : public engine::MonoBehaviour {
public:
    void Awake() override;

    static Resource* FindResourceById(std::string_view id);
    // The first resource of the registry whose tier equals the number, or none.
    static Resource* FindResourceByTier(int tier);
    // Made under this object on the first request for the resource (world pose kept, then
    // deactivated) and kept; none for a resource without a world model.
    engine::GameObject* GetCachedWorldModel(const Resource* resource);

    static inline engine::Ref<ResourceValueFactors> instance;

    float standardResourceValueFactor = 1;
    float boostedResourceValueFactor = 1.5f;

private:
    static Vanto::Core::DefinitionRegistryBase<Resource>* Database();

    std::unordered_map<const Resource*, engine::Ref<engine::GameObject>> cachedWorldModels;
};
