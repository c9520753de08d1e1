// WildCreatureCharacter: a creature that roams an island near its spawn point (its spawner creates
// and configures it). It wanders, notices the player within its aggro radius, picks one of the
// player's living squad creatures as its target, chases it on a leash around its home and attacks
// it with its weapon. When its health runs out it bursts currency pickups, pays one energy and may
// drop a chest; a creature whose kind the player has not tamed yet then lies knocked out until the
// player walks into its TamingArea, plays the taming animation and gets the "creature tamed"
// screen; a creature of a tamed kind plays its death and disappears. Its chase is a
// MoveToObjectRadialJob.
// Stored: the plain setting "CollectTextOnboarded" (1 once the collect prompt has been shown).
// Scene characters; scaled clock, real-time retries; main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/character/AICharacterBase.h"
#include "characters/jobs/Job.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "production/producers/TimedProducer.h"
#include "world/islands/IslandScene.h"
#include "characters/wild/TamingArea.h"

class CurrencyExplosion;
class TreasureChest;

class WildCreatureCharacter : public HostileAICharacter {
public:
    static constexpr const char* kCollectOnboardedKey = "CollectTextOnboarded";

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool CheckAggro() override;
    void Chase() override;
    void AttackTarget() override;
    void OnDeathHook() override;
    void OnDeath() override;

    // Finishes the creature: onDied, then the hostile's death.
    void Die();
    void SetEquipmentLevel(int newLevel);
    int GetCoinReward() const;
    CharacterBase* GetTarget() const { return target.get(); }
    void StartTaming();
    void FinishTaming();
    void OnKnockedOut();
    void DestroySelf();
    void OnDamaged(double amount, CharacterBase* source);
    // Near enough to the player to fight, not a rare kind, and no sequence taming game running;
    // otherwise it lets the player go.
    bool IsEngaged();
    bool IsPlayerNear() const { return isPlayerNear; }

    static inline engine::Event<> OnEnemyCharacterDead;
    static inline engine::Event<Animal*, IslandScene> OnEnemyTamed;

    engine::Ref<engine::FeedbackPlayer> damageFeedback;
    engine::Event<> onPlayerNear;
    engine::Event<> onPlayerFar;
    engine::Event<> onReadyToTame;
    engine::Event<> onDied;
    engine::Ref<engine::GameObject> prompt;
    std::string promptText;
    engine::Ref<engine::GameObject> collectPrompt;
    engine::Ref<engine::CanvasGroup> lvlSpr;
    float maxDistance = 10;
    engine::Ref<engine::Transform> modelPos;
    int level = 0;
    engine::Vector3 homePosition;
    AnimalReference currentAnimal;
    bool useCoinExplosion = true;
    engine::Ref<CurrencyExplosion> coinExplosion;
    float rareCurrencyDropChance = 0;
    engine::Ref<TreasureChest> treasureChestPrefab;
    float treasureChestDropChance = 0;
    engine::Ref<TamingArea> tamingTrigger;
    engine::Ref<engine::GameObject> fightTameArea;
    bool isPlayerNear = false;
    engine::Ref<engine::ParticleSystem> KOParticles;
    engine::Vector3 wanderCenter;
    float spinRadius = 0.2f;
    float spinSpeed = 5;
    bool randomMovement = true;
    float wanderTimer = 0;
    float wanderInterval = 3;
    std::string chestID;

private:
    void LeavePlayer();
    void WalkHome();
    bool diedRaised_ = false;
    // True while this creature may stand in the player's list of enemies near it (seen there or
    // added by itself), so a far creature leaves the list once rather than searching it every frame.
    bool listedWithPlayer_ = false;
};
