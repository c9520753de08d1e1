// The platform save record: the player's progress in the form the platform keeps it (coins, rank,
// creatures, hats, eggs, treasures, islands with their unlock-gate segments, the chosen character
// and the wallet address), with its JSON form. Plain records owning their lists; the editors of
// the save sync keep one entry per id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

struct IslandSegment {
    std::string id;          // the gate's parent island id, as decimal text
    float coinsLeft = 100;   // the gate's remaining cost
    engine::Json ToJson() const;
};

struct IslandProgress {
    std::string island;  // the island scene's enumeration name, e.g. "GrassLand"
    float progress = 0;  // completion in percent, 0 to 100
    std::vector<IslandSegment> segments;
    engine::Json ToJson() const;
};

struct Glimmora {
    std::string type;  // the creature definition's type id
    int32_t level = 0;
    engine::Json ToJson() const;
};

struct Hat {
    std::string id;  // the hat definition's type id
};

struct Egg {
    std::string id;  // the egg's numeric id as text
};

struct Treasure {
    std::string id;  // the treasure's numeric id as text
    engine::Json ToJson() const;
};

struct PlayerSaveData {
    int32_t coins = 0;
    std::vector<IslandProgress> islands;
    int32_t currentRank = 0;
    std::string ownPassportpKey;  // the wallet address
    std::vector<Glimmora> collectedGlimmora;
    std::vector<Hat> hats;
    std::vector<Egg> eggs;
    std::vector<Treasure> treasures;
    std::string chosenCharacter;

    // Saved form, keys in this order: coins, currentRank, ownPassportpKey, chosenCharacter, islands,
    // collectedGlimmora, hats, eggs, treasures, then "timeStamp" (the UTC time of the call, only in
    // the JSON form).
    engine::Json ToJson() const;
    // The reverse; "timeStamp" and unknown keys are ignored. Throws on a value of the wrong shape.
    static PlayerSaveData FromJson(const engine::Json& json);

    // A coin total as the record holds it: whole, clamped to 0 .. the largest 32-bit integer
    // (never wrapped or truncated to another number's bits).
    static int32_t ClampCoins(double amount);
    // The current UTC time as "yyyy-MM-ddTHH:mm:ssZ".
    static std::string TimeStampNow();
};

}  // namespace KorrinSDK
