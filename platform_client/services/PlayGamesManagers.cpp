/*
 * Drives the games-service sign-in through static calls on a Java class and turns the SDK's
 * listener answers into callbacks on the main thread. SignIn tries the silent way and, on a status
 * other than "Success", reports it and tries the manual way; RequestServerAuthCode signs in first
 * when needed and then asks for the code. An exception from a bridge call becomes an ordinary
 * failure answer. The callbacks capture no PlayGamesManager, so an answer may arrive after the
 * handler that asked is gone.
 */
#include "platform_client/services/PlayGamesManagers.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/async/MainThreadDispatcher.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/BaseContainer.h"
#include "platform_client/util/LogMasker.h"

// The class name itself becomes the registry key, so renaming either class also changes the name a
// settings asset must hold to select it.
KORRIN_HANDLER(PlayGamesManager, KorrinSDK::Interfaces::IPlayGamesManager);
KORRIN_HANDLER(DummyPlayGamesManager, KorrinSDK::Interfaces::IPlayGamesManager);

namespace {

constexpr const char* kNoPlayGames = "No play games manager implemented, please implement one";

// An SDK callback object whose methods run on the main thread.
class MainThreadCallback : public engine::AndroidJavaProxy {
public:
    MainThreadCallback(std::string interfaceName, std::string method, std::function<void(std::string)> handler)
        : AndroidJavaProxy(std::move(interfaceName)) {
        Handle(std::move(method), [handler = std::move(handler)](const engine::AndroidArgs& args) {
            // The text is copied out now because args is only a reference, while a queued handler
            // runs after this call has returned. An answer without arguments counts as an empty
            // string.
            std::string value = args.empty() ? "" : args[0].AsString();
            // On the main thread the handler runs at once, so an answer can come before the
            // CallStatic that asked for it has returned.
            if (engine::MainThreadDispatcher::IsMainThread()) {
                handler(value);
            } else {
                engine::MainThreadDispatcher::Enqueue([handler, value] { handler(value); });
            }
            return engine::AndroidValue();
        });
    }
};

}  // namespace

void PlayGamesManager::Init() {
    try {
        engine::AndroidJavaClass(kSdkClass).CallStatic("activate");
    } catch (const std::exception& error) {
        KorrinSDK::KorrinLog::Error(std::string("the games service could not be activated: ") + error.what());
    }
}

bool PlayGamesManager::IsSignedIn() {
    try {
        return engine::AndroidJavaClass(kSdkClass).CallStatic("isAuthenticated").AsBool();
    } catch (const std::exception&) {
        return false;
    }
}

std::string PlayGamesManager::GetPlayerName() {
    if (!IsSignedIn()) return "NOT LOGGED IN";
    try {
        return engine::AndroidJavaClass(kSdkClass).CallStatic("getUserDisplayName").AsString();
    } catch (const std::exception&) {
        return "NOT LOGGED IN";
    }
}

void PlayGamesManager::Authenticate(bool manual, std::function<void(const std::string&)> onStatus) {
    auto callback = std::make_shared<MainThreadCallback>("com.velloran.games.SignInListener", "onStatus",
                                                         [onStatus](std::string status) { onStatus(status); });
    try {
        engine::AndroidJavaClass(kSdkClass).CallStatic(manual ? "manuallyAuthenticate" : "authenticate", callback);
    } catch (const std::exception&) {
        // A call that throws is reported as one more status, so SignIn treats it like a refusal by
        // the SDK.
        onStatus("InternalError");
    }
}

void PlayGamesManager::TrackFailure(const char* eventName, const std::string& status) {
    KorrinSDK::PlatformHandlers::TrackEvent(eventName, {{"reason", status}}, false);
}

void PlayGamesManager::SignIn(std::function<void(bool)> onResult) {
    Authenticate(false, [onResult](const std::string& status) {
        if (status == "Success") {
            if (onResult) onResult(true);
            return;
        }
        // If both calls throw, for example, the silent try yields "InternalError" and its event,
        // then the manual try yields onResult(false) and the second event: two events, one answer.
        TrackFailure("Play_Games_Auto_Client_Failed", status);
        Authenticate(true, [onResult](const std::string& manualStatus) {
            bool signedIn = manualStatus == "Success";
            if (onResult) onResult(signedIn);
            if (!signedIn) TrackFailure("Play_Games_Manual_Client_Failed", manualStatus);
        });
    });
}

void PlayGamesManager::RequestServerAuthCode(std::function<void(bool, std::string)> onResult) {
    auto request = [onResult] {
        auto callback = std::make_shared<MainThreadCallback>("com.velloran.games.ServerSideAccessListener", "onCode",
                                                             [onResult](std::string code) {
                                                                 // An empty code is the failure signal here, which
                                                                 // keeps the promise that a successful answer carries
                                                                 // a code.
                                                                 if (onResult) onResult(!code.empty(), code);
                                                             });
        try {
            engine::AndroidJavaClass(kSdkClass).CallStatic("requestServerSideAccess", true, callback);
        } catch (const std::exception&) {
            if (onResult) onResult(false, "");
        }
    };
    // IsSignedIn also answers false when the bridge throws, so that case goes through SignIn too.
    if (IsSignedIn()) {
        request();
        return;
    }
    SignIn([request, onResult](bool signedIn) {
        if (signedIn) {
            request();
        } else if (onResult) {
            onResult(false, "");
        }
    });
}

void DummyPlayGamesManager::Init() {
    KorrinSDK::KorrinLog::Error(kNoPlayGames);
}

void DummyPlayGamesManager::RequestServerAuthCode(std::function<void(bool, std::string)> onResult) {
    KorrinSDK::KorrinLog::Error(kNoPlayGames);
    if (onResult) onResult(false, "");
}

void DummyPlayGamesManager::SignIn(std::function<void(bool)> onResult) {
    KorrinSDK::KorrinLog::Error(kNoPlayGames);
    if (onResult) onResult(false);
}

bool DummyPlayGamesManager::IsSignedIn() {
    KorrinSDK::KorrinLog::Error(kNoPlayGames);
    return false;
}

std::string DummyPlayGamesManager::GetPlayerName() {
    KorrinSDK::KorrinLog::Error(kNoPlayGames);
    return "NO GAME SERVICE";
}
