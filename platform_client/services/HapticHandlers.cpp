/*
 * Maps the platform's four haptic calls to the matching game presets, or to log lines when the
 * dummy is used. Neither handler keeps state, so it does not matter which instance gets a call.
 */
#include "platform_client/services/HapticHandlers.h"

#include "foundation/effects/Haptics.h"
#include "platform_client/settings/BaseContainer.h"
#include "platform_client/util/LogMasker.h"

// Both register for the same interface, so one can replace the other without changes in the
// callers.
KORRIN_HANDLER(KorrinHapticHandler, KorrinSDK::Interfaces::IHapticHandler);
KORRIN_HANDLER(DummyHapticsHandler, KorrinSDK::Interfaces::IHapticHandler);

void KorrinHapticHandler::Light() {
    Haptics::Play(HapticPreset::LightImpact);
}
void KorrinHapticHandler::Medium() {
    Haptics::Play(HapticPreset::MediumImpact);
}
void KorrinHapticHandler::Heavy() {
    Haptics::Play(HapticPreset::HeavyImpact);
}
void KorrinHapticHandler::Success() {
    Haptics::Play(HapticPreset::Success);
}

void DummyHapticsHandler::Light() {
    KorrinSDK::KorrinLog::Info("fake light haptic...");
}
void DummyHapticsHandler::Medium() {
    KorrinSDK::KorrinLog::Info("fake medium haptic...");
}
void DummyHapticsHandler::Heavy() {
    KorrinSDK::KorrinLog::Info("fake heavy haptic...");
}
void DummyHapticsHandler::Success() {
    KorrinSDK::KorrinLog::Info("fake success haptic...");
}
