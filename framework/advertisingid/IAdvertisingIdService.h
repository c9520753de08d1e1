// The advertising-identifier service's interface: the device's advertising identifier and whether
// the user allows its use (limit ad tracking on means Denied). The identifier handed out is the
// all-zero identifier unless that consent is Granted. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "framework/core/CoreService.h"
#include "framework/privacy/IConsentService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::AdvertisingId {

// The identifier that stands for "no identifier": handed out whenever the user has not granted
// its use.
inline constexpr const char* ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

struct AdvertisingIdInfo {
    bool IsSupported = false;  // the platform gave an answer
    std::string Id;
    Privacy::ConsentStatus ConsentStatus = Privacy::ConsentStatus::Unknown;
    std::string ErrorMessage;
};

class IAdvertisingIdService : public virtual ICoreServiceBase {
public:
    virtual HandlerId AddConsentStatusChanged(std::function<void(Privacy::ConsentStatus)> handler) = 0;
    virtual void RemoveConsentStatusChanged(HandlerId id) = 0;
    virtual engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
    virtual Privacy::ConsentStatus GetCachedConsentStatus() = 0;
};

}  // namespace Velloran::AdvertisingId
