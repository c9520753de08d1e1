#include "world/screens/SettingsScreen.h"

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

bool SettingsScreen::IsSoundEnabled() {
    return engine::PlayerPrefs::GetInt("SoundEnabled", 1) == 1;
}

bool SettingsScreen::IsMusicEnabled() {
    return engine::PlayerPrefs::GetInt("MusicEnabled", 1) == 1;
}

namespace {
// Listeners of one run never hear the next run's switches.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    SettingsScreen::onSoundChanged.Clear();
    SettingsScreen::onMusicChanged.Clear();
});
}  // namespace
