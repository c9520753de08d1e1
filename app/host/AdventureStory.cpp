/*
 * Reports game progress to the event log from two sources: static events, which are logged as they
 * arrive, and a check of upgrade levels after each frame. Missions and upgrades are found by
 * comparison, so the state last seen is kept for both. A scene load only sets a flag; the next
 * late update does the search, and a scene unload empties the upgrade map again.
 */
#include "app/host/AdventureStory.h"

#include <cmath>
#include <variant>

#include "app/host/GameEventLog.h"
#include "engine/core/Scene.h"
#include "creatures/definitions/Animal.h"
#include "creatures/eggs/EggHatch.h"
#include "engine/diag/Debug.h"
#include "progression/achievements/Achievement.h"
#include "progression/economy/Currency.h"
#include "progression/inventory/AmountStack.h"
#include "progression/missions/MissionManager.h"
#include "progression/purchasables/IPurchasable.h"
#include "progression/quests/QuestBase.h"
#include "progression/quests/QuestHelpers.h"
#include "progression/upgrades/UpgradesStore.h"
#include "world/fishing/FishingManager.h"
#include "world/game/GameManager.h"

namespace {

constexpr const char* kSkipLogText = "Used skip ad currency to bypass RV ad";

// The kind and the type held in the variant must agree before the value is read, so std::get
// cannot throw here. A mismatch reads as "nothing", like any other kind.
std::string Catch(FishingRewardType kind, const FishingManager::CatchDetail& detail) {
    if (kind == FishingRewardType::COINS && std::holds_alternative<int>(detail))
        return std::to_string(std::get<int>(detail)) + " coins";
    if (kind == FishingRewardType::ANIMAL && std::holds_alternative<Animal*>(detail))
        return GameEventLog::CreatureName(std::get<Animal*>(detail));
    return "nothing";
}

// A mission's title with its target filled in ("Tame {t} Glimmora" -> "Tame 1 Glimmora").
std::string MissionTitle(const MissionValueQuest& quest) {
    std::string title = quest.title;
    for (size_t at = title.find("{t}"); at != std::string::npos; at = title.find("{t}"))
        title.replace(at, 3, GameEventLog::Amount(quest.progressTargetValue));
    return title;
}

// The result starts with its own space, so the caller can append it directly; a quest without a
// reward adds nothing to the line.
std::string RewardOf(const QuestBase& quest) {
    const RewardCollectable* reward = quest.GetRewardCollectable();
    if (!reward) return {};
    const auto& quantity = reward->rewardQuantity;
    return " (" + GameEventLog::Amount(quantity.amount) + " " + quantity.rewardType.type + ")";
}

}  // namespace

void AdventureStory::Attach() {
    Detach();
    fished_ = FishingManager::onFishCompleted.Subscribe(
        [this](FishingRewardType kind, const FishingManager::CatchDetail& detail) {
            log_.Note("fish caught: " + Catch(kind, detail));
        });
    eggHatching_ = EggHatch::onEggStartedHatching.Subscribe([this](EggHatch* egg) {
        if (!egg) return;
        // The creature is named only when the egg is marked as holding one and the reference is
        // set; otherwise the line says "an empty egg". The duration is rounded to whole seconds,
        // so 29.6 gives "30 s".
        const std::string inside = egg->containsAnimal && egg->unlockAnimal
                                       ? GameEventLog::CreatureName(egg->unlockAnimal.get()) + " lv " + std::to_string(egg->animalUnlockLevel)
                                       : std::string("an empty egg");
        log_.Note("egg hatching: " + inside + " in " + std::to_string(std::lround(egg->_hatchDuration)) + " s");
    });
    quests_ = QuestBase::onActiveQuestListChanged.Subscribe([this] { OnQuestListChanged(); });
    redeemed_ = Achievement::onRedeemAchievement.Subscribe(
        [this](Achievement* achievement, const Achievement::BadgeData&, const std::vector<Achievement::ShardCardData>&) {
            if (achievement) log_.Note("achievement redeemed: " + GameEventLog::AchievementName(*achievement));
        });
    loaded_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene*, engine::LoadSceneMode) { lookForUpgrades_ = true; });
    logged_ = engine::Debug::onLogMessage.Subscribe([this](const engine::LogMessage& message) {
        if (message.text.find(kSkipLogText) == std::string::npos) return;
        // Without a game manager the line falls back to "1 unit paid" and leaves out the balance.
        // With 5 units still in the stack it says "4 left".
        const GameManager* manager = GameManager::instance.get();
        const auto stack = manager ? manager->adSkipCurrency.GetPlayerStack() : nullptr;
        const Currency* currency = manager ? const_cast<CurrencyReference&>(manager->adSkipCurrency).GetCurrency() : nullptr;
        // The ads manager says so just before it takes the unit.
        log_.Note("rewarded video skipped: 1 " + (currency ? currency->NameFor(1) : std::string("unit")) + " paid" +
                  (stack ? " (" + GameEventLog::Amount(stack->amount - 1) + " left)" : std::string()));
    });
    engine::Engine::AddSystem(this);
    attached_ = true;
}

