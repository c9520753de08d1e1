// The platform client against the loopback fake platform over TLS on a reused connection.
// - Requests per second through PlatformApiClient (bearer header, runner, record mapping, cache
//   store, main-thread delivery) beside the same HTTPS GET sent straight through the engine's HTTP
//   client; "client_per_s", "baseline_per_s" and the cost ratio "client_vs_baseline".
// - GETs of one path inside the 30-second cache window: the share that reaches the network
//   ("network_share", goal 0) and the cost of a cached answer against a plain map lookup of the
//   same record ("cached_vs_map").
#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <map>
#include <memory>

#include "FakePlatformServer.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/storage/Resources.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

// An engine run with the client pointed at a fresh fake platform.
struct PlatformRun {
    // Declared before client, so it is already constructed when the constructor body asks it for
    // its certificate, base URL and token.
    KorrinSDK::testing::FakePlatformServer server;
    std::shared_ptr<engine::HttpClient> client;

    // The engine is initialized first, then the HTTP client is built with the fake server's
    // certificate authority and handed to the runner. Deployment URLs, settings asset and access
    // token must all be in place before the first DoGet.
    PlatformRun() {
        engine::EngineOptions options;
        options.persistentPrefs = false;
        options.logToStderr = false;
        engine::Engine::Initialize(options);
        client = std::make_shared<engine::HttpClient>(server.CertificateAuthorityPem());
        KorrinSDK::KorrinRequestRunner::UseHttpClient(client);
        KorrinSDK::KorrinSettings::SetDeploymentUrls(server.BaseUrl(), server.BaseUrl(), server.BaseUrl());
        auto asset = std::make_unique<KorrinSDK::KorrinSettings>();
        asset->gameID = "glimmora";
        asset->currentEnvironment = KorrinSDK::KorrinEnvironment::TESTING;
        engine::Resources::Inject(KorrinSDK::KorrinSettings::kResourcePath, std::move(asset));
        KorrinSDK::PlatformAuthManager::SetAccessToken(server.AccessToken());
    }
    // Teardown order matters: the engine stops first, then the runner and this struct give up
    // their references to the HTTP client, and the server stops last so that it outlasts both.
    ~PlatformRun() {
        engine::Engine::Shutdown();
        KorrinSDK::KorrinRequestRunner::UseHttpClient(nullptr);
        client.reset();
        server.Stop();
    }

    // Drives the engine by hand until the task completes, with a zero time step so no game time
    // passes. A task that is already complete skips the loop and costs no engine step.
    template <class T>
    static T Await(engine::Task<T> task) {
        while (!task.IsCompleted()) {
            engine::Engine::Step(0.0f);
            // Checked again because the step may just have completed the task; waiting then would
            // add idle time to the measured request.
            if (!task.IsCompleted()) engine::MainThreadDispatcher::WaitForWork(0.01);
        }
        return task.Result();
    }
};

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_PlatformGetOnReusedConnection(benchmark::State& state) {
    PlatformRun run;
    engine::HttpRequest plain;
    plain.url = run.server.BaseUrl() + "Users/Me";
    plain.headers = {{"Authorization", "Bearer " + run.server.AccessToken()}};
    // Sends straight through the engine's client and pumps the dispatcher until the callback has
    // replaced the -1. The callback writes to a local by reference, so the lambda must not return
    // before it has run.
    auto baseline = [&] {
        int status = -1;
        run.client->Send(plain, [&](const engine::HttpResponse& response) { status = response.status; });
        while (status < 0) {
            engine::MainThreadDispatcher::WaitForWork(0.01);
            engine::MainThreadDispatcher::Pump();
        }
        return status;
    };
    // Passes true where the cache benchmark below leaves the argument out. Each call here has to
    // reach the server, or the ratio would set a cached answer against a real request.
    auto viaClient = [&] {
        return PlatformRun::Await(KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me", true)).code;
    };
    // One untimed request each way, so connection setup stays out of the loop and a dead server
    // ends the run early.
    if (baseline() != 200 || viaClient() != 200) {
        state.SkipWithError("the fake platform did not answer");
        return;
    }
    double baselineSeconds = 0;
    double clientSeconds = 0;
    // Both ways run once per iteration, so a slow spell on the machine weighs on both sums. The
    // middle reading ends one interval and starts the other.
    for (auto _ : state) {
        auto start = Clock::now();
        if (baseline() != 200) state.SkipWithError("a plain request failed");
        auto middle = Clock::now();
        if (viaClient() != 200) state.SkipWithError("a client request failed");
        auto end = Clock::now();
        baselineSeconds += Seconds(middle - start);
        clientSeconds += Seconds(end - middle);
    }
    const double n = static_cast<double>(state.iterations());
    // With 1000 iterations, 0.5 s in the client and 0.4 s in the baseline, the counters read 2000,
    // 2500 and 1.25; a ratio above 1 means the client costs more.
    state.counters["client_per_s"] = n / clientSeconds;
    state.counters["baseline_per_s"] = n / baselineSeconds;
    state.counters["client_vs_baseline"] = clientSeconds / baselineSeconds;
}
// Wall time, because part of each request is spent waiting, which this thread's CPU time would
// miss.
BENCHMARK(BM_PlatformGetOnReusedConnection)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_GetsInsideTheCacheWindow(benchmark::State& state) {
    PlatformRun run;
    PlatformRun::Await(KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me"));
    // The GET above filled the cache; its request is forgotten here so that network_share counts
    // only requests made by the timed loop.
    run.server.ClearRequests();
    std::map<std::string, std::any> plainCache{{"GET_Users/Me", std::any(KorrinSDK::Data::User{})}};
    double cachedSeconds = 0;
    double mapSeconds = 0;
    int64_t gets = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto answer = PlatformRun::Await(KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("Users/Me"));
        auto middle = Clock::now();
        auto it = plainCache.find("GET_Users/Me");
        KorrinSDK::Data::User copy = std::any_cast<KorrinSDK::Data::User>(it->second);
        auto end = Clock::now();
        // Keeps the compiler from dropping the results as unused; it sits after the last clock
        // reading, so it adds nothing to either sum.
        benchmark::DoNotOptimize(answer);
        benchmark::DoNotOptimize(copy);
        cachedSeconds += Seconds(middle - start);
        mapSeconds += Seconds(end - middle);
        ++gets;
    }
    // If 2 of 1000 GETs reached the server, the share is 0.002.
    state.counters["network_share"] =
        static_cast<double>(run.server.CountOf("GET", "Users/Me")) / static_cast<double>(gets);
    state.counters["cached_vs_map"] = cachedSeconds / mapSeconds;
}
BENCHMARK(BM_GetsInsideTheCacheWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
