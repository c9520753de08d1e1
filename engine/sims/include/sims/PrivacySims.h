// Simulated platform SDKs of consent, advertising and attribution behind the Android bridge: the
// consent-management plug-in (its first layer, the banner, and its second layer), the
// advertising-identifier plug-in, the attribution SDK with its ad-revenue connector, the web-view
// cookie store, the native utility plug-in that answers the device's country, the ad-quality and
// audience SDKs' settings, the package manager, and the platform's boxed values and hash map. Each answers as a test
// scripts it (see AndroidSims.h for ReplyPlan) and records what it was asked. Any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sims/AndroidSims.h"

namespace engine::sim {

// Registers the classes of this header in their default state (start-up and every run).
void InstallPrivacySims();

// "java.util.HashMap" (put, get, size, containsKey), the boxed "java.lang.String", "Boolean",
// "Integer", "Long", "Float" and "Double" (made with their value; toString, value), and
// "java.lang.reflect.Array" (static newInstance(elementClassName, length); the array has length()).
// The entries of a simulated hash map, each value as text ("" for a null value).
std::map<std::string, std::string> HashMapEntries(const AndroidValue& map);

// "com.velloran.privacy.usercentrics.CoreUsercentrics": static getInstance(); on the instance
// showFirstLayerIfNeeded(listener, shouldPauseApp, popupLayout int, forcePopupDisplay) and
// showSecondLayer(listener, shouldPauseApp). The listener receives ResponseReceived(json) or
// ResponseFailed(message). The plug-in keeps the user's choices in its own stored setting
// (StoreKey): once they are there, the first layer answers them without showing the banner, unless
// forced. The answer JSON: {"consents":[{"templateId":..,"status":bool}],"shouldCollectConsent":bool}.
struct ConsentPlatformSim {
    static constexpr const char* ClassName = "com.velloran.privacy.usercentrics.CoreUsercentrics";
    static constexpr const char* StoreKey = "usercentrics.choices";
    enum class Layer { First, Second };
    struct Request {
        Layer layer = Layer::First;
        bool shouldPauseApp = false;
        int popupLayout = 0;
        bool forcePopupDisplay = false;
    };

    static ConsentPlatformSim& Get();
    void Reset();

    // How each layer answers (Fail: ResponseFailed with errorMessage).
    ReplyPlan firstLayer;
    ReplyPlan secondLayer;
    std::string errorMessage = "Consent platform is not available";
    // The data-processing services the platform is set up with (their template ids).
    std::vector<std::string> services;
    // The user's answer on a shown layer: every service accepted or every one refused.
    bool userAccepts = true;
    // When set, the exact answer text of a shown layer instead (a custom or malformed answer).
    std::optional<std::string> answerJson;
    // When set, a shown layer is handed to it instead of being answered by the plan; the answer
    // comes with Respond (the window or the headless host playing the user).
    std::function<void(const Request&)> presenter;
    // Answers the layers waiting for the presenter with the user's choice; true when one waited.
    bool Respond(bool accept);
    bool Respond(const std::string& json);

    // The answer a shown layer gives for the user's choice.
    std::string ChoiceJson(bool accept) const;

    std::vector<Request> requests;
    int layersShown = 0;  // banners and settings screens the user saw
    LateAnswers late;
    mutable std::mutex lock;

private:
    void Show(const Request& request, std::shared_ptr<AndroidJavaProxy> listener);
    void Deliver(const ReplyPlan& plan, std::shared_ptr<AndroidJavaProxy> listener, std::string json);
    std::vector<std::shared_ptr<AndroidJavaProxy>> waiting_;
};

// "com.velloran.gaid.GoogleAdvertisingId": static fetchAdvertisingIdInfo(listener); the listener
// receives AdvertisingIdInfoReceived(isLimitAdTrackingEnabled, id, errorMessage). By default it
// answers from a thread of its own, as the device's plug-in does. Fail answers no id and the error.
struct AdvertisingIdSim {
    static constexpr const char* ClassName = "com.velloran.gaid.GoogleAdvertisingId";
    static AdvertisingIdSim& Get();
    void Reset();

