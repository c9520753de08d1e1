// IPurchasable: everything the player buys level by level with an in-game currency (upgrades,
// skill levels, items). The purchase button and the upgrades store drive purchasables through
// it. Levels count from 0; a last level of 0 or below means unlimited.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "progression/economy/Currency.h"

namespace Vanto::Core {

class IPurchasable {
public:
    using Listener = engine::Event<>::Handler;

    virtual ~IPurchasable() = default;
    virtual engine::SubscriptionId AddLevelChangedListener(Listener listener) = 0;
    virtual void RemoveLevelChangedListener(engine::SubscriptionId listener) = 0;
    virtual void NotifyLevelChanged() = 0;
    // The currency that pays for levels.
    virtual CurrencyReference Currency() const = 0;
    virtual bool IsPurchased() const = 0;
    virtual int Level() const = 0;
    virtual int MaxLevel() const = 0;
    // The price of the next level.
    virtual double Cost() const = 0;
    virtual bool CanLevelUp() const = 0;
    virtual bool CanWatchRewarded() const = 0;
    virtual std::string Id() const = 0;
    // One level without payment (after a rewarded video, or once the caller has paid).
    virtual void LevelUp() = 0;
};

}  // namespace Vanto::Core
