/*
 * Sets the duel up from the squad manager's two records and then routes its events to the helper
 * classes. Awake copies the records, subscribes to the scene and death events, hides what the
 * intro reveals later and replaces both placeholders with spawned models. From then on this class
 * mostly forwards: scene events to FightIntro, the per-frame attack timers to FightShots, and
 * death reports to FightOutcome. All of them work on this object's members, so the models, timers
 * and gameStarted are shared state.
 */
#include "creatures/duel/FightSceneManager.h"

#include "characters/animation/CharacterAnimator.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/duel/FightIntro.h"
#include "creatures/duel/FightOutcome.h"
#include "creatures/squad/SquadManager.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/text/StringUtil.h"
#include "engine/core/TypeRegistry.h"

void FightSceneManager::SetObjectActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Null when the model is absent or carries no CharacterAnimator, so callers must check the result.
CharacterAnimator* FightSceneManager::AnimatorOf(engine::GameObject* model) {
    return model ? model->GetComponentInChildren<CharacterAnimator>(true) : nullptr;
}

float FightSceneManager::GetDMG(int level) { return FightShots::GetDMG(level); }

// The fight button calls this by name.
FightSceneManager::FightSceneManager() { RegisterMessage("OnFightButtonClicked", [this] { OnFightButtonClicked(); }); }

void FightSceneManager::Awake() {
    instance = this;
    // Copied before the spawns below, which read playerUsed and enemyUsed. The levels are later
    // turned into damage for each side's shots.
    playerUsed = SquadManager::playerFightData.animal;
    playerLvl = SquadManager::playerFightData.lvl;
    enemyUsed = SquadManager::enemyFightData.animal;
    enemyLvl = SquadManager::enemyFightData.lvl;
    if (enemyLVLBobTXT) enemyLVLBobTXT->set_text(engine::StringFormat("LVL: {0}", enemyLvl));

    HookActions(true);

    // The health bars stay hidden until HandleBattleReady, and the tap prompt until HandleUIReady.
    SetObjectActive(playerHealth.get(), false);
    SetObjectActive(enemyHealth.get(), false);
    if (ttCTA) ttCTA->gameObject()->SetActive(false);
    ShowCamera(DuelCamera::Intro);

    SpawnEnemy();
    SpawnPlayer();
}

// The events are static and their handlers capture this, so without the unsubscription a later
// raise would call into a destroyed manager.
void FightSceneManager::OnDestroy() { HookActions(false); }

// Subscriptions are keyed by this, which lets one call per event remove them. An event added to
// one half must be added to the other.
void FightSceneManager::HookActions(bool hook) {
    if (!hook) {
        FightSceneEvents::onIntroFinished.UnsubscribeAll(this);
        FightSceneEvents::onCharacterIntroFinished.UnsubscribeAll(this);
        FightSceneEvents::onUIReady.UnsubscribeAll(this);
        FightSceneEvents::onBattleReady.UnsubscribeAll(this);
        FightSceneEvents::onEnterCharacterStance.UnsubscribeAll(this);
        FightHealthBar::onDeath.UnsubscribeAll(this);
        return;
    }
    FightSceneEvents::onIntroFinished.Subscribe(this, [this] { FightIntro::HandleIntroFinished(*this); });
    FightSceneEvents::onCharacterIntroFinished.Subscribe(this,
                                                         [this] { FightIntro::HandleCharacterIntroFinished(*this); });
    FightSceneEvents::onUIReady.Subscribe(this, [this] { FightIntro::HandleUIReady(*this); });
    FightSceneEvents::onBattleReady.Subscribe(this, [this] { FightIntro::HandleBattleReady(*this); });
    FightSceneEvents::onEnterCharacterStance.Subscribe(this,
                                                       [this] { FightIntro::HandleEnterCharacterStance(*this); });
    // isPlayer names the side that died, not the winner.
    FightHealthBar::onDeath.Subscribe(this, [this](bool isPlayer) { OnDeath(isPlayer); });
}

