/*
 * Turns a route into an address, sends it through NetworkHandler and records the reply and its
 * verdict. Both ways of sending go through Start, which marks the request as sent, stores the
 * response, judges it and then notifies the caller. The accessors give empty or zero values until
 * the response is stored.
 */
#include "crosspromo/apiconnector/ApiConnector.h"

#include <stdexcept>

#include "crosspromo/network/NetworkHandler.h"
#include "engine/async/MainThreadDispatcher.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo::WaterfallSource::ApiConnector::Networking {

const std::regex& Route::RegexProcessor() {
    // Compiled once and shared. Only letters, digits and underscores count between the braces, so
    // "{product-id}" stays as plain text.
    static const std::regex processor(R"(\{\w+\})");
    return processor;
}

std::string Route::Build() const {
    std::string out;
    auto last = Pattern.cbegin();
    // Copies the text between placeholders and puts in the values: "api/Whitelists/{productId}"
    // with "{productId}" set to "42" gives "api/Whitelists/42". Inserted values are not searched
    // for further placeholders.
    for (std::sregex_iterator it(Pattern.begin(), Pattern.end(), RegexProcessor()), end; it != end; ++it) {
        const std::string placeholder = it->str();
        auto value = Parameters.find(placeholder);
        if (value == Parameters.end())
            throw std::out_of_range("The given key '" + placeholder + "' was not present in the route parameters.");
        out.append(last, (*it)[0].first);
        out += value->second;
        last = (*it)[0].second;
    }
    out.append(last, Pattern.cend());
    return out;
}

ApiGetRequest::ApiGetRequest(const std::string& url, const Route& route) {
    request_.method = "GET";
    // The slash is added here, so the base address should not end in one. A route with a missing
    // parameter throws out of the constructor.
    request_.url = url + "/" + route.ToString();
    request_.maxBodyBytes = NetworkHandler::kMaxReplyBytes;
}

std::string ApiGetRequest::Error() const {
    return response_ ? response_->error : std::string();
}

std::string ApiGetRequest::DownloadHandlerError() const {
    // An oversized reply is recognised by the wording of its error, so this text must match the
    // one the network code writes.
    return response_ && response_->error.find("larger than the limit") != std::string::npos ? response_->error
                                                                                           : std::string();
}

void ApiGetRequest::SetTimeout(int seconds) {
    if (seconds < 0) throw std::out_of_range("value");
    request_.timeoutSeconds = seconds;
}

// The size limit is checked first, so an oversized reply is logged as a processing error whatever
// its status. Status 0 means no answer came; 399 passes and 400 fails.
bool ApiGetRequest::Judge() const {
    if (!response_) {
        Log::ErrorFormat("{0} Request has not finished yet.", LOGPrefix);
        return false;
    }
    const engine::HttpResponse& response = *response_;
    if (!DownloadHandlerError().empty()) {
        Log::ErrorFormat(
            "{0} The request succeeded in communicating with the server, but encountered an error while processing the "
            "data. Error: {1}.",
            LOGPrefix, response.error);
        return false;
    }
    if (response.status == 0) {
        Log::ErrorFormat("{0} A connection error occured during a network call. Error: {1}", LOGPrefix, response.error);
        return false;
    }
    if (response.status >= 400) {
        Log::ErrorFormat(
            "{0} The request succeeded in communicating with the server, but received an error defined by connection "
            "protocol. Error: {1}.",
            LOGPrefix, "HTTP/1.1 " + std::to_string(response.status));
        return false;
    }
    return true;
}

void ApiGetRequest::Start(std::function<void()> done) {
    // Set before sending, so a second call is refused even while the first is still running.
    sent_ = true;
    std::weak_ptr<bool> alive = alive_;
    NetworkHandler::Send(request_, [this, alive, done](const engine::HttpResponse& response) {
        if (!alive.lock()) return;
        // Stored before Judge, which reads it; the verdict in turn must be in place before done()
        // lets callers ask for it.
        response_ = response;
        hasSucceeded_ = Judge();
        done();
    });
}

engine::Task<void> ApiGetRequest::SendAsync() {
    if (sent_) {
        Log::WarningFormat(
            "{0} Request has already been sent. To see if the request has been finished check {1} property.", LOGPrefix,
            "IsDone");
        co_return;
    }
    engine::TaskCompletionSource<void> finished;
    Start([finished] { finished.SetResult(); });
    if (BlockThread) {
        // The reply arrives through the main thread's queue, so a blocked main thread has to pump
        // that queue itself or the loop would not end.
        while (!IsDone()) {
            engine::MainThreadDispatcher::WaitForWork(0.05);
            engine::MainThreadDispatcher::Pump();
        }
    }
    co_await finished.Task();
    if (hasSucceeded_)
        Log::InfoFormat("{0} Api get request succeeded with code {1}. Full Url: {2}.", LOGPrefix, ResponseCode(),
                        request_.url);
}

void ApiGetRequest::Send(RequestCallback requestCallback) {
    if (!requestCallback) throw std::invalid_argument("Cannot be null:requestCallback");
    if (sent_) {
        Log::WarningFormat(
            "{0} Request has already been sent. To see if the request has been finished check {1} property.", LOGPrefix,
            "IsDone");
        // A repeated call gets the stored result at once when there is one; while the request is
        // running, its callback is not kept.
        if (IsDone()) requestCallback(*this);
        return;
    }
    Start([this, requestCallback] { requestCallback(*this); });
}

}  // namespace Velloran::CrossPromo::WaterfallSource::ApiConnector::Networking
