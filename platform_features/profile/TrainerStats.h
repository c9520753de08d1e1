// TrainerStats: the trainer's totals shown on the profile: creatures tamed (which is the player's
// rank on the platform save record) and consecutive duel wins, both in the encrypted store
// ("Trainer.TotalAnimalsTamed", "Trainer.consecutiveWins", default 0). Static, main thread.
#pragma once

#include <cstdint>

class TrainerStats {
public:
    static int32_t GetTotalAnimalsTamed();
    // Also hands the new total to the platform save record as the player's rank.
    static void SetTotalAnimalsTamed(int32_t total);
    static int32_t GetConsecutiveWins();
    static void SetConsecutiveWins(int32_t wins);
};
