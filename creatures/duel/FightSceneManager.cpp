#include "creatures/duel/FightSceneManager.h"

#include "ads/analytics/AnalyticsLogger.h"
#include "characters/animation/CharacterAnimator.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/text/StringUtil.h"
#include "engine/text/TextFormat.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "foundation/world/WorldObjectBehaviours.h"
#include "progression/balance/GlimmoraSettings.h"

namespace {

[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    FightSceneManager::useAlternativeEnding = true;
    FightSceneManager::onDuelCompleted.Clear();
    FightSceneManager::enemyUsed.reset();
    FightSceneManager::lastEnemyData = {};
});

constexpr char kFighterProjectile[] = "Fireball";
constexpr char kOpponentProjectile[] = "Blue Magic";

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

bool TappedThisFrame() { return engine::Input::GetMouseButtonDown(0); }

float ProjectileDelay() {
    FightSceneTappingFrequency* cadence = FightSceneTappingFrequency::Instance.get();
    return cadence ? cadence->ProjectileDelay : 1.0f;
}

// Runs the action one frame later on the delayed-action scheduler.
void NextFrame(std::function<void()> action) { DelayedInvoker::Schedule(std::move(action), 0); }

}  // namespace

float FightSceneManager::GetDMG(int level) {
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    return settings ? static_cast<float>(settings->GetBattleDamage(level)) : 0.0f;
}

// The fight button calls this by name.
FightSceneManager::FightSceneManager() { RegisterMessage("OnFightButtonClicked", [this] { OnFightButtonClicked(); }); }

void FightSceneManager::Awake() {
    instance = this;
    playerUsed = SquadManager::playerFightData.animal;
    playerLvl = SquadManager::playerFightData.lvl;
    enemyUsed = SquadManager::enemyFightData.animal;
    enemyLvl = SquadManager::enemyFightData.lvl;
    if (enemyLVLBobTXT) enemyLVLBobTXT->set_text(engine::StringFormat("LVL: {0}", enemyLvl));

    HookActions(true);

    SetActive(playerHealth.get(), false);
    SetActive(enemyHealth.get(), false);
    if (ttCTA) ttCTA->gameObject()->SetActive(false);
    ShowCamera(DuelCamera::Intro);

    SpawnEnemy();
    SpawnPlayer();
}

void FightSceneManager::OnDestroy() { HookActions(false); }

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
    FightSceneEvents::onIntroFinished.Subscribe(this, [this] { HandleIntroFinished(); });
    FightSceneEvents::onCharacterIntroFinished.Subscribe(this, [this] { HandleCharacterIntroFinished(); });
    FightSceneEvents::onUIReady.Subscribe(this, [this] { HandleUIReady(); });
    FightSceneEvents::onBattleReady.Subscribe(this, [this] { HandleBattleReady(); });
    FightSceneEvents::onEnterCharacterStance.Subscribe(this, [this] { HandleEnterCharacterStance(); });
    FightHealthBar::onDeath.Subscribe(this, [this](bool isPlayer) { OnDeath(isPlayer); });
}

void FightSceneManager::ShowCamera(DuelCamera shown) {
    SetActive(camera1.get(), shown == DuelCamera::Intro);
    SetActive(camera2.get(), shown == DuelCamera::Versus);
    SetActive(camera3.get(), shown == DuelCamera::Fight);
    SetActive(camera4.get(), shown == DuelCamera::Outcome);
}

