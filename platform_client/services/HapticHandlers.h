// Haptics for the platform screens: KorrinHapticHandler plays the game's haptic presets (silent
// while the player has switched haptics off); DummyHapticsHandler only writes a log line.
#pragma once

#include "platform_client/services/ServiceInterfaces.h"

class KorrinHapticHandler : public KorrinSDK::Interfaces::IHapticHandler {
public:
    void Light() override;
    void Medium() override;
    void Heavy() override;
    void Success() override;
};

class DummyHapticsHandler : public KorrinSDK::Interfaces::IHapticHandler {
public:
    void Light() override;
    void Medium() override;
    void Heavy() override;
    void Success() override;
};
