// HolderApi: whether the player holds the platform's collectible token (the profile's boosted
// banner and the achievement rows). Static, main thread; a failure reads as not holding.
#pragma once

#include "engine/async/Task.h"
#include "platform_client/data/RecordMapping.h"

namespace KorrinSDK::API {

struct HolderResponse {
    bool holder = false;
};
KORRIN_RECORD(HolderResponse, holder)

}  // namespace KorrinSDK::API

namespace KorrinSDK {

class HolderApi {
public:
    static engine::Task<bool> GetIsNFTHolder();
};

}  // namespace KorrinSDK
