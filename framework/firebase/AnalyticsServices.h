// The analytics and crash-report services over the maker's Android analytics plug-in:
// FirebaseService passes events and user properties on (applying the user's analytics consent),
// AndroidFirebaseCrashlyticsService sets crash-report keys and the collection switch. Both read
// the consent service once the core is initialised. Main thread; created by the core.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AndroidBridge.h"
#include "framework/core/CoreService.h"
#include "framework/firebase/FirebaseWrappers.h"
#include "framework/privacy/IConsentService.h"

namespace Velloran {

// Analytics calls pass through two layers: FirebaseService is the framework service, and it
// forwards each call unchanged to the shared IFirebase wrapper, which AndroidFirebase implements
// over a Java object. Crash reporting has one layer, since AndroidFirebaseCrashlyticsService
// implements its interface directly and keeps no Java object as a member. Both Android classes
// hold a consent service pointer and two handler ids, so each follows consent by itself. Starting
// and stopping the analytics service starts and stops the wrapper, but does not by itself destroy
// it.
class IFirebaseService : public virtual ICoreServiceBase {
public:
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void LogEventOnce(const std::string& name) = 0;
    virtual void SetConsent(bool granted) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserPropertyString(const std::string& name, const std::string& value) = 0;
    virtual std::string AppInstanceId() const = 0;
    virtual void set_AppInstanceId(std::string id) = 0;
};

// The virtual base lets a class that also reaches ICoreServiceBase through another virtual path
// hold a single copy of it.
class IFirebaseCrashlyticsService : public virtual ICoreServiceBase {
public:
    // A string literal as the value does not select this overload: pointer to bool is a built-in
    // conversion and is preferred to building a std::string, so the bool overload is chosen. Pass
    // a std::string for text.
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetCustomKey(const std::string& key, int value) = 0;
    // A double argument is ambiguous between the int, float and bool overloads and does not
    // compile, so write 1.5f rather than 1.5.
    virtual void SetCustomKey(const std::string& key, float value) = 0;
    virtual void SetCustomKey(const std::string& key, bool value) = 0;
    virtual void LogMessage(const std::string& text) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogException(const std::exception& error) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

// Push messaging has no implementation in this program; callers find none.
class IFirebaseMessagingService : public virtual ICoreServiceBase {
public:
    virtual std::string PushToken() const = 0;
    // Keep the returned id, because removal takes the id and not the handler.
    virtual HandlerId AddTokenReceived(std::function<void(const std::string&)> handler) = 0;
    virtual void RemoveTokenReceived(HandlerId id) = 0;
};

// A platform "android.os.Bundle" holding the parameters, each put with its type's put-method.
engine::AndroidJavaObject ToAndroidBundle(const AnalyticsParameters& parameters);

// The consent-platform identifiers read here.
struct AnalyticsConsentIds {
    static constexpr const char* Analytics = "42vRvlulK96R-F";        // analytics and crash reports
    static constexpr const char* PersonalizedAds = "GqhZxB-iiydzEk";  // personalised-ads flag
};

// Instances must be owned by a std::shared_ptr, otherwise weak_from_this yields an empty pointer
// and shared_from_this throws.
class AndroidFirebase : public IFirebase, public std::enable_shared_from_this<AndroidFirebase> {
public:
    // Java names are plain strings here, so the C++ compiler cannot notice when the Java side
    // renames or moves a class; change both together.
    static constexpr const char* NativeClass = "com.fernwick.sdk.firebase.core.Analytics";
    static constexpr const char* ListenerInterface = "com.fernwick.sdk.firebase.core.AnalyticsListener";

    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void LogEventOnce(const std::string& eventName) override;
    void SetConsent(bool hasConsent) override;
    void SetUserId(const std::string& userID) override;
    void SetUserPropertyString(const std::string& name, const std::string& propertyString) override;
    // IFirebaseService does not offer this setting, so it can be reached only through the
    // IFirebase wrapper.
    void SetSessionTimeoutDuration(int64_t seconds) override;
    // Answers from the stored copy without a call to the platform, so it is empty until an id has
    // been stored.
    std::string AppInstanceId() const override { return appInstanceId_; }
    void set_AppInstanceId(std::string id) override { appInstanceId_ = std::move(id); }
    bool IsInitialized() const override { return isInitialized_; }
    void Initialize() override;
    void Deinitialize() override;

private:
    void CheckConsent();
    void ApplyConsent();
    void ApplyPersonalizedAdsFlag();
    Privacy::ConsentStatus AnalyticsConsent() const;
    void CallNative(const std::string& method, engine::AndroidArgs args);

    engine::AndroidJavaObject instance_;
    std::shared_ptr<engine::AndroidJavaProxy> listener_;
    std::shared_ptr<Privacy::IConsentService> consentService_;
    // Kept apart from consentService_ because a null pointer alone cannot tell a lookup that found
    // nothing from one that has not been made.
    bool consentLookedUp_ = false;
    // Subscription ids have to outlive the call that subscribes, as they are the means of removing
    // the handlers later.
    HandlerId consentChanged_ = 0;
    HandlerId coreInitialized_ = 0;
    std::string appInstanceId_;
    bool isInitialized_ = false;
};

// Adds no state or checks of its own; consent handling and platform errors are left to the
// wrapper. The forwarding methods use firebase_ without a null test, so the constructor must leave
// it set.
class FirebaseService : public CoreService, public IFirebaseService {
public:
    FirebaseService();
    void LogEvent(const std::string& name) override { firebase_->LogEvent(name); }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        firebase_->LogEvent(name, parameters);
    }
    void LogEventOnce(const std::string& name) override { firebase_->LogEventOnce(name); }
    void SetConsent(bool granted) override { firebase_->SetConsent(granted); }
    void SetUserId(const std::string& id) override { firebase_->SetUserId(id); }
    void SetUserPropertyString(const std::string& name, const std::string& value) override {
        firebase_->SetUserPropertyString(name, value);
    }
    std::string AppInstanceId() const override { return firebase_->AppInstanceId(); }
    void set_AppInstanceId(std::string id) override { firebase_->set_AppInstanceId(std::move(id)); }

protected:
    void OnInitialize() override { firebase_->Initialize(); }
    // Stops the wrapper but keeps the pointer, so a later OnInitialize starts the same object
    // again, with whatever state its Deinitialize left.
    void OnDeinitialize() override { firebase_->Deinitialize(); }

private:
    // Shared ownership: the wrapper may live on after this service is destroyed.
    std::shared_ptr<IFirebase> firebase_;
};

// The only members are the consent service and the subscription ids, so keys and messages given to
// this class are not buffered in it.
class AndroidFirebaseCrashlyticsService : public CoreService, public IFirebaseCrashlyticsService {
public:
    static constexpr const char* NativeClass = "com.fernwick.sdk.firebase.FCrashlytics";

    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetCustomKey(const std::string& key, int value) override;
    void SetCustomKey(const std::string& key, float value) override;
    void SetCustomKey(const std::string& key, bool value) override;
    void LogMessage(const std::string& text) override;
    void SetUserId(const std::string& id) override;
    void LogException(const std::exception& error) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void ApplyConsent(bool subscribe);
    void CallStatic(const std::string& method, engine::AndroidArgs args);

    std::shared_ptr<Privacy::IConsentService> consentService_;
    HandlerId consentChanged_ = 0;
    HandlerId coreInitialized_ = 0;
};

}  // namespace Velloran