void FightSceneManager::SpawnEnemy() {
    enemySpawnTime = engine::Random::Range(enemySpawnTimeMinMax.x, enemySpawnTimeMinMax.y);
    if (!enemyUsed || !enemyUsed->model) {
        engine::Debug::LogError("The duel has no opponent to spawn");
        return;
    }
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation = engine::Quaternion::identity;
    if (engine::GameObject* placeholder = enemy.get()) {
        position = placeholder->transform()->position();
        rotation = placeholder->transform()->rotation();
        engine::Object::Destroy(placeholder);
    }
    engine::GameObject* model = engine::Object::Instantiate(enemyUsed->model.get());
    model->transform()->set_position(position);
    model->transform()->set_rotation(rotation);
    model->transform()->set_localScale(engine::Vector3::one * enemyScale);
    enemy = model;
    lastEnemyData = {enemyUsed, finalEnemyDamage, enemyUsed->GetLevel()};
    if (auto* animator = model->GetComponentInChildren<engine::Animator>(true)) animator->set_applyRootMotion(false);
    if (enemyNameUI) enemyNameUI->set_text(enemyUsed->name());
    if (enemyName) enemyName->set_text("YOU'VE ENCOUNTERED A \n<color=yellow>WILD " + engine::StringUtil::ToUpperInvariant(enemyUsed->name()));
    enemyHitPoint = model->GetComponentInChildren<HitPointMarker>(true);
}

void FightSceneManager::SpawnPlayer() {
    if (!playerUsed || !playerUsed->model) {
        engine::Debug::LogError("The duel has no fighter to spawn");
        return;
    }
    if (engine::GameObject* placeholder = player.get()) engine::Object::Destroy(placeholder);
    engine::GameObject* model = engine::Object::Instantiate(playerUsed->model.get(), characterParent.get());
    model->transform()->set_localPosition({0, 0, 0});
    model->transform()->set_localRotation(engine::Quaternion::identity);
    model->transform()->set_localScale(engine::Vector3::one * animalScale);
    player = model;
}

// ---- Intro ---------------------------------------------------------------------------------------

void FightSceneManager::HandleIntroFinished() {
    ShowCamera(DuelCamera::Versus);
    SetActive(characterProtags.get(), true);
    if (vsPrefight) {
        engine::Ref<engine::CanvasGroup> overlay = vsPrefight;
        TweenEngine::TweenLinear(1.0f, [overlay](float value) {
            if (engine::CanvasGroup* group = overlay.get()) group->set_alpha(value < 0 ? 0 : value > 1 ? 1 : value);
        });
    }
}

void FightSceneManager::HandleCharacterIntroFinished() { SetActive(fightButton.get(), true); }

void FightSceneManager::OnFightButtonClicked() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
    Haptics::Play(HapticPreset::LightImpact);
    SetActive(fightButton.get(), false);
    if (vsPrefight) vsPrefight->set_alpha(0);
    ShowCamera(DuelCamera::Fight);
}

void FightSceneManager::HandleBattleReady() {
    if (HUDAnimator) HUDAnimator->Play("HUDIntro");
    SetActive(playerHealth.get(), true);
    SetActive(enemyHealth.get(), true);
    if (enemyLVLBob) enemyLVLBob->Play("FadeCanvas");
}

void FightSceneManager::HandleUIReady() {
    if (ttCTA) {
        ttCTA->gameObject()->SetActive(true);
        ttCTA->Play("Tap-TapCta");
    }
    gameStarted = true;
    SwayMotion* sway = GetComponent<SwayMotion>();
    if (!sway && camera3) sway = camera3->AddComponent<SwayMotion>();
    if (sway) sway->set_enabled(true);
    if (camera3)
        if (auto* animator = camera3->GetComponent<engine::Animator>()) animator->set_enabled(false);
}

void FightSceneManager::HandleEnterCharacterStance() {
    if (userCharacter) userCharacter->SetTrigger("FightStance");
}

// ---- Fighting ------------------------------------------------------------------------------------

void FightSceneManager::Update() {
    if (!gameStarted) return;
    PlayerAttackInput();
    EnemyAttackInput();
}

void FightSceneManager::ShowTimer(engine::Text* label, float remaining, bool ready) {
    if (!label) return;
    label->set_text(ready ? std::string("RDY") : engine::Format(remaining, "F2") + "s");
    label->set_color(ready ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0, 0, 1));
}

