// GameSaveSync: the game's side of the platform save sync over the game's own classes: the local
// player's wallet for the money, the squad manager's creature registry for the tamed creatures
// (with the origin tracker for where each was met), the hat registry for the unlocked hats, the
// mission-objective registry and the trainer's statistics for the import. Installed by the
// platform start-up; main thread.
#pragma once

#include "platform_client/save/SaveSyncGame.h"

namespace KorrinSDK {

class GameSaveSync : public SaveSyncGame {
public:
    std::optional<double> MoneyAmount() override;
    std::optional<std::vector<Creature>> Creatures() override;
    std::optional<std::vector<std::string>> UnlockedHats() override;

    bool CanImport(std::string& missing) override;
    void CompleteAllMissionObjectives() override;
    void TameCreature(const std::string& type, int level) override;
    void SetTotalAnimalsTamed(int rank) override;
    void SetMoney(double amount) override;
};

}  // namespace KorrinSDK
