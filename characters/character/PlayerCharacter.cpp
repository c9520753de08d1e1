/*
 * Wires the local player to the boost popups, its money and the lower edge of the world. Awake
 * publishes the player as localPlayer and subscribes to both boost events; Start adds the money
 * subscription and records the speed that boosts are computed from. Each subscription leaves an
 * undo closure in unsubscribe_, which OnDestroy runs. The callbacks hold a reference to the player
 * and test it before use.
 */
#include "characters/character/PlayerCharacter.h"

#include "ads/boosts/CoinMultiplierPopup.h"
#include "ads/boosts/SpeedBoostPopup.h"
#include "characters/character/CharacterDebugButtons.h"
#include "characters/holder/CharacterItemHolder.h"
#include "characters/position/CharacterPositionSaver.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "progression/economy/Wallet.h"
#include "world/islands/Island.h"

ENGINE_REGISTER(PlayerCharacter, "PlayerCharacter", JoystickCharacterController) {
    type.Field("squad", &PlayerCharacter::squad)
        .Field("confettiBlast", &PlayerCharacter::confettiBlast)
        .Field("playerData", &PlayerCharacter::playerData)
        .Field("collectibleTarget", &PlayerCharacter::collectibleTarget)
        .Field("worldFallOffHeight", &PlayerCharacter::worldFallOffHeight)
        .Field("coinMultiplier", &PlayerCharacter::coinMultiplier);
}

PlayerCharacter::PlayerCharacter() = default;
PlayerCharacter::~PlayerCharacter() = default;

void PlayerCharacter::Awake() {
    if (!squad) squad = gameObject()->GetComponent<SquadFormation>();
    characterDebugButtons = std::make_unique<CharacterDebugButtons>(this);
    localPlayer = this;
    characterPersistentLocation = gameObject()->GetComponent<CharacterPositionSaver>();

    engine::Ref<PlayerCharacter> self = this;
    const auto speedSubscription = SpeedBoostPopup::onSpeedBoostUpdate.Subscribe(this, [self](bool active) {
        // Computed from the stored unboosted speed rather than the current one, so repeated events
        // do not compound: with 4 stored, true gives 7 however often it arrives, and false gives 4
        // again.
        if (self) self->baseSpeed = active ? self->unboostedBaseSpeed * 1.75f : self->unboostedBaseSpeed;
    });
    const auto coinSubscription =
        CoinMultiplierPopup::onMultipleBonusCollected.Subscribe(this, [self](int32_t multiplier) {
            if (!self) return;
            self->coinMultiplier = static_cast<float>(multiplier);
            // One wait for the bonus: a new bonus restarts it, so an earlier wait cannot end it.
            if (self->coinMultiplierWait_) self->StopCoroutine(self->coinMultiplierWait_);
            // The player is passed as a parameter because a coroutine copies its parameters into
            // its own frame; a captured value would live in this temporary lambda, which is gone
            // before the wait ends.
            self->coinMultiplierWait_ = self->StartCoroutine([](engine::Ref<PlayerCharacter> player) -> engine::Routine {
                co_yield engine::WaitForSeconds(30);
                if (player) player->coinMultiplier = 1;
            }(self));
        });
    unsubscribe_.push_back([speedSubscription] { SpeedBoostPopup::onSpeedBoostUpdate.Unsubscribe(speedSubscription); });
    unsubscribe_.push_back(
        [coinSubscription] { CoinMultiplierPopup::onMultipleBonusCollected.Unsubscribe(coinSubscription); });

    // The base class wakes last, when localPlayer and the subscriptions are already in place.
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
            // Held weakly so that the undo closure neither keeps the currency alive nor touches it
            // if it went first.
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
    // Dropping the pending copy under the same key restarts the wait: changes at 0 s and 2 s lead
    // to one copy at 5 s.
    DelayedInvoker::Cancel("sendMoney");
    engine::Ref<PlayerCharacter> self = this;
    DelayedInvoker::Schedule(
        [self] {
            if (self) KorrinSDK::PlatformSaveSync::setCoins();  // reads the local player's money itself
        },
        3, "sendMoney");
}

void PlayerCharacter::MultiplyBaseSpeed(float factor) {
    // Factors multiply up, so a temporary factor of 2 is undone by a later 0.5.
    if (localPlayer) localPlayer->baseSpeed *= factor;
}

void PlayerCharacter::Update() {
    JoystickCharacterController::Update();
    if (transform()->position().y >= worldFallOffHeight) return;
    // With no unlocked place to go to, the player keeps falling and the lookup runs again on the
    // next frame.
    if (engine::Transform* unlocked = Island::GetUnlockedTransform(Island::CurrentStarterIsland.get()))
        Teleport(unlocked->position());
}

namespace {
// A new run has no game player until one wakes.
ENGINE_RUN_RESET([] { PlayerCharacter::localPlayer = {}; });
}  // namespace
