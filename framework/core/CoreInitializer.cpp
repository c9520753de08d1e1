#include "framework/core/CoreInitializer.h"

#include <algorithm>

#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/BuiltInServices.h"
#include "framework/core/CoreConfigNodes.h"
#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ExtensionMethods.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

namespace {

const LogChannel kCoreInitializerLog("Velloran.CoreInitializer");

std::string NameOf(const engine::TypeInfo* type) {
    return type ? type->fullName : std::string("null");
}

std::vector<DeclaredType> Resolve(const std::vector<std::string>& names) {
    std::vector<DeclaredType> out;
    for (const auto& name : names)
        out.push_back(DeclaredType{name, ReflectionUtility::GetTypeIncludingFormerNames(name)});
    return out;
}

// The types of a declaration, or of its older form when only that is present; none without either.
template <class Declaration, class OlderDeclaration>
std::optional<std::vector<DeclaredType>> ResolveDeclared(const std::optional<Declaration>& declaration,
                                                         const std::optional<OlderDeclaration>& older) {
    if (declaration) return Resolve(declaration->types);
    if (older) return Resolve(older->types);
    return std::nullopt;
}

// The first base (depth first, declaration order) declared as the identifying type.
const engine::TypeInfo* FindIdentifyingInterface(const engine::TypeInfo& type) {
    for (const auto& baseIndex : type.bases) {
        const engine::TypeInfo* base = engine::TypeRegistry::Find(baseIndex);
        if (!base) continue;
        if (ReflectionUtility::DeclarationsOf(*base).serviceIdentifyingType) return base;
        if (const engine::TypeInfo* deeper = FindIdentifyingInterface(*base)) return deeper;
    }
    return nullptr;
}

template <class F>
F Take(F& f) {
    F out = std::move(f);
    f = nullptr;
    return out;
}

}  // namespace

std::string ToString(const std::shared_ptr<CoreServiceInitializer>& service) {
    return service ? service->Name() : std::string("null");
}

// ---- CoreServiceInitializer -------------------------------------------------------------------

std::string CoreServiceInitializer::Name() const {
    return ServiceType() ? ServiceType()->fullName : NameOf(ServiceIdentifyingType());
}

void CoreServiceInitializer::ReadDeclarations() {
    const engine::TypeInfo* type = ServiceType();
    if (!type) return;
    const TypeDeclarations& d = ReflectionUtility::DeclarationsOf(*type);
    RequiredServices = ResolveDeclared(d.requiredServices, d.requiredModules);
    InitializeAfterServices = ResolveDeclared(d.initializeAfterServices, d.initializeAfterModules);
}

bool CoreServiceInitializer::Matches(const engine::TypeInfo* type) const {
    if (!type) return false;
    if (ServiceType() == type || ServiceIdentifyingType() == type) return true;
    const engine::TypeInfo* identifying = ServiceIdentifyingType();
    return ReflectionUtility::DeclarationsOf(*type).obsolete && identifying &&
           (identifying->IsA(*type) || type->IsA(*identifying));
}

bool CoreServiceInitializer::FailCoreInitializationOnServiceInitializationFail() const {
    for (const engine::TypeInfo* type : {ServiceIdentifyingType(), ServiceType()}) {
        if (!type) continue;
        const auto& configuration =
            ReflectionUtility::DeclarationsOf(*type).serviceInitializationConfiguration;
        if (configuration) return configuration->FailCoreInitializationOnServiceInitializationFail;
    }
    return false;
}

void CoreServiceInitializer::CreateServiceInstance() {
    if (ServiceInstance || !ServiceType()) return;
    Instance instance = ReflectionUtility::CreateInstance(ServiceType());
    if (!instance) return;
    const engine::TypeInfo* identifying = ServiceIdentifyingType();
    auto service = instance.As<ICoreServiceBase>();
    if (!service || (identifying && !instance.type()->IsA(*identifying))) {
        Exceptions::Throw(InvalidOperationException(
            Format("'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.",
                   NameOf(instance.type()), NameOf(identifying))));
        return;
    }
    ServiceInstance = service;
    AsyncService = instance.As<IAsyncCoreService>();
    if (AsyncService) {
        asyncSubscriptions_.push_back(AsyncService->InitializationSucceeded.Add([this] {
            IsServiceInitialized = true;
            if (auto callback = Take(initializationCallback)) callback(true);
        }));
        asyncSubscriptions_.push_back(AsyncService->InitializationFailed.Add([this] {
            if (auto callback = Take(initializationCallback)) callback(false);
        }));
        asyncSubscriptions_.push_back(AsyncService->Deinitialized.Add([this] {
            IsServiceInitialized = false;
            if (auto callback = Take(deinitializationCallback)) callback();
        }));
    }
}

