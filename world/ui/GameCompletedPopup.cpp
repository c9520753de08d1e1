/*
 * Carries the end-of-game mark from one scene to another in two PlayerPrefs ints.
 * OnTriggerEndScene sets the due key, and Start in the base turns due into shown; both hides add
 * confetti.
 */
#include "world/ui/GameCompletedPopup.h"

#include "characters/character/CharacterBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "production/effects/HarvestEffects.h"
#include "world/islands/IslandSceneManager.h"

ENGINE_REGISTER(GameCompletedPopup, "GameCompletedPopup", UIPanel) {
    RegisterUIPanelFields<GameCompletedPopup>(type);
}

namespace {

void ConfettiAtPlayer() {
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get())
        HarvestEffects::PlayConfetti(player->transform()->position());
}

}  // namespace

void GameCompletedPopup::OnTriggerEndScene() {
    if (engine::PlayerPrefs::GetInt(kShownKey, 0) == 1) return;
    engine::PlayerPrefs::SetInt(kDueKey, 1);
}

void GameCompletedPopup::Start() {
    IslandSceneManager* islands = IslandSceneManager::instance();
    // Returning here leaves the due key untouched, so the mark waits until a start in the base.
    if (!islands || islands->GetCurrentIsland() != IslandScene::BASE_HUB) return;
    if (engine::PlayerPrefs::GetInt(kDueKey, 0) != 1) return;
    Show();
    // Shown goes from 0 to 1 and due from 1 to 0; from then on OnTriggerEndScene returns early and
    // cannot mark it due again.
    engine::PlayerPrefs::SetInt(kShownKey, 1);
    engine::PlayerPrefs::SetInt(kDueKey, 0);
}

void GameCompletedPopup::Hide() {
    UIPanel::Hide();
    ConfettiAtPlayer();
}

void GameCompletedPopup::HideInstant() {
    UIPanel::HideInstant();
    ConfettiAtPlayer();
}
