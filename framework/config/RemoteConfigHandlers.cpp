/*
 * Fetches a configuration patch from Firebase Remote Config and hands it to ConfigTools, then
 * tells the caller it is done. Initialize reads the settings and reaches FetchStep at once, after
 * the wrapper is ready, or after the core is initialized. Success and failure both end in Finish,
 * so a waiting caller can go on either way. The handler ids track live subscriptions, with 0 for
 * none, and must be released before the handler goes because most callbacks hold a bare this. The
 * plugins handler only registers for core initialization and reports completion immediately.
 */
#include "framework/config/RemoteConfigHandlers.h"

#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/BuiltInServices.h"
#include "framework/core/Core.h"
#include "framework/core/CoreConfigNodes.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(FirebaseRemoteConfigConfigNode, "Velloran.FirebaseRemoteConfigConfigNode", ConfigNode) {
    type.Field("coreDiffKey", &FirebaseRemoteConfigConfigNode::coreDiffKey);
}
VELLORAN_REGISTER(PluginsRemoteHandlerConfig, "Velloran.PluginsRemoteHandlerConfig", ConfigNode) {
    type.Field("coreDiffKey", &PluginsRemoteHandlerConfig::coreDiffKey);
}
// The quoted name is what the configuration gives to choose this handler, so changing it breaks
// configurations that use it.
VELLORAN_REGISTER(FirebaseRemoteConfigHandler, "Velloran.FirebaseRemoteConfigHandler", IRemoteConfigHandler) {
}
VELLORAN_REGISTER(PluginsRemoteConfigHandler, "Velloran.PluginsRemoteConfigHandler", IRemoteConfigHandler) {}

namespace {
const LogChannel kRemoteConfigHandlersLog("Velloran.FirebaseRemoteConfigHandler");
constexpr const char* kEmptyKey =
    "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";

// A handler may run before the core has its configuration, so the loaded document serves as the
// fallback.
std::shared_ptr<Config> CurrentConfig() {
    auto config = Core::Config();
    return config ? config : ConfigTools::LoadConfig();
}
}  // namespace

// Both wrappers are held by shared pointer, so the remote one still exists when the destructor
// unsubscribes.
FirebaseRemoteConfigHandler::FirebaseRemoteConfigHandler()
    : firebase_(FirebaseWrapper::Firebase()),
      remoteConfig_(FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()) {}

FirebaseRemoteConfigHandler::~FirebaseRemoteConfigHandler() {
    *alive_ = false;
    Unsubscribe();
}

// Stores the callback, then picks the route to the fetch. Only the waiting route starts the
// wrappers itself; the other one fetches once the core is initialized.
void FirebaseRemoteConfigHandler::Initialize(std::function<void()> onFinished) {
    onFinished_ = std::move(onFinished);
    auto config = CurrentConfig();
    coreDiffKey_ = config->GetConfigNode<FirebaseRemoteConfigConfigNode>()->coreDiffKey;
    const bool waiting = config->GetConfigNode<ServicesFacadeConfigNode>()->waitForRemoteConfig;
    if (coreDiffKey_.empty()) {
        // A core set to wait could never get its patch without a key, so this throws and
        // onFinished is not called. Without waiting, the same case is a warning and the start goes
        // on unpatched.
        if (waiting) throw InvalidOperationException(kEmptyKey);
        kRemoteConfigHandlersLog.Warning(kEmptyKey);
        Finish();
        return;
    }
    if (waiting) {
        kRemoteConfigHandlersLog.Info("Waiting for config.");
        firebase_->Initialize();
        if (remoteConfig_->IsRemoteConfigInitialized()) {
            FetchStep();
            return;
        }
        // Subscribing comes before Initialize, so a success raised during that call is not missed.
        wrapperInitialized_ =
            remoteConfig_->AddFirebaseRemoteConfigInitializedSuccessful([this] { FetchStep(); });
        remoteConfig_->Initialize();
        return;
    }
    if (Core::IsInitialized()) {
        FetchStep();
        return;
    }
    // The lambda owns a share of the flag, which therefore outlives the handler. The destructor
    // sets it to false, so a late call returns without touching this.
    coreInitialized_ = Core::AddInitializedCallback([this, alive = alive_] {
        if (*alive) FetchStep();
    });
}