void CoreServiceInitializer::ClearServiceInstance() {
    if (AsyncService) {
        AsyncService->InitializationSucceeded.Remove(asyncSubscriptions_.size() > 0 ? asyncSubscriptions_[0]
                                                                                    : 0);
        AsyncService->InitializationFailed.Remove(asyncSubscriptions_.size() > 1 ? asyncSubscriptions_[1]
                                                                                 : 0);
        AsyncService->Deinitialized.Remove(asyncSubscriptions_.size() > 2 ? asyncSubscriptions_[2] : 0);
    }
    asyncSubscriptions_.clear();
    AsyncService.reset();
    ServiceInstance.reset();
    IsServiceInitialized = false;
}

void CoreServiceInitializer::Initialize(std::function<void(bool)> callback) {
    if (IsServiceInitialized) {
        callback(true);
        return;
    }
    const std::string shortName = ServiceIdentifyingType() ? ServiceIdentifyingType()->shortName : Name();
    if (AsyncService) {
        initializationCallback = std::move(callback);
        kCoreInitializerLog.InfoFormat("Will initialize service asynchronously: {0}", shortName);
        AsyncService->Initialize();
        return;
    }
    if (ServiceInstance) {
        if (!ServiceType() || ServiceType()->shortName != "EditorLoggerConfiguratorService")
            kCoreInitializerLog.InfoFormat("Will initialize service synchronously: {0}", shortName);
        ServiceInstance->Initialize();
        IsServiceInitialized = ServiceInstance->IsInitialized();
        callback(IsServiceInitialized);
        return;
    }
    callback(false);
}

void CoreServiceInitializer::Deinitialize(std::function<void()> callback) {
    if (AsyncService) {
        deinitializationCallback = std::move(callback);
        AsyncService->Deinitialize();
        return;
    }
    if (ServiceInstance) ServiceInstance->Deinitialize();
    IsServiceInitialized = false;
    callback();
}

TypeCoreServiceInitializer::TypeCoreServiceInitializer(const engine::TypeInfo* serviceClass)
    : serviceType_(serviceClass) {
    const engine::TypeInfo* identifying = serviceClass ? FindIdentifyingInterface(*serviceClass) : nullptr;
    identifyingType_ = identifying ? identifying : serviceClass;
    ReadDeclarations();
}

TypeConfigurableCoreServiceInitializer::TypeConfigurableCoreServiceInitializer(
    const engine::TypeInfo* serviceInterface, std::shared_ptr<Velloran::Config> config)
    : interface_(serviceInterface), config_(std::move(config)) {}

void TypeConfigurableCoreServiceInitializer::Prepare() {
    serviceType_ = nullptr;
    const auto& key = ReflectionUtility::DeclarationsOf(*interface_).serviceTypeKey;
    if (!key) {
        kCoreInitializerLog.ErrorFormat("Cannot Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.",
                         interface_->fullName);
        return;
    }
    auto configured = config_ ? config_->GetProperty(key->TypeKey) : nullptr;
    if (configured && !configured->Value().empty()) {
        serviceType_ = ReflectionUtility::GetTypeIncludingFormerNames(configured->Value());
        if (!serviceType_)
            kCoreInitializerLog.ErrorFormat(
                "The reflected type {0} was not found in Assembly. This might have happened because of "
                "namespace "
                "change. Please verify your 'Services Facade Config'",
                configured->Value());
    } else if (!key->DefaultType.empty()) {
        serviceType_ = ReflectionUtility::GetTypeIncludingFormerNames(key->DefaultType);
    }
    if (serviceType_) ReadDeclarations();
}

