#include "characters/wild/WildCreatureCharacter.h"

#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

void WildCreatureCharacter::Awake() {
    HostileAICharacter::Awake();
    if (HealthComponent* health = Health.get())
        health->onDeath.Subscribe(this, [this] { Die(); });
}

void WildCreatureCharacter::Update() {
    HostileAICharacter::Update();
    const PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    const bool near = player && engine::Vector3::Distance(player->transform()->position(), transform()->position()) <
                                    aggroRadius;
    if (near == playerNear) return;
    playerNear = near;
    if (near)
        onPlayerNear.Raise();
    else
        onPlayerFar.Raise();
}

void WildCreatureCharacter::Die() {
    if (deathReported_) return;
    deathReported_ = true;
    onDied.Raise();
    OnEnemyCharacterDead.Raise(this);
}

void DuelCreatureCharacter::Update() {
    AICharacterBase::Update();
    if (!moving_) return;
    const engine::Vector3 position = transform()->position();
    const engine::Vector3 toGo = destination_ - position;
    const float step = walkSpeed * engine::Time::deltaTime();
    if (toGo.magnitude() > step) {
        transform()->set_position(position + toGo.normalized() * step);
        return;
    }
    transform()->set_position(destination_);
    moving_ = false;
    Arrival arrived = std::move(onArrived_);
    onArrived_ = nullptr;
    if (arrived) arrived();
}

void DuelCreatureCharacter::SetCreature(const AnimalReference& reference) {
    creature = reference;
    gameObject()->SetActive(true);
    if (engine::GameObject* old = model.get()) engine::Object::Destroy(old);
    if (Animal* animal = creature.Resolve(); animal && animal->model) {
        model = engine::Object::Instantiate(animal->model.get(), transform());
        model->transform()->set_localPosition({0, 0, 0});
    }
}

void DuelCreatureCharacter::MoveTo(engine::Transform* target, Arrival onArrived) {
    if (!target) return;
    MoveToPoint(target->position(), std::move(onArrived));
}

void DuelCreatureCharacter::MoveToPoint(engine::Vector3 point, Arrival onArrived) {
    destination_ = point;
    onArrived_ = std::move(onArrived);
    moving_ = true;
}

void DuelCreatureCharacter::Celebrate() {
    ++celebrations;
    if (animation) animation->Play("Jump", 1, true, {}, {});
}

ENGINE_REGISTER(WildCreatureCharacter, "WildCreatureCharacter", HostileAICharacter) {
    type.Field("level", &WildCreatureCharacter::level)
        .Field("prompt", &WildCreatureCharacter::prompt)
        .Field("modelPos", &WildCreatureCharacter::modelPos)
        .Field("lvlSpr", &WildCreatureCharacter::lvlSpr);
}
ENGINE_REGISTER(DuelCreatureCharacter, "DuelCreatureCharacter", AICharacterBase) {
    type.Field("walkSpeed", &DuelCreatureCharacter::walkSpeed);
}
