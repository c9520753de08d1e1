// Wrappers of the social SDK (FacebookService) and the games-service sign-in SDK
// (AndroidGameServicesService), reached through the maker's Android bridges to those SDKs. The
// social SDK starts once the advertising-identifier consent is settled; app events logged before
// it is ready wait in a queue. SDK answers are moved to the main thread. Main thread; the services
// are created by the core.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"
#include "framework/config/ConfigNode.h"
#include "framework/core/CoreService.h"
#include "framework/firebase/FirebaseWrappers.h"
#include "framework/privacy/IConsentService.h"
#include "framework/utility/JsonRecord.h"

namespace Velloran {

class FacebookConfigNode : public ConfigNode {
public:
    // The constant names the section without needing a node object, and Key() gives the same
    // string through a ConfigNode pointer. Both must stay in step, which is why Key() returns the
    // constant instead of repeating the text.
    static constexpr const char* ConfigKey = "facebook";
    std::string Key() const override { return ConfigKey; }

    // A node that nobody has filled in has empty strings here and every switch below off, so an
    // empty value has to be read as "not configured".
    std::string appId;
    std::string displayName;
    std::string clientToken;
    bool initializeAutomatically = false;
    bool cookie = false;
    bool status = false;
    bool xfbml = false;
    bool enableContentProvider = false;
};

// What the SDK answered to a login, graph, share or invite request (its result as JSON text).
struct SocialResult {
    // The four result names below are aliases of this one struct. One callback type therefore
    // serves every kind of request, but the compiler cannot catch a share result handed to a login
    // callback, and overloads cannot be told apart by these names.
    std::string rawResult;
};
using LoginResult = SocialResult;
using GraphApiResult = SocialResult;
using ShareResult = SocialResult;
using InviteResult = SocialResult;

// One app event with everything needed to send it later. It owns copies of the name and
// parameters, so it can wait in the queue after the caller's own strings are gone.
struct FbEvent {
    std::string eventName;
    // No parameters and an empty set of parameters are different states, so test the optional
    // before reading it.
    std::optional<AnalyticsParameters> parameters;
    // An absent value is not the same as 0: an event may carry a real value of 0.
    std::optional<float> eventValue;
};

// The base is virtual so that an implementation which also reaches ICoreServiceBase virtually
// through another parent holds a single copy of it.
class IFacebookService : public virtual ICoreServiceBase {
public:
    // The returned id is what the matching Remove method needs. Each event has its own pair of
    // methods, so an id from AddViewWillShow must not be given to RemoveViewClosed.
    virtual HandlerId AddSdkInitialized(std::function<void()> handler) = 0;
    virtual void RemoveSdkInitialized(HandlerId id) = 0;
    virtual HandlerId AddViewWillShow(std::function<void()> handler) = 0;
    virtual void RemoveViewWillShow(HandlerId id) = 0;
    virtual HandlerId AddViewClosed(std::function<void()> handler) = 0;
    virtual void RemoveViewClosed(HandlerId id) = 0;
    virtual bool IsSdkInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void InitializeSdk() = 0;
    virtual void FacebookLogin(const std::vector<std::string>& permissions,
                               std::function<void(LoginResult)> callback) = 0;
    virtual void FacebookLogin(const std::vector<std::string>& permissions, bool readPermission,
                               std::function<void(LoginResult)> callback) = 0;
    virtual void FacebookLogout() = 0;
    virtual void LogEvent(const std::string& logEventName) = 0;
    // Pass std::nullopt for a value or parameters that do not exist; 0 and an empty set are real
    // arguments.
    virtual void LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                          const std::optional<AnalyticsParameters>& parameters) = 0;
    // A float keeps about seven significant digits. 19.99 is held closely enough to round back to
    // cents, but 16777217 becomes 16777216, so very large amounts lose their last digits.
    virtual void LogPurchase(float purchaseValue, const std::string& currency) = 0;
    virtual void LogPurchase(float purchaseValue, const std::string& currency,
                             const AnalyticsParameters& parameters) = 0;
    virtual void LogLevelEvent(const std::string& level) = 0;
    virtual void LogCompletedTutorial(const std::string& contentId, bool success) = 0;
    virtual void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType,
                                      float totalValue) = 0;
    virtual void GraphApiCall(const std::string& query, const std::string& httpMethod,
                              std::function<void(GraphApiResult)> callback) = 0;
    // The form data is a map, so each field name can appear once and the fields are ordered by
    // name, not by the order in which the caller added them.
    virtual void GraphApiCall(const std::string& query, const std::string& httpMethod,
                              const std::map<std::string, std::string>& formData,
                              std::function<void(GraphApiResult)> callback) = 0;
    virtual void ShareLink(const std::string& link, std::function<void(ShareResult)> callback) = 0;
    virtual void Invite(const std::string& message, std::function<void(InviteResult)> callback) = 0;
};

