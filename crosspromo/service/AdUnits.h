// The ad units of cross-promotion and the interfaces between the service, its unit controllers,
// the ads they hand out and the waterfall source that fills them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/ads/AdData.h"
#include "crosspromo/protocol/QueueProtocol.h"
#include "engine/async/Task.h"

namespace Velloran::CrossPromo {

enum class AdUnit : int32_t { EmbeddedSquare = 0, Banner = 1, Interstitial = 2, Rewarded = 3, MoreGames = 4, InteractiveIcon = 5 };

// The unit's name in log lines ("EmbeddedSquare", "Banner", ...).
std::string ToString(AdUnit unit);

// A new random id in the standard GUID text form.
std::string NewGuid();

class IAd {
public:
    virtual ~IAd() = default;
    virtual void Show() = 0;
    virtual void Click() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void Impress() = 0;
};

class IAdUnitController {
public:
    virtual ~IAdUnitController() = default;
    virtual bool IsAvailable() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
    virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
    virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
    virtual void AdvanceQueue(const std::string& placement) = 0;
};

// A controller whose ads cover the whole screen while shown.
class IFullscreenAdController {
public:
    virtual ~IFullscreenAdController() = default;
    virtual bool IsCurrentlyDisplayingFullscreenAd() const = 0;
};

class IAdSignature {
public:
    virtual ~IAdSignature() = default;
    virtual std::string Signature() const = 0;
    virtual std::string Nonce() const = 0;
    virtual int64_t Timestamp() const = 0;
    virtual uint16_t CampaignId() const = 0;
    virtual std::string PromotedAppId() const = 0;
    virtual std::string PromotingAppId() const = 0;
};

using AdControllerLookup = std::function<IAdUnitController*(AdUnit)>;

class IWaterfallsSource {
public:
    virtual ~IWaterfallsSource() = default;
    virtual void Initialize(AdControllerLookup getAdController) = 0;
    virtual void Deinitialize() = 0;
    virtual engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                                    AdUnit adUnit,
                                                                                    uint16_t fidelityType) = 0;
};

class IMoreGamesController {
public:
    virtual ~IMoreGamesController() = default;
    virtual void SetMoreGamesData(const std::string& contentUrl, const std::map<std::string, DisplayedAdInfo>& games) = 0;
};

class IMoreGamesWaterfallSource {
public:
    virtual ~IMoreGamesWaterfallSource() = default;
    virtual void AttachMoreGamesController(IMoreGamesController* controller) = 0;
};

}  // namespace Velloran::CrossPromo
