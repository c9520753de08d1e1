// SlotData: one authored squad slot and how it unlocks (by default, by rewarded videos, or by a
// coin payment that counts as every required video). Saved per slot in the secure int
// "<id>.RVsWatched" (default 0). A plain record held by the squad manager; main thread.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "foundation/util/RecordListTraits.h"
#include "progression/economy/Currency.h"

class SlotData {
public:
    enum class SlotUnlockType { RV = 0, RV_COIN = 2 };

    bool IsUnlocked() const;
    int GetRVsWatched() const;
    void SetRVsWatched(int watched) const;
    // Whether the local player's stack of the cost currency holds the cost rounded up.
    bool CanAfford() const;
    // Pays the cost and marks every required video as watched; false when it cannot be paid.
    bool BuyWithCoins() const;

    std::string id;
    SlotUnlockType unlockType = SlotUnlockType::RV;
    bool unlockedByDefault = false;
    int RVsRequired = 0;
    float cost = 0;
    engine::Ref<Currency> costCurrency;
};
FOUNDATION_RECORD_LIST_TRAITS(SlotData);
