#include "characters/character/JoystickCharacterController.h"

#include "characters/character/CharacterDebugButtons.h"
#include "characters/combat/HealthComponent.h"
#include "characters/holder/CharacterPositionSaver.h"
#include "characters/holder/CharacterItemHolder.h"
#include "ads/boosts/RewardedBoosts.h"
#include "engine/render/Camera.h"
#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "foundation/camera/VirtualJoystick.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/util/MainCameraCache.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "progression/economy/Wallet.h"
#include "world/islands/Island.h"

ENGINE_REGISTER(JoystickCharacterController, "JoystickCharacterController", PlayerCharacterBase) {
    type.Field("joystick", &JoystickCharacterController::joystick)
        .Field("rotationMode", &JoystickCharacterController::rotationMode)
        .Field("rotationTarget", &JoystickCharacterController::rotationTarget);
}
ENGINE_REGISTER(PlayerCharacter, "PlayerCharacter", JoystickCharacterController) {
    type.Field("collectibleTarget", &PlayerCharacter::collectibleTarget)
        .Field("worldFallOffHeight", &PlayerCharacter::worldFallOffHeight);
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

void JoystickCharacterController::Awake() {
    controller = gameObject()->GetComponent<engine::CharacterController>();
    PlayerCharacterBase::Awake();
}

void JoystickCharacterController::SetRotationMode(RotationMode mode, engine::Transform* target) {
    rotationMode = mode;
    if (mode == RotationMode::TARGETED) rotationTarget = target;
}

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
    if (IsFrozen || IsDead()) return;

    engine::Camera* camera = MainCameraCache::GetMainCamera();
    cameraForward = camera ? Flat(camera->transform()->forward()) : Vector3::forward;
    cameraRight = camera ? Flat(camera->transform()->right()) : Vector3::right;

    VirtualJoystick* stick = joystick ? joystick.get() : VirtualJoystick::instance();
    const float speed = GetMoveSpeed();
    const engine::Vector2 direction = stick ? stick->GetDirection() : engine::Vector2::zero;
    moveVector = cameraForward * (speed * direction.y) + cameraRight * (speed * direction.x);
    if (!engine::Input::GetMouseButton(0)) moveVector = Vector3::zero;

    if (controller) controller->SimpleMove(moveVector);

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
        localMoveDirection = self->InverseTransformDirection(moveVector);
        if (animation) animation->SetDirection(localMoveDirection.x, localMoveDirection.z);
    } else {
        if (stick && stick->IsMoving() && moveVector != Vector3::zero) {
            targetRotation = engine::Quaternion::LookRotation(moveVector);
            self->set_rotation(engine::Quaternion::Lerp(self->rotation(), targetRotation, blend));
        }
        flatVelocity = controller ? controller->velocity() : Vector3::zero;
        flatVelocity.y = 0;
        speedRatio = flatVelocity.magnitude() / baseSpeed;
        if (animation) animation->SetSpeed(speedRatio);
    }
}

// ---- PlayerCharacter -----------------------------------------------------------------------

PlayerCharacter::PlayerCharacter() = default;
PlayerCharacter::~PlayerCharacter() = default;

void PlayerCharacter::Awake() {
    characterDebugButtons = std::make_unique<CharacterDebugButtons>(this);
    localPlayer = this;
    characterPersistentLocation = gameObject()->GetComponent<CharacterPositionSaver>();

    engine::Ref<PlayerCharacter> self = this;
    const auto speedSubscription = SpeedBoostPopup::onSpeedBoostUpdate.Subscribe(this, [self](bool active) {
        if (self) self->baseSpeed = active ? self->unboostedBaseSpeed * 1.75f : self->unboostedBaseSpeed;
    });
    const auto coinSubscription =
        CoinMultiplierPopup::onMultipleBonusCollected.Subscribe(this, [self](int32_t multiplier) {
            if (!self) return;
            self->coinMultiplier = static_cast<float>(multiplier);
            // One wait for the bonus: a new bonus restarts it, so an earlier wait cannot end it.
            if (self->coinMultiplierWait_) self->StopCoroutine(self->coinMultiplierWait_);
            self->coinMultiplierWait_ = self->StartCoroutine([](engine::Ref<PlayerCharacter> player) -> engine::Routine {
                co_yield engine::WaitForSeconds(30);
                if (player) player->coinMultiplier = 1;
            }(self));
        });
    unsubscribe_.push_back([speedSubscription] { SpeedBoostPopup::onSpeedBoostUpdate.Unsubscribe(speedSubscription); });
    unsubscribe_.push_back(
        [coinSubscription] { CoinMultiplierPopup::onMultipleBonusCollected.Unsubscribe(coinSubscription); });

    JoystickCharacterController::Awake();
}

void PlayerCharacter::Start() {
    JoystickCharacterController::Start();
    if (currencies)
        if (auto money = currencies->GetCurrency("money")) {
            engine::Ref<PlayerCharacter> self = this;
            const auto subscription = money->onChanged.Subscribe(this, [self] {
                if (self) self->OnMoneyChanged();
            });
            std::weak_ptr<CurrencyAmountStack> weak = money;
            unsubscribe_.push_back([weak, subscription] {
                if (auto stack = weak.lock()) stack->onChanged.Unsubscribe(subscription);
            });
        }
    if (characterItemHolder) characterItemHolder->HideAllItems();
    unboostedBaseSpeed = baseSpeed;
}

void PlayerCharacter::OnDestroy() {
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
    unsubscribe_.clear();
}

void PlayerCharacter::OnMoneyChanged() {
    DelayedInvoker::Cancel("sendMoney");
    engine::Ref<PlayerCharacter> self = this;
    DelayedInvoker::Schedule(
        [self] {
            if (!self || !self->currencies) return;
            auto money = self->currencies->GetCurrency("money");
            KorrinSDK::PlatformSaveSync::setCoins(money ? money->Amount() : 0);
        },
        3, "sendMoney");
}

void PlayerCharacter::MultiplyBaseSpeed(float factor) {
    if (localPlayer) localPlayer->baseSpeed *= factor;
}

void PlayerCharacter::Update() {
    JoystickCharacterController::Update();
    if (transform()->position().y >= worldFallOffHeight) return;
    if (engine::Transform* unlocked = Island::GetUnlockedTransform(Island::CurrentStarterIsland.get()))
        Teleport(unlocked->position());
}
