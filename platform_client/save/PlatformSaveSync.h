// PlatformSaveSync: copies parts of the local progress into the player platform's save record.
// This form counts the creature-record updates and keeps the egg ids the record holds; the record
// itself and its upload join here with the client. Process-wide, main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace KorrinSDK {

// A platform save-record entry naming one opened egg.
struct Egg {
    std::string id;
};

class PlatformSaveSync {
public:
    // Copies the collected creatures {type, level} into the record.
    static void updateGlimmora() { ++glimmoraUpdates; }
    // Copies the wallet's coin balance into the record.
    static void setCoins(double coins) {
        ++coinUpdates;
        recordCoins = coins;
    }
    // Appends each egg whose id the record does not hold yet.
    static engine::Task<bool> UpdateEggs(const std::vector<Egg>& eggs);

    static inline int glimmoraUpdates = 0;
    static inline int coinUpdates = 0;
    static inline double recordCoins = 0;
    static inline std::vector<Egg> recordEggs;
};

}  // namespace KorrinSDK
