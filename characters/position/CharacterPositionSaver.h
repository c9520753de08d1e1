// CharacterPositionSaver: keeps where a character stood on each island and puts it back there
// when the island is entered again, unless the character arrives through a completed end portal.
// The position is three plain stored floats, "<type><island>_x", "_y" and "_z", written when the
// saver is disabled, the application quits, pauses or loses focus. Positions are neither restored
// nor written on the base, in the duel arena or outside any island. A scene component on the
// character; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "world/islands/IslandScene.h"

class CharacterBase;

class CharacterPositionSaver : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Zero when nothing is stored.
    engine::Vector3 LoadPosition() const;
    void SavePosition(float x, float y, float z) const;
    // Stops saving for this visit and forgets the island's stored position.
    void ClearSavedPosition();
    // The same for the saver on that character, when it has one.
    static void ClearSavedPosition(CharacterBase* character);

    static inline engine::Event<CharacterBase*> onCharacterTeleported;
    bool savingEnabled = false;
    engine::Ref<CharacterBase> character;
    std::string keyX, keyY, keyZ;
    std::vector<IslandScene> excludedIslands{IslandScene::BASE_HUB, IslandScene::BattleScene, IslandScene::NONE};

private:
    void SaveIfEnabled() const;
};
