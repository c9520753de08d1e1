/*
 * Signs the player in to Google Play Games through a Java class and reports achievements and
 * scores to it. Initialization copies the identifier tables from the config, activates the SDK and
 * starts the sign-in, whose outcome comes back through a listener and is published as
 * LogInSuccessful or LogInFailed. Reports translate the game's own identifiers through those
 * tables before they call the SDK. Exceptions from calls on the Java class are caught inside the
 * service, and the queries answer with fixed fallback values instead.
 */
#include "framework/social/SocialServices.h"

#include "framework/applinks/HttpUtility.h"

#include "engine/platform/AndroidBridge.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"
#include "framework/social/SocialSdkSupport.h"

namespace Velloran {

// The entries of leaderboards and achievements pair a key, the identifier the game uses, with a
// value, the platform's identifier for the same thing.
VELLORAN_REGISTER(GameServicesConfigNode, "Velloran.GameServicesConfigNode", ConfigNode) {
    type.Field("manualAuthentication", &GameServicesConfigNode::manualAuthentication)
        .Field("applicationId", &GameServicesConfigNode::applicationId)
        .Field("webClientId", &GameServicesConfigNode::webClientId)
        .Field("leaderboards", &GameServicesConfigNode::leaderboards)
        .Field("achievements", &GameServicesConfigNode::achievements);
}
VELLORAN_REGISTER(IGameServicesService, "Velloran.IGameServicesService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(AndroidGameServicesService, "Velloran.AndroidGameServicesService", CoreService,
                  IGameServicesService) {}

namespace {

using SocialSdk::MainThreadProxy;

const LogChannel kGamesLog("Velloran.AndroidGameServicesService");
constexpr const char* kGames = "AndroidGameServicesService";

}  // namespace

// ---- games service ----------------------------------------------------------------------------

bool AndroidGameServicesService::PlayGamesAvailable() {
    // The class is looked up afresh on each call; a null result means the queries answer with
    // their fallbacks without calling the SDK.
    return engine::AndroidBridge::FindClass(SdkClass) != nullptr;
}

void AndroidGameServicesService::OnInitialize() {
    auto node = SocialSdk::CurrentConfig()->GetConfigNode<GameServicesConfigNode>();
    // Copied before the SDK is touched, so the tables are filled even when activation fails.
    leaderboards_ = node->leaderboards;
    achievements_ = node->achievements;
    try {
        engine::AndroidJavaClass sdk(SdkClass);
        sdk.CallStatic("setDebugLog", true);
        sdk.CallStatic("activate");
    } catch (const std::exception&) {
        kGamesLog.ErrorFormat("{0} {1}.", kGames, "Login Error");
        // Leaves without signing in, because SignIn is meant to follow a successful activate;
        // LogIn keeps the same order.
        return;
    }
    SignIn(node->manualAuthentication);
}

void AndroidGameServicesService::SignIn(bool manual) {
    auto proxy = std::make_shared<MainThreadProxy>("com.velloran.games.SignInListener");
    // The answer can arrive after the service is gone; the expired token then keeps the handler
    // from using this.
    std::weak_ptr<bool> alive = alive_;
    proxy->On("onStatus", [this, alive](const engine::AndroidArgs& a) {
        if (alive.lock()) OnSignInStatus(a.empty() ? "" : a[0].AsString());
    });
    try {
        // Both Java methods take the same listener, so OnSignInStatus handles either result. The
        // catch covers a call that could not be made; a sign-in that fails later arrives as a
        // status.
        engine::AndroidJavaClass(SdkClass).CallStatic(manual ? "manuallyAuthenticate" : "authenticate",
                                                      proxy);
    } catch (const std::exception&) {
        kGamesLog.ErrorFormat("{0} {1}.", kGames, "Login Error");
    }
}

// The comparison is exact: any status other than "Success" raises LogInFailed, including the ""
// that SignIn passes on when the callback has no arguments.
void AndroidGameServicesService::OnSignInStatus(const std::string& status) {
    kGamesLog.InfoFormat("{0} {1}.", kGames, status);
    if (status == "Success")
        LogInSuccessful.Invoke();
    else
        LogInFailed.Invoke();
}

// Activates again, which gives the player another chance when the activation in OnInitialize
// failed. The sign-in is the manual one here, whatever manualAuthentication says in the config.
void AndroidGameServicesService::LogIn() {
    kGamesLog.InfoFormat("{0} {1}.", kGames, "LogIn");
    try {
        engine::AndroidJavaClass(SdkClass).CallStatic("activate");
    } catch (const std::exception&) {
        kGamesLog.ErrorFormat("{0} {1}.", kGames, "Login Error");
        return;
    }
    SignIn(true);
}

bool AndroidGameServicesService::IsLoggedIn() const {
    // Being unable to ask counts as logged out, so RequestServerSideAccess and ShowAchievements
    // stop early when the class is absent.
    if (!PlayGamesAvailable()) return false;
    try {
        return engine::AndroidJavaClass(SdkClass).CallStatic("isAuthenticated").AsBool();
    } catch (const std::exception&) {
        return false;
    }
}

std::string AndroidGameServicesService::DisplayName() const {
    // NoDisplayName stands for both an absent class and a failed call. The login state is not
    // checked, so the answer for a logged-out player is the SDK's own.
    if (!PlayGamesAvailable()) return NoDisplayName;
    try {
        return engine::AndroidJavaClass(SdkClass).CallStatic("getUserDisplayName").AsString();
    } catch (const std::exception&) {
        return NoDisplayName;
    }
}

std::string AndroidGameServicesService::PlayerID() const {
    if (!PlayGamesAvailable()) return NoID;
    try {
        return engine::AndroidJavaClass(SdkClass).CallStatic("getUserId").AsString();
    } catch (const std::exception&) {
        return NoID;
    }
}

void AndroidGameServicesService::RequestServerSideAccess(bool forceRefreshToken,
                                                         std::function<void(std::string)> callback) {
    kGamesLog.InfoFormat("{0} {1}.", kGames, "RequestServerSideAccess");
    // An empty code means that access was not obtained. On this path the callback runs before the
    // method returns, while a real code comes later through the proxy, so callers must cope with
    // both orders.
    if (!IsLoggedIn()) {
        if (callback) callback("");
        return;
    }
    auto proxy = std::make_shared<MainThreadProxy>("com.velloran.games.ServerSideAccessListener");
    proxy->On("onCode", [callback](const engine::AndroidArgs& a) {
        if (callback) callback(a.empty() ? "" : a[0].AsString());
    });
    try {
        engine::AndroidJavaClass(SdkClass).CallStatic("requestServerSideAccess", forceRefreshToken, proxy);
    } catch (const std::exception& e) {
        kGamesLog.ErrorFormat("{0} {1}. {2}", kGames, "RequestServerSideAccess", e.what());
        // Still usable here, because the proxy's handler holds its own copy of the callback.
        if (callback) callback("");
    }
}

void AndroidGameServicesService::ShowAchievements() {
    if (!IsLoggedIn()) return;
    try {
        engine::AndroidJavaClass(SdkClass).CallStatic("showAchievementsUI");
    } catch (const std::exception& e) {
        kGamesLog.ErrorFormat("{0} {1}. {2}", kGames, "ShowAchievements", e.what());
    }
}

namespace {
// The platform identifier of an app identifier: the last entry with that key wins.
const std::string* PlatformId(const std::vector<GameServicesDataContainer>& table, const std::string& key) {
    // Points into the table and is not a copy, so it is valid only while the vector stays
    // unchanged; both callers use it at once. The loop runs to the end on purpose: entries {"a",
    // "1"} and {"a", "2"} give "2" for "a". Null means that the key is not configured.
    const std::string* found = nullptr;
    for (const auto& entry : table)
        if (entry.key == key) found = &entry.value;
    return found;
}
}  // namespace

void AndroidGameServicesService::ReportAchievement(const std::string& achevemenetId, float percent) {
    const std::string* id = PlatformId(achievements_, achevemenetId);
    if (!id) return;
    try {
        engine::AndroidJavaClass sdk(SdkClass);
        // Exactly 100 takes the completion call. Other values are cut to a whole number and passed
        // as the increment, so 33.9 sends 33, 99.9 sends 99 and 0.5 sends 0.
        if (percent == 100.0f)
            sdk.CallStatic("reportProgress", *id, 100.0);
        else
            sdk.CallStatic("incrementAchievement", *id, static_cast<int32_t>(percent));
    } catch (const std::exception& e) {
        kGamesLog.ErrorFormat("{0} {1}. {2}", kGames, "ReportAchievement", e.what());
    }
}

void AndroidGameServicesService::ReportScore(int64_t score, const std::string& leaderboardId) {
    const std::string* id = PlatformId(leaderboards_, leaderboardId);
    // An unknown leaderboard is logged with its identifier, whereas ReportAchievement returns
    // silently for an unknown achievement.
    if (!id) {
        kGamesLog.WarningFormat("{0} {1}. No leaderboard is configured for '{2}'.", kGames, "ReportScore",
                                leaderboardId);
        return;
    }
    try {
        engine::AndroidJavaClass(SdkClass).CallStatic("reportScore", score, *id);
    } catch (const std::exception& e) {
        kGamesLog.ErrorFormat("{0} {1}. {2}", kGames, "ReportScore", e.what());
    }
}

}  // namespace Velloran
