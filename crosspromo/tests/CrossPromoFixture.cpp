/*
 * Sets up the shared state the tests run on and drives their time. Sources and targets are
 * registered by name, because the service creates its waterfall source from the name in the
 * configuration; data for them therefore goes through static members that must be filled before
 * the service is initialized. HTTP clients, the cache path and the kept reply belong to the
 * process, so what a setup or constructor replaces, its teardown or destructor puts back or
 * clears.
 */
#include "CrossPromoFixture.h"

#include <algorithm>
#include <filesystem>

#include "engine/platform/Application.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo::testing {

VELLORAN_REGISTER(FakeServerWaterfallSource, "Velloran.CrossPromo.Tests.FakeServerWaterfallSource",
                  WaterfallSource::CrossPromoWaterfallSource) {}
// The name must equal the one StartService writes into the configuration node.
VELLORAN_REGISTER(LocalQueueSource, "Velloran.CrossPromo.Tests.LocalQueueSource", IWaterfallsSource) {}
VELLORAN_REGISTER(RecordingImpressionTarget, "Velloran.CrossPromo.Tests.RecordingImpressionTarget", IImpressionTarget) {}

using WaterfallSource::NetworkHandler;

std::unique_ptr<CrossPromoService> LocalQueueSource::StartService(AdUnit forUnit, std::vector<WaterfallEntry> queue) {
    // Stored before Initialize, which makes the source read both and fill the unit.
    unit = forUnit;
    entries = std::move(queue);
    auto node = std::make_shared<CrossPromoConfigNode>();
    node->waterfallsSource = "Velloran.CrossPromo.Tests.LocalQueueSource";
    auto service = std::make_unique<CrossPromoService>();
    service->UseConfigNode(node);
    service->Initialize();
    return service->IsInitialized() ? std::move(service) : nullptr;
}

// The old path is saved in the initializer list, before the body overwrites it.
FakeServerAssets::FakeServerAssets() : previousCachePath_(engine::Application::facts().temporaryCachePath) {
    engine::Application::facts().temporaryCachePath = cache_.path().string();
    Assets::AssetsService::UseHttpClient(std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
}

FakeServerAssets::~FakeServerAssets() {
    Assets::AssetsService::UseHttpClient(nullptr);
    // Runs before the members are destroyed, so the engine no longer points at the folder when
    // cache_ goes.
    engine::Application::facts().temporaryCachePath = previousCachePath_;
}

void FakeServerAssets::Serve(CrossPromoService& target) const {
    // The lambda holds its own shared pointer, so the service outlives this object if the target
    // still uses it.
    target.Downloads().UseAssetsService([assets = service] { return assets; });
}

std::vector<std::string> FakeServerAssets::CachedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing Temp folder gives an empty list instead of an exception.
    for (const auto& file : std::filesystem::directory_iterator(cache_.path() / "Temp", error))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void FakeServerWaterfallSource::AskServer(CrossPromoConfigNode& config, const FakeCrossPromoServer& server) {
    // A reply kept from an earlier test would be used instead of asking this server.
    WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
    auto sourceNode = std::make_shared<WaterfallSource::CrossPromoWaterfallSourceConfigNode>();
    sourceNode->useProductionServer = false;
    sourceNode->customServerUrl = server.BaseUrl();
    sourceNode->bannerHtmlContainer = server.Url("/templates/banner-container.html");
    // The source's constructor reads this node, so it must be set before the service creates the
    // source.
    node = sourceNode;
    config.waterfallsSource = "Velloran.CrossPromo.Tests.FakeServerWaterfallSource";
}

void FakeServerWaterfallSource::Forget() {
    node.reset();
    WaterfallSource::CrossPromoWaterfallSource::cachedWaterfallsResponse().reset();
}

FakeServerBackend::FakeServerBackend() {
    NetworkHandler::UseClient(std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
}

FakeServerBackend::~FakeServerBackend() {
    server.Stop();
    NetworkHandler::UseClient(nullptr);
    FakeServerWaterfallSource::Forget();
}

bool FakeServerBackend::StartAndFetch(CrossPromoService& service, const std::shared_ptr<CrossPromoConfigNode>& node,
                                      AdUnit unit) {
    FakeServerWaterfallSource::AskServer(*node, server);
    service.UseConfigNode(node);
    // The real assets service has to be in place before Initialize, as the reply starts downloads.
    files.Serve(service);
    service.Initialize();
    // Downloads start as the reply fills the units, so none running then means all are done.
    return service.IsInitialized() && engine::testing::PumpUntil([&] {
               return service.GetAdUnitController(unit)->IsAvailable() && service.Downloads().ActiveDownloads() == 0;
           });
}

void CrossPromoTest::SetUp() {
    AsyncTest::SetUp();
    // Created before the server and released after it, so the log covers the server's whole life.
    log_ = std::make_unique<engine::testing::LogCapture>();
    server_ = std::make_unique<FakeCrossPromoServer>();
    NetworkHandler::UseClient(std::make_shared<engine::HttpClient>(FakeCrossPromoServer::AuthorityPem()));
}

void CrossPromoTest::TearDown() {
    server_->Stop();
    AsyncTest::TearDown();
    NetworkHandler::UseClient(nullptr);
    server_.reset();
    log_.reset();
}

bool CrossPromoTest::DriveUntil(const std::function<bool()>& done, double limitSeconds) {
    const double limit = engine::AsyncRuntime::Now() + limitSeconds;
    while (!done()) {
        // Requests in flight are pumped without moving the clock. Only when none is pending does
        // time step by 0.25, so a limit of 1 second allows four steps, and the call returns false
        // before a fifth.
        if (NetworkHandler::PendingRequests() > 0) {
            engine::testing::PumpUntil([&] { return done() || NetworkHandler::PendingRequests() == 0; });
            continue;
        }
        const double next = engine::AsyncRuntime::Now() + 0.25;
        if (next > limit) return false;
        engine::AsyncRuntime::Tick(next);
    }
    return true;
}

void CrossPromoTest::Advance(double seconds) {
    const double until = engine::AsyncRuntime::Now() + seconds;
    // The small tolerance absorbs rounding in the sums. A time that is no multiple of a quarter
    // runs over: 0.6 ends at 0.75, which the extra second in the limit leaves room for.
    DriveUntil([&] { return engine::AsyncRuntime::Now() >= until - 1e-9; }, seconds + 1);
}

}  // namespace Velloran::CrossPromo::testing
