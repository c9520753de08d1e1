/*
 * Turns world events into quest progress and rewards. Each helper looks up the quest on its own
 * object in Awake and hooks an event: a trigger touch, an inventory addition, a taming or the
 * quest's completion. For collectables, control runs from the touched item to its helper, which
 * alone decides whether the touch counts and then advances the quest, hides the item and saves.
 * Handlers capture a raw this, so the OnDestroy methods must remove what was subscribed.
 */
#include "progression/quests/QuestHelpers.h"

#include <cmath>
#include <exception>

#include "characters/character/CharacterBase.h"
#include "characters/settings/GameSettings.h"
#include "creatures/definitions/Animal.h"
#include "engine/diag/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/effects/FXManager.h"
#include "foundation/save/SaveStore.h"
#include "production/inventory/ResourceInventory.h"
#include "progression/quests/QuestBase.h"

ENGINE_REGISTER(QuestCollectable, "Glimmora.QuestCollectable", engine::MonoBehaviour) {
    type.Field("questHelper", &QuestCollectable::questHelper);
}
ENGINE_REGISTER(CollectItemsQuestHelper, "Glimmora.CollectItemsQuestHelper", engine::MonoBehaviour) {
    type.Field("spawnType", &CollectItemsQuestHelper::spawnType).Field("items", &CollectItemsQuestHelper::items);
}
ENGINE_REGISTER(ResourceQuestHelper, "Glimmora.ResourceQuestHelper", engine::MonoBehaviour) {
    type.Field("resource", &ResourceQuestHelper::resource);
}
ENGINE_REGISTER(TameQuestHelper, "Glimmora.TameQuestHelper", engine::MonoBehaviour) {}
ENGINE_REGISTER(RewardCollectable, "Glimmora.RewardCollectable", engine::MonoBehaviour) {
    type.Field("rewardQuantity", &RewardCollectable::rewardQuantity);
}

// ---- QuestCollectable -------------------------------------------------------------------------------

void QuestCollectable::Awake() {
    if (const GameSettings* settings = GameSettings::instance()) gameObject()->set_layer(settings->layerWorld);
    // Components already on the object keep their settings; the kinematic and trigger flags are
    // set only on ones added here.
    if (!GetComponent<engine::Rigidbody>()) gameObject()->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    if (!GetComponent<engine::SphereCollider>()) gameObject()->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
}

void QuestCollectable::OnTriggerEnter(engine::Collider* other) {
    // Searching the parents lets a collider on a child of the player's object count as the player.
    if (other && other->GetComponentInParent<PlayerCharacterBase>()) Collect();
}

void QuestCollectable::Collect() {
    if (collected) return;
    CollectItemsQuestHelper* helper = questHelper.get();
    if (!helper) return;
    // A refusal leaves the flag false, so touching the item before the quest is active does not
    // use it up and a later touch can still collect it.
    collected = helper->Collect(this);
    if (collected) FXManager::PlayCollectStart(transform()->position());
}

// ---- CollectItemsQuestHelper --------------------------------------------------------------------------

void CollectItemsQuestHelper::Awake() {
    quest = GetComponent<ValueQuest>();
    if (ValueQuest* owner = quest.get()) {
        // The target should equal the number of entries, and empty entries count too: five entries
        // need a target of 5. A mismatch is only logged and the set-up goes on.
        if (owner->progressTargetValue != static_cast<double>(items.size()))
            engine::Debug::LogError("Quest " + owner->type + " has mismatched target progress!", this);
        owner->onAssigned.Subscribe(this, [this] { OnQuestAssigned(); });
    }
    for (const engine::Ref<engine::GameObject>& entry : items) {
        engine::GameObject* item = entry.get();
        if (!item) continue;
        auto* collectable = item->GetComponent<QuestCollectable>();
        if (!collectable) collectable = item->AddComponent<QuestCollectable>();
        // An item that already has a collectable is pointed at this helper, so an item listed by
        // two helpers reports to the one that woke last.
        collectable->questHelper = this;
    }
}

void CollectItemsQuestHelper::Start() {
    // Visibility for the whole set comes first and Load then corrects single items. The other way
    // round, items already collected would be shown again while the quest is unfinished.
    SetInitialVisibility();
    Load();
}

void CollectItemsQuestHelper::OnDestroy() {
    if (ValueQuest* owner = quest.get()) owner->onAssigned.UnsubscribeAll(this);
}

bool CollectItemsQuestHelper::Collect(QuestCollectable* item) {
    ValueQuest* owner = quest.get();
    // Progress counts only while the quest is active; the false result tells the item to stay
    // collectable.
    if (!owner || !owner->IsActive) return false;
    owner->AddProgress(1);
    // The item must be hidden before Save, which works out what was collected from the active
    // flags.
    if (item) item->gameObject()->SetActive(false);
    Save();
    return true;
}

void CollectItemsQuestHelper::SetInitialVisibility() {
    const ValueQuest* owner = quest.get();
    if (!owner) return;
    // Always-present items show even before the quest is assigned and go once its progress is
    // complete; the other mode also needs the quest to be active.
    const bool visible = spawnType == SpawnType::ITEMS_ALWAYS_PRESENT
                             ? !owner->IsProgressComplete()
                             : owner->IsActive && !owner->IsProgressComplete();
    for (const engine::Ref<engine::GameObject>& item : items)
        if (item) item->SetActive(visible);
}

