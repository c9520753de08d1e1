// Pickups: small collectable objects lying in the world. A character collects one when it is
// collectible; a resource pickup moves its amount into the character's resource storage and
// stays, holding the rest, when it does not fit completely. This holds what the producers ask of
// pickups; walking in, expiry and the other kinds are not here yet. Scene components; main thread.
#pragma once

#include <functional>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/TypeRegistry.h"
#include "production/resources/Resource.h"

enum class PickupExpiryMode { DESTROY = 0, GIVE_TO_PLAYER = 1, DO_NOTHING = 2 };

class Pickup : public engine::MonoBehaviour {
public:
    using Action = std::function<void()>;

    // Collects when collectible and not yet picked up; true when it collected.
    virtual bool TryPickup(CharacterBase* character);
    // Sets pickedUp and raises onPickup.
    virtual void Collect(CharacterBase* character);
    // Attaches the model under this object at its origin, scaled.
    virtual void SetModel(engine::GameObject* newModel, float scale);
    virtual void SetCollectible(bool value) { collectible = value; }
    virtual void MakeCollectibleAndPickup(CharacterBase* character, Action onDone);
    // Gives the model a body that bursts away; none without a model or when already added.
    virtual engine::Rigidbody* AddMeshColliderPhysics(float force, float torque, int layer);

    engine::Json data = engine::Json::object();
    std::function<void(CharacterBase*)> onPickup;
    std::vector<Action> onPickupAnimationFinished;
    bool collectible = true;
    bool pickedUp = false;
    engine::Ref<engine::GameObject> model;

protected:
    void RunPickupFinished();
};

class ResourcePickup : public Pickup {
public:
    // Takes what the character's resource storage accepts; the pickup is collected (and goes back
    // to its pool once its flight lands) only when nothing is left.
    void Collect(CharacterBase* character) override;
    // Back to the pools: the model, then this pickup.
    void Release();

    ResourceReference resource;
    int amount = 1;
    bool showUI = false;
};

class PickupFactory : public engine::MonoBehaviour {
public:
    void Awake() override { instance = this; }

    // A pickup of the resource from the pool of templatePickupResource, placed at the position and
    // carrying the model; none (logged) without a factory or template.
    static ResourcePickup* CreateResourcePickup(engine::GameObject* model, engine::Vector3 position,
                                                const ResourceReference& resource, int amount, bool showUI,
                                                float expirySeconds, PickupExpiryMode expiryMode);

    static inline engine::Ref<PickupFactory> instance;
    engine::Ref<engine::GameObject> templatePickupResource;
};