void FightSceneManager::PlayerAttackInput() {
    playerTapTimer += engine::Time::deltaTime();
    const float delay = ProjectileDelay();
    const bool ready = playerTapTimer >= delay;
    ShowTimer(playerAttackTime.get(), delay - playerTapTimer, ready);
    if (!ready) return;

    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayCombatHit();
    Haptics::Play(HapticPreset::LightImpact);
    playerTapTimer = 0;
    if (ttCTA) ttCTA->gameObject()->SetActive(false);
    engine::GameObject* fighter = player.get();
    engine::GameObject* opponent = enemy.get();
    if (!fighter || !opponent) return;
    const engine::Vector3 start = fighter->transform()->position();
    const engine::Vector3 target = enemyHitPoint && enemyHitPoint->hitPoint
                                       ? enemyHitPoint->hitPoint->position()
                                       : opponent->transform()->position() + engine::Vector3::up * 1.2f;
    const float damage = TappedThisFrame() ? GetDMG(playerLvl) : kUntappedDamage;
    LaunchProjectile(kFighterProjectile, fighter, start, target, damage, &onEnemyHit,
                     [damage] { FloatingNumbersBattle::ShowEnemyDamage(damage * 1000); });
}

void FightSceneManager::EnemyAttackInput() {
    currentEnemyTimer += engine::Time::deltaTime();
    const bool ready = currentEnemyTimer >= enemySpawnTime;
    ShowTimer(enemyAttackTime.get(), enemySpawnTime - currentEnemyTimer, ready);
    if (!ready) return;

    currentEnemyTimer = 0;
    engine::GameObject* fighter = player.get();
    engine::GameObject* opponent = enemy.get();
    if (!fighter || !opponent) return;
    HitPointMarker* fighterMarker = fighter->GetComponentInChildren<HitPointMarker>(true);
    const engine::Vector3 target = fighterMarker && fighterMarker->hitPoint
                                       ? fighterMarker->hitPoint->position()
                                       : fighter->transform()->position() + engine::Vector3(1, 1, -0.1f);
    const engine::Vector3 start = enemyHitPoint && enemyHitPoint->hitPoint ? enemyHitPoint->hitPoint->position()
                                                                           : opponent->transform()->position();
    finalEnemyDamage = GetDMG(enemyLvl);
    const float shown = finalEnemyDamage;
    LaunchProjectile(kOpponentProjectile, opponent, start, target,
                     DynamicDifficultyScaler::GetDamageFactor(enemyUsed) * finalEnemyDamage, &onPlayerHit,
                     [shown] { FloatingNumbersBattle::ShowPlayerDamage(shown * 1000); });
}

FightSceneManager::Projectile* FightSceneManager::FindProjectile(const std::string& projectileName) {
    for (Projectile& projectile : projectiles)
        if (projectile.name == projectileName) return &projectile;
    return nullptr;
}

CharacterAnimator* FightSceneManager::AnimatorOf(engine::GameObject* model) {
    return model ? model->GetComponentInChildren<CharacterAnimator>(true) : nullptr;
}

void FightSceneManager::LaunchProjectile(const std::string& projectileName, engine::GameObject* attacker,
                                         engine::Vector3 start, engine::Vector3 target, float damage,
                                         engine::Event<float>* hitEvent, std::function<void()> afterAction) {
    Projectile* projectile = FindProjectile(projectileName);
    engine::GameObject* missile = nullptr;
    if (projectile && projectile->missle) {
        missile = engine::Object::Instantiate(projectile->missle.get());
        missile->transform()->set_position(start);
        missile->transform()->set_localScale(engine::Vector3::one * projectileScale);
    } else {
        // Without an authored missile the shot still flies, as an empty object.
        missile = engine::GameObject::Create(projectileName);
        missile->transform()->set_position(start);
    }
    if (CharacterAnimator* animator = AnimatorOf(attacker)) animator->Play("Punch", 1, true, {}, {});

    engine::Ref<FightSceneManager> self = this;
    engine::Ref<engine::GameObject> flying = missile;
    engine::Ref<engine::GameObject> shooter = attacker;
    engine::Ref<engine::GameObject> explosion = projectile ? projectile->explosion : engine::Ref<engine::GameObject>{};
    TweenEngine::MoveTo(kProjectileFlight, missile->transform(), target,
                        [self, flying, shooter, explosion, target, damage, hitEvent, afterAction] {
                            FightSceneManager* manager = self.get();
                            if (manager && explosion) {
                                engine::GameObject* impact =
                                    engine::Object::Instantiate(explosion.get(), manager->transform());
                                impact->transform()->set_position(target);
                            }
                            if (engine::GameObject* gone = flying.get()) engine::Object::Destroy(gone);
                            if (manager && manager->playerHit) {
                                engine::GameObject* hit = engine::Object::Instantiate(manager->playerHit.get());
                                hit->SetActive(true);
                                if (engine::GameObject* from = shooter.get())
                                    hit->transform()->set_position(from->transform()->position());
                            }
                            if (hitEvent) hitEvent->Raise(damage);
                            if (afterAction) afterAction();
                        });
}

