// Cross-promotion: a waterfall reply of 100 items (20 games in each of the five unit queues)
// handled by the waterfall source into the unit controllers' ad queues (typed reply records,
// waterfall entries with their contents and assets, one queue per placement), beside a plain
// baseline that parses the same reply into plain structs (goal: at most 2 times).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SideBySide.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/Engine.h"
#include "engine/text/JsonText.h"

namespace {

using namespace Velloran::CrossPromo;

constexpr int kItemsPerQueue = 20;
const char* const kUnits[] = {"banner", "embedded", "interstitial", "rewarded", "interactiveIcons"};

std::string Reply() {
    engine::Json queues = engine::Json::array();
    for (const char* unit : kUnits) {
        const std::string name = unit;
        const bool image = name == "banner" || name == "interactiveIcons";
        const bool page = name == "interstitial" || name == "rewarded";
        const std::string format = name == "banner"             ? "hdBannerFormat"
                                   : name == "embedded"         ? "hdEmbeddedFormat"
                                   : name == "interactiveIcons" ? "bigInteractiveIconsFormat"
                                   : name == "interstitial"     ? "videoInterstitialFormat"
                                                                : "videoRewardedFormat";
        engine::Json queue = {{"adUnit", name}, {"queue", engine::Json::array()}};
        for (int i = 0; i < kItemsPerQueue; ++i) {
            const std::string id = "com.velloran." + name + std::to_string(i);
            const std::string base = "https://assets.velloran.games/" + id;
            engine::Json assets = engine::Json::array();
            assets.push_back({{"url", base + (image ? "/icon.png" : "/video.mp4")},
                              {"adUnitFormat", format},
                              {"assetId", "asset " + std::to_string(i)},
                              {"originalName", "clip " + std::to_string(i)},
                              {"size", "1024"}});
            if (page)
                assets.push_back({{"url", base + "/page.html"},
                                  {"adUnitFormat", name == "interstitial" ? "htmlInterstitialFormat" : "htmlRewardedFormat"},
                                  {"assetId", "html" + std::to_string(i)},
                                  {"originalName", "page.html"},
                                  {"size", "512"}});
            queue["queue"].push_back(
                {{"productName", "Game " + std::to_string(i)},
                 {"productId", id},
                 {"assets", assets},
                 {"clickTargets",
                  {{"web", {{"url", "https://velloran.games/" + id}}},
                   {"googlePlay",
                    {{"url", "https://play.google.com/store/apps/details?id=" + id},
                     {"useDefaultPage", false},
                     {"bundleId", id},
                     {"utmSource", "bench"}}}}},
                 {"analytics",
                  {{"onClick", {{{"uri", "https://track.velloran.games/click?id=" + id}, {"method", "GET"}}}},
                   {"onImpression", {{{"uri", "https://track.velloran.games/view?id=" + id}, {"method", "GET"}}}}}},
                 {"clickTarget", "googlePlay"}});
        }
        queues.push_back(queue);
    }
    return engine::Json{{"productId", "com.velloran.glimmora"}, {"queues", queues}}.dump();
}

// What the baseline keeps of a game: its id, name, asset addresses and formats, store and
// tracking addresses.
struct PlainItem {
    std::string productId, productName, storeUrl, webUrl, bundleId;
    std::vector<std::pair<std::string, std::string>> assets;
    std::vector<std::string> clicks, impressions;
};

std::string Text(const engine::Json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::vector<PlainItem>> ParsePlain(const std::string& text) {
    const engine::Json json = engine::Json::parse(text);
    std::vector<std::vector<PlainItem>> queues;
    for (const auto& queue : json["queues"]) {
        auto& items = queues.emplace_back();
        for (const auto& entry : queue["queue"]) {
            PlainItem item;
            item.productId = Text(entry, "productId");
            item.productName = Text(entry, "productName");
            for (const auto& asset : entry["assets"]) item.assets.emplace_back(Text(asset, "url"), Text(asset, "adUnitFormat"));
            const auto& targets = entry["clickTargets"];
            item.webUrl = Text(targets["web"], "url");
            item.storeUrl = Text(targets["googlePlay"], "url");
            item.bundleId = Text(targets["googlePlay"], "bundleId");
            for (const auto& link : entry["analytics"]["onClick"]) item.clicks.push_back(Text(link, "uri"));
            for (const auto& link : entry["analytics"]["onImpression"]) item.impressions.push_back(Text(link, "uri"));
            items.push_back(std::move(item));
        }
    }
    return queues;
}

void BM_WaterfallReplyIntoAdQueues(benchmark::State& state) {
    engine::EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    {
        const std::string reply = Reply();
        CrossPromoService service;
        service.Downloads().UseAssetsService([] { return std::shared_ptr<Velloran::IAssetsService>(); });
        auto node = std::make_shared<WaterfallSource::CrossPromoWaterfallSourceConfigNode>();
        WaterfallSource::CrossPromoWaterfallSource source;
        source.UseConfigNode(node);
        // The reply is kept for the process, so the source's own start is answered without a request.
        WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse() = reply;
        source.Initialize([&service](AdUnit unit) { return service.GetAdUnitController(unit); });
        engine::Engine::Step(0.0f);
        std::size_t queued = 0;
        bench::SideBySide(
            state, 5.0 * kItemsPerQueue,
            [&] {
                source.ProcessQueueResponse(reply);
                auto* icons = dynamic_cast<AdUnitControllerBase*>(service.GetAdUnitController(AdUnit::InteractiveIcon));
                queued = icons && icons->QueueFor("default") ? icons->QueueFor("default")->queue.size() : 0;
                benchmark::DoNotOptimize(queued);
            },
            [&] {
                auto plain = ParsePlain(reply);
                benchmark::DoNotOptimize(plain);
            });
        state.counters["icons_queued"] = static_cast<double>(queued);
        source.Deinitialize();
        WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
    }
    engine::Engine::Shutdown();
}

BENCHMARK(BM_WaterfallReplyIntoAdQueues)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
