// The cross-promotion tests' fixture: the test thread as main thread, a captured log, the fake
// cross-promotion server and an HTTP client trusting its authority for every network handler, and
// a driver that runs a task to its end on the engine's realtime clock: time moves (in steps of a
// quarter second) only while no request is in flight, so retry waits are exact and no test sleeps.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"
#include "FakeCrossPromoServer.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "framework/assets/AssetsService.h"
#include "crosspromo/network/NetworkHandler.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"
#include "engine/async/Async.h"
#include "engine/diag/Debug.h"

namespace Velloran::CrossPromo::testing {

// The framework's assets service as the download manager sees it: downloads wait until the test
// finishes them, with a file of the given size.
class RecordingAssets : public CoreService, public IAssetsService {
public:
    struct Call {
        std::shared_ptr<AssetFileDownloadRequest> request;
    };
    std::shared_ptr<AssetFileDownloadRequest> DownloadTemporaryResource(const std::string& url, uint32_t version,
                                                                        std::function<void(float)>,
                                                                        RequestCallback succeeded,
                                                                        RequestCallback failed) override {
        auto request = std::make_shared<AssetFileDownloadRequest>();
        request->FileUrl = url;
        request->resourceVersion = version;
        request->succeeded = std::move(succeeded);
        request->failed = std::move(failed);
        calls.push_back(request);
        return request;
    }
    bool IsTemporaryResourceUpToDate(const std::string&, uint32_t) override { return false; }
    std::string GetCachedTemporaryResourcePath(const std::string&) override { return {}; }
    void DeleteTemporaryResource(const std::string& url) override { deleted.push_back(url); }

    void Finish(std::size_t index, std::size_t bytes) {
        auto request = calls.at(index);
        request->DestinationPath = (dir.path() / ("f" + std::to_string(index))).string();
        std::ofstream(request->DestinationPath) << std::string(bytes, 'x');
        request->succeeded(request);
    }
    void Fail(std::size_t index) {
        auto request = calls.at(index);
        request->Error = "404 Not Found";
        request->StatusCode = 404;
        request->failed(request);
    }

    engine::testing::TempDir dir;
    std::vector<std::shared_ptr<AssetFileDownloadRequest>> calls;
    std::vector<std::string> deleted;
};

// The framework's real assets service, downloading from the fake server through a client that
// trusts the run's test authority into a cache folder of its own (the engine's temporary cache
// path while it lives). Files land under "<cache>/Temp/<hash of the address><extension>".
class FakeServerAssets {
public:
    FakeServerAssets();
    ~FakeServerAssets();
    FakeServerAssets(const FakeServerAssets&) = delete;
    FakeServerAssets& operator=(const FakeServerAssets&) = delete;

    // Hands the service to `target`'s download manager.
    void Serve(CrossPromoService& target) const;
    // The names of the files in the cache folder (meta files included).
    std::vector<std::string> CachedFiles() const;

    std::shared_ptr<Assets::AssetsService> service = std::make_shared<Assets::AssetsService>();

private:
    engine::testing::TempDir cache_;
    std::string previousCachePath_;
};

// The waterfall source of the service tests: the real one, asking the fake server (registered as
// "Velloran.CrossPromo.Tests.FakeServerWaterfallSource").
class FakeServerWaterfallSource : public WaterfallSource::CrossPromoWaterfallSource {
public:
    static inline std::shared_ptr<WaterfallSource::CrossPromoWaterfallSourceConfigNode> node;
    FakeServerWaterfallSource() { UseConfigNode(node); }

    // Makes `config` take its waterfall from `server` (the custom server, nothing cached), and the
    // page that frames banner and icon pictures too.
    static void AskServer(CrossPromoConfigNode& config, const FakeCrossPromoServer& server);
    // Forgets the server and the reply kept for the process.
    static void Forget();
};

// A waterfall source that fills one unit with the entries a test lays out (registered as
// "Velloran.CrossPromo.Tests.LocalQueueSource").
class LocalQueueSource : public IWaterfallsSource {
public:
    static inline AdUnit unit = AdUnit::InteractiveIcon;
    static inline std::vector<WaterfallEntry> entries;
    // A service started with this source, its `forUnit` holding `queue` (null when it did not start).
    static std::unique_ptr<CrossPromoService> StartService(AdUnit forUnit, std::vector<WaterfallEntry> queue);
    void Initialize(AdControllerLookup lookup) override { lookup(unit)->SetWaterfallsData(entries); }
    void Deinitialize() override {}
    engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string&, AdUnit,
                                                                            uint16_t) override {
        return engine::Task<std::shared_ptr<IAdSignature>>::FromResult(nullptr);
    }
};

// For tests on the engine's fixture: the fake server, every network handler's client trusting its
// authority, and the real assets service fetching from it, for as long as it lives.
class FakeServerBackend {
public:
    FakeServerBackend();
    ~FakeServerBackend();

    // Starts `service` on the server's waterfall reply with the configuration `node` and waits until
    // `unit` is filled and every file asked for so far has been fetched (or has failed).
    bool StartAndFetch(CrossPromoService& service, const std::shared_ptr<CrossPromoConfigNode>& node, AdUnit unit);

    FakeCrossPromoServer server;
    FakeServerAssets files;
};

// Records every impression the service hands out and lets the other targets have it too
// (registered among the impression targets).
class RecordingImpressionTarget : public IImpressionTarget {
public:
    static inline std::vector<std::pair<AdUnit, std::string>> impressed;
    int Priority() const override { return 1000; }
    void Initialize() override {}
    void Deinitialize() override {}
    engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) override {
        impressed.emplace_back(unit, info.promotedAppId);
        return engine::Task<bool>::FromResult(false);
    }
};

class CrossPromoTest : public engine::testing::AsyncTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs until `task` completes or the realtime clock passes `limitSeconds` from now.
    template <class T>
    bool Drive(const engine::Task<T>& task, double limitSeconds = 10000) {
        return DriveUntil([&] { return task.IsCompleted(); }, limitSeconds);
    }
    bool DriveUntil(const std::function<bool()>& done, double limitSeconds = 10000);
    // Advances the realtime clock by `seconds` in quarter-second steps (requests in flight are
    // answered first).
    void Advance(double seconds);

    size_t Logged(engine::LogType type, std::string_view text) const { return log_->Count(type, text); }

    std::unique_ptr<FakeCrossPromoServer> server_;
    std::unique_ptr<engine::testing::LogCapture> log_;
};

}  // namespace Velloran::CrossPromo::testing
