#include "world/pickups/Pickup.h"

#include <cmath>

#include "characters/items/Item.h"
#include "characters/items/ItemInfoView.h"
#include "characters/items/ItemInventoryComponent.h"
#include "characters/settings/GameSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "foundation/effects/FXManager.h"
#include "foundation/pools/ObjectPoolManager.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "production/inventory/ResourceStorage.h"
#include "production/spawning/ResourceModelFactory.h"
#include "progression/economy/NumberFormatter.h"
#include "progression/economy/Wallet.h"
#include "engine/text/JsonText.h"

ENGINE_REGISTER(Pickup, "Pickup", Interactable) {
    type.Field("data", &Pickup::data)
        .Field("modelParent", &Pickup::modelParent)
        .Field("collectible", &Pickup::collectible);
}
ENGINE_REGISTER(CurrencyPickup, "CurrencyPickup", Pickup) {
    type.Field("displayAmount", &CurrencyPickup::displayAmount);
}
ENGINE_REGISTER(ValuePickup, "ValuePickup", Pickup) { type.Field("displayValue", &ValuePickup::displayValue); }
ENGINE_REGISTER(ItemPickup, "ItemPickup", Pickup) { type.Field("itemDisplay", &ItemPickup::itemDisplay); }
ENGINE_REGISTER(ResourcePickup, "ResourcePickup", Pickup) {
    type.Field("displayIcon", &ResourcePickup::displayIcon)
        .Field("displayAmount", &ResourcePickup::displayAmount)
        .Field("resource", &ResourcePickup::resource)
        .Field("amount", &ResourcePickup::amount);
}
ENGINE_REGISTER(PickupFactory, "PickupFactory", engine::MonoBehaviour) {
    type.Field("templatePickupGeneric", &PickupFactory::templatePickupGeneric)
        .Field("templatePickupCurrency", &PickupFactory::templatePickupCurrency)
        .Field("templatePickupResource", &PickupFactory::templatePickupResource)
        .Field("templatePickupItem", &PickupFactory::templatePickupItem);
}

namespace {

constexpr float kPickupFlightSeconds = 1.5f;
constexpr float kPickupArcHeight = 2;

int DebrisLayerOr(int layer) {
    if (layer >= 0) return layer;
    const GameSettings* settings = GameSettings::instance();
    return settings ? settings->layerDebris : 0;
}

// The description's common part: the expiry only when above 0.
engine::Json Description(float expirySeconds, PickupExpiryMode mode) {
    engine::Json description = engine::Json::object();
    if (expirySeconds > 0) description["expiry"] = expirySeconds;
    description["expiryMode"] = static_cast<int>(mode);
    return description;
}

template <class T>
T* As(Pickup* pickup, const char* kind) {
    if (!pickup) return nullptr;
    T* typed = dynamic_cast<T*>(pickup);
    if (!typed) engine::Debug::LogError(std::string("The pickup template is not a ") + kind, pickup);
    return typed;
}

}  // namespace

// ---- Pickup ---------------------------------------------------------------------------------------

void Pickup::Start() {
    Interactable::Start();
    if (!initialized_) Initialize();
}

void Pickup::Initialize() {
    initialized_ = true;
    const uint64_t life = ++life_;
    if (data.is_object() && data.contains("expiry")) {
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
    if (life != life_ || pickedUp) return;
    onExpired.Raise();
    const int mode = data.value("expiryMode", static_cast<int>(PickupExpiryMode::DESTROY));
    switch (static_cast<PickupExpiryMode>(mode)) {
        case PickupExpiryMode::GIVE_TO_PLAYER:
            if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get()) Collect(player, nullptr);
            break;
        case PickupExpiryMode::DESTROY:
            Discard();
            break;
        default:
            break;
    }
}

void Pickup::OnBeginCharacterInteraction(CharacterBase* character) { TryPickup(character); }

