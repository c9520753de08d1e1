/*
 * Lets callers share one pending native fetch and completes it when the platform answers.
 * GetAdvertisingIdInfoAsync creates the completion source and calls FetchAdvertisingIdInfo; on
 * Android the answer returns through a proxy, is queued to the main thread and ends in
 * OnAdvertisingIdInfoReceived. That method applies the consent rule, updates the cache, raises the
 * event and resolves the task, in that order. The request state has no lock, so it must stay on
 * the main thread.
 */
#include "framework/advertisingid/AdvertisingIdService.h"

#include <random>

#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/Redaction.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran::AdvertisingId {

using Privacy::ConsentStatus;

VELLORAN_REGISTER(AdvertisingIdConfigNode, "Velloran.AdvertisingId.AdvertisingIdConfigNode", ConfigNode) {
    type.Field("maskAdvertisingIdConsentValueWhenNotRequired",
               &AdvertisingIdConfigNode::maskAdvertisingIdConsentValueWhenNotRequired)
        .Field("editorAdvertisingIdConsentStatus", &AdvertisingIdConfigNode::editorAdvertisingIdConsentStatus)
        .Field("editorAdvertisingId", &AdvertisingIdConfigNode::editorAdvertisingId);
}
VELLORAN_REGISTER(IAdvertisingIdService, "Velloran.AdvertisingId.IAdvertisingIdService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(AdvertisingIdService, "Velloran.AdvertisingId.AdvertisingIdService", CoreService,
                  IAdvertisingIdService) {}
VELLORAN_REGISTER(AndroidAdvertisingIdService, "Velloran.AdvertisingId.AndroidAdvertisingIdService",
                  AdvertisingIdService) {}

namespace {

const LogChannel kAdvertisingIdServiceLog("Velloran.AdvertisingId.AdvertisingIdService");

// A random identifier in the advertising identifier's form (a version 4 GUID).
std::string NewGuidText() {
    std::random_device source;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : out) {
        // The digits written here are never 'x' or 'y', so the next test cannot hit a character
        // that was just replaced.
        if (c == 'x') c = kHex[nibble(source)];
        // Limits this digit to 8, 9, a or b, as the GUID variant requires: a draw of 14 gives 8 +
        // 2 = 10, which is 'a'.
        if (c == 'y') c = kHex[8 + nibble(source) % 4];
    }
    return out;
}

}  // namespace

// Each node constructed draws its own identifier, so two default nodes do not share one.
AdvertisingIdConfigNode::AdvertisingIdConfigNode() : editorAdvertisingId(NewGuidText()) {}

std::string AdvertisingIdService::ShortName() const {
    const std::string name = ServiceTypeName();
    // Keeps what follows the last dot. For a name without a dot, rfind gives npos, and npos + 1
    // wraps to 0, so the whole name is returned.
    return name.substr(name.rfind('.') + 1);
}

engine::Task<AdvertisingIdInfo> AdvertisingIdService::GetAdvertisingIdInfoAsync() {
    kAdvertisingIdServiceLog.InfoFormat("{0}::GetAdvertisingIdInfo", ShortName());
    if (!awaitingNativeResponse || !taskCompletionSource) {
        awaitingNativeResponse = true;
        taskCompletionSource.emplace();
        // A fetch that answers before it returns resets the member, so the task is taken from this
        // copy and not from the optional.
        const auto pending = *taskCompletionSource;
        try {
            FetchAdvertisingIdInfo();
        } catch (...) {
            // The request state is cleared before the exception is set, so a caller resumed by the
            // failure can start a new fetch. The error reaches callers through the task and is not
            // thrown from here.
            awaitingNativeResponse = false;
            taskCompletionSource.reset();
            pending.SetException(std::current_exception());
        }
        return pending.Task();
    }
    return taskCompletionSource->Task();
}

ConsentStatus AdvertisingIdService::GetCachedConsentStatus() {
    // Reads the cache without starting a fetch, so the result is Unknown until a first answer has
    // arrived.
    return cachedAdvertisingIdInfo ? cachedAdvertisingIdInfo->ConsentStatus : ConsentStatus::Unknown;
}

