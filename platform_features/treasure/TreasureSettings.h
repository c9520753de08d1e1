// Platform treasure: every few minutes the game asks the platform whether the player has won a
// treasure; a win places a chest at the first active spawner location of the scene. The player
// collects the chest by walking into it (or tapping it), which opens the chest screen; the chest
// goes 15 minutes after it was placed, collected or not.
//
// TreasureSettings is the settings asset ("KorrinSDK/TreasureSettings") that holds the timing and
// the chest template and makes the two platform calls (the roll, POST "treasure"; the prizes,
// GET "treasure"). The spawner kinds place a chest; the chest kinds collect and expire it. Rolls
// and expiries run on real time through the delayed invoker, so they go on across scenes.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Resources.h"
#include "engine/ui/PointerHandlers.h"
#include "platform_client/data/RecordMapping.h"
#include "platform_client/settings/BaseContainer.h"

namespace KorrinSDK::Data {

struct TreasureReward {
    std::string id;
    std::string name;
    std::string displayName;
    double amount = 0;
    std::string prizeUrl;
    std::string prizeCode;
    std::string imageUrl;
};
KORRIN_RECORD(TreasureReward, id, name, displayName, amount, prizeUrl, prizeCode, imageUrl)

struct TreasureRewardsList {
    std::string msg;
    std::vector<TreasureReward> prizes;
};
KORRIN_RECORD(TreasureRewardsList, msg, prizes)

}  // namespace KorrinSDK::Data

class PlatformTreasureChest;

// Places a chest at the first active spawner location. A fresh instance serves each placing.
class TreasureSpawner : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Rigidbody> spawnedBody;
    engine::Ref<engine::BoxCollider> spawnedCollider;
    engine::Ref<PlatformTreasureChest> spawnedChest;

    // A copy of `chestTemplate` standing exactly at the location, with a new component of the chest
    // kind (a registered type name), its box collider sized to its largest renderer, and its expiry
    // started. Logs and places nothing without an active location or a template.
    virtual void Spawn(const engine::GameObject* chestTemplate, const std::string& chestKind);
};

class BasicTreasureSpawner : public TreasureSpawner {};

// Also freezes the placed chest's rigid body on every axis.
class FrozenTreasureSpawner : public TreasureSpawner {
public:
    void Spawn(const engine::GameObject* chestTemplate, const std::string& chestKind) override;
};

// A placed chest. The first collect opens the chest screen; the chest stays until its expiry.
class PlatformTreasureChest : public engine::MonoBehaviour {
public:
    bool collected = false;

    // Removes the chest after the pending time (real seconds).
    virtual void StartExpiry();
    virtual void Collect();
    virtual void Despawn();

    // Told when a chest is placed and when it is collected (the game's event log listens).
    static inline engine::Event<PlatformTreasureChest*> onChestPlaced;
    static inline engine::Event<PlatformTreasureChest*> onChestCollected;
};

// Collected by any collider entering its trigger volume; its box grows by half on each axis when
// its expiry starts, so a player brushing past still collects it.
class TriggerPlatformChest : public PlatformTreasureChest {
public:
    void StartExpiry() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

// Collected by a press on its collider.
class TapPlatformChest : public PlatformTreasureChest, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
};

// An island's chest model: settings assets cannot point into a scene, so this component hands the
// island's (inactive) chest object to the treasure settings as the template the chests are copied
// from, and the first one woken in a run starts the roll timer.
class TreasureChestTemplate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> chestTemplate;
    void Awake() override;
    static inline bool rollsStarted = false;
};

class TreasureSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kResourcePath = "KorrinSDK/TreasureSettings";
    static constexpr const char* kRollId = "KorrinTreasure";
    static constexpr const char* kNoPrizes = "No prizes won";

    static inline int32_t savedID = 0;
    engine::Ref<engine::GameObject> treasureTemplate;
    static inline float treasureRefreshTime = 0;
    float timeUntilFirstRequest = 60;
    KorrinSDK::BaseContainer<TreasureSpawner> treasureSpawner;
    KorrinSDK::BaseContainer<PlatformTreasureChest> treasureCollectType;
    engine::Ref<engine::GameObject> devButton;
    bool test = false;
    static inline float treasurePendingTime = 900;
    static inline float treasreRollTime = 300;

    // Loads the asset on every call; none (logged) when it is missing.
    static TreasureSettings* Instance();

    void StartTreasureRolls();
    void RollAndReschedule();
    engine::Task<void> CheckCanGetTreasure();
    void SpawnChest();
    engine::Task<std::optional<KorrinSDK::Data::TreasureRewardsList>> ClaimTreasureChest();
};
