// The built-in service interfaces the core facade keeps a slot for. The host, input, assets and
// logger-configurator services exist in this program; the others are slots only (their
// configured types are not part of it), with the few calls the core makes on them.
#pragma once

#include <functional>
#include <string>

#include "framework/core/CoreService.h"

namespace Velloran {

class IDataService : public virtual ICoreServiceBase {};
class IActivityService : public virtual ICoreServiceBase {};
class IStateService : public virtual ICoreServiceBase {
public:
    virtual void StartUp() = 0;
    virtual void ShutDown(std::function<void()> onDone) = 0;
};
class IInputService : public virtual ICoreServiceBase {};
class IAdvertsService : public virtual ICoreServiceBase {};
class IAudioService : public virtual ICoreServiceBase {};
class ILocalizationService : public virtual ICoreServiceBase {};
class IPluginsService : public virtual ICoreServiceBase {
public:
    virtual void TrackEvent(const std::string& eventName) = 0;
};
class IUIService : public virtual ICoreServiceBase {};
class ILoggerConfiguratorService : public virtual ICoreServiceBase {};
class IDateTimeService : public virtual ICoreServiceBase {};

}  // namespace Velloran
