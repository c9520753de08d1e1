/*
 * Makes a fresh handler from the settings for each event; the handler is released when the call
 * returns, so its work must not depend on it.
 */
#include "platform_client/services/PlatformHandlers.h"

#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {

void PlatformHandlers::TrackEvent(const std::string& name, const Interfaces::EventParameters& parameters,
                                  bool isDiscord) {
    KorrinSettings* settings = KorrinSettings::GetInstance();
    if (!settings) return;
    if (auto handler = settings->firebaseManager.CreateInstance()) handler->TrackEvent(name, parameters, isDiscord);
}

}  // namespace KorrinSDK
