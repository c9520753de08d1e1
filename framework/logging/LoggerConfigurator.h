// The logger configurator: its configuration node ("loggerConfigurator") names the output, the
// severity filter and the categories of the game's log; its loader hands them to the logger as an
// output configuration and swaps it when a remote patch updates the node. The service itself only
// fills the core's slot. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/config/ConfigNode.h"
#include "framework/core/BuiltInServices.h"
#include "framework/logging/Log.h"
#include "framework/utility/JsonRecord.h"

namespace Velloran {

VELLORAN_JSON_RECORD(CategoryConfig, category, logTypeFilter, minimumPriority, readOnlyCategory)

struct BuildFilterSettings {
    std::string outputType = "Velloran.EngineLogOutput";
    int typeFilter = static_cast<int>(Severity::All);
    bool autogenerateCategories = true;
};
VELLORAN_JSON_RECORD(BuildFilterSettings, outputType, typeFilter, autogenerateCategories)

struct CategoryGroup {
    std::string name;
    std::vector<CategoryConfig> categories;
};
VELLORAN_JSON_RECORD(CategoryGroup, name, categories)

class LoggerConfiguratorConfigNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "loggerConfigurator";
    std::string Key() const override { return ConfigKey; }

    BuildFilterSettings releaseBuildFilterSettings;  // applies on devices
    BuildFilterSettings devBuildFilterSettings;
    BuildFilterSettings editorFilterSettings;
    std::vector<CategoryConfig> predefinedCategories;
    std::vector<CategoryConfig> customCategories;
    std::vector<CategoryGroup> groupedCategories;
};

class LoggerConfiguratorConfigLoader : public ILoggerOutputConfigLoader {
public:
    ~LoggerConfiguratorConfigLoader() override;
    bool AutogenerateCategories() const override { return autogenerate_; }
    // Nothing when the configuration has no "loggerConfigurator" node.
    std::shared_ptr<ILoggerOutputConfig> Load() override;

    static std::shared_ptr<LoggerOutputConfig> MakeConfig(const LoggerConfiguratorConfigNode& node);

private:
    std::shared_ptr<LoggerConfiguratorConfigNode> node_;
    std::shared_ptr<ILoggerOutputConfig> current_;
    HandlerId updated_ = 0;
    bool autogenerate_ = false;
};

namespace FilteredLoggerConfigurator {
class LoggerConfiguratorService : public CoreService, public ILoggerConfiguratorService {};
}  // namespace FilteredLoggerConfigurator

}  // namespace Velloran
