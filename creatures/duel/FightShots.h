// FightShots: the fight's two attack timers and the shots they fire. Each frame of the fight both
// timers run on the scaled clock; the fighter's shot hits hard on a tap and lightly without one,
// the opponent's is scaled by the difficulty factor. A shot flies as a tween and raises its hit
// event (the health bars listen) on landing. Works on the battle scene's fight manager; main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"

class FightSceneManager;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

class FightShots {
public:
    static constexpr float kUntappedDamage = 0.04f;
    static constexpr float kProjectileFlight = 0.2f;

    // The duel damage of a level: a fraction of a health bar.
    static float GetDMG(int level);
    static void PlayerAttackInput(FightSceneManager& fight);
    static void EnemyAttackInput(FightSceneManager& fight);
    static void LaunchProjectile(FightSceneManager& fight, const std::string& projectileName,
                                 engine::GameObject* attacker, engine::Vector3 start, engine::Vector3 target,
                                 float damage, engine::Event<float>* hitEvent, std::function<void()> afterAction);

private:
    static void ShowTimer(engine::Text* label, float remaining, bool ready);
};
