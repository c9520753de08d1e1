// Simulated platform SDKs behind the Android bridge, for the headless engine and its tests:
// remote configuration, analytics and crash reports, a social SDK, a games-service sign-in SDK,
// the app's launch intent and deep-link listener, and the platform locale. Each is registered
// under its platform class name at start-up, answers as a test scripts it (at once, late, never,
// with failure, from another thread) and records what it was asked. Any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace engine::sim {

enum class Reply {
    Succeed,  // answers at once
    Fail,     // answers at once with a failure
    Late,     // answers when the test calls DeliverLate()
    Never     // never answers
};

struct ReplyPlan {
    Reply reply = Reply::Succeed;
    bool fromOtherThread = false;  // the answer comes from another thread (joined before returning)
};

// Registers every simulated class in its default state (done at start-up; tests call it to reset).
void InstallAll();

// Answers held back with Reply::Late.
class LateAnswers {
public:
    void Hold(bool fromOtherThread, std::function<void()> answer);
    // Delivers the held answers in order; true when there were any.
    bool DeliverLate();
    void Clear();
    size_t Count() const;

private:
    mutable std::mutex lock_;
    std::vector<std::pair<bool, std::function<void()>>> held_;
};

// Answers as the plan says: at once (here or from another thread), later, or never.
void Answer(const ReplyPlan& plan, LateAnswers& late, std::function<void()> succeed,
            std::function<void()> fail);

// "com.velloran.firebase.remoteconfig.FirebaseRemoteConfigWrapper": getInstance(); on the
// instance setListener(proxy), initialize(long), fetch(), getConfigEntries() (a list with size()
// and get(int) of entries with the fields key and value). The listener receives
// InitializeSucceeded(), FetchSucceeded() and FetchFailed().
struct RemoteConfigSim {
    static constexpr const char* ClassName = "com.velloran.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
    static RemoteConfigSim& Get();
    void Reset();

    ReplyPlan initialize;
    ReplyPlan fetch;
    std::vector<std::pair<std::string, std::string>> entries;
    bool failReadingEntries = false;  // getConfigEntries raises a platform error
    LateAnswers late;

    int initializeCalls = 0;
    int fetchCalls = 0;
    int64_t minimumFetchInterval = 0;
    std::shared_ptr<AndroidJavaProxy> listener;
};

// "com.fernwick.sdk.firebase.core.Analytics": getInstance(); on the instance setListener(proxy),
// getAppInstanceId() (answered through the listener's onAppInstanceId(id)), setConsent(bool),
// logEvent(name) and logEvent(name, bundle), setUserProperty(name, value), setUserId(id).
// "android.os.Bundle": put<Type>(key, value). "com.fernwick.sdk.firebase.FCrashlytics" (static):
// setCustomKey(key, value), log(text), setUserId(id), recordException(text),
// setCrashlyticsCollectionEnabled(bool).
struct AnalyticsSim {
    static constexpr const char* AnalyticsClass = "com.fernwick.sdk.firebase.core.Analytics";
    static constexpr const char* CrashlyticsClass = "com.fernwick.sdk.firebase.FCrashlytics";
    static constexpr const char* BundleClass = "android.os.Bundle";
    static AnalyticsSim& Get();
    void Reset();

    std::string appInstanceId = "sim-app-instance";
    ReplyPlan appInstanceIdReply;
    LateAnswers late;

    struct LoggedEvent {
        std::string name;
        std::map<std::string, std::string> parameters;  // value as text, with its put-method's type
    };
    std::vector<LoggedEvent> events;
    std::vector<bool> consents;
    std::map<std::string, std::string> userProperties;
    std::map<std::string, std::string> customKeys;
    std::vector<std::string> crashLogs;
    std::vector<bool> collectionEnabled;
    std::shared_ptr<AndroidJavaProxy> listener;
    mutable std::mutex lock;
};

// "com.velloran.social.SocialSdkBridge" (static): init(appId, clientToken, cookie, logging, status, xfbml,
// frictionlessRequests, locale, listener) answered through onInitComplete() and, when asked by the
// test, onHideUnity(bool); isInitialized(), isLoggedIn(), activateApp(), logAppEvent(name, value,
// bundle), logPurchase(value, currency, bundle), setDataProcessingOptions(),
// setAutoLogAppEventsEnabled(bool), setAdvertiserTrackingEnabled(bool), logIn(permissions,
// readPermission, proxy), logOut(), graph(query, method, body, proxy), share(link, proxy),
// appRequest(message, proxy); results go to the proxy's onResult(json).
struct SocialSdkSim {
    static constexpr const char* ClassName = "com.velloran.social.SocialSdkBridge";
    static SocialSdkSim& Get();
    void Reset();

