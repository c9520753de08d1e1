#include "framework/core/Core.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/assets/IAssetsService.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/BuiltInServices.h"
#include "framework/core/CoreConfigNodes.h"
#include "framework/core/CoreInitializer.h"
#include "framework/host/IHostService.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(ServicesFacadeConfigNode, "Velloran.ServicesFacadeConfigNode", ConfigNode) {
    type.Field("initializeCoreAutomatically", &ServicesFacadeConfigNode::initializeCoreAutomatically)
        .Field("remoteConfigHandlerTypeName", &ServicesFacadeConfigNode::remoteConfigHandlerTypeName)
        .Field("waitForRemoteConfig", &ServicesFacadeConfigNode::waitForRemoteConfig)
        .Field("servicesConfig", &ServicesFacadeConfigNode::servicesConfig)
        .Field("ignoredInitializationFailureTypes",
               &ServicesFacadeConfigNode::ignoredInitializationFailureTypes);
}
VELLORAN_REGISTER(DiagnosticsConfig, "Velloran.DiagnosticsConfig", ConfigNode) {
    type.Field("throwExceptions", &DiagnosticsConfig::throwExceptions);
}

namespace {

const LogChannel kCoreLog("Velloran.Core");

struct CoreState {
    std::map<std::type_index, std::shared_ptr<ICoreServiceBase>> slots;
    std::shared_ptr<Velloran::Config> config;
    std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler;
    bool isDeinitializing = false;
    engine::Scene* coreScene = nullptr;
    Core::ServiceTypeSource typeSource;
    MulticastEvent<> InitializationStarted;
    MulticastEvent<> Initialized;
    MulticastEvent<> InitializationFailed;
    MulticastEvent<> DeinitializationStarted;
    MulticastEvent<> Deinitialized;
};

// Never destroyed: services and handlers still unsubscribe from it while the process ends.
CoreState& State() {
    static CoreState* state = new CoreState();
    return *state;
}

template <class T>
std::shared_ptr<T> Slot() {
    auto& slots = State().slots;
    auto it = slots.find(std::type_index(typeid(T)));
    return it == slots.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

bool SceneUsable(engine::Scene* scene) {
    if (!scene) return false;
    for (engine::Scene* loaded : {engine::SceneManager::GetSceneByName("Core")})
        if (loaded == scene) return scene->isLoaded();
    return false;
}

}  // namespace

const CoreClassInfo& Core::ClassInfo() {
    static const CoreClassInfo info = [] {
        CoreClassInfo c;
        c.fullName = "Velloran.Core";
        c.serviceSlots = {typeid(IDataService),    typeid(IHostService),  typeid(IActivityService),
                          typeid(IStateService),   typeid(IInputService), typeid(IAssetsService),
                          typeid(IAdvertsService), typeid(IAudioService), typeid(ILocalizationService),
                          typeid(IPluginsService), typeid(IUIService),    typeid(ILoggerConfiguratorService)};
        c.setSlot = [](std::type_index type, std::shared_ptr<ICoreServiceBase> service) {
            if (service)
                State().slots[type] = std::move(service);
            else
                State().slots.erase(type);
        };
        c.setConfig = [](std::shared_ptr<Velloran::Config> config) { State().config = std::move(config); };
        c.getConfig = [] { return State().config; };
        c.setRemoteConfigHandler = [](std::shared_ptr<IRemoteConfigHandler> handler) {
            State().remoteConfigHandler = std::move(handler);
        };
        return c;
    }();
    return info;
}

CoreInitializer& Core::Initializer() {
    static CoreInitializer* initializer = new CoreInitializer(&ClassInfo());
    return *initializer;
}

void Core::RuntimeInitializeOnLoad() {
    CoreInitializer& initializer = Initializer();
    try {
        initializer.LoadLocalConfig();
    } catch (const std::exception& e) {
        kCoreLog.ErrorFormat("Could not load the configuration: {0}", e.what());
        return;
    }
    if (auto node = initializer.FacadeConfigNode(); node && node->initializeCoreAutomatically) Initialize();
}

void Core::Initialize() {
    Initialize(nullptr);
}

void Core::Initialize(std::function<void(bool)> callback) {
    CoreInitializer& initializer = Initializer();
    if (initializer.IsInitialized() || initializer.IsInitializing()) return;
    State().InitializationStarted.Invoke();
    try {
        initializer.LoadLocalConfig();
        initializer.Initialize([callback = std::move(callback)](bool success) {
            if (success) {
                if (auto state = StateService()) state->StartUp();
                State().Initialized.Invoke();
            } else {
                State().InitializationFailed.Invoke();
            }
            if (callback) callback(success);
        });
    } catch (const std::exception& e) {
        // A start that cannot even begin (configuration, remote-config handler) ends as failed.
        kCoreLog.ErrorFormat("Core initialization failed:\n{0}", e.what());
        State().InitializationFailed.Invoke();
        if (callback) callback(false);
    }
}

void Core::Deinitialize(std::function<void()> callback) {
    CoreInitializer& initializer = Initializer();
    if (!initializer.IsInitialized() || initializer.IsDeinitializing()) {
        initializer.Deinitialize(std::move(callback));  // warns and calls back
        return;
    }
    State().DeinitializationStarted.Invoke();
    State().isDeinitializing = true;
    auto finish = [callback = std::move(callback)] {
        if (engine::Scene* scene = State().coreScene; SceneUsable(scene))
            for (engine::GameObject* root : scene->GetRootGameObjects())
                engine::Object::DestroyImmediate(root);
        Initializer().Deinitialize([callback] {
            State().isDeinitializing = false;
            State().Deinitialized.Invoke();
            if (callback) callback();
        });
    };
    if (auto state = StateService())
        state->ShutDown(finish);
    else
        finish();
}

bool Core::IsInitialized() {
    return Initializer().IsInitialized();
}
bool Core::IsInitializing() {
    return Initializer().IsInitializing();
}
bool Core::IsDeinitializing() {
    return State().isDeinitializing;
}

std::shared_ptr<Velloran::Config> Core::Config() {
    return State().config;
}

engine::Scene* Core::CoreScene() {
    CoreState& state = State();
    if (!SceneUsable(state.coreScene)) state.coreScene = engine::SceneManager::CreateScene("Core");
    return state.coreScene;
}

std::vector<std::shared_ptr<ICoreServiceBase>> Core::Services() {
    std::vector<std::shared_ptr<ICoreServiceBase>> out;
    for (const auto& s : Initializer().ServiceInitializers())
        if (s->ServiceInstance) out.push_back(s->ServiceInstance);
    return out;
}

std::shared_ptr<IDataService> Core::DataService() {
    return Slot<IDataService>();
}
std::shared_ptr<IHostService> Core::HostService() {
    return Slot<IHostService>();
}
std::shared_ptr<IActivityService> Core::ActivityService() {
    return Slot<IActivityService>();
}
std::shared_ptr<IStateService> Core::StateService() {
    return Slot<IStateService>();
}
std::shared_ptr<IInputService> Core::InputService() {
    return Slot<IInputService>();
}
std::shared_ptr<IAssetsService> Core::AssetsService() {
    return Slot<IAssetsService>();
}
std::shared_ptr<IAdvertsService> Core::AdvertsService() {
    return Slot<IAdvertsService>();
}
std::shared_ptr<IAudioService> Core::AudioService() {
    return Slot<IAudioService>();
}
std::shared_ptr<ILocalizationService> Core::LocalizationService() {
    return Slot<ILocalizationService>();
}
std::shared_ptr<IPluginsService> Core::PluginsService() {
    return Slot<IPluginsService>();
}
std::shared_ptr<IUIService> Core::UIService() {
    return Slot<IUIService>();
}
std::shared_ptr<ILoggerConfiguratorService> Core::LoggerConfiguratorService() {
    return Slot<ILoggerConfiguratorService>();
}
std::shared_ptr<IRemoteConfigHandler> Core::RemoteConfigHandler() {
    return State().remoteConfigHandler;
}

HandlerId Core::AddInitializationStartedCallback(std::function<void()> c) {
    return State().InitializationStarted.Add(std::move(c));
}
void Core::RemoveInitializationStartedCallback(HandlerId id) {
    State().InitializationStarted.Remove(id);
}
HandlerId Core::AddInitializedCallback(std::function<void()> c) {
    return State().Initialized.Add(std::move(c));
}
void Core::RemoveInitializedCallback(HandlerId id) {
    State().Initialized.Remove(id);
}
HandlerId Core::AddInitializationFailedCallback(std::function<void()> c) {
    return State().InitializationFailed.Add(std::move(c));
}
void Core::RemoveInitializationFailedCallback(HandlerId id) {
    State().InitializationFailed.Remove(id);
}
HandlerId Core::AddDeinitializationStartedCallback(std::function<void()> c) {
    return State().DeinitializationStarted.Add(std::move(c));
}
void Core::RemoveDeinitializationStartedCallback(HandlerId id) {
    State().DeinitializationStarted.Remove(id);
}
HandlerId Core::AddDeinitializedCallback(std::function<void()> c) {
    return State().Deinitialized.Add(std::move(c));
}
void Core::RemoveDeinitializedCallback(HandlerId id) {
    State().Deinitialized.Remove(id);
}

void Core::WhenInitialized(std::function<void()> action) {
    if (!action) return;
    if (IsInitialized()) {
        action();
        return;
    }
    auto id = std::make_shared<HandlerId>(0);
    *id = AddInitializedCallback([id, action = std::move(action)] {
        RemoveInitializedCallback(*id);
        action();
    });
}

void Core::SetServiceTypeSource(ServiceTypeSource source) {
    State().typeSource = source;
    Initializer().set_ServiceTypeSource(std::move(source));
}

std::vector<const engine::TypeInfo*> Core::ScanServiceTypes() {
    const engine::TypeInfo* base = ReflectionUtility::TypeOf<ICoreServiceBase>();
    if (!base) return {};
    return ReflectionUtility::GetInheritingTypes(*base, false, true);
}

}  // namespace Velloran
