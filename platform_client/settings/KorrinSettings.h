// KorrinSettings: the player-platform client's settings as the game reads them. This form holds
// only the debug flag that gates the game's diagnostic log lines. Process-wide, main thread.
#pragma once

namespace KorrinSDK {

class KorrinSettings {
public:
    static bool IsDebugMode() { return debugMode; }

    static inline bool debugMode = false;
};

}  // namespace KorrinSDK
