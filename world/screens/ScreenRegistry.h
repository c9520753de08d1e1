// ScreenRegistry: answers whether a screen that blocks play (the capture notice, the settings
// screen, the profile screen) is open. This build has none of those screens as scene objects yet,
// so the answer comes from what they register here when they show and hide. Static; main thread.
#pragma once

class ScreenRegistry {
public:
    static bool IsBlockingScreenOpen() { return openBlockingScreens > 0; }

    static inline int openBlockingScreens = 0;
};
