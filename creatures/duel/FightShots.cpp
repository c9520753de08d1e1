/*
 * Runs the two attack timers and flies the shots. Each frame of the fight, both timers advance on
 * the manager, update their labels and, once due, restart and launch a projectile. The launch
 * starts a tween whose completion spawns the impact, raises the hit event and shows the damage
 * number. The health bars listen to that event, so damage lands at the end of the flight, and a
 * death can be reported from inside the tween's callback.
 */
#include "creatures/duel/FightShots.h"

#include "characters/animation/CharacterAnimator.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/duel/FightSceneManager.h"
#include "engine/input/Input.h"
#include "engine/text/TextFormat.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "progression/balance/GlimmoraSettings.h"

namespace {

constexpr char kFighterProjectile[] = "Fireball";
constexpr char kOpponentProjectile[] = "Blue Magic";

bool TappedThisFrame() { return engine::Input::GetMouseButtonDown(0); }

// Without a tap component in the scene, shots keep a fixed delay of one second.
float ProjectileDelay() {
    FightSceneTappingFrequency* cadence = FightSceneTappingFrequency::Instance.get();
    return cadence ? cadence->ProjectileDelay : 1.0f;
}

// The first entry with the name wins. The pointer refers into the manager's list, so it must not
// be kept past a change to that list.
FightSceneManager::Projectile* FindProjectile(FightSceneManager& fight, const std::string& projectileName) {
    for (FightSceneManager::Projectile& projectile : fight.projectiles)
        if (projectile.name == projectileName) return &projectile;
    return nullptr;
}

}  // namespace

// Without settings the damage is 0, so level-based shots still fly but lower nothing.
float FightShots::GetDMG(int level) {
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    return settings ? static_cast<float>(settings->GetBattleDamage(level)) : 0.0f;
}

// A wait of 0.456 s reads "0.46s" in red; a shot that is due reads "RDY" in black.
void FightShots::ShowTimer(engine::Text* label, float remaining, bool ready) {
    if (!label) return;
    label->set_text(ready ? std::string("RDY") : engine::Format(remaining, "F2") + "s");
    label->set_color(ready ? engine::Color(0, 0, 0, 1) : engine::Color(1, 0, 0, 1));
}

void FightShots::PlayerAttackInput(FightSceneManager& fight) {
    fight.playerTapTimer += engine::Time::deltaTime();
    // Read anew each frame, so faster tapping shortens a wait already running: at 0.7 s elapsed, a
    // delay dropping from 1.0 to 0.6 makes the shot due at once.
    const float delay = ProjectileDelay();
    const bool ready = fight.playerTapTimer >= delay;
    ShowTimer(fight.playerAttackTime.get(), delay - fight.playerTapTimer, ready);
    if (!ready) return;

    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayCombatHit();
    Haptics::Play(HapticPreset::LightImpact);
    // Restarts from 0 and drops the overshoot, so a long frame fires one shot, not several. It
    // comes before the model check, so a missing model still costs a full wait.
    fight.playerTapTimer = 0;
    if (fight.ttCTA) fight.ttCTA->gameObject()->SetActive(false);
    engine::GameObject* fighter = fight.player.get();
    engine::GameObject* opponent = fight.enemy.get();
    if (!fighter || !opponent) return;
    const engine::Vector3 start = fighter->transform()->position();
    const engine::Vector3 target = fight.enemyHitPoint && fight.enemyHitPoint->hitPoint
                                       ? fight.enemyHitPoint->hitPoint->position()
                                       : opponent->transform()->position() + engine::Vector3::up * 1.2f;
    // The shot fires without a tap. A tap in this very frame gives it the level's damage; taps in
    // other frames only affect the delay.
    const float damage = TappedThisFrame() ? GetDMG(fight.playerLvl) : kUntappedDamage;
    // The number shown is the bar fraction times 1000, so 0.05 appears as 50. The callback copies
    // damage because it runs after this method has returned.
    LaunchProjectile(fight, kFighterProjectile, fighter, start, target, damage, &DuelState::onEnemyHit,
                     [damage] { FloatingNumbersBattle::ShowEnemyDamage(damage * 1000); });
}

