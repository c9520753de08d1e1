/*
 * Turns the logger's configuration node into an output configuration and replaces it when the node
 * is updated. Load finds the node, builds the first configuration and subscribes to updates; each
 * update builds a new one and announces the old and new pair, which the logger uses to swap its
 * entry.
 */
#include "framework/logging/LoggerConfigurator.h"

#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(LoggerConfiguratorConfigNode, "Velloran.LoggerConfiguratorConfigNode", ConfigNode) {
    type.Field("releaseBuildFilterSettings", &LoggerConfiguratorConfigNode::releaseBuildFilterSettings)
        .Field("devBuildFilterSettings", &LoggerConfiguratorConfigNode::devBuildFilterSettings)
        .Field("editorFilterSettings", &LoggerConfiguratorConfigNode::editorFilterSettings)
        .Field("predefinedCategories", &LoggerConfiguratorConfigNode::predefinedCategories)
        .Field("customCategories", &LoggerConfiguratorConfigNode::customCategories)
        .Field("groupedCategories", &LoggerConfiguratorConfigNode::groupedCategories);
}
VELLORAN_REGISTER(LoggerConfiguratorConfigLoader, "Velloran.LoggerConfiguratorConfigLoader",
                  ILoggerOutputConfigLoader) {}
VELLORAN_REGISTER(FilteredLoggerConfigurator::LoggerConfiguratorService,
                  "Velloran.FilteredLoggerConfigurator.LoggerConfiguratorService", CoreService,
                  ILoggerConfiguratorService) {
    Declare(type).RequiredServices({});  // a built-in: needs no other service
}

LoggerConfiguratorConfigLoader::~LoggerConfiguratorConfigLoader() {
    // The handler captures this loader, and the node is shared and may outlive it, so the
    // subscription must end here.
    if (node_) node_->UpdatedExternally.Remove(updated_);
}

std::shared_ptr<LoggerOutputConfig> LoggerConfiguratorConfigLoader::MakeConfig(
    const LoggerConfiguratorConfigNode& node) {
    const BuildFilterSettings& settings = node.releaseBuildFilterSettings;
    auto config = std::make_shared<LoggerOutputConfig>();
    // A type stored under a former name is translated to its current full name; an unresolved name
    // is passed on as written.
    const engine::TypeInfo* output = ReflectionUtility::GetTypeIncludingFormerNames(settings.outputType);
    config->outputProviderType = output ? output->fullName : settings.outputType;
    config->typeFilter = settings.typeFilter;
    // The default output type also writes to the engine's log, so keeping the built-in output
    // would print each message twice.
    config->disableBuiltInOutput = true;
    // The order matters for duplicates: among rules for the same category the logger keeps the
    // first, so predefined beats custom and custom beats grouped.
    std::vector<CategoryConfig> categories = node.predefinedCategories;
    categories.insert(categories.end(), node.customCategories.begin(), node.customCategories.end());
    for (const auto& group : node.groupedCategories)
        categories.insert(categories.end(), group.categories.begin(), group.categories.end());
    config->categories = std::move(categories);
    return config;
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorConfigLoader::Load() {
    // The core may have no configuration yet when the first message is logged, so it is loaded
    // directly then.
    auto config = Core::Config();
    if (!config) config = ConfigTools::LoadConfig();
    if (!config || !config->ContainsPropertyTreeKey(LoggerConfiguratorConfigNode::ConfigKey)) return nullptr;
    node_ = config->GetConfigNode<LoggerConfiguratorConfigNode>();
    autogenerate_ = node_->releaseBuildFilterSettings.autogenerateCategories;
    current_ = MakeConfig(*node_);
    updated_ = node_->UpdatedExternally.Add([this] {
        auto next = MakeConfig(*node_);
        // The old object itself is needed, because the logger finds the entry to remove by
        // pointer.
        auto old = current_;
        current_ = next;
        LoggerOutputConfigChangedFrom.Invoke(old, next);
    });
    return current_;
}

}  // namespace Velloran
