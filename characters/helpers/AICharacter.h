// AICharacter: a squad helper, the body of one tamed creature walking beside the player. Ten
// times a second it decides between following its formation slot and attacking the nearest wild
// creature near the player with its weapon; its health is the creature's, and at 0 it is knocked
// out (death animation, hidden 3 s later on the real-time scheduler) until it is revived. Spawned
// by the squad manager; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/character/AICharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FeedbackPlayer.h"

class HealthComponent;
class SquadFollower;
class WildCreatureCharacter;
class Weapon;
struct AICharacterDebugButtons;

class AICharacter : public AICharacterBase {
public:
    enum class HelperState { FOLLOWING = 0, ATTACKING = 1 };

    AICharacter();
    ~AICharacter() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    // The character refresh (refilling health), then the squad's cached health fraction.
    void RefreshStats() override;

    // Back on its feet at full health, shown again.
    void Revive();
    // Cancels this helper's pending knock-out hide and fills its health; stays knocked out.
    void RefillHealth();
    void FollowLeader();
    void RefreshBehaviour();
    void PickTarget(const std::vector<engine::Ref<WildCreatureCharacter>>& enemies);
    void AttackStep();
    void AfterAttack();
    void OnTakeDamage(double amount, CharacterBase* source);
    void HideKnockedOut();
    void OnLevelUp();

    // The id of this helper's knock-out hide on the delayed-action scheduler: each helper has its
    // own, so reviving one never cancels another's.
    std::string DeadCallbackId() const;

    static inline engine::Event<Animal*, HealthComponent*> onHelperTakeDamage;
    static inline engine::Event<Animal*> onHelperDead;

    engine::Ref<SquadFollower> follower;
    engine::Ref<engine::Transform> modelPos;
    std::unique_ptr<AICharacterDebugButtons> debugButtons;
    float jobRefreshTime = 0.1f;
    AnimalReference currentAnimal;
    engine::Ref<engine::ParticleSystem> levelUpFX;
    engine::Ref<engine::FeedbackPlayer> damageFeedback;
    engine::Ref<engine::GameObject> worldSpaceCanvas;
    engine::Ref<engine::ParticleSystem> cloudPoof;
    float lastRefreshTime = 0;
    engine::Ref<WildCreatureCharacter> CurrentTarget;
    HelperState State = HelperState::FOLLOWING;
    engine::Ref<Weapon> activeWeapon;
    bool isAttacking = false;
    bool isKnockedOut = false;

private:
    engine::GameObject* FirstSkinnedMesh() const;
    void ShowBody(bool shown);

    engine::SubscriptionId damageSubscription_ = 0;
    engine::SubscriptionId levelSubscription_ = 0;
    engine::Ref<Animal> levelSource_;
};