// Sets all four cameras on every call, so the previous one need not be known or switched off
// separately.
void FightSceneManager::ShowCamera(DuelCamera shown) {
    SetObjectActive(camera1.get(), shown == DuelCamera::Intro);
    SetObjectActive(camera2.get(), shown == DuelCamera::Versus);
    SetObjectActive(camera3.get(), shown == DuelCamera::Fight);
    SetObjectActive(camera4.get(), shown == DuelCamera::Outcome);
}

// Puts the opponent's model where the authored placeholder stood and caches what the shots need
// from it. Without an opponent or a model it logs an error and leaves the placeholder in place.
void FightSceneManager::SpawnEnemy() {
    // Drawn once per spawn and then used as the wait between all of this opponent's shots. With
    // the default range 1 to 2, a draw of 1.4 means a shot about every 1.4 s.
    enemySpawnTime = engine::Random::Range(enemySpawnTimeMinMax.x, enemySpawnTimeMinMax.y);
    if (!enemyUsed || !enemyUsed->model) {
        engine::Debug::LogError("The duel has no opponent to spawn");
        return;
    }
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation = engine::Quaternion::identity;
    // The pose is read before the placeholder is destroyed. With no placeholder the model stands
    // at the origin, unrotated.
    if (engine::GameObject* placeholder = enemy.get()) {
        position = placeholder->transform()->position();
        rotation = placeholder->transform()->rotation();
        engine::Object::Destroy(placeholder);
    }
    engine::GameObject* model = engine::Object::Instantiate(enemyUsed->model.get());
    model->transform()->set_position(position);
    model->transform()->set_rotation(rotation);
    model->transform()->set_localScale(engine::Vector3::one * enemyScale);
    // From here enemy means the live model, which the shots aim at and the outcome hides.
    enemy = model;
    lastEnemyData = {enemyUsed, finalEnemyDamage, enemyUsed->GetLevel()};
    // Root motion would let animation clips carry the model away from the pose set above.
    if (auto* animator = model->GetComponentInChildren<engine::Animator>(true)) animator->set_applyRootMotion(false);
    if (enemyNameUI) enemyNameUI->set_text(enemyUsed->name());
    if (enemyName) enemyName->set_text("YOU'VE ENCOUNTERED A \n<color=yellow>WILD " + engine::StringUtil::ToUpperInvariant(enemyUsed->name()));
    // Serves as the target of the fighter's shots and the start of the opponent's. It may be null,
    // and the shots then fall back to the model's own position.
    enemyHitPoint = model->GetComponentInChildren<HitPointMarker>(true);
}

// Runs at scene start and again from OnChangedPlayerCharacter. It spawns whatever playerUsed holds
// and does not read the squad record again, so a new fighter must be in playerUsed before the
// call.
void FightSceneManager::SpawnPlayer() {
    if (!playerUsed || !playerUsed->model) {
        engine::Debug::LogError("The duel has no fighter to spawn");
        return;
    }
    // Comes after the check above, so a missing fighter leaves the current model standing.
    if (engine::GameObject* placeholder = player.get()) engine::Object::Destroy(placeholder);
    engine::GameObject* model = engine::Object::Instantiate(playerUsed->model.get(), characterParent.get());
    // Unlike the opponent, the fighter takes its place from characterParent; the old object's pose
    // is not carried over.
    model->transform()->set_localPosition({0, 0, 0});
    model->transform()->set_localRotation(engine::Quaternion::identity);
    model->transform()->set_localScale(engine::Vector3::one * animalScale);
    player = model;
}

void FightSceneManager::OnFightButtonClicked() { FightIntro::OnFightButtonClicked(*this); }

void FightSceneManager::Update() {
    // The timers advance only while fighting, so the first shots come a full wait after
    // HandleUIReady, not after the scene loads.
    if (!gameStarted) return;
    PlayerAttackInput();
    EnemyAttackInput();
}

void FightSceneManager::PlayerAttackInput() { FightShots::PlayerAttackInput(*this); }

void FightSceneManager::EnemyAttackInput() { FightShots::EnemyAttackInput(*this); }

