// CoreInitializer: the driver behind the Core facade. It loads the configuration, creates the
// remote-config handler and the services, orders the services by their declared required and
// initialise-after services (topological sort, cycles fatal) and initialises them one by one,
// waiting for asynchronous ones. One CoreServiceInitializer handles each service.
// Main thread; owned by the facade.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/core/Core.h"
#include "framework/core/CoreService.h"

namespace Velloran {

class Config;
class PropertyTree;
class ServicesFacadeConfigNode;

// A declared type name and what it resolves to (nullptr when the program has no such type).
struct DeclaredType {
    std::string name;
    const engine::TypeInfo* type = nullptr;
};

class CoreServiceInitializer {
public:
    virtual ~CoreServiceInitializer() = default;

    virtual const engine::TypeInfo* ServiceType() const = 0;
    virtual const engine::TypeInfo* ServiceIdentifyingType() const = 0;
    virtual void Initialize(std::function<void(bool)> callback);
    virtual void CreateServiceInstance();
    virtual void ClearServiceInstance();
    void Deinitialize(std::function<void()> callback);

    // Reads the declarations of the service type (requirements, failure configuration).
    void ReadDeclarations();
    // True when this service's type is T, its identifying type is T, or (for an obsolete T) T
    // and the identifying type derive one from the other.
    bool Matches(const engine::TypeInfo* type) const;
    bool FailCoreInitializationOnServiceInitializationFail() const;
    std::string Name() const;

    std::function<void(bool)> initializationCallback;
    std::function<void()> deinitializationCallback;
    std::shared_ptr<ICoreServiceBase> ServiceInstance;
    std::optional<std::type_index> CorePropertyInfo;
    std::optional<std::vector<DeclaredType>> RequiredServices;
    std::optional<std::vector<DeclaredType>> InitializeAfterServices;
    bool IsServiceInitialized = false;
    std::shared_ptr<IAsyncCoreService> AsyncService;

private:
    std::vector<HandlerId> asyncSubscriptions_;
};

class TypeCoreServiceInitializer : public CoreServiceInitializer {
public:
    explicit TypeCoreServiceInitializer(const engine::TypeInfo* serviceClass);
    const engine::TypeInfo* ServiceType() const override { return serviceType_; }
    const engine::TypeInfo* ServiceIdentifyingType() const override { return identifyingType_; }

private:
    const engine::TypeInfo* serviceType_;
    const engine::TypeInfo* identifyingType_;
};

class TypeConfigurableCoreServiceInitializer : public CoreServiceInitializer {
public:
    TypeConfigurableCoreServiceInitializer(const engine::TypeInfo* serviceInterface,
                                           std::shared_ptr<Config> config);
    const engine::TypeInfo* ServiceType() const override { return serviceType_; }
    const engine::TypeInfo* ServiceIdentifyingType() const override { return interface_; }
    // Resolves the implementation from the configuration (or the declared default).
    void Prepare();

private:
    const engine::TypeInfo* interface_;
    std::shared_ptr<Config> config_;
    const engine::TypeInfo* serviceType_ = nullptr;
};

class CoreInitializer {
public:
    // Throws ArgumentException("coreClassType") without a class.
    explicit CoreInitializer(const CoreClassInfo* coreClass);

    void Initialize(std::function<void(bool)> callback);
    void Deinitialize(std::function<void()> callback);
    // Loads the configuration when it is not loaded yet.
    void LoadLocalConfig();
    // Forgets the configuration and the cached nodes.
    void ResetConfig();

    bool IsInitialized() const { return isInitialized_; }
    bool IsInitializing() const { return isInitializing_; }
    bool IsDeinitializing() const { return isDeinitializing_; }
    const std::shared_ptr<Velloran::Config>& Config() const { return config_; }
    std::shared_ptr<ServicesFacadeConfigNode> FacadeConfigNode();
    const std::vector<std::shared_ptr<CoreServiceInitializer>>& ServiceInitializers() const {
        return services_;
    }
    const std::shared_ptr<IRemoteConfigHandler>& RemoteConfigHandler() const { return remoteConfigHandler_; }

    void set_ServiceTypeSource(Core::ServiceTypeSource source) { typeSource_ = std::move(source); }

private:
    void InitializeServices();
    bool BuildServiceList();
    std::vector<std::shared_ptr<CoreServiceInitializer>> DependenciesOf(const CoreServiceInitializer& service,
                                                                        bool& checkFailed) const;
    void InitializeNext();
    void OnServiceResult(size_t index, bool result);
    void FinishInitialization(bool result);
    void DeinitializeFrom(size_t remaining);
    void FinishDeinitialization();

    const CoreClassInfo* coreClass_;
    std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler_;
    std::vector<std::shared_ptr<CoreServiceInitializer>> services_;
    std::function<void(bool)> initializationCallback_;
    std::function<void()> deinitializationCallback_;
    size_t index_ = 0;
    std::shared_ptr<ServicesFacadeConfigNode> facadeNode_;
    bool isInitialized_ = false;
    bool isInitializing_ = false;
    bool isDeinitializing_ = false;
    std::shared_ptr<Velloran::Config> config_;
    std::vector<const engine::TypeInfo*> defaultDependencies_;
    Core::ServiceTypeSource typeSource_;
    uint64_t generation_ = 0;  // bumps on every start, so late answers of a stopped start are dropped
};

}  // namespace Velloran
