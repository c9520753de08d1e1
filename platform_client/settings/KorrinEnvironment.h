// The platform's server environments; the settings choose one, and with it the base address.
#pragma once

namespace KorrinSDK {

enum class KorrinEnvironment { TESTING = 0, DEVELOPMENT = 1, PRODUCTION = 2 };

}  // namespace KorrinSDK
