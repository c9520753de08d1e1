// Helpers placed beside a quest: CollectItemsQuestHelper places collectable items (QuestCollectable)
// in the world and counts each one the player walks into; ResourceQuestHelper counts one resource
// added to the player's backpack; TameQuestHelper counts each creature tamed; RewardCollectable pays
// a reward quantity when its quest completes.
// Scene components; physics reports on the fixed step, the rest on the main thread.
//
// Saved form of a CollectItemsQuestHelper: SaveStore <quest id> . "items" = [{"collected": bool}, ...]
// in the order of `items` (collected: the item's object is inactive).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "production/resources/Resource.h"
#include "progression/rewards/Reward.h"

class CollectItemsQuestHelper;
class QuestBase;
class ValueQuest;
class ResourceInventory;
struct ResourceInventoryItem;

class QuestCollectable : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Once: asks the helper, keeps its answer and plays the collect effect on success.
    void Collect();

    engine::Ref<CollectItemsQuestHelper> questHelper;
    engine::Event<> onCollectable;  // invoked when the quest is assigned
    bool collected = false;
};

class CollectItemsQuestHelper : public engine::MonoBehaviour {
public:
    enum class SpawnType { ITEMS_ALWAYS_PRESENT = 0, ITEMS_SPAWN_ON_ASSIGN = 1 };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // While the quest is active: one unit of progress, the item hidden and the state saved.
    // Returns whether the quest was active.
    bool Collect(QuestCollectable* item);
    void SetInitialVisibility();
    void OnQuestAssigned();
    void Save() const;
    void Load();

    SpawnType spawnType = SpawnType::ITEMS_ALWAYS_PRESENT;
    std::vector<engine::Ref<engine::GameObject>> items;
    engine::Ref<ValueQuest> quest;
};

class ResourceQuestHelper : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnResourceAdded(const ResourceInventoryItem& added);

    ResourceReference resource;
    engine::Ref<ValueQuest> quest;

private:
    std::weak_ptr<ResourceInventory> watched_;  // the player's backpack
};

class TameQuestHelper : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<ValueQuest> quest;  // the value quest on the same object
};

class RewardCollectable : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Pays on that quest's completion; binding the same quest again changes nothing.
    void Bind(QuestBase* owner);
    // Gives the reward quantity; onCollectedReward follows when the giving completes.
    virtual void GiveReward();

    Vanto::Rewards::RewardQuantity rewardQuantity;
    engine::Event<> onCollectedReward;
    engine::Ref<QuestBase> quest;

private:
    bool bound_ = false;
};