void AdventureStory::Detach() {
    // The guard lets Attach, the host and the destructor call this freely: the ids mean something
    // only between an Attach and its Detach.
    if (!attached_) return;
    engine::Engine::RemoveSystem(this);
    FishingManager::onFishCompleted.Unsubscribe(fished_);
    EggHatch::onEggStartedHatching.Unsubscribe(eggHatching_);
    QuestBase::onActiveQuestListChanged.Unsubscribe(quests_);
    Achievement::onRedeemAchievement.Unsubscribe(redeemed_);
    engine::Debug::onLogMessage.Unsubscribe(logged_);
    engine::SceneManager::sceneLoaded.Unsubscribe(loaded_);
    fished_ = eggHatching_ = quests_ = redeemed_ = logged_ = loaded_ = 0;
    missions_.clear();
    upgrades_.clear();
    lookForUpgrades_ = false;
    attached_ = false;
}

// The event says nothing about what changed, so the missions remembered from the previous change
// are checked first and then replaced by the current ones. The first call after Attach has nothing
// remembered and reports nothing.
void AdventureStory::OnQuestListChanged() {
    // A collected mission leaves the active list completed; one destroyed with its scene is gone.
    for (const engine::Ref<QuestBase>& before : missions_) {
        // A null reference casts to null, as does a quest of another type, so both are passed
        // over.
        const auto* quest = dynamic_cast<const MissionValueQuest*>(before.get());
        if (quest && quest->IsCompleted()) log_.Note("mission collected: " + MissionTitle(*quest) + RewardOf(*quest));
    }
    missions_.clear();
    for (const engine::Ref<QuestBase>& entry : QuestBase::activeQuests)
        if (dynamic_cast<const MissionValueQuest*>(entry.get())) missions_.push_back(entry);
}

// The entries hold raw purchasable pointers into the scene's objects, so they are dropped before
// the scene goes.
void AdventureStory::OnSceneUnloading() {
    upgrades_.clear();
}

void AdventureStory::OnLateUpdate() {
    if (!attached_) return;
    if (lookForUpgrades_) {
        // Clearing the flag first limits the search of all objects to one per scene load. An id
        // met twice keeps its first entry, so one purchase is not told twice.
        lookForUpgrades_ = false;
        // First sight records the loaded levels silently.
        for (UpgradesStore* store : engine::Object::FindObjectsOfType<UpgradesStore>())
            for (const UpgradesStore::PurchaseButtonLink& link : store->purchasables)
                if (Vanto::Core::IPurchasable* purchasable = link.Purchasable())
                    upgrades_.try_emplace(purchasable->Id(), Upgrade{link.purchasableObject, purchasable, purchasable->Level()});
    }
    for (auto& [id, upgrade] : upgrades_) {
        // The raw purchasable pointer may be used only while its owning object lives, so the owner
        // is tested before the level is read.
        if (!upgrade.owner) continue;
        const int level = upgrade.purchasable->Level();
        // Only a rise is told, and a jump from 1 to 3 within a frame gives one line with "lv 3". A
        // drop is stored silently, so going from 2 to 0 and then to 1 reports "lv 1".
        if (level > upgrade.level) log_.Note("upgrade bought: " + id + " lv " + std::to_string(level));
        upgrade.level = level;
    }
}
