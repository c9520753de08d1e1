// JoystickCharacterController: the local player moved by the on-screen joystick relative to the
// main camera, through its character controller (a simple move with gravity, scaled frame time),
// turning toward its movement (FREE) or toward a target while strafing (TARGETED). PlayerCharacter
// is the game's player: squad formation, backpack, speed and coin boosts, the platform copy of
// its coins and the fall-off respawn. Owned by the scene; main thread.
#pragma once

#include "characters/character/CharacterBase.h"
#include <memory>

#include "engine/physics/CharacterController.h"
#include "engine/async/Coroutine.h"
#include "engine/math/Quaternion.h"

class VirtualJoystick;
class CharacterPositionSaver;
class SquadFormation;
class WildCreatureCharacter;
struct CharacterDebugButtons;

class JoystickCharacterController : public PlayerCharacterBase {
public:
    enum class RotationMode { FREE = 0, TARGETED = 1 };

    void Awake() override;
    void Update() override;
    void Teleport(engine::Vector3 position) override;
    void LookAt(engine::Vector3 point) override;

    void SetRotationMode(RotationMode mode, engine::Transform* target = nullptr);

    engine::Ref<VirtualJoystick> joystick;  // the scene's joystick when not set
    RotationMode rotationMode = RotationMode::FREE;
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Transform> rotationTarget;
    engine::Vector3 moveVector;
    engine::Quaternion targetRotation;
    float speedRatio = 0;

    // Working vectors of the last frame.
    engine::Vector3 cameraForward;
    engine::Vector3 cameraRight;
    engine::Vector3 targetDirection;
    engine::Vector3 localMoveDirection;
    engine::Vector3 flatVelocity;
};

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
