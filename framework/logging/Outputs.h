// The logger's outputs and its built-in configuration: EngineLogOutput writes to the engine's
// log (Info, Warning, Error), ConsoleOutput to the process console. Created by the Logger from
// the type named in an output configuration; any thread.
#pragma once

#include <memory>
#include <vector>

#include "framework/logging/Log.h"

namespace Velloran {

class EngineLogOutput : public ILoggerOutput {
public:
    using ILoggerOutput::Log;
    void Log(Severity severity, const std::string& message, const engine::Object* context) override;
};

class ConsoleOutput : public ILoggerOutput {
public:
    using ILoggerOutput::Log;
    void Log(Severity severity, const std::string& message, const engine::Object* context) override;
};

// Every severity to the engine's log, no categories.
class BuiltInOutputConfig : public ILoggerOutputConfig {
public:
    const std::vector<CategoryConfig>* Categories() const override { return nullptr; }
    int TypeFilter() const override { return 0x7FFFFFFF; }
    std::string OutputProviderType() const override { return "Velloran.EngineLogOutput"; }
    bool DisableBuiltInOutput() const override { return false; }
};

class BuiltInOutputConfigLoader : public ILoggerOutputConfigLoader {
public:
    bool AutogenerateCategories() const override;
    std::shared_ptr<ILoggerOutputConfig> Load() override;
    static const std::shared_ptr<BuiltInOutputConfig>& Config();
};

}  // namespace Velloran
