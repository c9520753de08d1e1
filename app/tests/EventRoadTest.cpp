#include <gtest/gtest.h>

#include <iostream>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/Resources.h"
#include "world/islands/IslandSceneManager.h"

namespace {

class EventRoadTest : public engine::testing::EngineFixture {};

void RegisterScenes() {
    for (const auto& [island, index] : IslandSceneManager::BuildIndexes())
        engine::SceneManager::RegisterSceneAsset(index, IslandSceneName(island),
                                                 "scenes/" + std::string(IslandSceneName(island)) + ".json");
}

void Tap(float x, float y) {
    engine::InputInjector::PointerDown({x, y});
    engine::Engine::Step(1.0f / 60);
    engine::InputInjector::PointerUp({x, y});
    engine::Engine::Step(1.0f / 60);
}

TEST_F(EventRoadTest, Explore) {
    engine::testing::LogCapture log;
    RegisterScenes();
    engine::SceneManager::LoadSceneImmediate(0);
    Step(90);
    std::cout << "squad " << SquadManager::instance->GetSquadAnimals().size() << "\n";
    engine::InputInjector::PointerDown({540, 360});
    Step(1);
    engine::InputInjector::PointerMove({540, 560});
    for (int i = 0; i < 90; ++i) Step(1);
    std::cout << "z " << PlayerCharacter::localPlayer->transform()->position().z << " capture "
              << AttemptCapture::Instance->IsShowing() << "\n";
    engine::InputInjector::PointerUp({540, 560});
    Step(20);
    Tap(540, 760);
    Step(20);
    std::cout << "capture " << AttemptCapture::Instance->IsShowing() << " chooser " << UIChooseFighter::Instance->IsShowing()
              << " current " << (UIChooseFighter::Instance->currentFighter ? UIChooseFighter::Instance->currentFighter->fighterAnimal->type : "none") << "\n";
    Tap(540, 1100);
    Step(20);
    Tap(540, 560);
    for (int i = 0; i < 150; ++i) Step(1);
    std::cout << "scene " << engine::SceneManager::GetActiveScene()->name() << " enemy " << (SquadManager::enemyFightData.animal ? SquadManager::enemyFightData.animal->type : "none")
              << " lvl " << SquadManager::enemyFightData.lvl << " player " << (SquadManager::playerFightData.animal ? SquadManager::playerFightData.animal->type : "none") << "\n";
    for (const auto& m : log.messages())
        if (m.type != engine::LogType::Log) std::cout << static_cast<int>(m.type) << " " << m.text << " [" << m.context << "]\n";
}

}  // namespace
