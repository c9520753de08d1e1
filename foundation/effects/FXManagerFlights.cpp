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

// The model flies with its authored offset, Euler rotation (degrees) and scale, sized to `unitSize`
// by its largest side. A kind without a model still runs the flights' timing and callbacks (the
// amounts arrive through them), only without drawing.
void FlyKind(const std::string& id, engine::GameObject* source, bool known, engine::Vector3 offset,
             engine::Vector3 rotation, float unitSize, float scale, double amount, engine::Transform* from,
             engine::Transform* to, bool haptic, FXManager::Action onAllDone, FXManager::Action onEachItem,
             FlightCallbackTiming moment, bool visible) {
    FlyingModel model = ModelOf(source);
    InstancedRewardFlyer::ModelPose pose;
    if (known) {
        pose.position = offset;
        pose.rotation = engine::Quaternion::Euler(rotation);
        pose.scale = InstancedRewardFlyer::UnitScale(model.mesh, unitSize) * scale;
    }
    if (!model.mesh && visible)
        engine::Debug::LogWarning("'" + id + "' has no model to fly; only its amounts move");
    InstancedRewardFlyer::Fly(model.mesh, model.materials, pose, from, to, haptic, std::move(onAllDone),
                              std::move(onEachItem), amount, moment, visible);
}

}  // namespace

void FXManager::FlyCurrency(const CurrencyReference& currency, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible) {
    const Currency* c = const_cast<CurrencyReference&>(currency).GetCurrency();
    FlyKind(currency.type, c ? c->worldModel.get() : nullptr, c,
            c ? c->worldModelPosition : engine::Vector3{}, c ? c->worldModelRotation : engine::Vector3{},
            0.5f, c ? c->worldModelScale : 1, amount, from, to, haptic, std::move(onAllDone),
            std::move(onEachItem), moment, visible);
}

void FXManager::FlyResource(const ResourceReference& resource, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible) {
    const Resource* r = resource.GetResource();
    ResourceValueFactors* factors = ResourceValueFactors::instance.get();
    FlyKind(resource.type, r && factors ? factors->GetCachedWorldModel(r) : nullptr, r,
            r ? r->backpackModelOffset : engine::Vector3{}, r ? r->backpackModelRotation : engine::Vector3{},
            0.35f, r ? r->backpackModelScale : 1, amount, from, to, haptic, std::move(onAllDone),
            std::move(onEachItem), moment, visible);
}
