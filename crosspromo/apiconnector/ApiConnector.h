// A small client for JSON GET requests against a base address and a route pattern with named
// placeholders ("api/Whitelists/{productId}"). ApiGetRequest sends one GET and judges its outcome;
// JsonApiGetRequest<T> adds request headers and reads the reply body as JSON into a T. A request
// is sent at most once. Completion and callbacks come on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "engine/async/Task.h"
#include "engine/net/Http.h"
#include "framework/utility/Json.h"

namespace Velloran::CrossPromo::WaterfallSource::ApiConnector::Networking {

class Route {
public:
    explicit Route(std::string pattern) : Pattern(std::move(pattern)) {}
    Route(std::string pattern, std::map<std::string, std::string> parameters)
        : Pattern(std::move(pattern)), Parameters(std::move(parameters)) {}

    std::string Pattern;
    std::map<std::string, std::string> Parameters;  // keyed by the whole placeholder, braces included

    // Every "{word}" replaced by its value; throws std::out_of_range naming a placeholder without one.
    std::string Build() const;
    std::string ToString() const { return Build(); }

    static const std::regex& RegexProcessor();
};

class ApiGetRequest {
public:
    static constexpr const char* LOGPrefix = "[ApiConnector]";
    using RequestCallback = std::function<void(const ApiGetRequest&)>;

    ApiGetRequest(const std::string& url, const Route& route);
    virtual ~ApiGetRequest() = default;

    bool IsDone() const { return response_.has_value(); }
    std::int64_t ResponseCode() const { return response_ ? response_->status : 0; }
    bool IsSent() const { return sent_; }
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    std::string Error() const;
    std::string DownloadHandlerError() const;
    std::string Body() const { return response_ ? response_->body : std::string(); }
    const std::string& Url() const { return request_.url; }
    int Timeout() const { return static_cast<int>(request_.timeoutSeconds); }
    void SetTimeout(int seconds);
    bool BlockThread = false;
    bool HasSucceeded() const { return hasSucceeded_; }

    engine::Task<void> SendAsync();
    void Send(RequestCallback requestCallback);

protected:
    engine::HttpRequest request_;

private:
    bool Judge() const;
    void Start(std::function<void()> done);

    bool sent_ = false;
    bool hasSucceeded_ = false;
    std::optional<engine::HttpResponse> response_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class JsonApiGetRequest : public ApiGetRequest {
public:
    JsonApiGetRequest(const std::string& url, const Route& route) : JsonApiGetRequest(url, route, {}) {}
    JsonApiGetRequest(const std::string& url, const Route& route,
                      const std::map<std::string, std::string>& additionalRequestHeaders)
        : ApiGetRequest(url, route) {
        RequestHeaders["accept"] = "application/json";
        for (const auto& [name, value] : additionalRequestHeaders) RequestHeaders[name] = value;
        for (const auto& [name, value] : RequestHeaders) request_.headers.emplace_back(name, value);
    }

    std::map<std::string, std::string> RequestHeaders;

    std::shared_ptr<T> Data() const {
        if (!HasSucceeded()) return nullptr;
        return Json::DeserializeFromString<T>(Body());
    }

    engine::Task<std::shared_ptr<T>> SendDataAsync() {
        co_await SendAsync();
        co_return Data();
    }
    void Send(std::function<void(std::shared_ptr<T>)> callback) {
        if (!callback) throw std::invalid_argument("Cannot be null:callback");
        ApiGetRequest::Send([this, callback](const ApiGetRequest&) { callback(Data()); });
    }
};

}  // namespace Velloran::CrossPromo::WaterfallSource::ApiConnector::Networking
