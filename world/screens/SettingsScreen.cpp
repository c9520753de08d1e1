#include "world/screens/SettingsScreen.h"

#include "engine/storage/PlayerPrefs.h"

bool SettingsScreen::IsSoundEnabled() {
    return engine::PlayerPrefs::GetInt("SoundEnabled", 1) == 1;
}

bool SettingsScreen::IsMusicEnabled() {
    return engine::PlayerPrefs::GetInt("MusicEnabled", 1) == 1;
}
