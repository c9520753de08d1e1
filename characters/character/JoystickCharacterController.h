// JoystickCharacterController: the local player moved by the on-screen joystick relative to the
// main camera, through its character controller (a simple move with gravity, scaled frame time),
// turning toward its movement (FREE) or toward a target while strafing (TARGETED). Owned by the
// scene; main thread.
#pragma once

#include "characters/character/CharacterBase.h"
#include "engine/physics/CharacterController.h"
#include "engine/math/Quaternion.h"

class VirtualJoystick;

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
