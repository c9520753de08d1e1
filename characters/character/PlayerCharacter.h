// PlayerCharacter: the game's player: the joystick-driven local player with its squad formation,
// position saver, speed and coin boosts, the platform copy of its coins (3 s after the last money
// change, real time) and the respawn after falling off the world. The coin bonus ends after 30 s
// of game time. Owned by the scene; main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "characters/character/JoystickCharacterController.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

class CharacterPositionSaver;
class SquadFormation;
class WildCreatureCharacter;
struct CharacterDebugButtons;

class PlayerCharacter : public JoystickCharacterController {
public:
    PlayerCharacter();
    ~PlayerCharacter() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Copies the coin balance to the platform record 3 s after the last change (one copy).
    void OnMoneyChanged();
    static void MultiplyBaseSpeed(float factor);

    static inline engine::Ref<PlayerCharacter> localPlayer;
    engine::Ref<SquadFormation> squad;
    engine::Ref<CharacterPositionSaver> characterPersistentLocation;
    engine::Ref<engine::ParticleSystem> confettiBlast;  // authored; no code plays it
    engine::Ref<engine::Object> playerData;            // authored; no code reads it
    std::unique_ptr<CharacterDebugButtons> characterDebugButtons;
    std::vector<engine::Ref<WildCreatureCharacter>> enemyCharactersInRadius;  // kept by the wild creatures
    engine::Ref<engine::Transform> collectibleTarget;  // where collected items fly
    float worldFallOffHeight = -8;
    float unboostedBaseSpeed = 1;
    float coinMultiplier = 1;

private:
    std::vector<std::function<void()>> unsubscribe_;
    // The one wait (30 s of game time) that ends the coin bonus; a new bonus restarts it.
    engine::CoroutineHandle coinMultiplierWait_;
};
