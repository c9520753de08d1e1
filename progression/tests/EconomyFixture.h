// EconomyFixture: a started engine with the shipped currencies, stats and rewards in their
// registries, and helpers to place a local player (with its wallet) or another entity. Every test
// starts from empty stored settings.
#pragma once

#include <string>

#include "EngineFixture.h"
#include "characters/character/CharacterBase.h"
#include "characters/tests/EntitySpawn.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "progression/rewards/Reward.h"
#include "progression/stats/Stat.h"

class EconomyFixture : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        currencies = Registry<CurrencyDatabase, Currency>("CurrencyDatabase", "currencies");
        stats = Registry<Vanto::Stats::StatDatabase, Vanto::Stats::Stat>("StatDatabase", "stats");
        rewards =
            Registry<Vanto::Rewards::RewardDatabase, Vanto::Rewards::BaseReward>("RewardDatabase", "rewards");
    }

    // A component woken only after its id is set, as a placed scene object would be.
    template <class T>
    static T* Spawn(const std::string& objectName, const std::string& id) {
        return SpawnEntity<T>(objectName, id);
    }
    PlayerCharacterBase* SpawnPlayer(const std::string& id = "Player") { return SpawnPlayerEntity(id); }

    CurrencyDatabase* currencies = nullptr;
    Vanto::Stats::StatDatabase* stats = nullptr;
    Vanto::Rewards::RewardDatabase* rewards = nullptr;

private:
    template <class R, class D>
    static R* Registry(const std::string& name, const std::string& folder) {
        R* registry = engine::GameObject::Create(name)->AddComponent<R>();
        for (D* definition : engine::Resources::LoadAll<D>(folder)) registry->list.emplace_back(definition);
        return registry;
    }
};