// The event lists, the queue and the start flag are plain members with no lock. That is why SDK
// answers have to reach the main thread before they touch this object.
class FacebookService : public CoreService, public IFacebookService {
public:
    // The class and listener names are plain strings that the compiler cannot compare with the
    // Java side, so a rename there has to be repeated here.
    static constexpr const char* SdkClass = "com.velloran.social.SocialSdkBridge";
    static constexpr const char* ListenerInterface = "com.velloran.social.SocialSdkListener";
    static constexpr const char* UsercentricsServiceId = "ocv9HNX_g";
    static constexpr const char* FacebookNotInitializedMessage =
        "Facebook is not Initialized, check if method is not invoked too fast and if configuration is "
        "correct.";

    // The handler is moved into the event's list and stays there until its id is removed, so an
    // object it captures must outlive the subscription. This method does not look at whether the
    // SDK is already up; a late subscriber should also ask IsSdkInitialized.
    HandlerId AddSdkInitialized(std::function<void()> handler) override {
        return SdkInitialized.Add(std::move(handler));
    }
    void RemoveSdkInitialized(HandlerId id) override { SdkInitialized.Remove(id); }
    HandlerId AddViewWillShow(std::function<void()> handler) override {
        return ViewWillShow.Add(std::move(handler));
    }
    void RemoveViewWillShow(HandlerId id) override { ViewWillShow.Remove(id); }
    HandlerId AddViewClosed(std::function<void()> handler) override {
        return ViewClosed.Add(std::move(handler));
    }
    void RemoveViewClosed(HandlerId id) override { ViewClosed.Remove(id); }

    bool IsSdkInitialized() const override;
    bool IsLoggedIn() const override;
    void InitializeSdk() override;
    void FacebookLogin(const std::vector<std::string>& permissions,
                       std::function<void(LoginResult)> callback) override;
    void FacebookLogin(const std::vector<std::string>& permissions, bool readPermission,
                       std::function<void(LoginResult)> callback) override;
    void FacebookLogout() override;
    void LogEvent(const std::string& logEventName) override;
    void LogEvent(const std::string& logEventName, std::optional<float> valueToSum,
                  const std::optional<AnalyticsParameters>& parameters) override;
    void LogPurchase(float purchaseValue, const std::string& currency) override;
    void LogPurchase(float purchaseValue, const std::string& currency,
                     const AnalyticsParameters& parameters) override;
    void LogLevelEvent(const std::string& level) override;
    void LogCompletedTutorial(const std::string& contentId, bool success) override;
    void LogSpentCreditsEvent(const std::string& contentId, const std::string& contentType,
                              float totalValue) override;
    void GraphApiCall(const std::string& query, const std::string& httpMethod,
                      std::function<void(GraphApiResult)> callback) override;
    void GraphApiCall(const std::string& query, const std::string& httpMethod,
                      const std::map<std::string, std::string>& formData,
                      std::function<void(GraphApiResult)> callback) override;
    void ShareLink(const std::string& link, std::function<void(ShareResult)> callback) override;
    void Invite(const std::string& message, std::function<void(InviteResult)> callback) override;

    // The SDK's answers (main thread).
    void OnInitComplete();
    // The flag runs opposite to the method's name: true stands for the game being shown, false for
    // it being hidden.
    void OnHideUnity(bool isGameShown);

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    bool HasAdvertisingIdConsents();
    void ApplyLegalConsent();
    void ApplyAdvertisingIdConsent();
    // The type tells which consent changed, so one subscription can serve both the legal and the
    // advertising-identifier consent.
    void ConsentChanged(Privacy::ConsentType type);
    bool Ready(const char* operation);
    void SendAppEvent(const FbEvent& event);
    // The arguments and callback are taken by value because the answer can come after the caller
    // has returned. The operation name is only a pointer, so pass a string literal: a temporary's
    // buffer would be gone by then.
    void Request(const char* operation, const std::string& method, engine::AndroidArgs args,
                 std::function<void(SocialResult)> callback);
    // Const so that const queries such as IsLoggedIn are able to call it.
    engine::AndroidValue CallSdk(const char* operation, const std::string& method,
                                 engine::AndroidArgs args) const;

    std::shared_ptr<FacebookConfigNode> configNode;
    // Shared ownership keeps the consent service alive for as long as this pointer is set. The two
    // ids below are only meaningful to the service that issued them, so give them back before
    // dropping the pointer.
    std::shared_ptr<Privacy::IConsentService> consentService_;
    HandlerId consentChanged_ = 0;
    HandlerId askFailed_ = 0;
    // A start that was requested is not yet a start that finished. Between the two the SDK is not
    // ready and app events still have to wait, so do not use this flag as the test for readiness.
    bool initStarted = false;
    // The pointer is null until a queue is created, so check it before looking at the size. A
    // deque allows adding at the back and taking from the front, which keeps events in the order
    // they were logged.
    std::unique_ptr<std::deque<FbEvent>> eventsQueue;
    // A token for callbacks that may run after the service is gone. A callback can hold its own
    // handle to it and check that before using a captured this pointer, which by then may dangle.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    MulticastEvent<> SdkInitialized;
    MulticastEvent<> ViewWillShow;
    MulticastEvent<> ViewClosed;
};

