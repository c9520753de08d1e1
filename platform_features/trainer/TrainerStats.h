// TrainerStats: the player's trainer totals kept in the encrypted preferences. This form keeps the
// two values the creature code changes; handing the tamed total to the platform record as the
// player's rank joins here with the platform features. Static, main thread.
#pragma once

class TrainerStats {
public:
    static int GetTotalAnimalsTamed();
    static void SetTotalAnimalsTamed(int total);
    static int GetConsecutiveWins();
    static void SetConsecutiveWins(int wins);
};
