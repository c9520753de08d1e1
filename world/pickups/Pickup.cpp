#include "world/pickups/Pickup.h"

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/core/Transform.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "production/inventory/ResourceStorage.h"

ENGINE_REGISTER(Pickup, "Pickup", engine::MonoBehaviour) {
    type.Field("collectible", &Pickup::collectible);
}
ENGINE_REGISTER(ResourcePickup, "ResourcePickup", Pickup) {
    type.Field("resource", &ResourcePickup::resource).Field("amount", &ResourcePickup::amount);
}
ENGINE_REGISTER(PickupFactory, "PickupFactory", engine::MonoBehaviour) {
    type.Field("templatePickupResource", &PickupFactory::templatePickupResource);
}

// ---- Pickup ---------------------------------------------------------------------------------------

bool Pickup::TryPickup(CharacterBase* character) {
    if (!collectible || pickedUp || !character) return false;
    Collect(character);
    return true;
}

void Pickup::Collect(CharacterBase* character) {
    pickedUp = true;
    if (onPickup) onPickup(character);
}

void Pickup::SetModel(engine::GameObject* newModel, float scale) {
    model = newModel;
    if (!newModel) return;
    newModel->transform()->SetParent(transform(), false);
    newModel->transform()->set_localPosition(engine::Vector3::zero);
    newModel->transform()->set_localScale(engine::Vector3::one * scale);
}

void Pickup::MakeCollectibleAndPickup(CharacterBase* character, Action onDone) {
    if (onDone) onPickupAnimationFinished.push_back(std::move(onDone));
    SetCollectible(true);
    TryPickup(character);
}

engine::Rigidbody* Pickup::AddMeshColliderPhysics(float, float, int) {
    if (!model) {
        engine::Debug::LogWarning("Can't add mesh collider physics to the pickup since there is no model set", this);
        return nullptr;
    }
    if (model->GetComponent<engine::Rigidbody>()) return nullptr;
    return model->AddComponent<engine::Rigidbody>();
}

void Pickup::RunPickupFinished() {
    std::vector<Action> finished;
    finished.swap(onPickupAnimationFinished);
    for (const Action& action : finished) action();
}

// ---- ResourcePickup --------------------------------------------------------------------------------

void ResourcePickup::Collect(CharacterBase* character) {
    ResourceStorage* storage = character ? character->resourceInventory.get() : nullptr;
    if (!storage) return;
    const int accepted = static_cast<int>(storage->GetAddableAmount(resource, amount, false));
    amount -= accepted;
    const bool taken = amount <= 0;
    if (taken) Pickup::Collect(character);
    if (accepted <= 0) return;
    engine::Ref<ResourcePickup> self(this);
    storage->AddWithFlight(
        resource, accepted, transform(), true,
        [self, taken] {
            if (!self) return;
            self->RunPickupFinished();
            if (taken) self->Release();
        },
        std::nullopt, false);
    if (taken) gameObject()->SetActive(false);
}

void ResourcePickup::Release() {
    if (model) {
        model->transform()->SetParent(nullptr, true);
        ObjectPoolManager::Release(model.get());
        model = nullptr;
    }
    ObjectPoolManager::Release(gameObject());
}

// ---- PickupFactory ---------------------------------------------------------------------------------

ResourcePickup* PickupFactory::CreateResourcePickup(engine::GameObject* model, engine::Vector3 position,
                                                    const ResourceReference& resource, int amount, bool showUI,
                                                    float expirySeconds, PickupExpiryMode expiryMode) {
    PickupFactory* factory = instance.get();
    if (!factory || !factory->templatePickupResource) {
        engine::Debug::LogError("No pickup factory with a resource pickup template is in the scene");
        return nullptr;
    }
    engine::GameObject* copy =
        ObjectPoolManager::Get(factory->templatePickupResource.get(), position, engine::Quaternion::identity);
    ResourcePickup* pickup = copy ? copy->GetComponentInChildren<ResourcePickup>(true) : nullptr;
    if (!pickup) {
        engine::Debug::LogError("The resource pickup template has no ResourcePickup", factory);
        return nullptr;
    }
    pickup->data = engine::Json::object();
    if (expirySeconds > 0) pickup->data["expiry"] = expirySeconds;
    pickup->data["expiryMode"] = static_cast<int>(expiryMode);
    pickup->data["resource"] = resource.type;
    pickup->data["amount"] = amount;
    pickup->data["showUI"] = showUI;
    pickup->resource = resource;
    pickup->amount = amount;
    pickup->showUI = showUI;
    pickup->pickedUp = false;
    pickup->collectible = true;
    pickup->onPickup = nullptr;
    pickup->onPickupAnimationFinished.clear();
    pickup->SetModel(model, 1);
    return pickup;
}

namespace {
// A new run starts without the last run's scene objects and listeners.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    PickupFactory::instance = {};
});
}  // namespace
