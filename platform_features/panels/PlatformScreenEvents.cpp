/*
 * Picks the sign-in prompt for a guest, caps the rows of long lists with a warning, and empties
 * the static screen events on a run reset.
 */
#include "platform_features/panels/PlatformScreenEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_features/popup/MessagePopup.h"

void PlatformSignInPath::ShowPrompt(engine::GameObject* prompt) {
    if (prompt) {
        prompt->SetActive(true);
        return;
    }
    MessagePopup::ShowPreset(PresetMessageType::PLAY_GAMES_LOGIN, std::make_shared<SignInPromptContent>(),
                             [] { KorrinSDK::PlatformAuthManager::OpenLoginScreen(); });
}

std::size_t PlatformListBudget::Rows(std::size_t count, const char* what) {
    // Exactly 300 rows pass without a log; 305 rows log 5 left out and give 300.
    if (count <= kMaxRows) return count;
    engine::Debug::LogWarning(std::string(what) + ": " + std::to_string(count - kMaxRows) + " past the " +
                              std::to_string(kMaxRows) + " shown are left out");
    return kMaxRows;
}

namespace {
// Static events outlive the scene's objects, so listeners from one run would otherwise still be
// called in the next.
ENGINE_RUN_RESET([] {
    PlatformScreenEvents::onScreenShown.Clear();
    PlatformScreenEvents::onClaimStarted.Clear();
    PlatformScreenEvents::onClaimAnswered.Clear();
});
}  // namespace