// Maps an identifier used in the game to the one the platform knows, so game code need not contain
// platform identifiers.
struct GameServicesDataContainer {
    std::string key;    // the app's own identifier
    std::string value;  // the platform's identifier
};
// The fields are listed by name, so a field added to the struct has to be added here as well to
// take part in the JSON conversion.
VELLORAN_JSON_RECORD(GameServicesDataContainer, key, value)

class GameServicesConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "GameServices";
    std::string Key() const override { return ConfigKey; }

    bool manualAuthentication = false;
    std::string applicationId;
    std::string webClientId;
    std::vector<GameServicesDataContainer> leaderboards;
    std::vector<GameServicesDataContainer> achievements;
};

class IGameServicesService : public virtual ICoreServiceBase {
public:
    // LogIn returns nothing. Its outcome is learned from the success and failure events or by
    // asking IsLoggedIn later, so subscribe before calling it.
    virtual HandlerId AddLogInSuccessful(std::function<void()> handler) = 0;
    virtual void RemoveLogInSuccessful(HandlerId id) = 0;
    virtual HandlerId AddLogInFailed(std::function<void()> handler) = 0;
    virtual void RemoveLogInFailed(HandlerId id) = 0;
    virtual void LogIn() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string PlayerID() const = 0;
    virtual bool IsAchievementReached(const std::string& achievementId) const = 0;
    virtual void ReportAchievement(const std::string& achevemenetId, float percent) = 0;
    virtual void ResetAchievements() = 0;
    virtual void ShowAchievements() = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId) = 0;
    virtual int GetWorldRank(const std::string& leaderboard) = 0;
};

class AndroidGameServicesService : public CoreService, public IGameServicesService {
public:
    static constexpr const char* SdkClass = "com.velloran.games.GamesSdkBridge";
    // Both placeholders are non-empty text, so a test for an empty string does not detect them;
    // compare with these constants instead.
    static constexpr const char* NoDisplayName = "no_name";
    static constexpr const char* NoID = "no_id";

    HandlerId AddLogInSuccessful(std::function<void()> handler) override {
        return LogInSuccessful.Add(std::move(handler));
    }
    void RemoveLogInSuccessful(HandlerId id) override { LogInSuccessful.Remove(id); }
    HandlerId AddLogInFailed(std::function<void()> handler) override {
        return LogInFailed.Add(std::move(handler));
    }
    void RemoveLogInFailed(HandlerId id) override { LogInFailed.Remove(id); }
    void LogIn() override;
    bool IsLoggedIn() const override;
    std::string DisplayName() const override;
    std::string PlayerID() const override;
    // The answer is false for every id, so it says nothing about whether the player has reached
    // the achievement.
    bool IsAchievementReached(const std::string&) const override { return false; }
    void ReportAchievement(const std::string& achevemenetId, float percent) override;
    // A call has no effect here and gives the caller no sign of that.
    void ResetAchievements() override {}
    void ShowAchievements() override;
    void ReportScore(int64_t score, const std::string& leaderboardId) override;
    // The 0 is a fixed answer for every leaderboard and not a rank, so do not show it as one.
    int GetWorldRank(const std::string&) override { return 0; }
    // The one-time code for the game's server; "" when not signed in.
    void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string)> callback);
    // Static, so it can be asked before the core has created the service.
    static bool PlayGamesAvailable();

    // The status arrives as text. The method is public, so an answer can be fed in directly
    // without the SDK.
    void OnSignInStatus(const std::string& status);

protected:
    void OnInitialize() override;

private:
    void SignIn(bool manual);

    // Both lists are held by value, so they do not follow a configuration object that is loaded or
    // changed later.
    std::vector<GameServicesDataContainer> leaderboards_;
    std::vector<GameServicesDataContainer> achievements_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    MulticastEvent<> LogInSuccessful;
    MulticastEvent<> LogInFailed;
};

// A push notification. The push-notification interface has no implementation in this program.
struct Push {
    std::string text;
    std::string additionalData;
    // Kept as text like the other fields; nothing here parses it as a time or checks its format.
    std::string when;
    std::string type;
};

// Unlike the two service interfaces above, this one does not derive from ICoreServiceBase. It
// therefore declares its own virtual destructor, needed for deletion through the interface, and
// its own Initialize and Deinitialize.
class IPushNotification {
public:
    virtual ~IPushNotification() = default;
    virtual HandlerId AddNotificationReceived(std::function<void(const Push&)> handler) = 0;
    virtual void RemoveNotificationReceived(HandlerId id) = 0;
    virtual void RegisterForPushNotifications() = 0;
    virtual void LaunchAfterNotificationWithParams() = 0;
    virtual std::vector<Push> Notifications() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    virtual void SetNotificationAlert(bool value) = 0;
};

}  // namespace Velloran