    ReplyPlan init;
    LateAnswers late;
    bool initialized = false;
    bool loggedIn = false;
    std::string resultJson = "{}";
    // Calls the listener's onHideUnity(shown) (from another thread when asked).
    void ShowOrHideView(bool shown, bool fromOtherThread);

    struct AppEvent {
        std::string name;
        bool hasValue = false;
        double value = 0;
        std::map<std::string, std::string> parameters;
    };
    std::vector<AppEvent> appEvents;
    std::vector<std::pair<double, std::string>> purchases;
    int activations = 0;
    int dataProcessingCalls = 0;
    std::vector<bool> autoLogAppEvents;
    std::vector<bool> advertiserTracking;
    std::vector<std::string> initArguments;  // as described by the bridge
    std::shared_ptr<AndroidJavaProxy> listener;
    mutable std::mutex lock;
};

// "com.velloran.games.GamesSdkBridge" (static): setDebugLog(bool), activate(), authenticate(proxy),
// manuallyAuthenticate(proxy) answered through the proxy's onStatus(status text),
// isAuthenticated(), getUserDisplayName(), getUserId(), requestServerSideAccess(force, proxy)
// answered through onCode(code), showAchievementsUI(), reportProgress(id, double),
// incrementAchievement(id, int), reportScore(long, leaderboard).
struct GamesSdkSim {
    static constexpr const char* ClassName = "com.velloran.games.GamesSdkBridge";
    static GamesSdkSim& Get();
    void Reset();

    ReplyPlan signIn;
    std::string failureStatus = "Canceled";
    LateAnswers late;
    bool authenticated = false;
    std::string displayName = "Player One";
    std::string userId = "player-1";
    std::string serverAuthCode = "sim-auth-code";
    bool activated = false;
    int automaticSignIns = 0;
    int manualSignIns = 0;
    std::vector<std::pair<std::string, double>> progressReports;
    std::vector<std::pair<std::string, int>> increments;
    std::vector<std::pair<int64_t, std::string>> scores;
    int achievementScreens = 0;
    mutable std::mutex lock;
};

// The app's activity and intents. "com.velloran.engine.EnginePlayer" has the static field
// currentActivity; the activity's class "com.velloran.engine.EngineActivity" has the static
// SetAppLinksCallbackListener(listener); the activity answers getIntent(), an intent
// ("android.content.Intent") getAction() and getDataString(). The listener receives
// OnNewIntentReceived(). The activity's getWindowManager().getDefaultDisplay().getMetrics(m) fills
// the fields xdpi and ydpi of an "android.util.DisplayMetrics" m with the values below.
struct IntentSim {
    static constexpr const char* PlayerClass = "com.velloran.engine.EnginePlayer";
    static constexpr const char* ActivityClass = "com.velloran.engine.EngineActivity";
    static constexpr const char* ViewAction = "android.intent.action.VIEW";
    static constexpr const char* MainAction = "android.intent.action.MAIN";
    static IntentSim& Get();
    void Reset();

    // The intent the app was started with (or last received).
    void SetIntent(std::string action, std::string data);
    // A new intent arrives while the app runs: it becomes current and the listener is told.
    void ReceiveIntent(std::string action, std::string data, bool fromOtherThread);

    std::string action = MainAction;
    std::string data;
    float xdpi = 420, ydpi = 420;  // pixels per inch of the display
    std::shared_ptr<AndroidJavaProxy> listener;
    mutable std::mutex lock;
};

// "java.util.Locale": getDefault() answers an object with getLanguage() and getCountry().
struct LocaleSim {
    static constexpr const char* ClassName = "java.util.Locale";
    static LocaleSim& Get();
    void Reset();

    std::string language = "en";
    std::string country = "US";
    bool fail = false;
};

// The platform's web-view plugin, "com.korrinsdk.webviewplugin.WebViewManager" (static):
// ShowWebView(activity, access token, refresh token) opens the platform dashboard's web view.
// The sim counts the views opened and keeps whether the last one was given an activity and both
// tokens (not the tokens themselves).
struct PlatformWebViewSim {
    static constexpr const char* ClassName = "com.korrinsdk.webviewplugin.WebViewManager";
    static PlatformWebViewSim& Get();
    void Reset();

    int shows = 0;
    bool lastHadActivity = false;
    bool lastHadTokens = false;
};

}  // namespace engine::sim
