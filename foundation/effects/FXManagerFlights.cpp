// The flights of currency and resource models: the model of each kind, handed to the reward flyer.
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/render/Renderer.h"
#include "foundation/effects/FXManager.h"
#include "foundation/effects/InstancedRewardFlyer.h"
#include "production/resources/Resource.h"
#include "production/resources/ResourceValueFactors.h"
#include "progression/economy/Currency.h"

namespace {

struct FlyingModel {
    engine::Mesh* mesh = nullptr;
    std::vector<engine::Ref<engine::Material>> materials;
};

// The first mesh and the first renderer's materials found in the model.
FlyingModel ModelOf(engine::GameObject* model) {
    FlyingModel out;
    if (!model) return out;
    if (auto* filter = model->GetComponentInChildren<engine::MeshFilter>(true))
        out.mesh = filter->sharedMesh();
    else if (auto* skinned = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        out.mesh = skinned->sharedMesh();
    if (auto* renderer = model->GetComponentInChildren<engine::Renderer>(true))
        for (engine::Material* material : renderer->sharedMaterials()) out.materials.emplace_back(material);
    return out;
}

}  // namespace

// A kind without a model still runs the flights' timing and callbacks (the amounts arrive through
// them), only without drawing.
void FXManager::FlyCurrency(const CurrencyReference& currency, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible) {
    const Currency* definition = const_cast<CurrencyReference&>(currency).GetCurrency();
    FlyingModel model = ModelOf(definition ? definition->worldModel.get() : nullptr);
    InstancedRewardFlyer::ModelPose pose;
    if (definition) {
        pose.position = definition->worldModelPosition;
        pose.rotation = engine::Quaternion::Euler(definition->worldModelRotation);
        pose.scale = InstancedRewardFlyer::UnitScale(model.mesh, 0.5f) * definition->worldModelScale;
    }
    if (!model.mesh && visible)
        engine::Debug::LogWarning("The currency '" + currency.type + "' has no model to fly; only its amounts move");
    InstancedRewardFlyer::Fly(model.mesh, model.materials, pose, from, to, haptic, std::move(onAllDone),
                              std::move(onEachItem), amount, moment, visible);
}

void FXManager::FlyResource(const ResourceReference& resource, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible) {
    const Resource* definition = resource.GetResource();
    ResourceValueFactors* factors = ResourceValueFactors::instance.get();
    FlyingModel model = ModelOf(definition && factors ? factors->GetCachedWorldModel(definition) : nullptr);
    InstancedRewardFlyer::ModelPose pose;
    if (definition) {
        pose.position = definition->backpackModelOffset;
        pose.rotation = engine::Quaternion::Euler(definition->backpackModelRotation);
        pose.scale = InstancedRewardFlyer::UnitScale(model.mesh, 0.35f) * definition->backpackModelScale;
    }
    if (!model.mesh && visible)
        engine::Debug::LogWarning("The resource '" + resource.type + "' has no model to fly; only its amounts move");
    InstancedRewardFlyer::Fly(model.mesh, model.materials, pose, from, to, haptic, std::move(onAllDone),
                              std::move(onEachItem), amount, moment, visible);
}
