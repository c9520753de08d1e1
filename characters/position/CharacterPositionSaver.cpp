#include "characters/position/CharacterPositionSaver.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "production/portals/Portal.h"
#include "world/islands/IslandSceneManager.h"

ENGINE_REGISTER(CharacterPositionSaver, "CharacterPositionSaver", engine::MonoBehaviour) {
    type.Field("savingEnabled", &CharacterPositionSaver::savingEnabled)
        .Field("excludedIslands", &CharacterPositionSaver::excludedIslands);
}

using engine::PlayerPrefs;

void CharacterPositionSaver::Awake() {
    character = gameObject()->GetComponent<CharacterBase>();
}

void CharacterPositionSaver::Start() {
    const IslandScene island = IslandSceneManager::instance()->GetCurrentIsland();
    const std::string stem = (character ? character->type : std::string()) + IslandSceneName(island);
    keyX = stem + "_x";
    keyY = stem + "_y";
    keyZ = stem + "_z";
    if (std::find(excludedIslands.begin(), excludedIslands.end(), island) != excludedIslands.end()) return;

    // Arriving through the island's completed end portal: placed at its spawn point, not saved.
    const Portal* portal = Portal::EndPortal.get();
    if (portal && portal->HasAllInputs() && character) {
        savingEnabled = false;
        if (const engine::Transform* spawn = portal->SpawnPoint.get()) {
            character->Teleport(spawn->position());
            character->transform()->set_forward(spawn->forward());
        }
        onCharacterTeleported.Raise(character.get());
        return;
    }

    const engine::Vector3 stored = LoadPosition();
    if (stored.sqrMagnitude() >= 1e-10f && character) {
        character->Teleport(stored);
        onCharacterTeleported.Raise(character.get());
    }
    savingEnabled = true;
}

engine::Vector3 CharacterPositionSaver::LoadPosition() const {
    if (!PlayerPrefs::HasKey(keyX)) return engine::Vector3::zero;
    return {PlayerPrefs::GetFloat(keyX, 0), PlayerPrefs::GetFloat(keyY, 0), PlayerPrefs::GetFloat(keyZ, 0)};
}

void CharacterPositionSaver::SavePosition(float x, float y, float z) const {
    PlayerPrefs::SetFloat(keyX, x);
    PlayerPrefs::SetFloat(keyY, y);
    PlayerPrefs::SetFloat(keyZ, z);
}

void CharacterPositionSaver::ClearSavedPosition() {
    savingEnabled = false;
    PlayerPrefs::DeleteKey(keyX);
    PlayerPrefs::DeleteKey(keyY);
    PlayerPrefs::DeleteKey(keyZ);
}

void CharacterPositionSaver::ClearSavedPosition(CharacterBase* target) {
    if (!target) return;
    if (auto* saver = target->gameObject()->GetComponent<CharacterPositionSaver>()) saver->ClearSavedPosition();
}

void CharacterPositionSaver::SaveIfEnabled() const {
    if (!savingEnabled) return;
    const engine::Vector3 position = transform()->position();
    SavePosition(position.x, position.y, position.z);
}

void CharacterPositionSaver::OnDisable() { SaveIfEnabled(); }
void CharacterPositionSaver::OnApplicationQuit() { SaveIfEnabled(); }
void CharacterPositionSaver::OnApplicationPause(bool paused) {
    if (paused) SaveIfEnabled();
}
void CharacterPositionSaver::OnApplicationFocus(bool focused) {
    if (!focused) SaveIfEnabled();
}

namespace {
// A new run has no listeners of teleports.
ENGINE_RUN_RESET([] { CharacterPositionSaver::onCharacterTeleported.Clear(); });
}  // namespace