// ---- CoreInitializer --------------------------------------------------------------------------

CoreInitializer::CoreInitializer(const CoreClassInfo* coreClass) : coreClass_(coreClass) {
    if (!coreClass) throw ArgumentException("coreClassType");
}

std::shared_ptr<ServicesFacadeConfigNode> CoreInitializer::FacadeConfigNode() {
    if (!facadeNode_ && config_) facadeNode_ = config_->GetConfigNode<ServicesFacadeConfigNode>();
    return facadeNode_;
}

void CoreInitializer::LoadLocalConfig() {
    if (config_) return;
    if (!coreClass_->setConfig)
        throw InvalidOperationException(
            Format("Type '{0}' does not contain public static Config property and as such is not fit to be "
                   "treated as 'Core' "
                   "class.",
                   coreClass_->fullName));
    config_ = ConfigTools::LoadConfig();
    coreClass_->setConfig(config_);
}

void CoreInitializer::ResetConfig() {
    if (config_) config_->ClearWeakReferences();
    config_.reset();
    facadeNode_.reset();
    if (coreClass_->setConfig) coreClass_->setConfig(nullptr);
    ConfigTools::ResetConfig();
}

void CoreInitializer::Initialize(std::function<void(bool)> callback) {
    if (isInitialized_) {
        kCoreInitializerLog.Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
        return;
    }
    if (isInitializing_) {
        kCoreInitializerLog.Warning(
            "Core is in process of initialization. Cannot Initialize it again until current initialization "
            "process "
            "fails or until it's deinitialized.");
        return;
    }
    isInitializing_ = true;
    ++generation_;
    initializationCallback_ = std::move(callback);
    try {
        // A failed start keeps what it read (and may have patched); every start reads it afresh.
        if (config_) ResetConfig();
        LoadLocalConfig();
        if (coreClass_->setRemoteConfigHandler) {
            auto node = FacadeConfigNode();
            auto handler = ReflectionUtility::CreateInstance(node->remoteConfigHandlerTypeName)
                               .As<IRemoteConfigHandler>();
            if (handler) {
                remoteConfigHandler_ = handler;
                coreClass_->setRemoteConfigHandler(handler);
                if (handler->IsAwaitable() && node->waitForRemoteConfig) {
                    const uint64_t generation = generation_;
                    handler->Initialize([this, generation] {
                        if (generation == generation_ && isInitializing_ && services_.empty())
                            InitializeServices();
                    });
                    return;
                }
                handler->Initialize(nullptr);
            }
        }
    } catch (...) {
        isInitializing_ = false;
        initializationCallback_ = nullptr;
        throw;
    }
    InitializeServices();
    if (auto plugins = Core::PluginsService(); plugins && !ConfigTools::IsConfigFileUnchanged())
        plugins->TrackEvent("core_config_hash_mismatch");
}

bool CoreInitializer::BuildServiceList() {
    const std::vector<const engine::TypeInfo*> types = typeSource_ ? typeSource_() : Core::ScanServiceTypes();
    std::vector<std::shared_ptr<TypeConfigurableCoreServiceInitializer>> configurable;
    for (const engine::TypeInfo* type : types) {
        if (!ReflectionUtility::DeclarationsOf(*type).serviceTypeKey) continue;
        auto initializer = std::make_shared<TypeConfigurableCoreServiceInitializer>(type, config_);
        initializer->Prepare();
        configurable.push_back(initializer);
    }
    services_.clear();
    for (const engine::TypeInfo* type : types) {
        if (ReflectionUtility::IsInterface(*type) || type->isAbstract) continue;
        const bool implementsConfigurable =
            std::any_of(configurable.begin(), configurable.end(),
                        [&](const auto& c) { return type->IsA(*c->ServiceIdentifyingType()); });
        if (!implementsConfigurable) services_.push_back(std::make_shared<TypeCoreServiceInitializer>(type));
    }
    defaultDependencies_.clear();
    for (const auto& c : configurable) {
        if (c->ServiceType()) services_.push_back(c);
        defaultDependencies_.push_back(c->ServiceIdentifyingType());
    }
    for (const auto& s : services_) {
        const engine::TypeInfo* identifying = s->ServiceIdentifyingType();
        if (!identifying) continue;
        const auto& slots = coreClass_->serviceSlots;
        if (std::find(slots.begin(), slots.end(), identifying->cppType) != slots.end())
            s->CorePropertyInfo = identifying->cppType;
    }
    return true;
}

