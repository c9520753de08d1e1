// CustomScoreType: one of the game's custom score types for the platform (a name and whether it is
// a high score), with the player's running amount kept in the encrypted store under
// "<scoreType>.amount". A record held in the platform settings and in the score store's saved
// file; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "framework/utility/JsonRecord.h"

namespace KorrinSDK {

struct CustomScoreType {
    std::string scoreType;     // the type's name; names its stored amount
    bool isHighscore = false;  // true: the largest value wins; false: values add up

    // The stored amount; 0 when never stored.
    int32_t GetAmount() const;
    // Folds the value into the stored amount and writes it (also when unchanged).
    void AddScore(int32_t value) const;
};

VELLORAN_JSON_RECORD(CustomScoreType, scoreType, isHighscore)

}  // namespace KorrinSDK
