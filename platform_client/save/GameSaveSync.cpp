/*
 * Connects the save sync to the live game objects. The reads return none when their source object
 * is absent, which differs from an empty list or a zero amount. The import steps look their
 * objects up again on each call and do nothing when one is absent, so CanImport has to be asked
 * first to learn of the gap.
 */
#include "platform_client/save/GameSaveSync.h"

#include "characters/character/CharacterBase.h"
#include "characters/cosmetics/Hat.h"
#include "creatures/definitions/Animal.h"
#include "creatures/definitions/AnimalOriginTracker.h"
#include "creatures/squad/SquadManager.h"
#include "platform_features/trainer/TrainerStats.h"
#include "progression/economy/Wallet.h"
#include "world/objectives/MissionObjective.h"

namespace KorrinSDK {
namespace {

// Null without a local player or without that player's currencies; MoneyAmount, CanImport and
// SetMoney all reach the wallet through here.
std::shared_ptr<CurrencyAmountStack> LocalMoney() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player || !player->currencies) return nullptr;
    return player->currencies->money;
}

}  // namespace

std::optional<double> GameSaveSync::MoneyAmount() {
    auto money = LocalMoney();
    if (!money) return std::nullopt;
    return money->Amount();
}

// Untamed creatures are listed as well, with their flag; the caller picks out the tamed ones.
// Empty registry slots are skipped.
std::optional<std::vector<SaveSyncGame::Creature>> GameSaveSync::Creatures() {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) return std::nullopt;
    std::vector<Creature> creatures;
    for (const auto& animal : squad->list) {
        if (!animal) continue;
        creatures.push_back({animal->type, animal->GetLevel(), animal->IsTamed()});
    }
    return creatures;
}

std::optional<std::vector<std::string>> GameSaveSync::UnlockedHats() {
    return EquippedHatSetting::UnlockedHatIds();
}

// Stops at the first absent object, and missing is written only when the result is false.
bool GameSaveSync::CanImport(std::string& missing) {
    if (!Vanto::Core::DefinitionRegistryBase<MissionObjective>::instance()) {
        missing = "the mission-objective registry";
        return false;
    }
    if (!SquadManager::instance) {
        missing = "the squad manager";
        return false;
    }
    if (!LocalMoney()) {
        missing = "the local player's wallet";
        return false;
    }
    return true;
}

void GameSaveSync::CompleteAllMissionObjectives() {
    auto* registry = Vanto::Core::DefinitionRegistryBase<MissionObjective>::instance();
    if (!registry) return;
    for (const auto& objective : registry->list)
        if (objective) objective->Complete();
}

// The loop goes on after a match, so every entry of that type is tamed and has its origin recorded
// from its own origin scene. A type that is not registered changes nothing.
void GameSaveSync::TameCreature(const std::string& type, int level) {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) return;
    for (const auto& animal : squad->list) {
        if (!animal || animal->type != type) continue;
        animal->Tame(level);
        AnimalOriginTracker::RecordOrigin(animal.get(), animal->originScene);
    }
}

void GameSaveSync::SetTotalAnimalsTamed(int rank) {
    TrainerStats::SetTotalAnimalsTamed(rank);
}

void GameSaveSync::SetMoney(double amount) {
    if (auto money = LocalMoney()) money->Set(amount, true, false);
}

}  // namespace KorrinSDK
