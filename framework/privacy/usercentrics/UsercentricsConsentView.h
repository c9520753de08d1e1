// UsercentricsConsentView: the consent view of the legal consent, collected by the consent-
// management platform on the device through the maker's native consent plug-in. Show asks for the
// platform's first layer (the banner, shown only when the platform judges consent must be
// collected); ShowLegalConsentManagement for its second layer (the detailed settings). The plug-in
// answers with JSON on a listener proxy from a thread of its own; the answer is moved to the main
// thread before anything else. Main thread; one wrapper and one proxy per view instance.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/config/ConfigNode.h"
#include "framework/privacy/ConsentService.h"

namespace Velloran::Privacy {

enum class UsercentricsPopupLayout : int { Default = 0, Sheet = 1, BottomPopup = 2, CenterPopup = 3, Fullscreen = 4 };
enum class UsercentricsLoggerLevel : int { None = 0, Error = 1, Warning = 2, Debug = 3 };

class UsercentricsConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "usercentrics";
    static constexpr const char* DefaultAssetName = "Usercentrics Config Node";
    std::string Key() const override { return ConfigKey; }

    std::string settingsId;
    std::string ruleSetId;
    UsercentricsPopupLayout popupLayout = UsercentricsPopupLayout::Default;
    bool shouldPauseApp = true;
    UsercentricsLoggerLevel loggerLevel = UsercentricsLoggerLevel::None;
    bool forcePopupDisplay = false;
};

struct UsercentricsConsent {
    std::string templateId;  // the platform's identifier of a data-processing service
    bool status = false;     // accepted
};

// The plug-in's answer.
struct UsercentricsConsentResult {
    std::vector<UsercentricsConsent> consents;
    bool shouldCollectConsent = false;

    // Reads the answer text; throws JsonParseException for text that is not such an answer.
    static UsercentricsConsentResult Parse(const std::string& json);
    ConsentViewResult ToConsentViewResult() const;
};

using ConsentViewCallback = std::function<void(const ConsentViewResult&)>;

class UsercentricsNativeProxyWrapper {
public:
    virtual ~UsercentricsNativeProxyWrapper() = default;
    virtual void ShowFirstLayerIfNeeded(ConsentViewCallback callback) = 0;
    virtual void ShowSecondLayer(ConsentViewCallback callback) = 0;
};

// The listener proxy of the plug-in: calls the plug-in and receives its answers.
class AndroidUsercentricsNativeProxy : public engine::AndroidJavaProxy {
public:
    static constexpr const char* PluginClass = "com.velloran.privacy.usercentrics.CoreUsercentrics";
    static constexpr const char* ListenerInterface = "com.velloran.privacy.usercentrics.proxy.ProxyListener";

    AndroidUsercentricsNativeProxy();
    // Throw AndroidJavaException when the plug-in cannot be called.
    void ShowFirstLayerIfNeeded(ConsentViewCallback callback);
    void ShowSecondLayer(ConsentViewCallback callback);

    // The answers, on the main thread.
    void OnResponseReceived(const std::string& json);
    void OnResponseFailed(const std::string& message);

private:
    engine::AndroidJavaObject PluginInstance(ConsentViewCallback callback);
    ConsentViewCallback showCallback;
};

class AndroidUsercentricsNativeProxyWrapper : public UsercentricsNativeProxyWrapper {
public:
    AndroidUsercentricsNativeProxyWrapper();
    void ShowFirstLayerIfNeeded(ConsentViewCallback callback) override;
    void ShowSecondLayer(ConsentViewCallback callback) override;

private:
    std::shared_ptr<AndroidUsercentricsNativeProxy> nativeProxy;
};

class UsercentricsConsentView : public IConsentView {
public:
    ConsentType SupportedConsentTypes() const override { return ConsentType::Legal; }
    engine::Task<ConsentViewResult> Show() override;
    engine::Task<ConsentViewResult> ShowLegalConsentManagement() override;

private:
    engine::Task<ConsentViewResult> Ask(const char* operation, const char* busyError, bool secondLayer);
    UsercentricsNativeProxyWrapper& NativeProxy();

    std::shared_ptr<UsercentricsNativeProxyWrapper> lazyNativeProxy;
    std::optional<engine::TaskCompletionSource<ConsentViewResult>> taskCompletionSource;
};

}  // namespace Velloran::Privacy
