// WildCreatureCharacter: a creature that roams an island near its spawn point (its spawner creates
// and configures it). It wanders, notices the player within its aggro radius, picks one of the
// player's living squad creatures as its target, chases it on a leash around its home and attacks
// it with its weapon. When its health runs out it bursts currency pickups, pays one energy and may
// drop a chest; a creature whose kind the player has not tamed yet then lies knocked out until the
// player walks into its TamingArea, plays the taming animation and gets the "creature tamed"
// screen; a creature of a tamed kind plays its death and disappears. MoveToObjectRadialJob is the
// leashed chase. Also here: SimpleCharacter; DuelCreatureCharacter, the creature body the taming
// games show and walk; EnemySpawner, a timed producer of hostile characters.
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

class CurrencyExplosion;
class TreasureChest;

// The trigger of a knocked-out creature that the player walks into to tame it; its fill follows
// the player's "Taming" animation.
class TamingArea : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollectorName = "Collector";

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    engine::Event<> onEnterTamingArea;
    engine::Ref<engine::Collider> areaCollider;
    engine::Ref<engine::GameObject> tamingParent;
    engine::Ref<engine::Image> tamingProgress;
    bool isComplete = false;
};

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
};

// The chase job of a leashed creature: walks toward the target but never farther than maxRadius
// from `center`, re-planning every 0.5 s while it moves.
class MoveToObjectRadialJob : public MoveToObjectJob {
public:
    MoveToObjectRadialJob(engine::Transform* target, engine::Vector3 center, float maxRadius,
                          float stoppingDistance, Action onArrived = nullptr, Action onPaused = nullptr,
                          Action onCancelled = nullptr);
    MoveToObjectRadialJob(engine::Transform* target, engine::Vector3 center, float maxRadius,
                          float stoppingDistance, engine::Vector3 lookOffset, Action onArrived = nullptr,
                          Action onPaused = nullptr, Action onCancelled = nullptr);
    void Begin() override;
    std::string GetName() const override { return "Move To Object, Radial"; }

    // The point on the way from the center toward the target, stoppingDistance short of
    // min(its distance, maxRadius).
    static engine::Vector3 Destination(engine::Vector3 center, engine::Vector3 target, float maxRadius,
                                       float stoppingDistance);

    engine::Vector3 center;
    float maxRadius = 10;
};

class SimpleCharacter : public CharacterBase {};

class DuelCreatureCharacter : public AICharacterBase {
public:
    using Arrival = std::function<void()>;

    // Shows the creature's model under modelPos, wakes again and starts next frame, fast agent.
    void SetCreature(const AnimalReference& creature);
    void MoveTo(engine::Transform* target, Arrival onArrived);
    void MoveToPoint(engine::Vector3 point, Arrival onArrived);
    // Win particles and the "Jump" action.
    void Celebrate();

    engine::Ref<engine::Transform> modelPos;
    AnimalReference currentAnimal;
    engine::Ref<engine::ParticleSystem> winParticles;
    engine::Ref<engine::GameObject> modelInstance;
};

// Produces copies of its hostile templates into its slots; a product's death frees its slot.
class EnemySpawner : public TimedProducer<engine::Ref<HostileAICharacter>> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    engine::Ref<HostileAICharacter> Produce() override;

    // The enabled spawner nearest the point (the first of equals); none without one.
    static EnemySpawner* FindNearest(engine::Vector3 point);

    static inline std::vector<EnemySpawner*> objects;
    std::vector<engine::Ref<HostileAICharacter>> enemies;
};
