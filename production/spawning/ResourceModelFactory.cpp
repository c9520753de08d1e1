/*
 * Turns a resource reference into a pooled model: resolve the definition, choose a template, then
 * hand it to InstantiatePooled. Failures come back as null, so callers must check the result.
 */
#include "production/spawning/ResourceModelFactory.h"

#include "engine/diag/Debug.h"
#include "engine/core/Transform.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/util/CollectionRandomExtensions.h"

namespace {

const Resource* DefinitionOrLogged(const ResourceReference& resource) {
    const Resource* definition = resource.GetResource();
    if (!definition) engine::Debug::LogError("No resource has the id \"" + resource.type + "\"");
    return definition;
}

}  // namespace

engine::GameObject* ResourceModelFactory::InstantiatePooled(engine::GameObject* original) {
    if (!original) return nullptr;
    // The copy is requested at the template's own pose, so the caller still has to place it.
    return ObjectPoolManager::Get(original, original->transform()->position(), original->transform()->rotation());
}

engine::GameObject* ResourceModelFactory::InstantiateWorldModel(const ResourceReference& resource) {
    const Resource* definition = DefinitionOrLogged(resource);
    engine::GameObject* model = definition ? definition->GetWorldModel() : nullptr;
    // Tests the definition too, so an unknown id logs one error and not a second about its model.
    if (definition && !model) engine::Debug::LogError("Resource \"" + resource.type + "\" has no world model");
    return InstantiatePooled(model);
}

engine::GameObject* ResourceModelFactory::InstantiateRandomWorldModel(const ResourceReference& resource) {
    const Resource* definition = DefinitionOrLogged(resource);
    if (!definition) return nullptr;
    const engine::Ref<engine::GameObject> chosen = CollectionRandomExtensions::PickRandom(definition->worldModels);
    // Also catches a list entry that is itself empty, not just a resource without models.
    if (!chosen) {
        engine::Debug::LogError("Resource \"" + resource.type + "\" has no world model");
        return nullptr;
    }
    return InstantiatePooled(chosen.get());
}
