// WildCreatureCharacter: a wild creature of an island, placed by its spawner; and
// DuelCreatureCharacter, the creature body the taming games show and walk. This form keeps the
// fields, events and operations the creature code hands over or listens to, the player-near test
// and simple walking; fighting, wandering, loot and capture join here with the items and
// wild-creature work. Scene characters; scaled clock; main thread.
#pragma once

#include <functional>
#include <string>

#include "characters/character/AICharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class WildCreatureCharacter : public HostileAICharacter {
public:
    void Awake() override;
    void Update() override;

    // Gear and stats for the creature's level.
    void SetEquipmentLevel(int newLevel) { equipmentLevel = newLevel; }
    // Ends the creature: its death events, then its body.
    void Die();
    bool IsPlayerNear() const { return playerNear; }

    static inline engine::Event<WildCreatureCharacter*> OnEnemyTamed;
    static inline engine::Event<WildCreatureCharacter*> OnEnemyCharacterDead;

    engine::Event<> onDied;
    engine::Event<> onPlayerNear;
    engine::Event<> onPlayerFar;
    engine::Event<> onReadyToTame;

    AnimalReference currentAnimal;
    int level = 1;
    int equipmentLevel = 1;
    engine::Ref<engine::GameObject> prompt;
    std::string promptText;
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<engine::CanvasGroup> lvlSpr;
    std::string chestID;
    float rareCurrencyDropChance = 10;
    float treasureChestDropChance = 1;
    float spinRadius = 1;
    bool randomMovement = true;
    bool playerNear = false;

private:
    bool deathReported_ = false;
};

class DuelCreatureCharacter : public AICharacterBase {
public:
    using Arrival = std::function<void()>;

    void Update() override;

    // Shows the creature's body.
    void SetCreature(const AnimalReference& creature);
    void MoveTo(engine::Transform* target, Arrival onArrived);
    void MoveToPoint(engine::Vector3 point, Arrival onArrived);
    // Win particles and the "Jump" animation.
    void Celebrate();

    AnimalReference creature;
    engine::Ref<engine::GameObject> model;
    float walkSpeed = 5;  // units per scaled second
    int celebrations = 0;

private:
    bool moving_ = false;
    engine::Vector3 destination_;
    Arrival onArrived_;
};
