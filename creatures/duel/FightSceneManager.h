// FightSceneManager: the real-time tap duel of the battle scene between the player's fighter and
// a wild opponent. It holds the scene's authored duel objects, reads the two duel records when it
// wakes, spawns both models and wires the intro's animation events; the intro (FightIntro), the
// shots and their timers (FightShots) and the outcome (FightOutcome) run on it, and what it tells
// other classes sits in DuelState. A scene singleton of the battle scene; main thread.
//
// States: intro (gameStarted false) -> fighting (gameStarted true, from the UI-ready event) ->
// outcome (gameStarted false after the first death report; later reports are ignored).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "creatures/duel/DuelSceneParts.h"
#include "creatures/duel/DuelState.h"
#include "creatures/duel/FightShots.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/math/Vector.h"
#include "foundation/util/RecordListTraits.h"

class Animal;
class CharacterAnimator;

class FightSceneManager : public engine::MonoBehaviour, public DuelState {
public:
    FightSceneManager();
    using EnemyFightData = ::EnemyFightData;
    using PlayerFightData = ::PlayerFightData;

    struct Projectile {
        std::string name;
        engine::Ref<engine::GameObject> missle;
        engine::Ref<engine::GameObject> explosion;
    };
    struct AnimalHealthStatus {
        engine::Ref<Animal> animal;
        bool alive = true;
    };
    using FightEnemyPreloaded = ::FightEnemyPreloaded;

    static constexpr float kUntappedDamage = FightShots::kUntappedDamage;
    static constexpr float kProjectileFlight = FightShots::kProjectileFlight;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The duel damage of a level: a fraction of a health bar.
    static float GetDMG(int level);
    void OnFightButtonClicked();
    // The duel's four cameras, one shown at a time.
    enum class DuelCamera { Intro, Versus, Fight, Outcome };
    void ShowCamera(DuelCamera shown);
    void SpawnEnemy();
    void SpawnPlayer();
    void PlayerAttackInput();
    void EnemyAttackInput();
    void LaunchProjectile(const std::string& projectileName, engine::GameObject* attacker, engine::Vector3 start,
                          engine::Vector3 target, float damage, engine::Event<float>* hitEvent,
                          std::function<void()> afterAction);
    void OnDeath(bool isPlayer);
    // Respawns the fighter model mid-duel; the fight is not resumed.
    static void OnChangedPlayerCharacter();

    // ---- Authored ------------------------------------------------------------------------
    engine::Ref<Animal> playerUsed;
    engine::Ref<engine::GameObject> camera1, camera2, camera3, camera4;
    engine::Ref<Animal> playerEditorAnimal, enemyEdtiorAnimal;
    float animalScale = 1.4f;
    float enemyScale = 2.5f;
    engine::Ref<engine::GameObject> characterProtags;
    engine::Ref<engine::GameObject> fightButton;
    engine::Ref<engine::Animator> HUDAnimator;
    engine::Ref<engine::Animator> ttCTA;
    engine::Ref<engine::GameObject> playerHealth, enemyHealth;
    engine::Ref<engine::Animator> userCharacter;
    float finalEnemyDamage = 0;
    std::vector<Projectile> projectiles;
    engine::Ref<engine::GameObject> player, enemy;
    engine::Ref<engine::Transform> characterParent;
    float projectileScale = 1;
    float heightOffset = 1;
    engine::Ref<engine::Text> enemyName;
    engine::Ref<engine::Text> enemyNameUI;
    engine::Ref<engine::ParticleSystem> deathParticlesEnemy, deathParticlesPlayer, confettiParticless;
    engine::Vector2 enemySpawnTimeMinMax{1, 2};
    engine::Ref<engine::Text> playerAttackTime, enemyAttackTime;
    engine::Ref<engine::Animator> enemyLVLBob;
    engine::Ref<engine::Text> enemyLVLBobTXT;
    engine::Ref<engine::CanvasGroup> vsPrefight;
    std::vector<AnimalHealthStatus> playerSquadHealth;
    engine::Ref<engine::AudioSource> victoryAudio;
    engine::Ref<engine::GameObject> playerHit;
    float playerDMG = 10;

    // ---- Runtime -------------------------------------------------------------------------
    bool gameStarted = false;
    float enemySpawnTime = 1;
    float currentEnemyTimer = 0;
    int playerLvl = 1;
    int enemyLvl = 1;
    engine::Ref<HitPointMarker> enemyHitPoint;
    engine::Ref<HitPointMarker> playerHitPoint;
    float playerTapTimer = 0;

    static inline engine::Ref<FightSceneManager> instance;

    // Shows or hides an authored object that may be absent.
    static void SetObjectActive(engine::GameObject* object, bool active);
    static CharacterAnimator* AnimatorOf(engine::GameObject* model);

private:
    void HookActions(bool hook);
};
FOUNDATION_RECORD_LIST_TRAITS(FightSceneManager::Projectile);