std::vector<std::shared_ptr<CoreServiceInitializer>> CoreInitializer::DependenciesOf(
    const CoreServiceInitializer& service, bool& checkFailed) const {
    std::vector<std::shared_ptr<CoreServiceInitializer>> dependencies;
    auto collect = [&](const std::vector<const engine::TypeInfo*>& types) {
        for (const auto& other : services_) {
            if (other.get() == &service) continue;
            for (const engine::TypeInfo* type : types)
                if (other->Matches(type)) dependencies.push_back(other);
        }
    };
    auto typesOf = [](const std::vector<DeclaredType>& declared) {
        std::vector<const engine::TypeInfo*> out;
        for (const auto& d : declared) out.push_back(d.type);
        return out;
    };
    if (service.InitializeAfterServices) collect(typesOf(*service.InitializeAfterServices));
    if (service.RequiredServices || !service.InitializeAfterServices)
        collect(service.RequiredServices ? typesOf(*service.RequiredServices) : defaultDependencies_);
    if (!service.RequiredServices) return dependencies;

    std::vector<std::string> missing;
    std::vector<std::pair<std::string, std::vector<std::string>>> redundant;
    for (const auto& required : *service.RequiredServices) {
        std::vector<const CoreServiceInitializer*> matching;
        for (const auto& d : dependencies)
            if (d->Matches(required.type) &&
                std::find(matching.begin(), matching.end(), d.get()) == matching.end())
                matching.push_back(d.get());
        if (matching.empty()) missing.push_back(required.name);
        if (matching.size() > 1) {
            std::vector<std::string> names;
            for (const auto* m : matching) names.push_back(m->Name());
            redundant.emplace_back(required.name, names);
        }
    }
    if (missing.empty() && redundant.empty()) return dependencies;
    checkFailed = true;
    kCoreInitializerLog.Error([&] {
        auto quoted = [](const std::vector<std::string>& names) {
            std::string out;
            for (const auto& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
            return out;
        };
        std::string text =
            "Cannot Initialize Core. Services required by '" + service.Name() + "' are not set up correctly.";
        if (!missing.empty()) text += "\nMissing required services: " + quoted(missing);
        if (!redundant.empty()) {
            text += "\nRedundant implementations found of required service types:";
            for (const auto& [type, implementations] : redundant)
                text += "\n'" + type + "': " + quoted(implementations);
        }
        text +=
            "\nCheck Service Facade Config Node, install missing services or remove redundant "
            "implementations of services.";
        return text;
    });
    return dependencies;
}

void CoreInitializer::InitializeServices() {
    Exceptions::ApplyDiagnostics(config_ && config_->ContainsPropertyTreeKey("diagnostics")
                                     ? config_->GetPropertyTree("diagnostics")
                                     : nullptr);
    BuildServiceList();
    bool checkFailed = false;
    try {
        services_ = ExtensionMethods::TopologicalSort(
            services_,
            [&](const std::shared_ptr<CoreServiceInitializer>& s) { return DependenciesOf(*s, checkFailed); },
            true);
    } catch (const std::exception& e) {
        kCoreInitializerLog.ErrorFormat(
            "Core initialization failed. Cyclic dependency between services found. Details can be found in "
            "inner "
            "exception:\n'{0}'",
            e.what());
        services_.clear();
        FinishInitialization(false);
        return;
    }
    if (checkFailed) {
        services_.clear();
        FinishInitialization(false);
        return;
    }
    try {
        for (const auto& s : services_) {
            s->CreateServiceInstance();
            if (s->CorePropertyInfo && s->ServiceInstance)
                coreClass_->setSlot(*s->CorePropertyInfo, s->ServiceInstance);
        }
    } catch (const std::exception& e) {
        kCoreInitializerLog.ErrorFormat("Exception while initializing services:\n{0}", e.what());
        FinishInitialization(false);
        return;
    }
    index_ = 0;
    InitializeNext();
}

void CoreInitializer::InitializeNext() {
    if (index_ >= services_.size()) {
        FinishInitialization(true);
        return;
    }
    const size_t index = index_;
    const uint64_t generation = generation_;
    try {
        services_[index]->Initialize([this, index, generation](bool result) {
            if (generation == generation_ && isInitializing_ && index == index_)
                OnServiceResult(index, result);
        });
    } catch (const std::exception& e) {
        kCoreInitializerLog.ErrorFormat("Exception while initializing services:\n{0}", e.what());
        if (generation == generation_ && isInitializing_) FinishInitialization(false);
    }
}

void CoreInitializer::OnServiceResult(size_t index, bool result) {
    const auto& service = services_[index];
    kCoreInitializerLog.InfoFormat("Initialize service of type '{0}'", service->Name());
    const auto& ignored = FacadeConfigNode() ? FacadeConfigNode()->ignoredInitializationFailureTypes
                                             : std::vector<std::string>{};
    const bool counts = result || !service->FailCoreInitializationOnServiceInitializationFail() ||
                        std::find(ignored.begin(), ignored.end(), service->Name()) != ignored.end();
    if (!counts) {
        kCoreInitializerLog.ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'",
                         service->Name());
        FinishInitialization(false);
        return;
    }
    ++index_;
    InitializeNext();
}

