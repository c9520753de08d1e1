// What a fishing attempt yields: a creature that comes out at the water's edge, a burst of coins,
// or nothing. The spot's authored lists hold the creature and coin records; the spot hands the
// attempt a copy of the one it picked. Plain records; main thread.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "foundation/util/RecordJson.h"

class Animal;

enum class FishingRewardType : int32_t { NOTHING = 0, COINS = 1, ANIMAL = 2 };

class FishingReward {
public:
    virtual ~FishingReward() = default;
    virtual FishingRewardType GetRewardType() const = 0;
};

class AnimalReward : public FishingReward {
public:
    FishingRewardType GetRewardType() const override { return FishingRewardType::ANIMAL; }

    engine::Ref<Animal> a;  // the creature definition
    int32_t animalLvl = 0;  // level of the creature that comes out
};
FOUNDATION_RECORD_JSON(AnimalReward)

class CoinReward : public FishingReward {
public:
    FishingRewardType GetRewardType() const override { return FishingRewardType::COINS; }

    int32_t amount = 0;
};
FOUNDATION_RECORD_JSON(CoinReward)

class NoFishingReward : public FishingReward {
public:
    FishingRewardType GetRewardType() const override { return FishingRewardType::NOTHING; }
};
