// KorrinSettings: the player-platform client's settings as the game reads them. This form holds
// the debug flag that gates the game's diagnostic log lines and whether the platform sign-in is
// offered; the settings asset with its environments joins here with the client. Process-wide,
// main thread.
#pragma once

namespace KorrinSDK {

class KorrinSettings {
public:
    static bool IsDebugMode() { return debugMode; }

    static inline bool debugMode = false;
    static inline bool showKorrinLogin = true;
};

}  // namespace KorrinSDK