void FightSceneManager::LaunchProjectile(const std::string& projectileName, engine::GameObject* attacker,
                                         engine::Vector3 start, engine::Vector3 target, float damage,
                                         engine::Event<float>* hitEvent, std::function<void()> afterAction) {
    FightShots::LaunchProjectile(*this, projectileName, attacker, start, target, damage, hitEvent,
                                 std::move(afterAction));
}

void FightSceneManager::OnDeath(bool isPlayer) { FightOutcome::OnDeath(*this, isPlayer); }

// Does nothing when no battle scene is live. gameStarted and the health bar are left as they are,
// so after a loss the attack timers stay stopped.
void FightSceneManager::OnChangedPlayerCharacter() {
    FightSceneManager* manager = instance.get();
    if (!manager) return;
    manager->SpawnPlayer();
    if (manager->userCharacter) manager->userCharacter->Play("c");
    // The opponent model's animator may be absent; the fight is not resumed either way.
    if (!AnimatorOf(manager->enemy.get())) engine::Debug::LogWarning("The opponent has no animator to resume");
}

// The name is the key the shot code looks a projectile up by, and it must match exactly.
ENGINE_REGISTER(FightSceneManager::Projectile, "Glimmora.FightSceneManager.Projectile") {
    type.Field("name", &FightSceneManager::Projectile::name)
        .Field("missle", &FightSceneManager::Projectile::missle)
        .Field("explosion", &FightSceneManager::Projectile::explosion);
}
// player and enemy are listed because their authored values are the placeholders that the spawns
// replace. The runtime members, such as the timers, levels and gameStarted, are left out, and
// playerUsed comes from the squad record instead.
ENGINE_REGISTER(FightSceneManager, "Glimmora.FightSceneManager", engine::MonoBehaviour) {
    type.Field("camera1", &FightSceneManager::camera1)
        .Field("camera2", &FightSceneManager::camera2)
        .Field("camera3", &FightSceneManager::camera3)
        .Field("camera4", &FightSceneManager::camera4)
        .Field("animalScale", &FightSceneManager::animalScale)
        .Field("enemyScale", &FightSceneManager::enemyScale)
        .Field("characterProtags", &FightSceneManager::characterProtags)
        .Field("fightButton", &FightSceneManager::fightButton)
        .Field("HUDAnimator", &FightSceneManager::HUDAnimator)
        .Field("ttCTA", &FightSceneManager::ttCTA)
        .Field("playerHealth", &FightSceneManager::playerHealth)
        .Field("enemyHealth", &FightSceneManager::enemyHealth)
        .Field("userCharacter", &FightSceneManager::userCharacter)
        .Field("projectiles", &FightSceneManager::projectiles)
        .Field("player", &FightSceneManager::player)
        .Field("enemy", &FightSceneManager::enemy)
        .Field("characterParent", &FightSceneManager::characterParent)
        .Field("projectileScale", &FightSceneManager::projectileScale)
        .Field("enemyName", &FightSceneManager::enemyName)
        .Field("enemyNameUI", &FightSceneManager::enemyNameUI)
        .Field("deathParticlesEnemy", &FightSceneManager::deathParticlesEnemy)
        .Field("deathParticlesPlayer", &FightSceneManager::deathParticlesPlayer)
        .Field("confettiParticless", &FightSceneManager::confettiParticless)
        .Field("enemySpawnTimeMinMax", &FightSceneManager::enemySpawnTimeMinMax)
        .Field("playerAttackTime", &FightSceneManager::playerAttackTime)
        .Field("enemyAttackTime", &FightSceneManager::enemyAttackTime)
        .Field("enemyLVLBob", &FightSceneManager::enemyLVLBob)
        .Field("enemyLVLBobTXT", &FightSceneManager::enemyLVLBobTXT)
        .Field("vsPrefight", &FightSceneManager::vsPrefight)
        .Field("victoryAudio", &FightSceneManager::victoryAudio)
        .Field("playerHit", &FightSceneManager::playerHit);
}
