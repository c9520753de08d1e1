/*
 * Runs browser sign-ins one at a time around a promise that is held until it is answered.
 * ConnectViaBrowser stores the promise in pending_, HandleRedirect takes it out again, and
 * RunExchange completes it once the token request has ended. The completed task carries only true
 * or false; tokens and address are read afterwards through the getters. Registration calls go
 * through the same Send, which adds the access token whenever one is held.
 */
#include "platform_client/login/WalletSdk.h"

#include "engine/diag/Debug.h"
#include "engine/net/Http.h"
#include "framework/applinks/HttpUtility.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_client/util/JsonParseHelper.h"
#include "platform_client/util/SignInCrypto.h"

namespace KorrinSDK {
namespace {

// 1 << 20 is 1,048,576 bytes, the limit Send puts on the body of each reply.
constexpr std::size_t kMaxAnswerBytes = 1u << 20;

// Gives "" alike for a node that is no object, a missing key and a value that is not a string, so
// {"access_token": 5} reads as no token and the exchange counts as failed.
std::string WalletText(const engine::Json& node, const char* key) {
    if (!node.is_object() || !node.contains(key) || !node[key].is_string()) return "";
    return node[key].get<std::string>();
}

// Must be owned by a shared_ptr, as Start arranges with make_shared: otherwise weak_from_this
// yields an empty pointer and every code exchange ends with false.
class BrowserWalletSdk final : public IWalletSdk, public std::enable_shared_from_this<BrowserWalletSdk> {
public:
    explicit BrowserWalletSdk(WalletSdkSettings settings) : settings_(std::move(settings)) {}

    engine::Task<bool> ConnectViaBrowser(bool useStoredSignIn) override {
        if (useStoredSignIn && !accessToken_.empty()) return engine::Task<bool>::FromResult(true);
        Abandon();
        Pending pending;
        pending.state = SignInCrypto::Base64Url(SignInCrypto::RandomBytes(16));
        // 32 random bytes give 43 Base64url characters before any padding, the shortest verifier
        // PKCE accepts.
        pending.verifier = SignInCrypto::Base64Url(SignInCrypto::RandomBytes(32));
        // The hash is taken over the encoded text, not the raw bytes, because that text is what
        // the token request later sends for comparison.
        const std::string challenge = SignInCrypto::Base64Url(SignInCrypto::Sha256(pending.verifier));
        const std::string address = settings_.providerUrl + "/authorize?response_type=code&client_id=" +
                                    PlatformPath::EncodeQueryValue(settings_.clientId) +
                                    "&redirect_uri=" + PlatformPath::EncodeQueryValue(settings_.redirectUri) +
                                    "&state=" + pending.state + "&code_challenge=" + challenge +
                                    "&code_challenge_method=S256";
        // The task is taken before the move, which leaves the local promise unusable. pending_ is
        // filled before the browser opens so that a redirect finds it; if the page cannot be
        // opened, Abandon completes this same task with false and the caller does not wait
        // forever.
        engine::Task<bool> connected = pending.done.Task();
        pending_ = std::move(pending);
        if (!ExternalAddress::Open(address)) Abandon();
        return connected;
    }

    // True means the redirect was used up, not that the sign-in worked: a redirect with the right
    // state but no code also returns true, while the connection itself ends with false.
    bool HandleRedirect(const std::string& fullPath) override {
        if (!pending_) return false;
        // Without a '?' the split is npos, so substr yields the whole address and the query is
        // empty; the state check then refuses it.
        const std::size_t split = fullPath.find('?');
        if (fullPath.substr(0, split) != settings_.redirectUri) return false;
        const auto query = Velloran::HttpUtility::ParseQueryString(split == std::string::npos ? "" : fullPath.substr(split + 1));
        const std::vector<std::string> states = query.GetValues("state");
        // Exactly one state is required, so a repeated parameter is refused even if one of its
        // values matches. Refusing leaves pending_ in place, and the genuine redirect can still
        // complete the connection.
        if (states.size() != 1 || states.front() != pending_->state) {
            engine::Debug::LogWarning("wallet sign-in: a redirect without the pending state was refused");
            return false;
        }
        // From here on Abandon no longer reaches this connection; the code below or RunExchange
        // has to complete it.
        Pending taken = std::move(*pending_);
        pending_.reset();  // one answer per connection
        const std::vector<std::string> codes = query.GetValues("code");
        if (codes.size() != 1 || codes.front().empty()) {
            engine::Debug::LogWarning("wallet sign-in: the provider gave no code");
            taken.done.SetResult(false);
            return true;
        }
        Exchange(codes.front(), std::move(taken));
        return true;
    }

    // Has nothing to do here: the wallet address already arrives with the tokens in the code
    // exchange.
    engine::Task<void> ConnectEvm() override { co_return; }

    // The status is tested first, so the body of a reply other than 200 is not parsed and counts
    // as not registered.
    engine::Task<bool> IsRegistered() override {
        engine::Task<engine::HttpResponse> sent = Send("GET", "/registration", "");
        engine::HttpResponse reply = co_await sent;
        co_return reply.status == 200 && JsonParseHelper::Parse(reply.body).value("registered", false);
    }

