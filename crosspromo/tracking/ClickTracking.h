// What happens when a shown cross-promotion ad is impressed or clicked: the impression target
// requests every impression-tracking address; the click target requests the click-tracking
// addresses, follows a tracking redirect into the store when the game is not installed, and
// otherwise opens the game, its web page, its store address or its vendor's store page. Addresses
// that come from the server are opened only when they are https (web pages) or lead to a known
// store (store addresses and redirects), and package names are checked before any store or app is
// opened. Main thread.
#pragma once

#include <string>

#include "crosspromo/ads/AdData.h"
#include "crosspromo/service/AdUnits.h"
#include "engine/async/Task.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class IImpressionTarget {
public:
    virtual ~IImpressionTarget() = default;
    virtual int Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) = 0;
};

class IClickTarget {
public:
    virtual ~IClickTarget() = default;
    virtual int Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual engine::Task<bool> ExecuteClick(AdUnit unit, DisplayedAdInfo info) = 0;
};

// Which outside addresses may be opened.
struct OpenPolicy {
    // A web address: https, or a store's own address (see MayOpenStore).
    static bool MayOpen(const std::string& address);
    // A store address: https on a store's web host, or a store app's scheme in the form its links
    // take (market://details, amzn://apps, samsungapps://ProductDetail).
    static bool MayOpenStore(const std::string& address);
    // A tracking redirect: a store address as MayOpenStore allows.
    static bool MayFollowRedirect(const std::string& location);
    // An Android package name ("com.velloran.game").
    static bool IsPackageName(const std::string& bundleId);
};

class AndroidStore {
public:
    static constexpr const char* PluginClass = "com.fernwick.crosspromotion.Store";
    static constexpr const char* GooglePlayHost = "play.google.com";
    static constexpr const char* AmazonHost = "www.amazon.com";

    // Throws std::invalid_argument for a vendor outside the table or a malformed package name.
    static std::string GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId,
                                    const std::string& utmSource);
    static void OpenStore(const DisplayedAdInfo& info) { OpenStore(info.bundleId, info.vendorBundleId, info.utmSource); }
    static void OpenStore(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource);
    static void OpenAppDirectly(const std::string& bundleId);
};

class DefaultImpressionTarget : public IImpressionTarget {
public:
    static MulticastEvent<DisplayedAdInfo>& Impression();

    int Priority() const override { return 0; }
    void Initialize() override {}
    void Deinitialize() override {}
    engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) override;
};

class ClickTarget : public IClickTarget {
public:
    static constexpr const char* RedirectTrue = "redirect=true";
    static MulticastEvent<DisplayedAdInfo>& Click();
    // Where a click went: the address opened ("app:<package>" for an installed game opened).
    static MulticastEvent<std::string>& Opened();

    int Priority() const override { return 100; }
    void Initialize() override {}
    void Deinitialize() override {}
    engine::Task<bool> ExecuteClick(AdUnit unit, DisplayedAdInfo info) override;

    static engine::Task<bool> ExecuteClickAndroid(DisplayedAdInfo info);
    static engine::Task<bool> HandleClickTrackingUrlsAndroid(DisplayedAdInfo info, bool openRedirects);
    // The address to open, or empty.
    static engine::Task<std::string> MakeRequestAndCheckForRedirect(std::string trackingUrl, bool checkForRedirect);
    static bool IsRedirect(const std::string& trackingUrl) {
        return trackingUrl.find(RedirectTrue) != std::string::npos;
    }
};

}  // namespace Velloran::CrossPromo
