/*
 * Gives platform code static access to ads, analytics, remote configuration and the games service,
 * backed by handler objects made from the settings. InstallHandlers fills the slots and has to run
 * first, because a forwarded call on an empty slot throws MissingHandlerError. Installing the
 * remote configuration also starts CheckReviewMode, which repeats itself until a review-mode value
 * arrives. The run reset empties the slots, so they must be installed again after it.
 */
#include "platform_client/services/PlatformFacades.h"

#include <charconv>

#include "engine/platform/Application.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// The reference lasts only as long as something keeps the handler alive, normally the slot, so use
// it at once rather than storing it.
template <class T>
T& Require(const std::shared_ptr<T>& handler, const char* facade) {
    if (!handler) throw MissingHandlerError(std::string(facade) + " has no handler: the platform services are not set up");
    return *handler;
}

// Takes the settings field as a member pointer, so one function serves the different handler
// kinds. It makes a new instance per call and gives null when there are no settings.
template <class T>
std::shared_ptr<T> Create(const BaseContainer<T> KorrinSettings::*container) {
    KorrinSettings* settings = KorrinSettings::GetInstance();
    return settings ? (settings->*container).CreateInstance() : nullptr;
}

}  // namespace

// ---- ads ----------------------------------------------------------------------------------------

void PlatformAds::SetHandler(std::shared_ptr<Interfaces::IAdHandler> handler) {
    // Null is accepted here; the error comes with the first call that needs the handler.
    handler_ = std::move(handler);
}

Interfaces::IAdHandler& PlatformAds::Handler() {
    return Require(handler_, "PlatformAds");
}

bool PlatformAds::IsInterstitialReady(const std::string& placement) {
    return Handler().IsInterstitialReady(placement);
}

void PlatformAds::ShowInterstitial(const std::string& placement, std::function<void()> onDone) {
    Handler().ShowInterstitial(placement, std::move(onDone));
}

void PlatformAds::ShowRewarded(const std::string& placement, std::function<void(bool)> onResult) {
    Handler().ShowRewarded(placement, std::move(onResult));
}

// ---- analytics ----------------------------------------------------------------------------------

void PlatformAnalytics::SetHandler(std::shared_ptr<Interfaces::IFirebaseManager> handler) {
    handler_ = std::move(handler);
}

void PlatformAnalytics::TrackEvent(const std::string& name, const Interfaces::EventParameters& parameters) {
    Require(handler_, "PlatformAnalytics").TrackEvent(name, parameters, false);
}

// ---- remote configuration -----------------------------------------------------------------------

void PlatformRemoteConfig::SetHandler(std::shared_ptr<Interfaces::IFirebaseManager> handler) {
    handler_ = std::move(handler);
    CheckReviewMode();
}

std::pair<bool, std::string> PlatformRemoteConfig::GetValue(const std::string& key) {
    return Require(handler_, "PlatformRemoteConfig").GetRemoteValue(key);
}

bool PlatformRemoteConfig::IsReady() {
    return Require(handler_, "PlatformRemoteConfig").IsRemoteConfigReady();
}

std::optional<std::vector<int>> PlatformRemoteConfig::ParseVersion(const std::string& text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end check refuses "3b";
        // the empty check refuses "1..2" and "1.2.". A number too large for int sets error.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // A lone "7" is refused, while "1.20.3" gives 1, 20, 3.
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

// Parts compare as numbers, so 1.10 is above 1.9. When one list runs out first it is the lower:
// 1.2 is below 1.2.0.
int PlatformRemoteConfig::CompareVersions(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size()) return -1;
        if (i >= b.size()) return 1;
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

void PlatformRemoteConfig::CheckReviewMode() {
    // The check makes its own handler instead of using handler_, so when none can be made it tries
    // again later rather than throwing.
    std::shared_ptr<Interfaces::IFirebaseManager> handler = Create(&KorrinSettings::firebaseManager);
    if (handler && handler->IsRemoteConfigReady()) {
        auto [found, value] = handler->GetRemoteValue("REVIEW_MODE");
        if (found) {
            // A value without a dot leaves the mode as it is but still ends the polling.
            if (value.find('.') != std::string::npos) {
                auto remote = ParseVersion(value);
                auto app = ParseVersion(engine::Application::version());
                if (remote && app) {
                    // App 1.5.0 against a remote 1.4.9 or 1.5.0 turns review mode on; against
                    // 1.5.1 it turns it off.
                    KorrinSettings::reviewMode = CompareVersions(*app, *remote) >= 0;
                } else {
                    KorrinLog::Warning("the remote review-mode version does not read as a version; review mode is unchanged");
                }
            }
            return;
        }
    }
    // Reached when there is no handler, the configuration is not ready or the key is not found:
    // look again in a second.
    DelayedInvoker::Schedule([] { CheckReviewMode(); }, 1.0f);
}

// ---- games service ------------------------------------------------------------------------------

void PlayGamesService::Install() {
    std::shared_ptr<Interfaces::IPlayGamesManager> handler = Create(&KorrinSettings::playGamesManager);
    if (!handler) throw MissingHandlerError("the settings name no games-service handler that can be made");
    // typeid on a reference to a polymorphic type gives the class of the actual object, not the
    // interface.
    const Interfaces::IPlayGamesManager& named = *handler;
    std::string type = detail::RecordTypeName(typeid(named));
    // Keeps what follows the last colon, so "Games::Handler" would be logged as "Handler".
    KorrinLog::Info("game maanger type is: " + type.substr(type.rfind(':') == std::string::npos ? 0 : type.rfind(':') + 1));
    handler_ = std::move(handler);
}

void PlayGamesService::SetHandler(std::shared_ptr<Interfaces::IPlayGamesManager> handler) {
    handler_ = std::move(handler);
}

Interfaces::IPlayGamesManager& PlayGamesService::Handler() {
    return Require(handler_, "PlayGamesService");
}

void PlayGamesService::Init() {
    Handler().Init();
}

void PlayGamesService::SignIn(std::function<void(bool)> onResult) {
    Handler().SignIn(std::move(onResult));
}

bool PlayGamesService::IsSignedIn() {
    return Handler().IsSignedIn();
}

void PlayGamesService::RequestServerAuthCode(std::function<void(bool, std::string)> onResult) {
    Handler().RequestServerAuthCode(std::move(onResult));
}

// ---- set-up -------------------------------------------------------------------------------------

void PlatformServicesSetup::InstallHandlers() {
    PlatformAds::SetHandler(Create(&KorrinSettings::adHandler));
    PlatformRemoteConfig::SetHandler(Create(&KorrinSettings::firebaseManager));
    // Create runs again, so analytics and remote configuration hold separate objects.
    PlatformAnalytics::SetHandler(Create(&KorrinSettings::firebaseManager));
    try {
        PlayGamesService::Install();
        PlayGamesService::Init();
    } catch (const std::exception& error) {
        // Without a games service the other sign-ins still work: log it and go on.
        KorrinLog::Error(std::string("the games service is not set up: ") + error.what());
    }
    // This pointer is gone after the statement; a tracker that must live on has to hold itself, as
    // FWAdTrackerIS does through its subscription.
    if (auto tracker = Create(&KorrinSettings::adTrackingHandler)) tracker->StartTracking();
}

const bool PlatformServicesSetup::kRunReset = engine::AddRunReset([] {
    PlatformAds::handler_.reset();
    PlatformAnalytics::handler_.reset();
    PlatformRemoteConfig::handler_.reset();
    PlayGamesService::handler_.reset();
});

}  // namespace KorrinSDK
