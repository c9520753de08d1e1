/*
 * Turns standing in a trigger into a stored, resumable payment. Entering the trigger starts
 * PaymentRoutine, which in each round waits, lowers the stored price, charges the wallet and sends
 * a coin; leaving the trigger stops it. The stored price is the one source of truth: the routine
 * reads it afresh around each wait, and the image and text follow it only when Refresh runs.
 * Finish acts only at a price of 0 and raises the static onIslandUnlocked, which other gates hear
 * to show themselves when their prerequisite island opens.
 */
#include "world/islands/IslandUnlockGate.h"

#include "engine/core/Engine.h"
#include <algorithm>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "engine/physics/Collider.h"
#include "engine/diag/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/TweenEngine.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(IslandUnlockGate, "IslandUnlockGate", engine::MonoBehaviour) {
    type.Field("depositHeightCurve", &IslandUnlockGate::depositHeightCurve)
        .Field("sparklePS", &IslandUnlockGate::sparklePS)
        .Field("coinPrefab", &IslandUnlockGate::coinPrefab)
        .Field("progressIMG", &IslandUnlockGate::progressIMG)
        .Field("costTxt", &IslandUnlockGate::costTxt)
        .Field("totalAnimationTime", &IslandUnlockGate::totalAnimationTime)
        .Field("originalCost", &IslandUnlockGate::originalCost)
        .Field("visualDisplay", &IslandUnlockGate::visualDisplay)
        .Field("parentIsland", &IslandUnlockGate::parentIsland)
        .Field("id", &IslandUnlockGate::id)
        .Field("collisionTag", &IslandUnlockGate::collisionTag)
        .Field("currencyType", &IslandUnlockGate::currencyType)
        .Field("prerequisteIsland", &IslandUnlockGate::prerequisteIsland)
        .Field("onCompletedMissionObjective", &IslandUnlockGate::onCompletedMissionObjective)
        .Field("prerequisteMissionObjective", &IslandUnlockGate::prerequisteMissionObjective);
}

// A gate nobody has paid into has no stored entry and reads as originalCost, so the first round of
// a payment can be told by the two being equal.
int IslandUnlockGate::GetCurrentCost() const {
    return SecurePrefs::GetInt(CostKey(), originalCost);
}

void IslandUnlockGate::SetCurrentCost(int cost) {
    SecurePrefs::SetInt(CostKey(), std::max(cost, 0));
}

void IslandUnlockGate::Refresh() {
    const int remaining = GetCurrentCost();
    // With originalCost 5 and 2 left the fill is 1 - 2/5 = 0.6. An originalCost of 0 is left out
    // because it would divide by zero.
    if (progressIMG && originalCost != 0)
        progressIMG->set_fillAmount(1.0f - static_cast<float>(remaining) / static_cast<float>(originalCost));
    if (costTxt) costTxt->set_text(std::to_string(remaining));
}

void IslandUnlockGate::AssignRandomId() {
    if (!parentIsland) {
        engine::Debug::LogError("ISLAND NOT FOUND RETURNING!", this);
        return;
    }
    // The id is part of CostKey, so a gate given a new one no longer reads the price stored under
    // the old one.
    id = RandomAuthoringId();
}

void IslandUnlockGate::SetDisplayAlpha(float alpha) {
    if (visualDisplay) visualDisplay->set_alpha(alpha);
}

void IslandUnlockGate::Awake() {
    onIslandUnlocked.Subscribe(this, [this](Island* island) { OnPrerequisiteIslandUnlocked(island); });
    if (prerequisteMissionObjective) {
        MissionObjective::onMissionCompleted.Subscribe(
            this, [this](MissionObjective* objective) { OnPrerequisiteMissionCompleted(objective); });
        // The objective may have been completed before this gate subscribed, so its present
        // fraction is read as well as waiting for the event.
        SetDisplayAlpha(prerequisteMissionObjective->GetFraction() == 1.0f ? 1.0f : 0.0f);
    }
    if (prerequisteIsland) SetDisplayAlpha(IslandOpen(prerequisteIsland.get()) ? 1.0f : 0.0f);
}

void IslandUnlockGate::Start() {
    Refresh();
}

void IslandUnlockGate::OnPrerequisiteIslandUnlocked(Island* island) {
    // The event is shared by all gates and carries whichever island was opened, so others are
    // filtered out here.
    if (!prerequisteIsland || island != prerequisteIsland.get()) return;
    SyncToPlatform();
    SetDisplayAlpha(1);
}

void IslandUnlockGate::OnPrerequisiteMissionCompleted(MissionObjective* objective) {
    if (!objective || objective != prerequisteMissionObjective.get()) return;
    // The first matching completion ends the subscription; the gate needs no later one.
    MissionObjective::onMissionCompleted.UnsubscribeAll(this);
    if (!prerequisteIsland)
        SetDisplayAlpha(1);
    else
        SetDisplayAlpha(IslandOpen(prerequisteIsland.get()) ? 1.0f : 0.0f);
}

double IslandUnlockGate::Balance() const {
    const auto stack = currencyType.GetPlayerStack();
    // No wallet stack counts as a balance of 0, so no payment starts.
    return stack ? stack->Amount() : 0.0;
}

void IslandUnlockGate::OnTriggerStay(engine::Collider* other) {
    if (!other || other->gameObject()->name() != "Collector" || playerInside) return;
    // Stay events repeat while the player stands here. Latching the flag first lets the part below
    // run once per visit, until OnTriggerExit clears it.
    playerInside = true;
    // The gate's own currency decides whether there is anything to pay with.
    if (Balance() >= 1 && !payment) payment = StartCoroutine(PaymentRoutine());
}

