// HolderApi: whether the player holds the platform's collectible token. This form answers with the
// flag handed to it (false: the answer of a failed request); the request joins here with the
// client's calls. Static, main thread.
#pragma once

#include "engine/async/Task.h"

namespace KorrinSDK {

class HolderApi {
public:
    static engine::Task<bool> GetIsNFTHolder() { return engine::Task<bool>::FromResult(knownHolder); }

    static inline bool knownHolder = false;
};

}  // namespace KorrinSDK
