// Deep links: AppLink reads a link (host, text as received, raw query and the query's pairs as a
// property tree); the app-links service raises AppOpenedWithAppLink when the app was launched by
// a link or brought back by one. AndroidAppLinksService reads the Android view intent through the
// platform bridge; a link arriving while the app runs reaches subscribers on the main thread
// through the host service. Main thread; the service is created by the core.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "framework/config/PropertyTree.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran {

enum class AppOpenTrigger { Launch = 0, BackFromBackground = 1 };

class IAppLink {
public:
    virtual ~IAppLink() = default;
    virtual const std::string& Domain() const = 0;
    virtual const std::string& FullPath() const = 0;
    virtual const std::string& RawQuery() const = 0;
    virtual std::shared_ptr<PropertyTree> ParsedQuery() const = 0;
};

class AppLink : public IAppLink {
public:
    explicit AppLink(std::string uri);

    const std::string& Domain() const override { return domain_; }
    const std::string& FullPath() const override { return fullPath_; }
    const std::string& RawQuery() const override { return rawQuery_; }
    std::shared_ptr<PropertyTree> ParsedQuery() const override { return parsedQuery_; }
    // False when the text is not an absolute address (the link then has no host and no query).
    bool IsValid() const { return valid_; }

private:
    std::string domain_;
    std::string fullPath_;
    std::string rawQuery_;
    std::shared_ptr<PropertyTree> parsedQuery_ = std::make_shared<PropertyTree>();
    bool valid_ = false;
};

class IAppLinksService : public virtual ICoreServiceBase {
public:
    virtual HandlerId AddAppOpenedWithAppLink(
        std::function<void(std::shared_ptr<IAppLink>, AppOpenTrigger)> handler) = 0;
    virtual void RemoveAppOpenedWithAppLink(HandlerId id) = 0;
    virtual std::shared_ptr<IAppLink> AppLink() const = 0;
};

class AppLinksService : public CoreService, public IAppLinksService {
public:
    HandlerId AddAppOpenedWithAppLink(
        std::function<void(std::shared_ptr<IAppLink>, AppOpenTrigger)> handler) override {
        return appOpenedWithAppLink_.Add(std::move(handler));
    }
    void RemoveAppOpenedWithAppLink(HandlerId id) override { appOpenedWithAppLink_.Remove(id); }
    std::shared_ptr<IAppLink> AppLink() const override { return appLink_; }

    void DecodeUniversalLink(const std::string& universalLink);
    void OnLaunchAfterAppLink();
    void OnOpenFromBackgroundWithAppLink();

private:
    MulticastEvent<std::shared_ptr<IAppLink>, AppOpenTrigger> appOpenedWithAppLink_;
    std::shared_ptr<IAppLink> appLink_;
};

class AndroidAppLinksService : public AppLinksService {
public:
    static constexpr const char* IntentActionView = "android.intent.action.VIEW";
    static constexpr const char* PlayerClass = "com.velloran.engine.EnginePlayer";
    static constexpr const char* ListenerInterface = "com.fernwick.AppLinksEventListener";

    // The listener's callback: a new intent reached the activity (any thread).
    static void OnNewIntentReceived();

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    // Reads the current intent; true when it carried a link (now in AppLink()).
    bool GetAppLinkFromIntent();
    static void HandleNewIntent();

    static std::atomic<AndroidAppLinksService*> appLinksService;
    std::shared_ptr<void> listener_;
};

}  // namespace Velloran