    // The reply is not looked at; a caller learns the outcome by asking IsRegistered.
    engine::Task<void> Register() override {
        engine::Task<engine::HttpResponse> sent = Send("POST", "/registration", "");
        co_await sent;
    }

    std::string AccessToken() const override { return accessToken_; }
    std::string IdToken() const override { return idToken_; }
    std::string WalletAddress() const override { return address_; }

    // A waiting connection ends with false and the values in memory are cleared first, whether or
    // not the provider's logout page then opens.
    engine::Task<void> Logout() override {
        Abandon();
        accessToken_.clear();
        idToken_.clear();
        address_.clear();
        ExternalAddress::Open(settings_.providerUrl + "/logout?client_id=" +
                              PlatformPath::EncodeQueryValue(settings_.clientId) +
                              "&returnTo=" + PlatformPath::EncodeQueryValue(settings_.logoutRedirectUri));
        co_return;
    }

private:
    // What one connection must remember between opening the browser and the code exchange. Whoever
    // takes it over must complete done, or the caller of ConnectViaBrowser waits forever.
    struct Pending {
        std::string state;
        std::string verifier;
        engine::TaskCompletionSource<bool> done;
    };

    void Abandon() {
        if (pending_) pending_->done.SetResult(false);
        pending_.reset();
    }

    engine::Task<engine::HttpResponse> Send(std::string method, std::string path, std::string form) {
        engine::HttpRequest request;
        request.method = std::move(method);
        request.url = settings_.providerUrl + path;
        request.maxBodyBytes = kMaxAnswerBytes;
        if (!accessToken_.empty()) request.headers.emplace_back("Authorization", "Bearer " + accessToken_);
        // The registration calls pass an empty form and therefore go out with neither a body nor a
        // content type.
        if (!form.empty()) {
            request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
            request.body = std::move(form);
        }
        return KorrinRequestRunner::Client().SendAsync(std::move(request));
    }

    void Exchange(std::string code, Pending taken) { RunExchange(weak_from_this(), std::move(code), std::move(taken)); }

    // Static, with parameters taken by value, so the coroutine owns what it needs across the wait.
    // The task it returns is not kept by Exchange; the outcome travels through exchange.done
    // alone.
    static engine::Task<void> RunExchange(std::weak_ptr<BrowserWalletSdk> weakSdk, std::string authCode, Pending exchange) {
        bool ok = false;
        try {
            // The lock keeps the object alive until the reply has been stored. If the object is
            // already gone, ok stays false and the waiter still gets its answer.
            std::shared_ptr<BrowserWalletSdk> sdk = weakSdk.lock();
            if (sdk) {
                const WalletSdkSettings& s = sdk->settings_;
                const std::string form = "grant_type=authorization_code&code=" + PlatformPath::EncodeQueryValue(authCode) +
                                         "&redirect_uri=" + PlatformPath::EncodeQueryValue(s.redirectUri) +
                                         "&client_id=" + PlatformPath::EncodeQueryValue(s.clientId) +
                                         "&code_verifier=" + PlatformPath::EncodeQueryValue(exchange.verifier);
                // Send would otherwise attach the earlier sign-in's token to the exchange. After a
                // failed exchange it stays empty, so a later connection with useStoredSignIn opens
                // the browser again.
                sdk->accessToken_.clear();
                engine::Task<engine::HttpResponse> sent = sdk->Send("POST", "/oauth/token", form);
                engine::HttpResponse reply = co_await sent;
                engine::Json answer = JsonParseHelper::Parse(reply.body);
                // Only the access token decides: a 200 with {} fails, whereas a missing id_token
                // or wallet_address is stored as "" and the connection still succeeds.
                if (reply.status >= 200 && reply.status <= 299 && !WalletText(answer, "access_token").empty()) {
                    sdk->accessToken_ = WalletText(answer, "access_token");
                    sdk->idToken_ = WalletText(answer, "id_token");
                    sdk->address_ = WalletText(answer, "wallet_address");
                    ok = true;
                } else {
                    engine::Debug::LogWarning("wallet sign-in: the code exchange failed (" + std::to_string(reply.status) + ")");
                }
            }
        } catch (const std::exception& error) {
            engine::Debug::LogWarning(std::string("wallet sign-in: the code exchange failed: ") + error.what());
        }
        // Stands after the try block so that a failed reply, a caught exception and a vanished
        // object all reach it.
        exchange.done.SetResult(ok);
    }

    WalletSdkSettings settings_;
    // Set only while a redirect is awaited; empty again once the code exchange begins.
    std::optional<Pending> pending_;
    std::string accessToken_;
    std::string idToken_;
    std::string address_;
};

}  // namespace

std::shared_ptr<IWalletSdk> WalletSdk::Start(const WalletSdkSettings& settings) {
    if (settings.clientId.empty() || settings.redirectUri.empty() || !ExternalAddress::IsHttps(settings.providerUrl)) {
        engine::Debug::LogError("wallet sign-in: the wallet provider's settings are incomplete");
        return nullptr;
    }
    return std::make_shared<BrowserWalletSdk>(settings);
}

}  // namespace KorrinSDK