// Drops the subscriptions that led here, so that one start signal gives one fetch, and replaces
// earlier result handlers so that a repeated call does not handle a result twice.
void FirebaseRemoteConfigHandler::FetchStep() {
    Core::RemoveInitializedCallback(coreInitialized_);
    remoteConfig_->RemoveFirebaseRemoteConfigInitializedSuccessful(wrapperInitialized_);
    coreInitialized_ = wrapperInitialized_ = 0;
    remoteConfig_->RemoveRemoteConfigLoadingSucceeded(succeeded_);
    remoteConfig_->RemoveRemoteConfigLoadingFailed(failed_);
    succeeded_ = remoteConfig_->AddRemoteConfigLoadingSucceeded(
        [this](const RemoteConfigMap& values) { OnLoadingSucceeded(values); });
    failed_ = remoteConfig_->AddRemoteConfigLoadingFailed([this] { OnLoadingFailed(); });
    kRemoteConfigHandlersLog.Info("Fetching remote config.");
    // The result handlers must be in place by now, since the outcome arrives only through them.
    remoteConfig_->FetchRemoteConfig();
}

void FirebaseRemoteConfigHandler::OnLoadingSucceeded(const RemoteConfigMap& values) {
    // Both handlers go whichever outcome came, so a later fetch made by other code does not apply
    // a patch again through this one.
    remoteConfig_->RemoveRemoteConfigLoadingSucceeded(succeeded_);
    remoteConfig_->RemoveRemoteConfigLoadingFailed(failed_);
    succeeded_ = failed_ = 0;
    auto it = values.find(coreDiffKey_);
    if (it != values.end()) {
        // The patch is applied before Finish, so a waiting core continues with the patched
        // configuration.
        ApplyPatchFromRemoteConfig(it->second);
        kRemoteConfigHandlersLog.Info("Core Config patched with remote diff from Firebase Remote Config.");
    } else {
        kRemoteConfigHandlersLog.Warning("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: " +
                     coreDiffKey_);
    }
    Finish();
}

// Leaves the configuration as it is and still calls Finish, so a failed download does not hold up
// the start.
void FirebaseRemoteConfigHandler::OnLoadingFailed() {
    remoteConfig_->RemoveRemoteConfigLoadingSucceeded(succeeded_);
    remoteConfig_->RemoveRemoteConfigLoadingFailed(failed_);
    succeeded_ = failed_ = 0;
    kRemoteConfigHandlersLog.Error("Downloading Firebase Remote Config failed.");
    Finish();
}

void FirebaseRemoteConfigHandler::ApplyPatchFromRemoteConfig(const std::string& diff) {
    // The true makes the patch permanent: it is saved and reapplied when the configuration is
    // loaded later. An empty value changes nothing, and an already saved patch stays.
    if (!diff.empty()) ConfigTools::ApplyPatch(diff, true);
}

// The callback is taken out of the member before it runs, so it is called at most once and may
// itself call Initialize with a new one. The explicit nullptr is needed because a moved-from
// std::function has an unspecified value.
void FirebaseRemoteConfigHandler::Finish() {
    auto done = std::move(onFinished_);
    onFinished_ = nullptr;
    if (done) done();
}

void FirebaseRemoteConfigHandler::Unsubscribe() {
    Core::RemoveInitializedCallback(coreInitialized_);
    if (remoteConfig_) {
        remoteConfig_->RemoveFirebaseRemoteConfigInitializedSuccessful(wrapperInitialized_);
        remoteConfig_->RemoveRemoteConfigLoadingSucceeded(succeeded_);
        remoteConfig_->RemoveRemoteConfigLoadingFailed(failed_);
    }
    coreInitialized_ = wrapperInitialized_ = succeeded_ = failed_ = 0;
}

// A pending onFinished is dropped without being called; only onDone runs, before this method
// returns.
void FirebaseRemoteConfigHandler::Deinitialize(std::function<void()> onDone) {
    Unsubscribe();
    onFinished_ = nullptr;
    if (onDone) onDone();
}

// The registered callback captures a bare this, so it must not outlive the handler.
PluginsRemoteConfigHandler::~PluginsRemoteConfigHandler() {
    Core::RemoveInitializedCallback(coreInitialized_);
}

void PluginsRemoteConfigHandler::Initialize(std::function<void()> onFinished) {
    coreDiffKey_ = CurrentConfig()->GetConfigNode<PluginsRemoteHandlerConfig>()->coreDiffKey;
    if (!coreDiffKey_.empty()) {
        coreInitialized_ = Core::AddInitializedCallback([this] {
            // Removes its own registration, so it runs for one core initialization only.
            Core::RemoveInitializedCallback(coreInitialized_);
            coreInitialized_ = 0;
            // The remote values would come from the plugins service; without one there is no patch.
            if (!Core::PluginsService()) return;
        });
    }
    // Called right away and not from the callback above, in line with IsAwaitable being false: the
    // core does not wait for this handler.
    if (onFinished) onFinished();
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> onDone) {
    Core::RemoveInitializedCallback(coreInitialized_);
    coreInitialized_ = 0;
    if (onDone) onDone();
}

}  // namespace Velloran
