/*
 * Evaluates the coin reward curve for a level and registers the balance definitions and their
 * registries with the engine's type system.
 */
#include "creatures/definitions/BalanceDefinitions.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

int BalanceRewardDatabase::GetCoinDropReward(int level) {
    // Searches the scene on every call and keeps no pointer, so a registry from an unloaded scene
    // is never reused.
    auto* registry = engine::Object::FindObjectOfType<BalanceRewardDatabase>();
    if (!registry) return -1;
    const BalanceRewardFunction* reward = Vanto::Core::FindInList(registry->list, "CoinDropReward");
    // A registry without this entry gives 0, which callers can tell apart from the -1 above.
    if (!reward) return 0;
    // The cast drops the fraction, so 12.9 becomes 12.
    return static_cast<int>(reward->balanceExpotential.Evaluate(level));
}

ENGINE_REGISTER(BalanceCoinDeath, "Glimmora.BalanceCoinDeath", Vanto::Core::BaseScriptableType) {
    type.Field("balanceFunction", &BalanceCoinDeath::balanceFunction);
}
ENGINE_REGISTER(BalanceCoinDeathDatabase, "Glimmora.BalanceCoinDeathDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<BalanceCoinDeathDatabase>(type);
}
ENGINE_REGISTER(BalanceRewardFunction, "Glimmora.BalanceRewardFunction", Vanto::Core::BaseScriptableType) {
    type.Field("balanceExpotential", &BalanceRewardFunction::balanceExpotential);
}
ENGINE_REGISTER(BalanceRewardDatabase, "Glimmora.BalanceRewardDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<BalanceRewardDatabase>(type);
}
