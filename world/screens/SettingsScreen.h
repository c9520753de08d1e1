// SettingsScreen: the switches of the settings screen as the rest of the game reads them: sound
// and music on or off, kept in the plain stored settings "SoundEnabled" and "MusicEnabled"
// (absent counts as on), and the events the screen's toggles raise after storing a new state.
// Static; main thread only.
#pragma once

#include "engine/core/Event.h"

class SettingsScreen {
public:
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();

    // The new state, after it has been stored.
    static inline engine::Event<bool> onSoundChanged;
    static inline engine::Event<bool> onMusicChanged;
};
