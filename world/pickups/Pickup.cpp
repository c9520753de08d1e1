/*
 * Carries a world pickup from its description to collection or expiry, and then out of the world.
 * Initialize opens a life and may schedule Expire; TryPickup goes through Collect to AfterCollect,
 * which either flies the object to a target or runs the finish callbacks at once. Kinds override
 * these steps, so TryPickup tests pickedUp after Collect instead of assuming that everything was
 * taken. The life counter ties a delayed expiry to the life that scheduled it, which matters
 * because a pooled object is used again.
 */
#include "world/pickups/Pickup.h"

#include "characters/settings/GameSettings.h"
#include "engine/core/RecordKeys.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"

ENGINE_REGISTER(Pickup, "Pickup", Interactable) {
    type.Field("data", &Pickup::data)
        .Field("modelParent", &Pickup::modelParent)
        .Field("collectible", &Pickup::collectible);
}

namespace {

constexpr float kPickupFlightSeconds = 1.5f;
constexpr float kPickupArcHeight = 2;

// A negative layer asks for the debris layer of the game settings, or 0 when no settings exist.
// Layer 0 passed in is used as it is.
int DebrisLayerOr(int layer) {
    if (layer >= 0) return layer;
    const GameSettings* settings = GameSettings::instance();
    return settings ? settings->layerDebris : 0;
}

}  // namespace

// ---- Pickup ---------------------------------------------------------------------------------------

void Pickup::Start() {
    Interactable::Start();
    // The factory initializes its copies itself; reading the description again here would open a
    // second life and cancel the first expiry.
    if (!initialized_) Initialize();
}

void Pickup::Initialize() {
    initialized_ = true;
    // The callback keeps this number by value, so it can tell later whether the pickup still lives
    // the same life.
    const uint64_t life = ++life_;
    if (data.is_object() && data.contains("expiry")) {
        // An expiry that is present but not a number counts as 0 seconds; only a missing key means
        // no expiry.
        const float seconds = data["expiry"].is_number() ? data["expiry"].get<float>() : 0.0f;
        engine::Ref<Pickup> self(this);
        DelayedInvoker::Schedule(
            [self, life] {
                if (self) self->Expire(life);
            },
            seconds, "");
    }
    ReadDescription();
    onInitialize.Raise();
}

void Pickup::Expire(uint64_t life) {
    // A pickup collected before its time ran out raises no onExpired.
    if (life != life_ || pickedUp) return;
    onExpired.Raise();
    const int mode = engine::RecordValue(data, "Pickup", "expiryMode", static_cast<int>(PickupExpiryMode::DESTROY));
    switch (static_cast<PickupExpiryMode>(mode)) {
        case PickupExpiryMode::GIVE_TO_PLAYER:
            // Collect is called directly, so collectible is not consulted: an expiring pickup can
            // be given while it is still locked.
            if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get()) Collect(player, nullptr);
            break;
        case PickupExpiryMode::DESTROY:
            Discard();
            break;
        // DO_NOTHING and unknown values end here: listeners heard onExpired, but the pickup stays
        // in the world.
        default:
            break;
    }
}

void Pickup::OnBeginCharacterInteraction(CharacterBase* character) { TryPickup(character); }

bool Pickup::TryPickup(CharacterBase* character) { return TryPickup(character, nullptr); }

bool Pickup::TryPickup(CharacterBase* character, engine::Transform* target) {
    if (!collectible || pickedUp || !character) return false;
    Collect(character, target);
    // A resource pickup may be only partly taken, which leaves pickedUp false; the completion step
    // then waits for a later collect, although this call still returns true.
    if (pickedUp) AfterCollect(target);
    return true;
}

void Pickup::AfterCollect(engine::Transform* target) {
    if (!target) {
        RunPickupFinished();
        return;
    }
    engine::Ref<Pickup> self(this);
    PlayPickupAnimation(target, [self] {
        if (self) self->RunPickupFinished();
    });
}

void Pickup::Collect(CharacterBase* character, engine::Transform*) {
    // Set before the callback, so a TryPickup made from inside onPickup is refused.
    pickedUp = true;
    if (onPickup) onPickup(character);
}

void Pickup::SetCollectible(bool value) {
    collectible = value;
    if (InteractionController* point = interactionPoint.get()) point->SetInteractable(value);
}

void Pickup::MakeCollectibleAndPickup(CharacterBase* character, Action onDone) {
    MakeCollectibleAndPickup(character, nullptr, std::move(onDone));
}

void Pickup::MakeCollectibleAndPickup(CharacterBase* character, engine::Transform* target, Action onDone) {
    // Queued before the pickup is unlocked, because unlocking can collect at once for a player
    // standing inside, and without a target the callbacks run immediately. The TryPickup below
    // then finds pickedUp set and does nothing.
    if (onDone) onPickupAnimationFinished.push_back(std::move(onDone));
    SetCollectible(true);
    TryPickup(character, target);
}

void Pickup::SetModel(engine::GameObject* newModel, float scale) {
    model = newModel;
    if (!newModel) return;
    engine::Transform* parent = modelParent ? modelParent.get() : transform();
    engine::Transform* placed = newModel->transform();
    placed->SetParent(parent, false);
    // Multiplies the model's own scale: a local scale of 0.5 with a factor of 2 becomes 1.
    placed->set_localScale(placed->localScale() * scale);
    newModel->SetActive(true);
}

