// Handlers made on the spot from the platform settings' containers, for code that needs one for a
// single call (a fresh handler at every use). No settings asset or no handler: nothing happens.
#pragma once

#include <string>

#include "platform_client/services/ServiceInterfaces.h"

namespace KorrinSDK {

class PlatformHandlers {
public:
    // IFirebaseManager::TrackEvent on a handler made from the settings' firebaseManager container.
    static void TrackEvent(const std::string& name, const Interfaces::EventParameters& parameters, bool isDiscord);
};

}  // namespace KorrinSDK