// ---- Outcome -------------------------------------------------------------------------------------

void FightSceneManager::PlayParticles(engine::ParticleSystem* particles) {
    if (particles) particles->Play();
}

void FightSceneManager::OnDeath(bool isPlayer) {
    if (!gameStarted) return;
    gameStarted = false;
    if (isPlayer)
        PlayerLost();
    else
        PlayerWon();
}

void FightSceneManager::PlayerLost() {
    if (CharacterAnimator* animator = AnimatorOf(player.get())) animator->PlayAction("Death", 1, true, {}, {});
    if (HUDAnimator) HUDAnimator->Play("HUDOutro");
    AnalyticsLogger::LogEvent("PlayerLostBattle");
    engine::Ref<FightSceneManager> self = this;
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesPlayer.get());
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            if (FightContinuePopup* popup = FightContinuePopup::Instance.get()) popup->Show();
            later->ShowCamera(DuelCamera::Outcome);
            SetActive(later->enemy.get(), false);
            onDuelCompleted.Raise(false);
        }, 2.0f);
    }, 0.5f);
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesPlayer.get());
        if (!useAlternativeEnding) return;
        DelayedInvoker::Schedule([self] {
            NextFrame([self] {
                if (FightSceneManager* later = self.get(); later && later->userCharacter)
                    later->userCharacter->Play("LossState");
            });
        }, 2.0f);
    }, 0.5f);
}

void FightSceneManager::PlayerWon() {
    AnalyticsLogger::LogEvent("PlayerWonBattle");
    Haptics::Play(HapticPreset::Success);
    if (CharacterAnimator* animator = AnimatorOf(enemy.get())) animator->PlayAction("Death", 1, true, {}, {});
    if (HUDAnimator) HUDAnimator->Play("HUDOutro");
    engine::Ref<FightSceneManager> self = this;
    DelayedInvoker::Schedule([self] {
        FightSceneManager* manager = self.get();
        if (!manager) return;
        PlayParticles(manager->deathParticlesEnemy.get());
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            PlayParticles(later->confettiParticless.get());
            if (later->victoryAudio) later->victoryAudio->Play();
        }, 1.0f);
        if (!useAlternativeEnding) return;
        DelayedInvoker::Schedule([self] {
            FightSceneManager* later = self.get();
            if (!later) return;
            onDuelCompleted.Raise(true);
            later->ShowCamera(DuelCamera::Outcome);
            SetActive(later->enemy.get(), false);
            NextFrame([self] {
                if (FightSceneManager* last = self.get(); last && last->userCharacter)
                    last->userCharacter->Play("VictoryState");
            });
        }, 3.0f);
    }, 0.5f);
}

void FightSceneManager::OnChangedPlayerCharacter() {
    FightSceneManager* manager = instance.get();
    if (!manager) return;
    manager->SpawnPlayer();
    if (manager->userCharacter) manager->userCharacter->Play("c");
    // The opponent model's animator may be absent; the fight is not resumed either way.
    if (!AnimatorOf(manager->enemy.get())) engine::Debug::LogWarning("The opponent has no animator to resume");
}

ENGINE_REGISTER(FightSceneManager::Projectile, "Glimmora.FightSceneManager.Projectile") {
    type.Field("name", &FightSceneManager::Projectile::name)
        .Field("missle", &FightSceneManager::Projectile::missle)
        .Field("explosion", &FightSceneManager::Projectile::explosion);
}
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