bool Pickup::TryPickup(CharacterBase* character) { return TryPickup(character, nullptr); }

bool Pickup::TryPickup(CharacterBase* character, engine::Transform* target) {
    if (!collectible || pickedUp || !character) return false;
    Collect(character, target);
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
    finished.swap(onPickupAnimationFinished);
    for (const Action& action : finished)
        if (action) action();
}

engine::Rigidbody* Pickup::StartBurst(float force, float torque) {
    engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    body->set_isKinematic(false);
    if (force > 0) {
        engine::Vector3 direction = engine::Random::onUnitSphere();
        direction.y = 0;
        const float length = direction.magnitude();
        direction = length > 0.00001f ? direction / length : engine::Vector3::zero;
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
        addedCollider_ = collider;
    }
    collider->set_convex(true);
    engine::Rigidbody* body = StartBurst(force, torque);
    hasPhysics = true;
    return body;
}

engine::Rigidbody* Pickup::AddSphereColliderPhysics(float radius, float force, float torque, int layer) {
    if (hasPhysics) return nullptr;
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
    if (centre.y < radius) transform()->set_position(transform()->position() + engine::Vector3::up * radius);
    hasPhysics = true;
    return body;
}

void Pickup::ClearPhysics() {
    if (engine::Collider* added = addedCollider_.get()) {
        engine::GameObject* holder = added->gameObject();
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

// ---- CurrencyPickup -------------------------------------------------------------------------------

void CurrencyPickup::ReadDescription() {
    showAmountOnPlayerPickup = data.value("showAmountOnPlayerPickup", false);
    amount = data.value("amount", 0.0);
    currency = CurrencyReference(data.value("currency", std::string()));
    if (displayAmount) displayAmount->set_text(currency.FormatAmount(amount));
}

void CurrencyPickup::SetAmountColor(engine::Color color) {
    if (displayAmount) displayAmount->set_color(color);
}

void CurrencyPickup::Collect(CharacterBase* character, engine::Transform*) {
    Wallet* wallet = character ? character->currencies.get() : nullptr;
    gameObject()->SetActive(false);
    Pickup::Collect(character, nullptr);
    if (!wallet) {
        engine::Debug::LogError("The collecting character has no wallet; the currency pickup is lost", this);
        Discard();
        return;
    }
    engine::Ref<CurrencyPickup> self(this);
    engine::Ref<CharacterBase> collector(character);
    const CurrencyReference paid = currency;
    const double paidAmount = amount;
    const bool showText = showAmountOnPlayerPickup;
    const double added = wallet->AddWithFlight(
        currency, amount, transform(), false,
        [self, collector, paid, paidAmount, showText] {
            if (showText && collector)
                FXManager::ShowCurrencyText(collector->transform()->position() + engine::Vector3::up * 2, paid,
                                            paidAmount);
            if (self) {
                self->RunPickupFinished();
                self->Discard();
            }
        },
        std::nullopt, false);
    // Nothing added means nothing flies, so the landing never comes.
    if (!(added > 0)) Discard();
}

// ---- ValuePickup -----------------------------------------------------------------------------------

void ValuePickup::ReadDescription() {
    if (displayValue && data.contains("value") && data["value"].is_string())
        displayValue->set_text(data["value"].get<std::string>());
}

// ---- ItemPickup ------------------------------------------------------------------------------------

void ItemPickup::ReadDescription() {
    const std::string id = data.value("item", std::string());
    item = id.empty() ? nullptr : ItemDatabase::InstantiateById(id);
    if (Item* made = item.get()) {
        if (data.contains("data") && data["data"].is_string()) {
            try {
                made->LoadFromJson(engine::ParseLimitedJsonOrThrow(data["data"].get<std::string>()));
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("The dropped item's saved state could not be read: ") + e.what(), this);
            }
        }
        if (itemDisplay) itemDisplay->Refresh(made);
    }
}

void ItemPickup::PlayPickupAnimation(engine::Transform* target, Action onDone) {
    const engine::Vector3 at = transform()->position();
    FXManager::PlayCollectStart(at);
    if (const Item* shown = item.get())
        FXManager::ShowFloatingText(at + engine::Vector3::up * 1.5f, shown->name, engine::Color(0, 1, 0, 1));
    engine::Ref<ItemPickup> self(this);
    Pickup::PlayPickupAnimation(target, [self, onDone] {
        if (onDone) onDone();
        if (self) FXManager::PlayCollectEnd(self->transform()->position());
    });
}

// ---- ResourcePickup --------------------------------------------------------------------------------

void ResourcePickup::ReadDescription() {
    resource = ResourceReference(data.value("resource", std::string()));
    amount = data.value("amount", 0);
    if (data.value("showUI", false)) {
        const Resource* definition = resource.GetResource();
        if (displayIcon && definition) displayIcon->set_sprite(definition->icon.get());
        if (displayAmount) displayAmount->set_text("x " + NumberFormatter::Format(amount, 2));
    } else if (displayAmount) {
        if (engine::Transform* parent = displayAmount->transform()->parent()) parent->gameObject()->SetActive(false);
    }
}

void ResourcePickup::Collect(CharacterBase* character, engine::Transform*) {
    ResourceStorage* storage = character ? character->resourceInventory.get() : nullptr;
    if (!storage) return;
    const int accepted = static_cast<int>(storage->GetAddableAmount(resource, amount, false));
    amount -= accepted;
    const bool taken = amount <= 0;
    if (taken) Pickup::Collect(character, nullptr);
    if (accepted <= 0) return;
    engine::Ref<ResourcePickup> self(this);
    storage->AddWithFlight(
        resource, accepted, transform(), true,
        [self, taken] {
            if (!self) return;
            self->RunPickupFinished();
            if (taken) self->Discard();
        },
        std::nullopt, false);
    if (taken) gameObject()->SetActive(false);
}

void ResourcePickup::Discard() {
    if (!pooled) {
        Pickup::Discard();
        return;
    }
    if (model) {
        model->transform()->SetParent(nullptr, true);
        ObjectPoolManager::Release(model.get());
        model = nullptr;
    }
    Pickup::Discard();
}

// ---- PickupFactory ---------------------------------------------------------------------------------

Pickup* PickupFactory::CreatePickupHere(engine::GameObject* pickupTemplate, engine::Vector3 position,
                                        engine::Json description, std::function<void(CharacterBase*)> onPickup) {
    if (!pickupTemplate) {
        engine::Debug::LogError("The pickup factory has no template for this kind of pickup", this);
        return nullptr;
    }
    engine::GameObject* copy = ObjectPoolManager::Get(pickupTemplate, position, engine::Quaternion::identity);
    Pickup* pickup = copy ? copy->GetComponentInChildren<Pickup>(true) : nullptr;
    if (!pickup) {
        engine::Debug::LogError("The pickup template '" + pickupTemplate->name() + "' has no Pickup", this);
        if (copy) ObjectPoolManager::Release(copy);
        return nullptr;
    }
    // A copy handed out again starts its new life from the template's state.
    pickup->pooled = true;
    pickup->pickedUp = false;
    pickup->onPickupAnimationFinished.clear();
    pickup->onExpired.Clear();
    pickup->onInitialize.Clear();
    pickup->ClearPhysics();
    pickup->data = std::move(description);
    pickup->onPickup = std::move(onPickup);
    pickup->SetCollectible(true);
    pickup->Initialize();
    return pickup;
}

Pickup* PickupFactory::CreatePickup(engine::GameObject* pickupTemplate, engine::Vector3 position, engine::Json description,
                                    std::function<void(CharacterBase*)> onPickup) {
    PickupFactory* factory = instance();
    if (!factory) {
        engine::Debug::LogError("No pickup factory is in the scene");
        return nullptr;
    }
    return factory->CreatePickupHere(pickupTemplate, position, std::move(description), std::move(onPickup));
}

Pickup* PickupFactory::CreateGenericPickup(engine::Vector3 position, std::function<void(CharacterBase*)> onPickup,
                                           const std::string& value, float expirySeconds, PickupExpiryMode expiryMode) {
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    if (!value.empty()) description["value"] = value;
    return CreatePickup(factory ? factory->templatePickupGeneric.get() : nullptr, position, std::move(description),
                        std::move(onPickup));
}

Pickup* PickupFactory::CreateGenericPickup(engine::GameObject* model, engine::Vector3 position,
                                           std::function<void(CharacterBase*)> onPickup, const std::string& value,
                                           float expirySeconds, PickupExpiryMode expiryMode) {
    Pickup* pickup = CreateGenericPickup(position, std::move(onPickup), value, expirySeconds, expiryMode);
    if (pickup) pickup->SetModel(model, 1);
    return pickup;
}

CurrencyPickup* PickupFactory::CreateCurrencyPickup(engine::Vector3 position, const CurrencyReference& currency,
                                                    double amount, float expirySeconds, PickupExpiryMode expiryMode,
                                                    bool showAmountOnPickup) {
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    description["currency"] = currency.type;
    description["amount"] = amount;
    description["showAmountOnPlayerPickup"] = showAmountOnPickup;
    auto* pickup = As<CurrencyPickup>(CreatePickup(factory ? factory->templatePickupCurrency.get() : nullptr, position,
                                                   std::move(description), nullptr),
                                      "CurrencyPickup");
    if (!pickup) return nullptr;
    const Currency* definition = const_cast<CurrencyReference&>(currency).GetCurrency();
    if (definition && definition->worldModel) pickup->SetModel(engine::Object::Instantiate(definition->worldModel.get()), 1);
    return pickup;
}

ResourcePickup* PickupFactory::CreateResourcePickup(engine::GameObject* model, engine::Vector3 position,
                                                    const ResourceReference& resource, int amount, bool showUI,
                                                    float expirySeconds, PickupExpiryMode expiryMode) {
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    description["resource"] = resource.type;
    description["amount"] = amount;
    description["showUI"] = showUI;
    auto* pickup = As<ResourcePickup>(CreatePickup(factory ? factory->templatePickupResource.get() : nullptr, position,
                                                   std::move(description), nullptr),
                                      "ResourcePickup");
    if (pickup) pickup->SetModel(model, 1);
    return pickup;
}

ResourcePickup* PickupFactory::CreateResourcePickup(engine::Vector3 position, const ResourceReference& resource,
                                                    int amount, bool showUI, float expirySeconds,
                                                    PickupExpiryMode expiryMode) {
    return CreateResourcePickup(ResourceModelFactory::InstantiateWorldModel(resource), position, resource, amount,
                                showUI, expirySeconds, expiryMode);
}

ItemPickup* PickupFactory::CreateItemPickup(engine::Vector3 position, Item* item, float expirySeconds,
                                            PickupExpiryMode expiryMode) {
    if (!item) return nullptr;
    PickupFactory* factory = instance();
    engine::Json description = Description(expirySeconds, expiryMode);
    description["item"] = item->type;
    description["data"] = item->SaveToJson().dump();
    auto* pickup = As<ItemPickup>(CreatePickup(factory ? factory->templatePickupItem.get() : nullptr, position,
                                               std::move(description), nullptr),
                                  "ItemPickup");
    if (!pickup) return nullptr;
    engine::Ref<ItemPickup> self(pickup);
    pickup->onPickup = [self](CharacterBase* character) {
        ItemInventoryComponent* items = character ? character->itemInventory.get() : nullptr;
        if (self && items && self->item) items->Add(self->item.get(), -1);
    };
    return pickup;
}