void AdvertisingIdService::OnAdvertisingIdInfoReceived(AdvertisingIdInfo info) {
    // Without the user's leave, the identifier is never handed on.
    if (info.ConsentStatus != ConsentStatus::Granted) info.Id = ZeroAdvertisingId;
    kAdvertisingIdServiceLog.InfoFormat("{0}::OnAdvertisingIdInfoReceived AdvertisingIdInfo.ConsentStatus: {1} AdvertisingIdInfo.Id: {2}",
                    ShortName(), info.ConsentStatus, MaskForLog(info.Id));
    // Only the status is compared. A first answer or a changed status replaces the cache and
    // raises the event; a second Granted in a row does neither, while the waiting task still gets
    // the new info.
    if (!cachedAdvertisingIdInfo || cachedAdvertisingIdInfo->ConsentStatus != info.ConsentStatus) {
        cachedAdvertisingIdInfo = info;
        ConsentStatusChanged.Invoke(info.ConsentStatus);
    }
    // An answer that arrives with no request in flight has still updated the cache above.
    if (taskCompletionSource) {
        const auto pending = *taskCompletionSource;
        // Cleared before the result is set: a caller that resumes and asks again then starts a new
        // fetch instead of joining the finished one.
        taskCompletionSource.reset();
        awaitingNativeResponse = false;
        pending.SetResult(info);
    }
}

void AndroidAdvertisingIdService::FetchAdvertisingIdInfo() {
    kAdvertisingIdServiceLog.InfoFormat("{0}::FetchAdvertisingIdInfo", ShortName());
    engine::AndroidJavaClass plugin(PluginClass);
    // Each fetch gets its own listener, which keeps no reference to the service and looks it up
    // when the answer comes.
    plugin.CallStatic("fetchAdvertisingIdInfo", std::make_shared<AndroidAdvertisingIdNativeProxy>());
}

AndroidAdvertisingIdNativeProxy::AndroidAdvertisingIdNativeProxy() : AndroidJavaProxy(ListenerInterface) {
    // shared_from_this cannot be used inside a constructor, so it is called when the handler runs.
    // The proxy must therefore be owned by a shared_ptr, as make_shared in the fetch ensures.
    Handle("AdvertisingIdInfoReceived", [this](const engine::AndroidArgs& args) {
        // The plug-in keeps no hold on its listener: the queued call does.
        auto self = std::static_pointer_cast<AndroidAdvertisingIdNativeProxy>(shared_from_this());
        const bool limited = !args.empty() && args[0].AsBool();
        const std::string id = args.size() > 1 ? args[1].AsString() : "";
        const std::string error = args.size() > 2 ? args[2].AsString() : "";
        // The cache and its event belong to the main thread: the plug-in's thread only hands over.
        ThreadUtility::ExecuteOnMainThread(
            [self, limited, id, error] { self->AdvertisingIdInfoReceived(limited, id, error); });
        return engine::AndroidValue();
    });
}

void AndroidAdvertisingIdNativeProxy::AdvertisingIdInfoReceived(bool isLimitAdTrackingEnabled, const std::string& id,
                                                                const std::string& errorMessage) {
    kAdvertisingIdServiceLog.InfoFormat("{0}::AdvertisingIdInfoReceived isLimitAdTrackingEnabled: {1} id: {2} errorMessage: {3}",
                    "AndroidAdvertisingIdNativeProxy", isLimitAdTrackingEnabled, MaskForLog(id), errorMessage);
    // Looked up on delivery, because the service may have gone while the call was queued; the
    // answer is then dropped.
    auto service = std::dynamic_pointer_cast<AdvertisingIdService>(Core::GetService<IAdvertisingIdService>());
    if (!service) return;
    AdvertisingIdInfo info;
    info.IsSupported = true;
    info.ConsentStatus = isLimitAdTrackingEnabled ? ConsentStatus::Denied : ConsentStatus::Granted;
    info.Id = id;
    info.ErrorMessage = errorMessage;
    // The identifier is passed on as received, even when the status is Denied; the receiving
    // method replaces it before logging, caching or handing it out.
    service->OnAdvertisingIdInfoReceived(std::move(info));
}

}  // namespace Velloran::AdvertisingId
