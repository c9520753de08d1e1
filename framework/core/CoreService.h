// The bases of framework services. The core creates one instance of every service class and
// calls Initialize / Deinitialize in dependency order (see Core.h). CoreService starts at once
// (override OnInitialize / OnDeinitialize); AsyncCoreService reports its start through events
// (override Initialize(onFinished) / Deinitialize(onDone)). Main thread; owned by the core.
#pragma once

#include <functional>
#include <string>

#include "framework/utility/MulticastEvent.h"

namespace Velloran {

class ICoreServiceBase {
public:
    virtual ~ICoreServiceBase() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

class CoreService : public virtual ICoreServiceBase {
public:
    bool IsInitialized() const override { return isInitialized_; }
    // Warns when already initialised; otherwise runs OnInitialize and marks the service started.
    void Initialize() final;
    void Deinitialize() final;

protected:
    virtual void OnInitialize() {}
    virtual void OnDeinitialize() {}
    // Full registered name of this service's class (for log lines).
    std::string ServiceTypeName() const;

private:
    bool isInitialized_ = false;
};

class IAsyncCoreService : public virtual ICoreServiceBase {
public:
    MulticastEvent<> WillInitialize;
    MulticastEvent<> InitializationSucceeded;
    MulticastEvent<> InitializationFailed;
    MulticastEvent<> WillDeinitialize;
    MulticastEvent<> Deinitialized;
};

class AsyncCoreService : public IAsyncCoreService {
public:
    bool IsInitialized() const override { return isInitialized_; }
    void Initialize() final;
    void Deinitialize() final;

protected:
    // Call onFinished(true or false) when the start is over, on the main thread.
    virtual void Initialize(std::function<void(bool)> onFinished) { onFinished(true); }
    virtual void Deinitialize(std::function<void()> onDone) { onDone(); }
    std::string ServiceTypeName() const;

private:
    bool isInitialized_ = false;
};

// The remote-configuration handler the core creates before the services (see ConfigTools).
class IRemoteConfigHandler {
public:
    virtual ~IRemoteConfigHandler() = default;
    virtual bool IsAwaitable() const = 0;
    virtual void Initialize(std::function<void()> onFinished) = 0;
    virtual void Deinitialize(std::function<void()> onDone) = 0;
};

}  // namespace Velloran