// Works like the fighter's timer, but its wait is fixed when the opponent spawns, and taps play no
// part.
void FightShots::EnemyAttackInput(FightSceneManager& fight) {
    fight.currentEnemyTimer += engine::Time::deltaTime();
    const bool ready = fight.currentEnemyTimer >= fight.enemySpawnTime;
    ShowTimer(fight.enemyAttackTime.get(), fight.enemySpawnTime - fight.currentEnemyTimer, ready);
    if (!ready) return;

    fight.currentEnemyTimer = 0;
    engine::GameObject* fighter = fight.player.get();
    engine::GameObject* opponent = fight.enemy.get();
    if (!fighter || !opponent) return;
    // Looked up for each shot, so a fighter model respawned in mid-duel is aimed at correctly.
    HitPointMarker* fighterMarker = fighter->GetComponentInChildren<HitPointMarker>(true);
    const engine::Vector3 target = fighterMarker && fighterMarker->hitPoint
                                       ? fighterMarker->hitPoint->position()
                                       : fighter->transform()->position() + engine::Vector3(1, 1, -0.1f);
    const engine::Vector3 start = fight.enemyHitPoint && fight.enemyHitPoint->hitPoint
                                      ? fight.enemyHitPoint->hitPoint->position()
                                      : opponent->transform()->position();
    fight.finalEnemyDamage = GetDMG(fight.enemyLvl);
    // Taken before the difficulty factor is applied: with level damage 0.05 and a factor of 0.8,
    // the bar loses 0.04 while the number reads 50.
    const float shown = fight.finalEnemyDamage;
    LaunchProjectile(fight, kOpponentProjectile, opponent, start, target,
                     DynamicDifficultyScaler::GetDamageFactor(DuelState::enemyUsed) * fight.finalEnemyDamage,
                     &DuelState::onPlayerHit, [shown] { FloatingNumbersBattle::ShowPlayerDamage(shown * 1000); });
}

// hitEvent must outlive the flight, since the pointer is used only when the tween ends; the static
// events of DuelState meet this.
void FightShots::LaunchProjectile(FightSceneManager& fight, const std::string& projectileName,
                                  engine::GameObject* attacker, engine::Vector3 start, engine::Vector3 target,
                                  float damage, engine::Event<float>* hitEvent, std::function<void()> afterAction) {
    FightSceneManager::Projectile* projectile = FindProjectile(fight, projectileName);
    engine::GameObject* missile = nullptr;
    if (projectile && projectile->missle) {
        missile = engine::Object::Instantiate(projectile->missle.get());
        missile->transform()->set_position(start);
        missile->transform()->set_localScale(engine::Vector3::one * fight.projectileScale);
    } else {
        // Without an authored missile the shot still flies, as an empty object.
        missile = engine::GameObject::Create(projectileName);
        missile->transform()->set_position(start);
    }
    if (CharacterAnimator* animator = FightSceneManager::AnimatorOf(attacker))
        animator->Play("Punch", 1, true, {}, {});

    // Manager, missile and attacker may all be gone before the flight ends, so the callback holds
    // handles and resolves them on arrival. The explosion handle is copied out because the
    // projectile pointer could be stale by then.
    engine::Ref<FightSceneManager> self = &fight;
    engine::Ref<engine::GameObject> flying = missile;
    engine::Ref<engine::GameObject> shooter = attacker;
    engine::Ref<engine::GameObject> explosion = projectile ? projectile->explosion : engine::Ref<engine::GameObject>{};
    // The target is a fixed point taken at launch; the missile does not follow a model that moves.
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
                            // Raised even if the manager is gone. The hit can empty a bar and end
                            // the fight before afterAction shows the number.
                            if (hitEvent) hitEvent->Raise(damage);
                            if (afterAction) afterAction();
                        });
}
