// Cost of one HTTP round trip through the engine's client on a kept-alive loopback connection:
// hand-off to the worker thread, the exchange with a local server, and delivery at a main-thread pump.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "engine/net/Http.h"
#include "engine/async/MainThreadDispatcher.h"

namespace {

void BM_HttpRoundTripOnReusedConnection(benchmark::State& state) {
    httplib::Server server;
    server.Get("/ping", [](const httplib::Request&, httplib::Response& response) { response.body = "pong"; });
    server.set_keep_alive_max_count(1000000);
    server.set_tcp_nodelay(true);  // the reply goes out in two writes; do not hold the second for an ACK
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    engine::MainThreadDispatcher::SetMainThread();
    {
        engine::HttpClient client;
        engine::HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(port) + "/ping";
        auto roundTrip = [&] {
            int status = -1;
            client.Send(request, [&](const engine::HttpResponse& response) { status = response.status; });
            while (status < 0) {
                if (!engine::MainThreadDispatcher::WaitForWork(10)) return -1;
                engine::MainThreadDispatcher::Pump();
            }
            return status;
        };
        if (roundTrip() != 200)
            state.SkipWithError("the loopback server did not answer");  // opens the connection
        for (auto _ : state) {
            if (roundTrip() != 200) {
                state.SkipWithError("a round trip failed");
                break;
            }
        }
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpRoundTripOnReusedConnection)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
