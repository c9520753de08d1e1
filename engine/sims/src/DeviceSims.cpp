/*
 * Simulates device services that native code reaches through Java classes: games sign-in with
 * achievements and scores, the current activity with its intent and display metrics, the default
 * locale, and a platform web view. Each Reset puts back the default state and registers classes
 * whose handlers read or write the singleton's fields. Objects returned to callers, such as
 * intents and locales, are snapshots taken at the time of the call. Sign-in results and new
 * intents travel the other way, through listener proxies that are invoked with the mutex released.
 */
#include "sims/AndroidSims.h"
#include "sims/PrivacySims.h"
#include "sims/CrossPromoSims.h"
#include "SimInternal.h"

namespace engine::sim {

GamesSdkSim& GamesSdkSim::Get() {
    static GamesSdkSim* sim = new GamesSdkSim();
    return *sim;
}

void GamesSdkSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        signIn = {};
        failureStatus = "Canceled";
        authenticated = false;
        displayName = "Player One";
        userId = "player-1";
        serverAuthCode = "sim-auth-code";
        activated = false;
        automaticSignIns = 0;
        manualSignIns = 0;
        progressReports.clear();
        increments.clear();
        scores.clear();
        achievementScreens = 0;
    }
    late.Clear();

    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    // Builds the handler for both sign-in methods. The flag only picks which counter goes up; the
    // reply plan, the state change and the callback are the same.
    auto authenticate = [this](bool manual) {
        return [this, manual](const AndroidArgs& a) {
            auto proxy = a.empty() ? nullptr : a[0].AsProxy();
            {
                std::lock_guard<std::mutex> guard(lock);
                // Both operands are lvalues, so the conditional names the chosen counter itself
                // and the increment lands there.
                ++(manual ? manualSignIns : automaticSignIns);
            }
            Answer(
                signIn, late,
                [this, proxy] {
                    {
                        // Set before the callback, so a proxy that asks isAuthenticated from
                        // within onStatus already gets true.
                        std::lock_guard<std::mutex> guard(lock);
                        authenticated = true;
                    }
                    if (proxy) proxy->Invoke("onStatus", {"Success"});
                },
                [this, proxy] {
                    std::string status;
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        // Read when the failure is delivered, so a status changed while the answer
                        // is pending is the one reported. A failure doesn't touch authenticated: a
                        // sign-in that succeeded earlier stays in force.
                        status = failureStatus;
                    }
                    if (proxy) proxy->Invoke("onStatus", {status});
                });
            return AndroidValue();
        };
    };
    cls->Method("setDebugLog", [](const AndroidArgs&) { return AndroidValue(); });
    cls->Method("activate", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        activated = true;
        return AndroidValue();
    });
    cls->Method("authenticate", authenticate(false));
    cls->Method("manuallyAuthenticate", authenticate(true));
    cls->Method("isAuthenticated", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(authenticated);
    });
    cls->Method("getUserDisplayName", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(displayName);
    });
    cls->Method("getUserId", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        return AndroidValue(userId);
    });
    cls->Method("requestServerSideAccess", [this](const AndroidArgs& a) {
        // The proxy is the second argument; the first is ignored.
        auto proxy = a.size() > 1 ? a[1].AsProxy() : nullptr;
        std::string code;
        {
            std::lock_guard<std::mutex> guard(lock);
            code = serverAuthCode;
        }
        // Invoked before requestServerSideAccess returns, whether or not the player is signed in,
        // so callers must cope with a callback that arrives inside their own call.
        if (proxy) proxy->Invoke("onCode", {code});
        return AndroidValue();
    });
    cls->Method("showAchievementsUI", [this](const AndroidArgs&) {
        std::lock_guard<std::mutex> guard(lock);
        ++achievementScreens;
        return AndroidValue();
    });
    cls->Method("reportProgress", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // Reports are appended, not merged: two reports for one achievement give two entries. A
        // missing id becomes "" and missing progress 0.0.
        progressReports.emplace_back(a.empty() ? "" : a[0].AsString(), a.size() > 1 ? a[1].AsDouble() : 0.0);
        return AndroidValue(true);
    });
    cls->Method("incrementAchievement", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        increments.emplace_back(a.empty() ? "" : a[0].AsString(),
                                a.size() > 1 ? static_cast<int>(a[1].AsLong()) : 0);
        return AndroidValue(true);
    });
    cls->Method("reportScore", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        // The score comes first and the text second, the reverse of the achievement calls.
        scores.emplace_back(a.empty() ? 0 : a[0].AsLong(), a.size() > 1 ? a[1].AsString() : "");
        return AndroidValue(true);
    });
    AndroidBridge::RegisterClass(cls);
}

IntentSim& IntentSim::Get() {
    static IntentSim* sim = new IntentSim();
    return *sim;
}

// Changes what getIntent will return without telling the listener; ReceiveIntent is the variant
// that also notifies.
void IntentSim::SetIntent(std::string newAction, std::string newData) {
    std::lock_guard<std::mutex> guard(lock);
    action = std::move(newAction);
    data = std::move(newData);
}

void IntentSim::ReceiveIntent(std::string newAction, std::string newData, bool fromOtherThread) {
    // The intent has to be stored before the notification, because the event carries no data and a
    // listener must call getIntent to learn what arrived. SetIntent takes the mutex itself, so it
    // can't be called with the lock held.
    SetIntent(std::move(newAction), std::move(newData));
    std::shared_ptr<AndroidJavaProxy> l;
    {
        std::lock_guard<std::mutex> guard(lock);
        l = listener;
    }
    if (l) RunMaybeOnThread(fromOtherThread, [l] { l->Invoke("OnNewIntentReceived", {}); });
}

