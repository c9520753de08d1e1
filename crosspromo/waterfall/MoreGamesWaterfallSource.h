// MoreGamesWaterfallSource: fetches the content of the more-games view (one POST to the
// more-games route): the page address and, per promoted app, its store target and tracking
// addresses, handed to the more-games controller. The reply text stays cached for the process.
// Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "crosspromo/protocol/QueueProtocol.h"
#include "crosspromo/service/AdUnits.h"

namespace Velloran::CrossPromo {

struct MoreGamesResponse {
    std::string htmlUrl;
    std::map<std::string, CrossPromoClickTarget> clickTargets;
    std::map<std::string, CrossPromoAnalytics> analytics;
};

namespace WaterfallSource {

class CrossPromoWaterfallSourceConfigNode;

class MoreGamesWaterfallSource {
public:
    static constexpr const char* LogPreamble = "[MoreGames Waterfall Source] ";
    using NodeLookup = std::function<std::shared_ptr<CrossPromoWaterfallSourceConfigNode>()>;

    explicit MoreGamesWaterfallSource(NodeLookup node);
    ~MoreGamesWaterfallSource();

    void QueryForMoreGames(const std::string& appId, const std::string& idfa, const std::string& idfv);
    void AttachController(IMoreGamesController* newController);
    // The store target of a more-games entry for this platform and the store's package id in
    // `vendorBundleId`; none (logged) when the entry names no usable store.
    static const CrossPromoStoreTarget* GetAndroidStoreTarget(const std::string& bundleId,
                                                              const CrossPromoClickTarget& clickTarget,
                                                              std::string& vendorBundleId);
    bool ContentFetched() const { return response_.has_value(); }
    const std::map<std::string, DisplayedAdInfo>& adInfos() const { return adInfos_; }
    const CrossPromoWaterfallQuery& lastQuery() const { return lastQuery_; }

    void OnContentFetched(const std::string& text);
    static std::optional<std::string>& cachedWaterfallsResponse();

private:
    static engine::Task<void> FetchContent(std::shared_ptr<bool> alive, MoreGamesWaterfallSource* self,
                                           std::string serverUrl, std::string apiRoute);

    NodeLookup node_;
    IMoreGamesController* controller_ = nullptr;
    std::optional<MoreGamesResponse> response_;
    std::map<std::string, DisplayedAdInfo> adInfos_;
    CrossPromoWaterfallQuery lastQuery_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace WaterfallSource
}  // namespace Velloran::CrossPromo
