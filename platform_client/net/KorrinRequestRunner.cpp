/*
 * Decides whether a platform request may go out, sends it and turns the reply text into a JSON
 * node. The header's templates call Send first and hand its body to ParseNode, then map the node
 * to the record type. Both steps share refreshAttempted: Send starts a token refresh only while it
 * is clear, and ParseNode sets it.
 */
#include "platform_client/net/KorrinRequestRunner.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "engine/text/JsonText.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// A static inside the function is built on first use, so callers need not care about the start-up
// order of other files. The reference lets them replace or reset the client.
std::shared_ptr<engine::HttpClient>& ClientSlot() {
    static std::shared_ptr<engine::HttpClient> client;
    return client;
}

bool warnedBadAddress = false;

}  // namespace

// Null for a value outside the four; Send then sends nothing.
const char* MethodName(RequestMethod method) {
    switch (method) {
        case RequestMethod::GET: return "GET";
        case RequestMethod::POST: return "POST";
        case RequestMethod::DELETE: return "DELETE";
        case RequestMethod::PATCH: return "PATCH";
    }
    return nullptr;
}

namespace detail {

// The demangled text is allocated with malloc, so it is copied before being freed; freeing null
// after a failure is harmless. The raw type name serves as the fallback.
std::string RecordTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

void LogParseFailure(const std::string& nodeText, const std::string& typeName, const std::exception& error) {
    KorrinLog::DebugError("errr converting data: \n" + nodeText + "\n to type:" + typeName);
    KorrinLog::Exception(error);
}

}  // namespace detail

void KorrinRequestRunner::UseHttpClient(std::shared_ptr<engine::HttpClient> client) {
    ClientSlot() = std::move(client);
}

engine::HttpClient& KorrinRequestRunner::Client() {
    if (auto& client = ClientSlot()) return *client;
    return engine::HttpClient::Shared();
}

const bool KorrinRequestRunner::kRunReset = engine::AddRunReset([] {
    refreshAttempted = false;
    timeoutSeconds = 30;
    warnedBadAddress = false;
    ClientSlot().reset();
});

// The default RawReply has code -1, which DoRequestAsync reports as a failure without parsing. The
// checks run from the outside in: network, sign-in, then method and address.
engine::Task<KorrinRequestRunner::RawReply> KorrinRequestRunner::Send(WebRequestConfig config) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        co_return RawReply{};
    }
    if (config.requireLogin && !PlatformAuthManager::IsLoggedInAsUser() && !PlatformAuthManager::IsGooglePlayLogin()) {
        co_return RawReply{};
    }
    const char* verb = MethodName(config.method);
    // With an empty base address a path such as "auth/login" arrives here without scheme or host
    // and is turned away. The warning appears once per run, however many requests follow.
    if (!verb || !PlatformPath::OriginOf(config.url)) {
        if (!warnedBadAddress) {
            KorrinLog::Warning("a platform request was not sent: its address is not an absolute http(s) address "
                               "(is the platform's base address set for this deployment?)");
            warnedBadAddress = true;
        }
        co_return RawReply{};
    }

    engine::HttpRequest request;
    request.method = verb;
    request.url = config.url;
    request.timeoutSeconds = timeoutSeconds;
    request.sameOriginRedirectsOnly = true;  // a platform answer never comes from another host
    if (config.headers) {
        for (const auto& header : *config.headers) request.headers.push_back(header);
    }
    if (config.payload) {
        request.body = config.payload->dump();
        request.headers.emplace_back("Content-Type", "application/json");
    }

    engine::HttpResponse response;
    try {
        response = co_await Client().SendAsync(std::move(request));
    } catch (const std::exception&) {
        co_return RawReply{0, std::nullopt};  // the client shut down under the request
    }
    if (response.status == 0) co_return RawReply{0, std::nullopt};

    // The flag is set before LoginUser, so a 401 met during that login does not start another
    // refresh. This request is not sent again: its caller still receives the 401.
    if (response.status == 401 && !refreshAttempted && !PlatformAuthManager::GetRefreshToken().empty()) {
        PlatformAuthManager::isLoggedIn = false;
        KorrinLog::Info("attempting refresh token");
        refreshAttempted = true;
        PlatformAuthManager::LoginUser();
    }
    co_return RawReply{response.status, std::move(response.body)};
}

// The size test keeps real records apart: {"list": [1]} matches, {"list": [1], "total": 1} does
// not.
bool KorrinRequestRunner::IsWrappedList(const engine::Json& node) {
    return node.is_object() && node.size() == 1 && node.contains("list") && node["list"].is_array();
}

// Absent text yields none with error left empty, and ParseResponse stays silent about it; the
// other failures fill error, which is then logged.
std::optional<engine::Json> KorrinRequestRunner::ParseNode(const std::optional<std::string>& text, std::string& error) {
    refreshAttempted = true;
    if (!text) return std::nullopt;
    if (text->empty()) {
        error = "the reply has no body";
        return std::nullopt;
    }
    // "[1,2]" becomes {"list" : [1,2] }, so a record can map it through its "list" field. front()
    // needs the empty check above.
    std::string wrapped = text->front() == '[' ? "{\"list\" : " + *text + " }" : *text;
    std::string why;
    engine::Json node = engine::ParseLimitedJson(wrapped, &why);
    if (node.is_discarded()) {
        error = "the reply is not JSON within the limits: " + why;
        return std::nullopt;
    }
    return node;
}

}  // namespace KorrinSDK
