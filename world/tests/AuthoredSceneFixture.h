// AuthoredSceneFixture: the game's scenes from their authored documents, registered as the game
// host registers them (the framework first, then the nine documents by build index), with helpers
// to open one, step it in exact frames, find its objects by name and put the player somewhere.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/core/Core.h"
#include "world/islands/IslandSceneManager.h"

class AuthoredSceneFixture : public engine::testing::EngineFixture {
protected:
    static constexpr float kFrame = 0.125f;  // exact in binary

    void SetUp() override {
        EngineFixture::SetUp();
        Velloran::Core::RuntimeInitializeOnLoad();
        for (const auto& [island, buildIndex] : IslandSceneManager::BuildIndexes())
            engine::SceneManager::RegisterSceneAsset(buildIndex, IslandSceneName(island),
                                                     "scenes/" + IslandSceneName(island) + ".json");
    }
    // Loads the scene, lets it start and takes its player.
    void Open(IslandScene island) {
        for (const auto& [listed, buildIndex] : IslandSceneManager::BuildIndexes())
            if (listed == island) engine::SceneManager::LoadSceneImmediate(buildIndex);
        Frames(2);
        player = PlayerCharacterBase::localPlayer.get();
        ASSERT_NE(player, nullptr) << IslandSceneName(island) << " has no player";
    }
    static void Frames(int count) { Step(count, kFrame); }
    template <class T>
    static T* Find(const std::string& objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Puts the player down at a point and lets the physics notice.
    void Walk(engine::Vector3 to, int frames = 2) {
        player->transform()->set_position(to);
        Frames(frames);
    }
    // The errors and exceptions of the log, one a line.
    static std::string Errors(const engine::testing::LogCapture& log) {
        std::string text;
        for (const auto& m : log.messages())
            if (m.type == engine::LogType::Error || m.type == engine::LogType::Exception) text += m.text + "\n";
        return text;
    }

    PlayerCharacterBase* player = nullptr;
};
