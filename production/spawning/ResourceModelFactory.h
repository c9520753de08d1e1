// ResourceModelFactory: the models that stand for one unit of a resource in the world, taken from
// the object pool of the resource's world models (so a collected unit's model is reused).
// Static; main thread.
#pragma once

#include "engine/core/GameObject.h"
#include "production/resources/Resource.h"

class ResourceModelFactory {
public:
    ResourceModelFactory() = delete;

    // A copy of the resource's default world model; none (logged) without a definition or model.
    static engine::GameObject* InstantiateWorldModel(const ResourceReference& resource);
    // A copy of a uniformly chosen entry of the resource's world models.
    static engine::GameObject* InstantiateRandomWorldModel(const ResourceReference& resource);
    // A pooled copy of any template object.
    static engine::GameObject* InstantiatePooled(engine::GameObject* original);
};
