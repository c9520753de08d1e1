// Balance definitions of the creatures: the coin-on-death and reward curves, their registries and
// references by id. Authored, shared assets kept for the process; main thread.
#pragma once

#include <string>

#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "progression/balance/GrowthFunction.h"

class BalanceCoinDeath : public Vanto::Core::BaseScriptableType {
public:
    GrowthFunctionReference balanceFunction;
};
class BalanceCoinDeathDatabase : public Vanto::Core::DefinitionRegistry<BalanceCoinDeath> {};
class BalanceCoinDeathReference : public Vanto::Core::BaseScriptableTypeReference<BalanceCoinDeath> {
public:
    BalanceCoinDeathReference() = default;
    explicit BalanceCoinDeathReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class BalanceRewardFunction : public Vanto::Core::BaseScriptableType {
public:
    GrowthFunctionReference balanceExpotential;
};
class BalanceRewardDatabase : public Vanto::Core::DefinitionRegistry<BalanceRewardFunction> {
public:
    // The "CoinDropReward" curve at the level, truncated; -1 without a reward registry in the scene.
    static int GetCoinDropReward(int level);
};
class BalanceRewardFunctionReference : public Vanto::Core::BaseScriptableTypeReference<BalanceRewardFunction> {
public:
    BalanceRewardFunctionReference() = default;
    explicit BalanceRewardFunctionReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