    ReplyPlan reply{Reply::Succeed, true};
    bool limitAdTracking = false;
    std::string id = "5b1f9f0e-3c4a-4e8d-9a63-2f7c1d0e8b42";
    std::string errorMessage = "Advertising identifier is not available";
    int fetchCalls = 0;
    LateAnswers late;
    mutable std::mutex lock;
};

// "com.velloran.attribution.AttributionSdk" (static): initSDK(devKey, appId, listener),
// setIsDebug(bool), enableTCFDataCollection(bool), setCustomerUserId(id), startSDK() (then the
// conversion data goes to the listener's onConversionDataSuccess(json) or
// onConversionDataFail(error), as `conversion` plans), sendEvent(name, map or null),
// setAdditionalData(map), updateServerUninstallToken(token), getAppsFlyerId(),
// setConsentData(hasConsentForDataUsage, hasConsentForAdsPersonalization).
// "com.velloran.attribution.AdRevenueConnector" (static): setIsDebug(bool), start(),
// logAdRevenue(network, mediationNetwork int, revenue double, currency, map or null).
struct AttributionSdkSim {
    static constexpr const char* ClassName = "com.velloran.attribution.AttributionSdk";
    static constexpr const char* ConnectorClass = "com.velloran.attribution.AdRevenueConnector";
    static AttributionSdkSim& Get();
    void Reset();

    ReplyPlan conversion;
    std::string conversionJson = R"({"af_status":"Organic","is_first_launch":true})";
    std::string conversionError = "conversion data not available";
    std::string uid = "1700000000000-1234567";
    LateAnswers late;

    // What the SDK was told.
    std::string devKey;
    std::string appId;
    std::vector<bool> debug;
    std::vector<bool> tcfCollection;
    std::string customerUserId;
    int startCalls = 0;
    struct Event {
        std::string name;
        std::map<std::string, std::string> parameters;
    };
    std::vector<Event> events;
    std::vector<std::map<std::string, std::string>> additionalData;
    std::vector<std::string> uninstallTokens;
    std::vector<std::pair<bool, bool>> consentData;  // (data usage, ads personalisation)
    std::vector<bool> connectorDebug;
    int connectorStarts = 0;
    struct Revenue {
        std::string network;
        int mediationNetwork = 0;
        double revenue = 0;
        std::string currency;
        std::map<std::string, std::string> parameters;
    };
    std::vector<Revenue> revenues;
    std::shared_ptr<AndroidJavaProxy> listener;
    mutable std::mutex lock;
};

// "android.webkit.CookieManager": static getInstance(); on the instance setAcceptCookie(bool),
// setCookie(url, cookieText), flush(), getCookie(url) ("name=value; name2=value2" of the cookies
// whose domain covers the address's host, or null).
struct CookieManagerSim {
    static constexpr const char* ClassName = "android.webkit.CookieManager";
    static CookieManagerSim& Get();
    void Reset();

    std::vector<bool> acceptCookie;
    std::vector<std::pair<std::string, std::string>> setCookieCalls;  // (url, cookie text)
    int flushes = 0;
    bool failSetCookie = false;  // setCookie raises a platform error
    mutable std::mutex lock;

private:
    std::map<std::string, std::map<std::string, std::string>> byDomain_;  // domain -> name -> value
};

// The native utility plug-in (its class name is a build setting; ClassName by default): the
// static field "instance" holds an object answering getISOCountry() with a three-letter code.
struct CountrySim {
    static constexpr const char* ClassName = "com.velloran.utility.NativeUtility";
    static CountrySim& Get();
    void Reset();

    std::string isoCountry = "USA";
    bool fail = false;
};

// "com.velloran.adquality.AdQuality": static getInstance(); on the instance initialize(activity,
// appKey) and setUserConsent(bool). "com.velloran.audience.AdSettings" (static):
// setDataProcessingOptions(textArray, country int, state int).
struct AdSdkSettingsSim {
    static constexpr const char* AdQualityClass = "com.velloran.adquality.AdQuality";
    static constexpr const char* AudienceSettingsClass = "com.velloran.audience.AdSettings";
    static AdSdkSettingsSim& Get();
    void Reset();

    std::vector<std::string> adQualityKeys;
    std::vector<bool> adQualityConsents;
    std::vector<std::vector<std::string>> dataProcessingOptions;  // the arguments, described
    mutable std::mutex lock;
};

}  // namespace engine::sim