void CollectItemsQuestHelper::OnQuestAssigned() {
    if (spawnType == SpawnType::ITEMS_SPAWN_ON_ASSIGN)
        for (const engine::Ref<engine::GameObject>& item : items)
            if (item) item->SetActive(true);
    // Raised in both spawn modes, and after the activation above, so listeners find spawned items
    // already active.
    for (const engine::Ref<engine::GameObject>& item : items)
        if (auto* collectable = item ? item->GetComponent<QuestCollectable>() : nullptr)
            collectable->onCollectable.Raise();
}

void CollectItemsQuestHelper::Save() const {
    const ValueQuest* owner = quest.get();
    if (!owner) return;
    engine::Json state = engine::Json::array();
    // One entry is written per list position, even for a missing item, which is stored as
    // collected. This keeps the positions aligned for Load: with the second of three items taken,
    // the flags are false, true, false.
    for (const engine::Ref<engine::GameObject>& item : items)
        state.push_back(engine::Json{{"collected", !(item && item->activeSelf())}});
    SaveStore::Set(owner->type, "items", state);
}

void CollectItemsQuestHelper::Load() {
    const ValueQuest* owner = quest.get();
    if (!owner) return;
    engine::Json state;
    try {
        state = SaveStore::Get<engine::Json>(owner->type, "items", "");
    } catch (const std::exception& e) {
        engine::Debug::LogError("Saved items of quest " + owner->type + " are corrupt (" + e.what() + ")", this);
        // Unreadable data leaves the items as SetInitialVisibility set them.
        return;
    }
    if (!state.is_array()) return;
    // Entries are matched by position alone, so reordering the list would apply old states to the
    // wrong items. With three saved entries and five items, the last two keep their initial
    // visibility.
    for (size_t i = 0; i < state.size() && i < items.size(); ++i) {
        const engine::Json& entry = state[i];
        // A malformed entry or missing item skips only that position; the rest are still restored.
        if (!items[i] || !entry.is_object() || !entry.contains("collected") || !entry["collected"].is_boolean())
            continue;
        items[i]->SetActive(!entry["collected"].get<bool>());
    }
}

// ---- ResourceQuestHelper --------------------------------------------------------------------------------

void ResourceQuestHelper::Awake() {
    quest = GetComponent<ValueQuest>();
}

void ResourceQuestHelper::Start() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player || !player->inventory) return;
    // Held weakly, so the helper does not keep the inventory alive, and OnDestroy unsubscribes
    // from this same inventory even if the player has another by then.
    watched_ = player->inventory;
    player->inventory->onItemAdded.Subscribe(this, [this](ResourceInventoryItem added) { OnResourceAdded(added); });
}

void ResourceQuestHelper::OnDestroy() {
    if (std::shared_ptr<ResourceInventory> inventory = watched_.lock()) inventory->onItemAdded.UnsubscribeAll(this);
}

void ResourceQuestHelper::OnResourceAdded(const ResourceInventoryItem& added) {
    ValueQuest* owner = quest.get();
    if (!owner || added.resource.type != resource.type) return;
    // Only the whole part counts: an added amount of 2.9 gives 2 units of progress.
    owner->AddProgress(std::trunc(static_cast<double>(added.amount)));
}

// ---- TameQuestHelper ---------------------------------------------------------------------------------

void TameQuestHelper::Awake() {
    quest = GetComponent<ValueQuest>();
    // The event is shared by all animals and the argument is ignored, so any taming it reports
    // counts, whatever the creature.
    Animal::onEnemyTamed.Subscribe(this, [this](Animal*) {
        if (ValueQuest* owner = quest.get()) owner->AddProgress(1);
    });
}

void TameQuestHelper::OnDestroy() {
    // The static event outlives this component, so a handler left behind would run on a destroyed
    // object.
    Animal::onEnemyTamed.UnsubscribeAll(this);
}

// ---- RewardCollectable ------------------------------------------------------------------------------------

void RewardCollectable::Awake() {
    Bind(GetComponent<QuestBase>());
}

void RewardCollectable::Bind(QuestBase* owner) {
    // The quest field is public and may be set without a subscription, so bound_ is checked as
    // well before the call is treated as a repeat. A null owner leaves an existing binding in
    // place.
    if (!owner || (quest.get() == owner && bound_)) return;
    // The old quest is released before the field is overwritten; otherwise its completion would
    // still pay this reward.
    if (QuestBase* previous = quest.get()) previous->onComplete.UnsubscribeAll(this);
    quest = owner;
    owner->onComplete.Subscribe(this, [this] { GiveReward(); });
    bound_ = true;
}

void RewardCollectable::OnDestroy() {
    if (QuestBase* owner = quest.get()) owner->onComplete.UnsubscribeAll(this);
}

void RewardCollectable::GiveReward() {
    // Giving may finish after this component is gone, so the callback holds a reference and checks
    // it rather than using this.
    engine::Ref<RewardCollectable> self(this);
    rewardQuantity.Give([self] {
        if (RewardCollectable* alive = self.get()) alive->onCollectedReward.Raise();
    });
}
