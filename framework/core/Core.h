// Core: the framework's static facade. It starts by itself when the app has loaded (when the
// "servicesFacade" node allows it), reads the configuration, creates every framework service
// (the registered service classes, plus one implementation per configurable built-in interface)
// and initialises them one after another in the order their declared requirements give.
// Services are reached with Core::GetService<T>(). Main thread; all state lives for the process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace engine {
class Scene;
}

namespace Velloran {

class Config;
class IHostService;
class IAssetsService;
class IDataService;
class IActivityService;
class IStateService;
class IInputService;
class IAdvertsService;
class IAudioService;
class ILocalizationService;
class IPluginsService;
class IUIService;
class ILoggerConfiguratorService;
class CoreInitializer;
class CoreServiceInitializer;

// What the initializer needs of a facade class: its name, its service slots and its
// configuration and remote-config handler properties.
struct CoreClassInfo {
    std::string fullName;
    std::vector<std::type_index> serviceSlots;
    std::function<void(std::type_index, std::shared_ptr<ICoreServiceBase>)> setSlot;
    std::function<void(std::shared_ptr<Config>)> setConfig;  // empty: the class has no configuration property
    std::function<std::shared_ptr<Config>()> getConfig;
    std::function<void(std::shared_ptr<IRemoteConfigHandler>)> setRemoteConfigHandler;  // empty: none
};

class Core {
public:
    static void RuntimeInitializeOnLoad();

    static void Initialize();
    static void Initialize(std::function<void(bool)> callback);
    static void Deinitialize(std::function<void()> callback);
    static bool IsInitialized();
    static bool IsInitializing();
    static bool IsDeinitializing();

    // The first service in initialisation order that is a T; nullptr when none (or not yet made).
    template <class T>
    static std::shared_ptr<T> GetService() {
        for (const auto& service : Services())
            if (auto typed = std::dynamic_pointer_cast<T>(service)) return typed;
        return nullptr;
    }

    static std::shared_ptr<Velloran::Config> Config();
    static engine::Scene* CoreScene();

    static std::shared_ptr<IDataService> DataService();
    static std::shared_ptr<IHostService> HostService();
    static std::shared_ptr<IActivityService> ActivityService();
    static std::shared_ptr<IStateService> StateService();
    static std::shared_ptr<IInputService> InputService();
    static std::shared_ptr<IAssetsService> AssetsService();
    static std::shared_ptr<IAdvertsService> AdvertsService();
    static std::shared_ptr<IAudioService> AudioService();
    static std::shared_ptr<ILocalizationService> LocalizationService();
    static std::shared_ptr<IPluginsService> PluginsService();
    static std::shared_ptr<IUIService> UIService();
    static std::shared_ptr<ILoggerConfiguratorService> LoggerConfiguratorService();
    static std::shared_ptr<IRemoteConfigHandler> RemoteConfigHandler();

    static HandlerId AddInitializationStartedCallback(std::function<void()> callback);
    static void RemoveInitializationStartedCallback(HandlerId id);
    static HandlerId AddInitializedCallback(std::function<void()> callback);
    static void RemoveInitializedCallback(HandlerId id);
    static HandlerId AddInitializationFailedCallback(std::function<void()> callback);
    static void RemoveInitializationFailedCallback(HandlerId id);
    static HandlerId AddDeinitializationStartedCallback(std::function<void()> callback);
    static void RemoveDeinitializationStartedCallback(HandlerId id);
    static HandlerId AddDeinitializedCallback(std::function<void()> callback);
    static void RemoveDeinitializedCallback(HandlerId id);

    // Runs `action` now when the core is initialised, else once when it becomes so.
    static void WhenInitialized(std::function<void()> action);

    // The service classes the start-up scans (default: every registered type implementing
    // ICoreServiceBase). Tests and tools may run the core over a chosen set.
    using ServiceTypeSource = std::function<std::vector<const engine::TypeInfo*>()>;
    static void SetServiceTypeSource(ServiceTypeSource source);
    static std::vector<const engine::TypeInfo*> ScanServiceTypes();

    static const CoreClassInfo& ClassInfo();
    static CoreInitializer& Initializer();

private:
    static std::vector<std::shared_ptr<ICoreServiceBase>> Services();
};

}  // namespace Velloran
