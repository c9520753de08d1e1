// IslandUnlockGate: opens a closed island when the player pays its price. While the player stands
// in the gate's trigger volume, coins fly from the player into the gate one by one (later several
// at a time, as the pace rises) until the price is paid; the remaining price is stored after every
// coin, so a player can pay part, leave and come back. Paid in full, the gate announces the
// unlock, counts its mission objective, mirrors itself into the platform save record and goes. A
// gate may wait for another island or an objective before it shows its price. A scene component;
// the payment's waits and the coins' flights run on scaled game time.
//
// Saved form: SecurePrefs int "Gate.<id>.currentCost" (the remaining price, default originalCost).
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Component.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/particles/ParticleSystem.h"
#include "progression/economy/Currency.h"
#include "world/islands/Island.h"
#include "world/objectives/MissionObjective.h"

class Wallet;

class IslandUnlockGate : public engine::MonoBehaviour {
public:
    static constexpr float kFinishWaitSeconds = 0.4f;
    static constexpr float kCoinFlightSeconds = 0.3f;
    static constexpr float kSpeedStep = 0.05f;
    static constexpr float kChunkSpeed = 3.0f;  // above it each coin carries one more unit

    std::string CostKey() const { return "Gate." + std::to_string(id) + ".currentCost"; }
    int GetCurrentCost() const;
    void SetCurrentCost(int cost);  // never below 0
    // The paid share on the image, the remaining price in the text.
    void Refresh();
    // An authoring aid: a fresh id from 1000 to 999998 for a gate with a parent island.
    void AssignRandomId();

    void OnPrerequisiteIslandUnlocked(Island* island);
    void OnPrerequisiteMissionCompleted(MissionObjective* objective);

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool IsPaying() const { return payment != nullptr; }
    bool PlayerInside() const { return playerInside; }

    static inline engine::Event<Island*> onIslandUnlocked;

    engine::AnimationCurve depositHeightCurve;
    engine::Ref<engine::ParticleSystem> sparklePS;
    engine::Ref<engine::GameObject> coinPrefab;
    engine::Ref<engine::Image> progressIMG;
    engine::Ref<engine::Text> costTxt;
    float totalAnimationTime = 3;
    int originalCost = 5;
    engine::Ref<engine::CanvasGroup> visualDisplay;
    engine::Ref<Island> parentIsland;
    int id = -1;
    std::string collisionTag;
    CurrencyReference currencyType;
    engine::Ref<Island> prerequisteIsland;
    engine::Ref<MissionObjective> onCompletedMissionObjective;
    engine::Ref<MissionObjective> prerequisteMissionObjective;

private:
    engine::Routine PaymentRoutine();
    void FlyCoin();
    void Finish();
    void SetDisplayAlpha(float alpha);
    // Hands the parent island and this gate's segment to the platform save record.
    void SyncToPlatform() const;
    static bool IslandOpen(const Island* island) { return island && island->IsUnlockedOrStarter(); }
    // The local player's wallet balance of the gate's currency.
    double Balance() const;

    engine::CoroutineHandle payment;
    bool playerInside = false;
    // Payment routine state.
    float firstWait = 0;
    float speed = 1;
    int chunk = 1;
};
