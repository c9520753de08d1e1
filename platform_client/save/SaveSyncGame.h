// SaveSyncGame: the game's side of the platform save sync: what the sync reads of the player's
// progress (money, tamed creatures, unlocked hats, islands) and everything the import restores of
// the game (mission objectives, first-visit guides, taming, the trainer's rank, islands, hats, eggs,
// treasures, money): the import changes the game's state through this interface only. One instance for
// the process; the game installs its own (Install), and until it does every read reports the
// object as absent. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorrinSDK {

struct IslandProgress;

class SaveSyncGame {
public:
    struct Creature {
        std::string type;
        int level = 0;
        bool tamed = false;
    };

    virtual ~SaveSyncGame() = default;

    // The local player's money, or none without a local player.
    virtual std::optional<double> MoneyAmount() { return std::nullopt; }
    // Every registered creature kind in registry order, or none without a squad manager.
    virtual std::optional<std::vector<Creature>> Creatures() { return std::nullopt; }
    // The type ids of the unlocked hats in registry order, or none without a hat registry.
    virtual std::optional<std::vector<std::string>> UnlockedHats() { return std::nullopt; }

    // What the import needs before it changes anything: false names the first thing missing.
    virtual bool CanImport(std::string& missing) {
        missing = "the game's progress classes";
        return false;
    }
    // Import steps, called in this order inside one change of the stored settings. The stored
    // forms of the first-visit guides, islands, hats, eggs and treasures are the game's settings
    // keys, written here by default.
    virtual void CompleteAllMissionObjectives() {}
    virtual void SkipOnboarding();
    virtual void TameCreature(const std::string& /*type*/, int /*level*/) {}
    virtual void SetTotalAnimalsTamed(int /*rank*/) {}
    // The island and its listed segments unlocked, with its completion.
    virtual void UnlockIsland(const IslandProgress& island);
    virtual void UnlockHat(const std::string& id);
    virtual void FinishEgg(const std::string& id);
    virtual void CollectTreasure(const std::string& id);
    virtual void SetMoney(double /*amount*/) {}

    static SaveSyncGame& Current();
    static void Install(std::shared_ptr<SaveSyncGame> game);
};

}  // namespace KorrinSDK
