/*
 * Implements the start and stop of framework services and registers their base types. Both bases
 * guard against a repeated start or stop with a flag and a warning. CoreService runs its hooks
 * inline, so the work is done when the call returns; AsyncCoreService raises an event, hands a
 * callback to the overridable overload and finishes when that callback runs.
 */
#include "framework/core/CoreService.h"

#include "engine/core/TypeRegistry.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(ICoreServiceBase, "Velloran.ICoreServiceBase") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(CoreService, "Velloran.CoreService", ICoreServiceBase) {
    type.Abstract();
}
VELLORAN_REGISTER(IAsyncCoreService, "Velloran.IAsyncCoreService", ICoreServiceBase) {
    Declare(type).Interface();
}
VELLORAN_REGISTER(AsyncCoreService, "Velloran.AsyncCoreService", IAsyncCoreService) {
    type.Abstract();
}
VELLORAN_REGISTER(IRemoteConfigHandler, "Velloran.IRemoteConfigHandler") {
    Declare(type).Interface();
}

namespace {
const LogChannel kCoreServiceLog("Velloran.CoreService");

std::string RegisteredName(const std::type_info& t) {
    // A class without a registration falls back to its compiler-defined type name, which may be
    // mangled but still identifies it in the log.
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(t));
    return type ? type->fullName : std::string(t.name());
}
}  // namespace

std::string CoreService::ServiceTypeName() const {
    return RegisteredName(typeid(*this));
}
std::string AsyncCoreService::ServiceTypeName() const {
    return RegisteredName(typeid(*this));
}

void CoreService::Initialize() {
    if (isInitialized_) {
        kCoreServiceLog.WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.",
                           ServiceTypeName());
        return;
    }
    OnInitialize();
    // Set after the hook, so a hook that throws leaves the service not initialised, and
    // IsInitialized() is still false while the hook runs.
    isInitialized_ = true;
}

void CoreService::Deinitialize() {
    if (!isInitialized_) {
        kCoreServiceLog.WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.",
                           ServiceTypeName());
        return;
    }
    OnDeinitialize();
    isInitialized_ = false;
}

void AsyncCoreService::Initialize() {
    if (isInitialized_) {
        kCoreServiceLog.WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.",
                           ServiceTypeName());
        return;
    }
    WillInitialize.Invoke();
    Initialize([this](bool result) {
        // The flag changes before the event, so handlers already see the final state. The callback
        // may run inside this call, as the default overload does, or later; it captures this, so
        // the service must outlive it.
        isInitialized_ = result;
        if (result)
            InitializationSucceeded.Invoke();
        else
            InitializationFailed.Invoke();
    });
}

void AsyncCoreService::Deinitialize() {
    if (!isInitialized_) {
        kCoreServiceLog.WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.",
                           ServiceTypeName());
        isInitialized_ = false;
        // Raised even though nothing was stopped, so a caller waiting for this event can go on.
        Deinitialized.Invoke();
        return;
    }
    WillDeinitialize.Invoke();
    Deinitialize([this] {
        isInitialized_ = false;
        Deinitialized.Invoke();
    });
}

}  // namespace Velloran