void IntentSim::Reset() {
    {
        std::lock_guard<std::mutex> guard(lock);
        action = MainAction;
        data.clear();
        xdpi = ydpi = 420;
        listener.reset();
    }
    auto activity = std::make_shared<AndroidNativeObject>(ActivityClass);
    activity->Method("getIntent", [this](const AndroidArgs&) {
        auto intent = std::make_shared<AndroidNativeObject>("android.content.Intent");
        // Copied into the returned intent, so an intent fetched earlier keeps its action and data
        // when SetIntent is called later.
        std::string a, d;
        {
            std::lock_guard<std::mutex> guard(lock);
            a = action;
            d = data;
        }
        intent->Method("getAction", [a](const AndroidArgs&) { return AndroidValue(a); });
        // Empty data is reported as an empty value instead of "", so callers meet the case of an
        // intent without a link.
        intent->Method("getDataString",
                       [d](const AndroidArgs&) { return d.empty() ? AndroidValue() : AndroidValue(d); });
        return AndroidValue(intent);
    });
    activity->Method("getPackageManager",
                     [](const AndroidArgs&) { return AndroidValue(PackageManagerSim::Get().NewPackageManager()); });
    // Callers go from getWindowManager to getDefaultDisplay to getMetrics, and the last one fills
    // an object they supply instead of returning the numbers.
    activity->Method("getWindowManager", [this](const AndroidArgs&) {
        auto display = std::make_shared<AndroidNativeObject>("android.view.Display");
        display->Method("getMetrics", [this](const AndroidArgs& a) {
            auto metrics = a.empty() ? nullptr : a[0].AsObject();
            if (!metrics) throw AndroidJavaException("java.lang.NullPointerException: getMetrics(null)");
            std::lock_guard<std::mutex> guard(lock);
            // The densities are read at this point, so a change to xdpi or ydpi shows up even
            // through a display object fetched earlier.
            metrics->Set("xdpi", AndroidValue(xdpi));
            metrics->Set("ydpi", AndroidValue(ydpi));
            return AndroidValue();
        });
        auto windowManager = std::make_shared<AndroidNativeObject>("android.view.WindowManager");
        windowManager->Method("getDefaultDisplay", [display](const AndroidArgs&) { return AndroidValue(display); });
        return AndroidValue(windowManager);
    });
    auto metricsClass = std::make_shared<AndroidNativeClass>("android.util.DisplayMetrics");
    metricsClass->WithConstructor([](const AndroidArgs&) {
        auto metrics = std::make_shared<AndroidNativeObject>("android.util.DisplayMetrics");
        // Declares both fields up front; they read 0 until getMetrics has filled them.
        metrics->Field("xdpi", AndroidValue(0.0f)).Field("ydpi", AndroidValue(0.0f));
        return metrics;
    });
    AndroidBridge::RegisterClass(metricsClass);
    auto player = std::make_shared<AndroidNativeClass>(PlayerClass);
    // The activity is created once per Reset, so reading currentActivity repeatedly gives the same
    // object until the next Reset.
    player->Field("currentActivity", AndroidValue(std::shared_ptr<AndroidNativeObject>(activity)));
    AndroidBridge::RegisterClass(player);

    // The same class name serves twice: the object above carries the instance methods, while this
    // class carries the static listener setter.
    auto activityClass = std::make_shared<AndroidNativeClass>(ActivityClass);
    activityClass->Method("SetAppLinksCallbackListener", [this](const AndroidArgs& a) {
        std::lock_guard<std::mutex> guard(lock);
        listener = a.empty() ? nullptr : a[0].AsProxy();
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(activityClass);
}

LocaleSim& LocaleSim::Get() {
    static LocaleSim* sim = new LocaleSim();
    return *sim;
}

void LocaleSim::Reset() {
    language = "en";
    country = "US";
    fail = false;
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("getDefault", [this](const AndroidArgs&) {
        // Tested on each call, so a test can switch the failure on or off after Reset.
        if (fail) throw AndroidJavaException("java.lang.RuntimeException: no locale");
        auto locale = std::make_shared<AndroidNativeObject>(ClassName);
        // Taken by value so that a locale already handed out doesn't change when the sim's
        // language does.
        const std::string l = language, c = country;
        locale->Method("getLanguage", [l](const AndroidArgs&) { return AndroidValue(l); });
        locale->Method("getCountry", [c](const AndroidArgs&) { return AndroidValue(c); });
        return AndroidValue(locale);
    });
    AndroidBridge::RegisterClass(cls);
}

PlatformWebViewSim& PlatformWebViewSim::Get() {
    static PlatformWebViewSim* sim = new PlatformWebViewSim();
    return *sim;
}

void PlatformWebViewSim::Reset() {
    shows = 0;
    lastHadActivity = false;
    lastHadTokens = false;
    auto cls = std::make_shared<AndroidNativeClass>(ClassName);
    cls->Method("ShowWebView", [this](const AndroidArgs& a) {
        ++shows;
        // Both flags describe the latest call only, and need exactly three arguments: a call with
        // two or four still raises shows but leaves both false.
        lastHadActivity = a.size() == 3 && a[0].AsObject() != nullptr;
        // One empty token is enough to make this false: ("", "b") and ("a", "") both count as no
        // tokens.
        lastHadTokens = a.size() == 3 && !a[1].AsString().empty() && !a[2].AsString().empty();
        return AndroidValue();
    });
    AndroidBridge::RegisterClass(cls);
}

}  // namespace engine::sim
