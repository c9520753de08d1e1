// The service facades of the platform client: one handler each for the whole run, made from the
// platform settings' containers by PlatformServicesSetup at platform start-up. PlatformAds (ads),
// PlatformAnalytics and PlatformRemoteConfig (analytics and remote configuration; the latter also
// derives the review-mode switch from "REVIEW_MODE") and PlayGamesService (games-service sign-in).
// An operation called without its handler raises MissingHandlerError. Static, main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform_client/services/ServiceInterfaces.h"

namespace KorrinSDK {

class MissingHandlerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class PlatformAds {
public:
    static void SetHandler(std::shared_ptr<Interfaces::IAdHandler> handler);
    static bool IsInterstitialReady(const std::string& placement);
    static void ShowInterstitial(const std::string& placement, std::function<void()> onDone);
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onResult);

private:
    static Interfaces::IAdHandler& Handler();
    static inline std::shared_ptr<Interfaces::IAdHandler> handler_;
    friend class PlatformServicesSetup;
};

class PlatformAnalytics {
public:
    static void SetHandler(std::shared_ptr<Interfaces::IFirebaseManager> handler);
    static void TrackEvent(const std::string& name, const Interfaces::EventParameters& parameters);

private:
    static inline std::shared_ptr<Interfaces::IFirebaseManager> handler_;
    friend class PlatformServicesSetup;
};

class PlatformRemoteConfig {
public:
    static void SetHandler(std::shared_ptr<Interfaces::IFirebaseManager> handler);
    static std::pair<bool, std::string> GetValue(const std::string& key);
    static bool IsReady();
    // Sets KorrinSettings::reviewMode from "REVIEW_MODE" once it is there; until then checks again
    // every second of real time.
    static void CheckReviewMode();

    // A dotted version of two to four non-negative whole components, or none.
    static std::optional<std::vector<int>> ParseVersion(const std::string& text);
    // Left to right; a missing component counts lower than any present one (1.2 < 1.2.0).
    static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);

private:
    static inline std::shared_ptr<Interfaces::IFirebaseManager> handler_;
    friend class PlatformServicesSetup;
};

class PlayGamesService {
public:
    // Makes a handler from the settings' playGamesManager, logs its class and keeps it.
    static void Install();
    static void Init();
    static void SignIn(std::function<void(bool)> onResult);
    static bool IsSignedIn();
    static void RequestServerAuthCode(std::function<void(bool, std::string)> onResult);

    static void SetHandler(std::shared_ptr<Interfaces::IPlayGamesManager> handler);
    static bool HasHandler() { return handler_ != nullptr; }

private:
    static Interfaces::IPlayGamesManager& Handler();
    static inline std::shared_ptr<Interfaces::IPlayGamesManager> handler_;
    friend class PlatformServicesSetup;
};

class PlatformServicesSetup {
public:
    // Installs the four facades' handlers, initialises the games service and starts the ad-revenue
    // tracker. A container that yields no handler is logged and the rest goes on.
    static void InstallHandlers();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
};

}  // namespace KorrinSDK