void CoreInitializer::FinishInitialization(bool result) {
    const std::string& name = coreClass_->fullName;
    const size_t dot = name.rfind('.');
    kCoreInitializerLog.InfoFormat("'{0}' initialization finished with {1}.",
                    dot == std::string::npos ? name : name.substr(dot + 1), result ? "success" : "failure");
    isInitializing_ = false;
    isInitialized_ = result;
    index_ = 0;
    if (auto callback = Take(initializationCallback_)) callback(result);
}

void CoreInitializer::Deinitialize(std::function<void()> callback) {
    if (!isInitialized_) {
        kCoreInitializerLog.Warning("Cannot start deinitialization process until Core is initialized.");
        if (callback) callback();
        return;
    }
    if (isDeinitializing_) {
        kCoreInitializerLog.Warning(
            "Core is being deinitialized. Cannot start another deinitialization process until current one is "
            "finished.");
        if (callback) callback();
        return;
    }
    deinitializationCallback_ = std::move(callback);
    isDeinitializing_ = true;
    kCoreInitializerLog.InfoFormat("Deinitializing Core class of type '{0}'", coreClass_->fullName);
    DeinitializeFrom(services_.size());
}

void CoreInitializer::DeinitializeFrom(size_t remaining) {
    if (remaining == 0) {
        if (auto handler = remoteConfigHandler_) {
            handler->Deinitialize([this] {
                remoteConfigHandler_.reset();
                if (coreClass_->setRemoteConfigHandler) coreClass_->setRemoteConfigHandler(nullptr);
                FinishDeinitialization();
            });
            return;
        }
        FinishDeinitialization();
        return;
    }
    const auto& service = services_[remaining - 1];
    kCoreInitializerLog.InfoFormat("Deinitialize service of type '{0}'", service->Name());
    try {
        service->Deinitialize([this, remaining] { DeinitializeFrom(remaining - 1); });
    } catch (const std::exception& e) {
        kCoreInitializerLog.ErrorFormat("Exception while deinitializing service '{0}':\n{1}", service->Name(), e.what());
        DeinitializeFrom(remaining - 1);
    }
}

void CoreInitializer::FinishDeinitialization() {
    for (const auto& s : services_) {
        if (s->CorePropertyInfo) coreClass_->setSlot(*s->CorePropertyInfo, nullptr);
        s->ClearServiceInstance();
    }
    ResetConfig();
    services_.clear();
    isInitialized_ = false;
    isDeinitializing_ = false;
    if (auto callback = Take(deinitializationCallback_)) callback();
}

}  // namespace Velloran
