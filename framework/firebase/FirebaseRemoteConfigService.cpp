/*
 * Finds the SDK wrappers by registered type and puts the remote-configuration one behind a
 * framework service. Each static accessor creates its wrapper on first use and hands out the same
 * object from then on. The service takes that object in its constructor and forwards every call to
 * it, so flags, values and handlers live in the wrapper and not in the service.
 */
#include "framework/firebase/FirebaseWrappers.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(IFirebaseRemoteConfigService, "Velloran.IFirebaseRemoteConfigService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}
VELLORAN_REGISTER(FirebaseRemoteConfigService, "Velloran.FirebaseRemoteConfigService", CoreService,
                  IFirebaseRemoteConfigService) {}

namespace {

const LogChannel kFirebaseRemoteConfigServiceLog("Velloran.FirebaseWrappers");

// The first registered implementation of I, made once and kept for the process.
template <class I>
std::shared_ptr<I> FirstImplementation(const char* missing) {
    const engine::TypeInfo* base = ReflectionUtility::TypeOf<I>();
    // An interface without type information skips the search and ends in the same exception as one
    // without implementations.
    if (base) {
        for (const engine::TypeInfo* type : ReflectionUtility::GetInheritingTypes(*base)) {
            // A type that yields no instance is passed over, so the order of the returned types
            // decides only among those that can be created.
            if (auto made = ReflectionUtility::CreateInstanceAs<I>(type)) {
                kFirebaseRemoteConfigServiceLog.InfoFormat("Created: {0}", type->fullName);
                return made;
            }
        }
    }
    throw InvalidOperationException(missing);
}

}  // namespace

std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
    // A local static is initialised once even with concurrent first calls. If the search throws,
    // it stays uninitialised and the next call searches again.
    static const std::shared_ptr<IFirebaseRemoteConfig> wrapper =
        FirstImplementation<IFirebaseRemoteConfig>("No Firebase Remote Config implementation found.");
    return wrapper;
}

std::shared_ptr<IFirebase> FirebaseWrapper::Firebase() {
    static const std::shared_ptr<IFirebase> wrapper =
        FirstImplementation<IFirebase>("No Firebase implementation found.");
    return wrapper;
}

// With no implementation the exception leaves the constructor and no service exists; otherwise
// wrapper_ is set, which is why the methods below do not test it.
FirebaseRemoteConfigService::FirebaseRemoteConfigService()
    : wrapper_(FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()) {}

// The handler is stored in the process-wide wrapper and outlives this service, so whoever adds one
// must remove it by id before anything it captures dies.
HandlerId FirebaseRemoteConfigService::AddFirebaseRemoteConfigInitializedSuccessful(
    std::function<void()> handler) {
    return wrapper_->AddFirebaseRemoteConfigInitializedSuccessful(std::move(handler));
}
void FirebaseRemoteConfigService::RemoveFirebaseRemoteConfigInitializedSuccessful(HandlerId id) {
    wrapper_->RemoveFirebaseRemoteConfigInitializedSuccessful(id);
}
HandlerId FirebaseRemoteConfigService::AddRemoteConfigLoadingSucceeded(
    std::function<void(const RemoteConfigMap&)> handler) {
    return wrapper_->AddRemoteConfigLoadingSucceeded(std::move(handler));
}
void FirebaseRemoteConfigService::RemoveRemoteConfigLoadingSucceeded(HandlerId id) {
    wrapper_->RemoveRemoteConfigLoadingSucceeded(id);
}
HandlerId FirebaseRemoteConfigService::AddRemoteConfigLoadingFailed(std::function<void()> handler) {
    return wrapper_->AddRemoteConfigLoadingFailed(std::move(handler));
}
void FirebaseRemoteConfigService::RemoveRemoteConfigLoadingFailed(HandlerId id) {
    wrapper_->RemoveRemoteConfigLoadingFailed(id);
}
bool FirebaseRemoteConfigService::IsRemoteConfigInitialized() const {
    return wrapper_->IsRemoteConfigInitialized();
}
bool FirebaseRemoteConfigService::IsRemoteConfigLoaded() const {
    return wrapper_->IsRemoteConfigLoaded();
}
// Returns a copy of the whole map, so a caller reading several keys should fetch it once and keep
// it.
RemoteConfigMap FirebaseRemoteConfigService::RemoteConfig() const {
    return wrapper_->RemoteConfig();
}
void FirebaseRemoteConfigService::FetchRemoteConfig() {
    wrapper_->FetchRemoteConfig();
}
void FirebaseRemoteConfigService::OnInitialize() {
    // Returns before the plug-in has answered; wait for the initialised event or check
    // IsRemoteConfigInitialized before relying on it.
    wrapper_->Initialize();
}
void FirebaseRemoteConfigService::OnDeinitialize() {
    wrapper_->Deinitialize();
}

}  // namespace Velloran