void IslandUnlockGate::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(collisionTag)) return;
    playerInside = false;
    if (payment) {
        // The routine is cut at its current wait. Each round stores its price before the next
        // wait, so units already paid stay paid.
        StopCoroutine(payment);
        payment = nullptr;
    }
}

engine::Routine IslandUnlockGate::PaymentRoutine() {
    if (sparklePS) sparklePS->Play();
    speed = 1;
    chunk = 1;
    // The first coin has a short wait of its own: with the defaults 3 / 5 = 0.6 seconds.
    firstWait = originalCost != 0 ? totalAnimationTime / static_cast<float>(originalCost) : 0.0f;
    while (true) {
        const int remaining = GetCurrentCost();
        // A gate whose stored price is already 0 leaves at once and still reaches Finish below.
        if (remaining <= 0 || !playerInside) break;
        const float noted = speed;
        speed += kSpeedStep;
        if (remaining == originalCost) {
            co_yield engine::WaitForSeconds(firstWait);
        } else {
            // The wait shrinks as the price falls and the pace rises. With a time of 3 and a cost
            // of 5, 4 left at pace 1.05 gives 3 * 4 / 5 / 1.05, about 2.29 seconds; 1 left at pace
            // 1.2 gives 0.5. The clamp bounds it when the stored price exceeds originalCost.
            const float wait = totalAnimationTime * static_cast<float>(remaining) /
                               static_cast<float>(originalCost) / noted;
            co_yield engine::WaitForSeconds(std::clamp(wait, 0.0f, totalAnimationTime));
        }
        const int left = GetCurrentCost();
        // Price and balance are read after the wait, since both may have changed during it. Whole
        // units only: chunk 3, balance 2.7 and 5 left pay 2, and a balance of 0.6 pays 0 and ends
        // the loop.
        const int amount = static_cast<int>(std::floor(std::min({static_cast<float>(chunk),
                                                                static_cast<float>(Balance()),
                                                                static_cast<float>(left)})));
        if (amount < 1) break;
        SetCurrentCost(left - amount);
        if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get(); player && player->currencies)
            player->currencies->Remove(currencyType, amount);
        FlyCoin();
        // The pace starts at 1 and gains 0.05 a round, so chunks begin to grow after about forty
        // coins.
        if (speed > kChunkSpeed) ++chunk;
    }
    if (sparklePS) sparklePS->Stop();
    // Longer than a coin's 0.3 second flight, so the last coin can land and refresh the display
    // before Finish destroys the gate.
    co_yield engine::WaitForSeconds(kFinishWaitSeconds);
    Finish();
    // After a payment that ran out of money the gate remains, and the cleared handle lets a later
    // visit start again.
    payment = nullptr;
}

void IslandUnlockGate::FlyCoin() {
    if (!coinPrefab) return;
    const int a = engine::Random::Range(-90, 90);
    const int b = engine::Random::Range(-90, 90);
    engine::GameObject* coin = engine::Object::Instantiate(coinPrefab.get());
    coin->transform()->set_rotation(engine::Quaternion::Euler(0, static_cast<float>(a), static_cast<float>(b)));
    engine::Ref<engine::GameObject> coinRef(coin);
    engine::Ref<IslandUnlockGate> gate(this);
    const engine::AnimationCurve curve = depositHeightCurve;
    // The flight is display only; the price was stored before it began. Coin and gate are held as
    // Refs and tested at each step because either may be gone before the flight ends.
    TweenEngine::TweenLinear(
        kCoinFlightSeconds,
        [coinRef, gate, curve](float t) {
            PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
            if (!coinRef || !gate || !player) return;
            const float k = std::clamp(t, 0.0f, 1.0f);
            // The start point is taken from the player's present position at each step, so the
            // path follows a moving player while k draws the coin to the gate.
            const engine::Vector3 from = player->transform()->position() + engine::Vector3::up * curve.Evaluate(t) +
                                         engine::Vector3::forward;
            coinRef->transform()->set_position(engine::Vector3::Lerp(from, gate->transform()->position(), k));
        },
        [coinRef, gate] {
            if (!gate || !coinRef) return;
            gate->Refresh();
            if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
            Haptics::Play(HapticPreset::LightImpact);
            engine::Object::Destroy(coinRef.get());
        });
}

void IslandUnlockGate::SyncToPlatform() const {
    if (!parentIsland) {
        engine::Debug::LogWarning("Gate " + std::to_string(id) + " has no parent island to record on the platform");
        return;
    }
    const float cost = static_cast<float>(GetCurrentCost());
    KorrinSDK::PlatformSaveSync::UpdateIslands(
        IslandSceneName(parentIsland->scene), cost,
        KorrinSDK::PlatformSaveSync::GateSegment{std::to_string(parentIsland->IslandId()), cost});
}

void IslandUnlockGate::Finish() {
    const int remaining = GetCurrentCost();
    // The routine also comes here when the money ran out; with a price left, the gate stays as it
    // is.
    if (remaining > 0) return;
    if (progressIMG) progressIMG->set_fillAmount(1);
    onIslandUnlocked.Raise(parentIsland.get());
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();
    if (onCompletedMissionObjective) onCompletedMissionObjective->Increment();
    // The price is 0 by now, so the record receives a cost of 0. This must come before the gate is
    // destroyed.
    SyncToPlatform();
    engine::Object::Destroy(gameObject());
}

namespace {
// Listeners of one run never hear the next run's unlocks.
ENGINE_RUN_RESET([] {
    IslandUnlockGate::onIslandUnlocked.Clear();
});
}  // namespace
