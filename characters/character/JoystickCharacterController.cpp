/*
 * Turns joystick input into movement, facing and animation once per frame. Update builds a
 * velocity from the stick and the camera's flattened axes, hands it to the character controller,
 * then turns the character and feeds the animator according to the rotation mode. Direct position
 * and rotation changes go through overrides that switch the controller off for the moment.
 */
#include "characters/character/JoystickCharacterController.h"

#include "characters/combat/HealthComponent.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "foundation/camera/VirtualJoystick.h"
#include "foundation/util/MainCameraCache.h"

ENGINE_REGISTER(JoystickCharacterController, "JoystickCharacterController", PlayerCharacterBase) {
    type.Field("joystick", &JoystickCharacterController::joystick)
        .Field("rotationMode", &JoystickCharacterController::rotationMode)
        .Field("rotationTarget", &JoystickCharacterController::rotationTarget);
}

using engine::Vector3;

namespace {

constexpr float kTurnRate = 15;  // rotation blend factor per second

// The axis with its vertical part removed, normalised; zero when too short.
Vector3 Flat(Vector3 axis) {
    axis.y = 0;
    return axis.magnitude() < 0.00001f ? Vector3::zero : axis.normalized();
}

}  // namespace

// The controller is looked up before the base class wakes, so the overrides below can already use
// it during that step.
void JoystickCharacterController::Awake() {
    controller = gameObject()->GetComponent<engine::CharacterController>();
    PlayerCharacterBase::Awake();
}

// Switching to FREE ignores the argument and keeps the old target. Switching to TARGETED without
// one clears it: the character then strafes without turning.
void JoystickCharacterController::SetRotationMode(RotationMode mode, engine::Transform* target) {
    rotationMode = mode;
    if (mode == RotationMode::TARGETED) rotationTarget = target;
}

// The controller is off while the transform is written directly, so the two do not compete over
// the position.
void JoystickCharacterController::Teleport(Vector3 position) {
    if (controller) controller->set_enabled(false);
    transform()->set_position(position);
    if (controller) controller->set_enabled(true);
}

void JoystickCharacterController::LookAt(Vector3 point) {
    if (controller) controller->set_enabled(false);
    PlayerCharacterBase::LookAt(point);
    if (controller) controller->set_enabled(true);
}

void JoystickCharacterController::Update() {
    PlayerCharacterBase::Update();
    // Returning here skips the controller move as well, so a frozen or dead player gets no
    // gravity, and the animation speed of 0 set by freezing stays in place.
    if (IsFrozen || IsDead()) return;

    engine::Camera* camera = MainCameraCache::GetMainCamera();
    cameraForward = camera ? Flat(camera->transform()->forward()) : Vector3::forward;
    cameraRight = camera ? Flat(camera->transform()->right()) : Vector3::right;

    VirtualJoystick* stick = joystick ? joystick.get() : VirtualJoystick::instance();
    const float speed = GetMoveSpeed();
    const engine::Vector2 direction = stick ? stick->GetDirection() : engine::Vector2::zero;
    // With speed 5, the camera facing +z and the stick at (0.6, 0.8), this gives (3, 0, 4), a
    // velocity of length 5. It is not scaled by frame time, because SimpleMove takes units per
    // second.
    moveVector = cameraForward * (speed * direction.y) + cameraRight * (speed * direction.x);
    // Without a press the velocity is zero whatever the stick reports, but SimpleMove still runs
    // and keeps gravity working.
    if (!engine::Input::GetMouseButton(0)) moveVector = Vector3::zero;

    if (controller) controller->SimpleMove(moveVector);

    // The share of the remaining turn made this frame: at 0.02 seconds it is 0.3, so the turn is
    // quick at first and then eases out.
    const float blend = kTurnRate * engine::Time::deltaTime();
    engine::Transform* self = transform();
    if (rotationMode == RotationMode::TARGETED) {
        if (rotationTarget) {
            targetDirection = Flat(rotationTarget->position() - self->position());
            if (targetDirection != Vector3::zero) {
                targetRotation = engine::Quaternion::LookRotation(targetDirection);
                self->set_rotation(engine::Quaternion::Lerp(self->rotation(), targetRotation, blend));
            }
        }
        // Taken after the turn, so the strafe direction matches the new facing.
        localMoveDirection = self->InverseTransformDirection(moveVector);
        if (animation) animation->SetDirection(localMoveDirection.x, localMoveDirection.z);
    } else {
        // A zero vector has no direction to look along, so the last facing is kept when the player
        // stops.
        if (stick && stick->IsMoving() && moveVector != Vector3::zero) {
            targetRotation = engine::Quaternion::LookRotation(moveVector);
            self->set_rotation(engine::Quaternion::Lerp(self->rotation(), targetRotation, blend));
        }
        // The controller's measured velocity is used, not the requested one, so running against a
        // wall does not play a full run. Falling is excluded by clearing y.
        flatVelocity = controller ? controller->velocity() : Vector3::zero;
        flatVelocity.y = 0;
        // Relative to the base speed, so boosts show: 6 units per second on a base of 5 gives 1.2.
        // The base speed must not be zero.
        speedRatio = flatVelocity.magnitude() / baseSpeed;
        if (animation) animation->SetSpeed(speedRatio);
    }
}
