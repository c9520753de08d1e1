// Cost of one HTTP round trip through the engine's client on a kept-alive loopback connection:
// hand-off to the worker thread, the exchange with a local server, and delivery at a main-thread
// pump; beside it, in the same run, the same GET through libcurl's easy interface on one reused
// handle (goal: at most 1.3 times its time).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "SideBySide.h"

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
        // The baseline: one easy handle, performed again and again on its kept-alive connection.
        CURL* easy = curl_easy_init();
        std::string body;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                         +[](char* data, size_t size, size_t count, void* user) {
                             static_cast<std::string*>(user)->append(data, size * count);
                             return size * count;
                         });
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        auto plainTrip = [&] {
            body.clear();
            long status = 0;
            if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            return static_cast<int>(status);
        };
        // Both open their connections before the timing.
        if (roundTrip() != 200 || plainTrip() != 200) state.SkipWithError("the loopback server did not answer");
        bool failed = false;
        bench::SideBySide(
            state, 1, [&] { failed = failed || roundTrip() != 200; }, [&] { failed = failed || plainTrip() != 200; });
        if (failed) state.SkipWithError("a round trip failed");
        curl_easy_cleanup(easy);
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpRoundTripOnReusedConnection)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