void Pickup::PlayPickupAnimation(engine::Transform* target, Action onDone) {
    if (!target) {
        if (onDone) onDone();
        return;
    }
    const engine::Quaternion turned = transform()->rotation() * engine::Quaternion::Euler(0, 180, 0);
    TweenEngine::MoveArcTo(kPickupFlightSeconds, transform(), target, turned, kPickupArcHeight, std::move(onDone),
                           TweenEasing::SMOOTH);
}

void Pickup::RunPickupFinished() {
    std::vector<Action> finished;
    // Swapping first empties the member, so a callback may queue another without disturbing this
    // loop; the new one waits for the next run.
    finished.swap(onPickupAnimationFinished);
    for (const Action& action : finished)
        if (action) action();
}

engine::Rigidbody* Pickup::StartBurst(float force, float torque) {
    engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
    // ClearPhysics keeps the body, so a reused pickup normally finds one here.
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    body->set_isKinematic(false);
    if (force > 0) {
        engine::Vector3 direction = engine::Random::onUnitSphere();
        // Flattened and normalised, the direction spreads evenly around the vertical axis. A
        // nearly vertical draw has no usable heading and becomes zero, leaving only the upward
        // part.
        direction.y = 0;
        const float length = direction.magnitude();
        direction = length > 0.00001f ? direction / length : engine::Vector3::zero;
        // With force 2 the sideways speed is 4 to 6 and the upward speed 9 to 12; VelocityChange
        // makes them independent of the body's mass.
        const engine::Vector3 velocity = direction * (engine::Random::Range(2.0f, 3.0f) * force) +
                                         engine::Vector3::up * (engine::Random::Range(4.5f, 6.0f) * force);
        body->AddForce(velocity, engine::ForceMode::VelocityChange);
    }
    if (torque != 0)
        body->AddTorque(engine::Random::onUnitSphere() * (engine::Random::Range(2.0f, 3.0f) * torque));
    return body;
}

engine::Rigidbody* Pickup::AddMeshColliderPhysics(float force, float torque, int layer) {
    if (hasPhysics) return nullptr;
    if (!model) {
        engine::Debug::LogError("Can't add mesh collider physics to the pickup since there is no model set", this);
        return nullptr;
    }
    model->set_layer(DebrisLayerOr(layer));
    auto* collider = model->GetComponent<engine::MeshCollider>();
    if (!collider) {
        collider = model->AddComponent<engine::MeshCollider>();
        // Recorded only when added here, so ClearPhysics leaves a collider the model brought with
        // it.
        addedCollider_ = collider;
    }
    collider->set_convex(true);
    engine::Rigidbody* body = StartBurst(force, torque);
    hasPhysics = true;
    return body;
}

engine::Rigidbody* Pickup::AddSphereColliderPhysics(float radius, float force, float torque, int layer) {
    if (hasPhysics) return nullptr;
    // ClearPhysics recognises this holder by its name and parent; changing either here means
    // changing the check there.
    engine::GameObject* holder = engine::GameObject::Create("Collider");
    holder->transform()->SetParent(transform(), false);
    holder->transform()->set_localPosition(engine::Vector3::zero);
    holder->transform()->set_localRotation(engine::Quaternion::identity);
    holder->set_layer(DebrisLayerOr(layer));
    auto* sphere = holder->AddComponent<engine::SphereCollider>();
    sphere->set_radius(radius);
    addedCollider_ = sphere;
    engine::Rigidbody* body = StartBurst(force, torque);
    const engine::Vector3 centre = holder->transform()->position();
    // Lifts by the whole radius, taking height 0 as the ground: with radius 0.5 and the centre at
    // 0.2, the centre ends at 0.7.
    if (centre.y < radius) transform()->set_position(transform()->position() + engine::Vector3::up * radius);
    hasPhysics = true;
    return body;
}

void Pickup::ClearPhysics() {
    if (engine::Collider* added = addedCollider_.get()) {
        engine::GameObject* holder = added->gameObject();
        // A sphere's holder object goes entirely; a mesh collider sits on the model, so only the
        // component is removed.
        if (holder != gameObject() && holder->name() == "Collider" && holder->transform()->parent() == transform())
            engine::Object::Destroy(holder);
        else
            engine::Object::Destroy(added);
    }
    addedCollider_ = nullptr;
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) {
        body->set_velocity(engine::Vector3::zero);
        body->set_isKinematic(true);
    }
    hasPhysics = false;
}

void Pickup::Discard() {
    // For example, an expiry scheduled in life 1 finds life 2 after this, and life 3 once the
    // pickup is handed out again, so it does nothing.
    ++life_;  // an expiry still waiting belongs to this life
    if (engine::GameObject* attached = model.get()) engine::Object::Destroy(attached);
    model = nullptr;
    if (pooled) {
        ClearPhysics();
        ObjectPoolManager::Release(gameObject());
    } else {
        engine::Object::Destroy(gameObject());
    }
}
