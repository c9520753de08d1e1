// The configuration nodes of the core: "servicesFacade" (how the core starts and which types
// implement the configurable services) and "diagnostics" (whether framework errors throw).
#pragma once

#include <string>
#include <vector>

#include "framework/config/ConfigNode.h"
#include "framework/utility/JsonRecord.h"

namespace Velloran {

struct ServicesConfig {
    std::string assetsServiceType;
    std::string advertsServiceType;
    std::string audioServiceType;
    std::string dataServiceType;
    std::string localizationServiceType;
    std::string loggerConfiguratorServiceType;
    std::string pluginsServiceType;
    std::string stateServiceType;
    std::string dateTimeServiceType;
};
VELLORAN_JSON_RECORD(ServicesConfig, assetsServiceType, advertsServiceType, audioServiceType, dataServiceType,
                     localizationServiceType, loggerConfiguratorServiceType, pluginsServiceType,
                     stateServiceType, dateTimeServiceType)

class ServicesFacadeConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "servicesFacade";
    std::string Key() const override { return ConfigKey; }

    bool initializeCoreAutomatically = true;
    std::string remoteConfigHandlerTypeName = "Velloran.PluginsRemoteConfigHandler";
    bool waitForRemoteConfig = false;
    ServicesConfig servicesConfig;
    std::vector<std::string> ignoredInitializationFailureTypes;
};

class DiagnosticsConfig : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "diagnostics";
    std::string Key() const override { return ConfigKey; }

    std::string throwExceptions = "true";
};

}  // namespace Velloran
