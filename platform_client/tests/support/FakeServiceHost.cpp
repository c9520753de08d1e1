#include "FakeServiceHost.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "TestAuthority.h"

namespace KorrinSDK::testing {

struct FakeServiceHost::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::vector<FakeRequest> requests;

    void Handle(const httplib::Request& http, httplib::Response& response) {
        FakeRequest request;
        request.host = "service";
        request.method = http.method;
        request.route = http.path;
        if (auto mark = http.target.find('?'); mark != std::string::npos) request.query = http.target.substr(mark + 1);
        for (const auto& [name, value] : http.headers) request.headers.emplace_back(name, value);
        request.body = http.body;
        request.remotePort = http.remote_port;
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            auto it = routes.find(http.method + " " + http.path);
            if (it == routes.end()) it = routes.find(" " + http.path);
            if (it != routes.end()) handler = it->second;
        }
        FakeReply reply = handler ? handler(request) : FakeReply{404, R"({"message":"Not found"})"};
        response.status = reply.status;
        response.set_content(reply.body, "application/octet-stream");
    }
};

FakeServiceHost::FakeServiceHost() : impl_(std::make_unique<Impl>()) {
    const TestAuthority& authority = TestAuthority::Shared();
    impl_->server = std::make_unique<httplib::SSLServer>(
        [&authority](SSL_CTX& context) { return authority.UseServerIdentity(context); });
    httplib::SSLServer& http = *impl_->server;
    if (!http.is_valid()) throw std::runtime_error("the fake service host could not be set up");
    Impl* impl = impl_.get();
    httplib::Server::Handler handler = [impl](const httplib::Request& request, httplib::Response& response) {
        impl->Handle(request, response);
    };
    const std::string any = ".*";
    http.Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler).Delete(any, handler);
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1);  // each answer closes its connection, so Stop never waits
    impl_->port = http.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the fake service host could not bind a port");
    impl_->thread = std::thread([&http] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
}

FakeServiceHost::~FakeServiceHost() {
    Stop();
}

std::string FakeServiceHost::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void FakeServiceHost::Script(const std::string& method, const std::string& path, FakeReply reply) {
    Serve(method, path, [reply](const FakeRequest&) { return reply; });
}

void FakeServiceHost::Serve(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[method + " " + path] = std::move(handler);
}

std::vector<FakeRequest> FakeServiceHost::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t FakeServiceHost::CountOf(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                                  [&](const FakeRequest& r) { return r.route == path; }));
}

void FakeServiceHost::Stop() {
    if (impl_->thread.joinable()) {
        impl_->server->stop();
        impl_->thread.join();
    }
}

}  // namespace KorrinSDK::testing
