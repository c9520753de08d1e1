// TrainerStats: the player's three lifetime trainer counters, kept in the encrypted preferences:
// the total of creatures tamed (also the player's rank on the platform: every new total is handed
// to the platform save record), the current run of consecutive duel wins and the island tiles
// bought. The accessors are static; an instance in a scene also counts a tile for every island
// gate completed while it lives.
//
// A tamed creature is counted once: the taming step itself adds it to the total before it
// announces the tame, so the component does not count that announcement again.
//
// Saved form: SecurePrefs ints "Trainer.TotalAnimalsTamed", "Trainer.consecutiveWins" and
// "Trainer.TotalTilesBought", each 0 when absent. Main thread.
#pragma once

#include "engine/core/Component.h"

class Island;

class TrainerStats : public engine::MonoBehaviour {
public:
    static int GetTotalAnimalsTamed();
    // Starts the platform rank update with the total (not awaited; the record keeps the larger
    // rank), then stores the total.
    static void SetTotalAnimalsTamed(int total);
    static int GetConsecutiveWins();
    static void SetConsecutiveWins(int wins);
    static int GetTotalTilesBought();

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetTotalTilesBought(int tiles);
    void OnIslandUnlocked(Island* island);
};
