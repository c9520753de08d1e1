// TrainerStats: the player's trainer totals kept in the encrypted preferences. This form keeps the
// two values the creature code changes, and hands each new tamed total to the platform save record
// as the player's rank. Static, main thread.
#pragma once

class TrainerStats {
public:
    static int GetTotalAnimalsTamed();
    static void SetTotalAnimalsTamed(int total);
    static int GetConsecutiveWins();
    static void SetConsecutiveWins(int wins);
};
