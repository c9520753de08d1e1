// Pickups: small objects lying in the world that the player collects by walking into them:
// money and gems, produced resources, an item, a value label. Each is an Interactable whose point
// is the EnterInteraction on its own object; it is collected when the point's interaction begins
// with a character while it is collectible. A pickup is described by a small JSON object
// (`data`: what it gives, how much, and its expiry) that it reads when it starts, or when the
// factory hands it out again from its pool. A pickup can burst out as a physics object and fly to
// a target (PickupFactory.h builds them from its template objects). Scene components; main
// thread; the expiry runs on the delayed-action scheduler (real time).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "production/resources/Resource.h"
#include "progression/economy/Currency.h"
#include "world/interaction/Interactable.h"

class Item;
class ItemInfoView;

enum class PickupExpiryMode { DESTROY = 0, GIVE_TO_PLAYER = 1, DO_NOTHING = 2 };

class Pickup : public Interactable {
public:
    using Action = std::function<void()>;

    // Registers with the point, then reads the description unless the factory already has.
    void Start() override;
    void OnBeginCharacterInteraction(CharacterBase* character) override;

    // A 1.5 s arc of height 2 to the target, turning half a turn about the vertical axis.
    virtual void PlayPickupAnimation(engine::Transform* target, Action onDone);
    // Collects when collectible and not yet picked up; true when it collected.
    virtual bool TryPickup(CharacterBase* character);
    virtual bool TryPickup(CharacterBase* character, engine::Transform* target);
    // Marks the pickup collected and raises onPickup (the base ignores the target).
    virtual void Collect(CharacterBase* character, engine::Transform* target);
    // Attaches the model under modelParent keeping its local placement; its scale is multiplied.
    virtual void SetModel(engine::GameObject* newModel, float scale);
    // Also drives the point's interactable flag, so a player standing inside collects at once.
    virtual void SetCollectible(bool value);
    virtual void MakeCollectibleAndPickup(CharacterBase* character, Action onDone);
    virtual void MakeCollectibleAndPickup(CharacterBase* character, engine::Transform* target, Action onDone);
    // The physics burst; none when it was added already or (logged) when no model is attached.
    virtual engine::Rigidbody* AddMeshColliderPhysics(float force, float torque, int layer);
    virtual engine::Rigidbody* AddSphereColliderPhysics(float radius, float force, float torque, int layer);

    // Reads the description: schedules the expiry, lets the kind read its fields, raises
    // onInitialize. A pickup handed out again forgets the expiry of its earlier life.
    void Initialize();
    // Gone from the world: destroyed, or back to its pool when it came from one.
    virtual void Discard();
    // The burst undone: a kinematic body at rest and no added colliders.
    void ClearPhysics();

    engine::Json data = engine::Json::object();
    engine::Event<> onInitialize;
    std::function<void(CharacterBase*)> onPickup;
    std::vector<Action> onPickupAnimationFinished;
    engine::Event<> onExpired;
    engine::Ref<engine::Transform> modelParent;
    bool pickedUp = false;  // read by callers; set only by collecting
    bool collectible = true;
    bool hasPhysics = false;
    engine::Ref<engine::GameObject> model;
    bool pooled = false;  // handed out by the factory's pool

protected:
    // The kind's own fields from the description.
    virtual void ReadDescription() {}
    // After a collect by TryPickup: the flight to the target (when given), then the completion
    // callbacks. Kinds that fly their contents themselves run the callbacks when those land.
    virtual void AfterCollect(engine::Transform* target);
    // Runs and empties onPickupAnimationFinished.
    void RunPickupFinished();
    void Expire(uint64_t life);
    engine::Rigidbody* StartBurst(float force, float torque);

private:
    bool initialized_ = false;
    uint64_t life_ = 0;
    engine::Ref<engine::Collider> addedCollider_;
};

class CurrencyPickup : public Pickup {
public:
    // Hides at once, flies the amount into the character's wallet and is discarded on landing.
    void Collect(CharacterBase* character, engine::Transform* target) override;
    void SetAmountColor(engine::Color color);

    engine::Ref<engine::Text> displayAmount;
    double amount = 0;
    CurrencyReference currency;
    bool showAmountOnPlayerPickup = false;

protected:
    void ReadDescription() override;
    void AfterCollect(engine::Transform*) override {}  // the wallet flight runs the callbacks
};

class ValuePickup : public Pickup {
public:
    engine::Ref<engine::Text> displayValue;

protected:
    void ReadDescription() override;
};

class ItemPickup : public Pickup {
public:
    // The collect effects and the item's name in green around the base flight.
    void PlayPickupAnimation(engine::Transform* target, Action onDone) override;

    engine::Ref<ItemInfoView> itemDisplay;
    engine::Ref<Item> item;

protected:
    void ReadDescription() override;
};

class ResourcePickup : public Pickup {
public:
    // Takes what the character's resource storage accepts; the pickup is collected (and goes back
    // to its pool once its flight lands) only when nothing is left.
    void Collect(CharacterBase* character, engine::Transform* target) override;
    void PlayPickupAnimation(engine::Transform*, Action) override {}
    // Back to the pools: the model, then this pickup.
    void Discard() override;
    void Release() { Discard(); }

    engine::Ref<engine::Image> displayIcon;
    engine::Ref<engine::Text> displayAmount;
    ResourceReference resource;
    int amount = 1;

protected:
    void ReadDescription() override;
    void AfterCollect(engine::Transform*) override {}  // the storage flight runs the callbacks
};
