// SoundSwitches: the sound and music switches, plain stored settings (int, 1 = on, absent counting
// as on) that the settings screen flips and the sound manager follows, and the events raised with
// the new state when they are flipped. Main thread.
#pragma once

#include "engine/core/Event.h"

struct SoundSwitches {
    static constexpr const char* kSoundKey = "SoundEnabled";
    static constexpr const char* kMusicKey = "MusicEnabled";

    static bool IsSoundEnabled();
    static bool IsMusicEnabled();

    static inline engine::Event<bool> onSoundChanged;
    static inline engine::Event<bool> onMusicChanged;
};
