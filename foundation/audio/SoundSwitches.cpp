/*
 * Reads both switches from the stored settings; only exactly 1 counts as on.
 */
#include "foundation/audio/SoundSwitches.h"

#include "engine/storage/PlayerPrefs.h"

bool SoundSwitches::IsSoundEnabled() {
    return engine::PlayerPrefs::GetInt(kSoundKey, 1) == 1;
}

bool SoundSwitches::IsMusicEnabled() {
    return engine::PlayerPrefs::GetInt(kMusicKey, 1) == 1;
}
