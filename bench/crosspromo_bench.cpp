// Cross-promotion: a waterfall reply of 100 items (20 games in each of the five unit queues, the
// fake server's reply) handled by the waterfall source into ready ads in the unit controllers'
// queues (typed reply records, waterfall entries with their contents and assets, one queue per
// placement, and every ad's files found in the framework's temporary cache, where a first,
// untimed pass downloaded them from the fake server), beside a plain baseline that parses the same
// reply into plain structs (goal: at most 2 times). Each timed pass starts on a fresh service, so
// its download manager knows no file yet and asks the assets service for every one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FakeCrossPromoServer.h"
#include "SideBySide.h"
#include "crosspromo/service/AdUnitControllers.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/text/JsonText.h"
#include "framework/assets/AssetsService.h"

namespace {

using namespace Velloran::CrossPromo;
using Velloran::CrossPromo::testing::FakeCrossPromoServer;

constexpr int kItemsPerQueue = 20;
constexpr AdUnit kUnits[] = {AdUnit::Banner, AdUnit::EmbeddedSquare, AdUnit::Interstitial, AdUnit::Rewarded,
                             AdUnit::InteractiveIcon};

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

// The ads of the five units' default queues whose files are all there.
int ReadyAds(CrossPromoService& service) {
    int ready = 0;
    for (AdUnit unit : kUnits) {
        auto* controller = dynamic_cast<AdUnitControllerBase*>(service.GetAdUnitController(unit));
        const AdQueue* queue = controller ? controller->QueueFor("default") : nullptr;
        if (!queue) continue;
        for (const auto& ad : queue->queue) ready += ad->ContentAssetReady() && ad->HostAssetReady() ? 1 : 0;
    }
    return ready;
}

void BM_WaterfallReplyIntoAdQueues(benchmark::State& state) {
    engine::EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    engine::Engine::Initialize(options);
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("crosspromo-bench-" + std::to_string(::getpid()));
    engine::Application::facts().temporaryCachePath = cache.string();
    {
        FakeCrossPromoServer server;
        Velloran::Assets::AssetsService::UseHttpClient(
            std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
        auto assets = std::make_shared<Velloran::Assets::AssetsService>();
        const std::string reply = FakeCrossPromoServer::WaterfallReply("com.velloran.glimmora", server.BaseUrl(), kItemsPerQueue);
        // Every ad of a queue has its files fetched, not only the next one.
        auto config = std::make_shared<CrossPromoConfigNode>();
        for (AdUnitConfiguration* unit : std::initializer_list<AdUnitConfiguration*>{
                 &config->bannerConfiguration, &config->embeddedSquareConfiguration, &config->interstitialConfiguration,
                 &config->rewardedConfiguration, &config->interactiveIconsConfiguration})
            unit->adsDownloadedInAdvance = kItemsPerQueue;
        std::unique_ptr<CrossPromoService> service;
        auto freshService = [&] {
            service = std::make_unique<CrossPromoService>();
            service->UseConfigNode(config);
            service->Downloads().UseAssetsService([assets] { return assets; });
        };
        freshService();
        auto node = std::make_shared<WaterfallSource::CrossPromoWaterfallSourceConfigNode>();
        node->bannerHtmlContainer = server.Url("/templates/banner-container.html");  // frames banners and icons
        WaterfallSource::CrossPromoWaterfallSource source;
        source.UseConfigNode(node);
        // The reply is kept for the process, so the source's own start is answered without a
        // request; it fills the first service, whose downloads put every file into the cache.
        WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse() = reply;
        source.Initialize([&service](AdUnit unit) { return service->GetAdUnitController(unit); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            engine::Engine::Step(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (service->Downloads().ActiveDownloads() > 0 && std::chrono::steady_clock::now() < giveUp);
        const int downloaded = ReadyAds(*service);

        bench::SideBySide(
            state, 5.0 * kItemsPerQueue, freshService, [&] { source.ProcessQueueResponse(reply); },
            [&] {
                auto plain = ParsePlain(reply);
                benchmark::DoNotOptimize(plain);
            });
        const int ready = ReadyAds(*service);  // of the last timed pass
        state.counters["ads_ready"] = ready;
        state.counters["ads_downloaded"] = downloaded;
        if (downloaded != 5 * kItemsPerQueue)
            state.SkipWithError("the files of the reply's ads could not all be downloaded");
        else if (ready != 5 * kItemsPerQueue)
            state.SkipWithError("not every ad of the reply was ready from the cache");
        source.Deinitialize();
        service.reset();
        WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
        Velloran::Assets::AssetsService::UseHttpClient(nullptr);
    }
    engine::Engine::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(cache, error);
}

BENCHMARK(BM_WaterfallReplyIntoAdQueues)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
