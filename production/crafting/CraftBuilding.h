// CraftBuilding: a building of an island that turns one resource into another. Each recipe
// (Craftable) takes every unit of its input that the player carries at the recipe's station,
// crafts all complete batches at once and hands the building's output stock back to the player;
// while the game runs an unlocked recipe also makes one unit every few seconds up to a holding
// cap. Each recipe carries a levelled upgrade (speed and cap, paid in money). The building's
// stock is a ResourceInventory stored under a name of its own. Scene component; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/character/CharacterBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/upgrades/ItemUpgrade.h"

class ActionStation;
class CraftBuilding;
class InventoryList;

struct CraftInput {
    ResourceReference resource;
    int amount = 1;  // input units per output unit
};

class Craftable {
public:
    Craftable() = default;
    Craftable(const Craftable&) = delete;
    Craftable& operator=(const Craftable&) = delete;
    virtual ~Craftable() = default;

    virtual void Init(CraftBuilding* owner);
    virtual void AddDepositStation(CraftBuilding* owner);
    virtual void Tick(float deltaSeconds);
    virtual void ProduceIdle(float deltaSeconds);
    virtual bool CanDeposit(CharacterBase* character);
    virtual std::vector<ResourceTransfer> GatherDeposits(CharacterBase* character);

    // The begin handler of the station: the whole craft cycle.
    void Deposit(CharacterBase* character);
    void DepositForPlayer();
    // Hands the building's output stock to the player.
    void GiveOutputs();
    void SaveUnlock() const;
    // The authored values (input, output, animation, unlocked) onto another recipe.
    void CopyAuthoredTo(Craftable& target) const;
    void RecalculateIdleTime();

    std::string SaveId() const { return "craftbuilding-" + outputResource.type; }
    std::string UnlockKey() const { return SaveId() + "-unlocked"; }
    float UnlockPrice() const;
    // What the character's resource storage holds of the input, and moving it into the backpack.
    int StoredInput(CharacterBase* character) const;
    void TakeStoredInput(CharacterBase* character);

    CraftInput inputResource;
    ResourceReference outputResource;
    std::string animationSequence;
    bool isUnlocked = true;
    float initTime = 0;
    std::unique_ptr<ItemUpgrade> upgrade;
    engine::Ref<ActionStation> depositStation;
    CraftBuilding* building = nullptr;  // the owner, which holds this recipe
    float idleProductionTimer = 0;
    int idleProductionTime = 0;

protected:
    // The recipe's deposit station on the owner's object, allowing use by CanDeposit.
    void AddStation(CraftBuilding* owner, std::function<void(CharacterBase*)> begin);
    bool IsPlayer(CharacterBase* character) const;
    float SinceInit() const;
    // Crafts every complete batch of held input into output; returns the units made.
    int CraftHeldBatches();
    void PlayCraftAnimation();
};

class CraftBuilding : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void RefreshAffordablePrompt();
    // Credits idle production for time spent away.
    void ProduceOffline(double hoursAway);
    // The output ids, each followed by one blank, without the last character.
    std::string OutputIds() const;
    // The stored name of this building's stock.
    std::string InventoryName() const;

    static inline std::vector<engine::Ref<CraftBuilding>> objects;

    std::vector<std::shared_ptr<Craftable>> craftables;
    engine::Ref<InventoryList> inventoryDisplay;
    engine::Ref<engine::Animator> modelAnimator;
    engine::Ref<engine::GameObject> affordablePrompt;
    std::shared_ptr<ResourceInventory> inventory;
};
