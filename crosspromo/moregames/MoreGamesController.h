// The more-games unit: a full-screen page, shown by the plug-in's web view, listing the maker's
// other games. The more-games waterfall source hands the controller the page address and one
// record per listed game; the controller downloads the page into the temporary cache, tells the
// page which listed games are installed, and turns the page's events (shown, click, impression,
// hidden) into the events of a MoreGames ad and into click and impression handling.
//
// The page is shown only from its downloaded copy, fetched over https from the cross-promotion
// hosts; the page's events are taken only for the ad on screen and only of the four kinds above.
// Main thread (the plug-in's events are moved there by the callback proxy).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/service/AdUnitControllers.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class ClickTarget;

struct MoreGamesClickCallbackData {
    std::string type;
    std::string platformId;
};

struct MoreGamesImpressionCallbackData {
    std::string type;
    std::vector<std::string> platformIds;
};

class MoreGames : public IAd {
public:
    static constexpr AdUnit kAdUnit = AdUnit::MoreGames;
    explicit MoreGames(std::string adUid) : uid(std::move(adUid)) {}

    const std::string uid;
    MulticastEvent<> Shown, Hidden, ShowFailed, Clicked;
    bool isDestroyed = false;

    void Show() override;
    void Click() override { Clicked.Invoke(); }
    void Hide() override {}
    void Destroy() override { isDestroyed = true; }
    void Impress() override {}

    void InvokeShown();
    void InvokeHidden();
    void InvokeShowFailed();
    void InvokeClick() { Clicked.Invoke(); }
};

class MoreGamesController : public IAdUnitController, public IMoreGamesController, public IFullscreenAdController {
public:
    static constexpr const char* WhitelistKey = "$whitelist_0$";
    static constexpr const char* LogPreamble = "[MoreGamesController] ";
    static constexpr const char* PluginClass = "com.fernwick.crosspromotion.WebViewMoreGames";
    // Most games one page lists.
    static constexpr std::size_t kMaxGames = 100;

    explicit MoreGamesController(CrossPromoService* service);
    ~MoreGamesController() override;

    bool IsAvailable() const override { return !hostHtmlLocalPath.empty(); }
    void Initialize() override;
    void Deinitialize() override;
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
    bool IsAdAvailableForPlacement(const std::string&) override { return IsAvailable(); }
    void AdvanceQueue(const std::string&) override {}

    void SetMoreGamesData(const std::string& contentUrl, const std::map<std::string, DisplayedAdInfo>& newAdInfos) override;
    void ShowMoreGames();
    // The downloaded page was handed to the plug-in's web view: the games it lists.
    static MulticastEvent<std::size_t>& PageOpened();
    bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }

    // The plug-in's events for the page on screen.
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
    static MoreGamesController* Instance() { return controller; }

    // The hosts the page may come from (the cross-promotion server's and its assets host).
    std::vector<std::string> allowedPageHosts;
    bool IsAllowedPageAddress(const std::string& address) const;

    std::string hostHtmlLocalPath;
    // True once the page has been downloaded to hostHtmlLocalPath.
    bool pageDownloaded = false;
    std::map<std::string, DisplayedAdInfo> adInfos;
    std::shared_ptr<MoreGames> currentAd;

private:
    std::string CheckLocalFilter() const;
    void OnShown(bool success);
    void OnHidden();
    void OnClick(const std::string& data);
    void OnImpression(const std::string& data);
    bool IsInstalled(const std::string& productId) const;

    static MoreGamesController* controller;
    CrossPromoService* service_;
    std::shared_ptr<ClickTarget> clickTarget_;
    bool isDisplaying_ = false;
    bool isCurrentlyDisplayingFullscreenAd_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velloran::CrossPromo
