#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/logging/Log.h"
#include "framework/logging/Outputs.h"

using namespace Velloran;

namespace {

struct Line {
    Severity severity;
    std::string text;
};

class CaptureOutput : public ILoggerOutput {
public:
    using ILoggerOutput::Log;
    void Log(Severity severity, const std::string& message, const engine::Object*) override {
        lines.push_back({severity, message});
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    std::vector<Line> lines;
};

// A logger of its own with one capturing output configured by the test.
struct FilteredLogger {
    explicit FilteredLogger(std::optional<std::vector<CategoryConfig>> categories, int typeFilter = 7) {
        config->categories = std::move(categories);
        config->typeFilter = typeFilter;
        config->output = output;
        config->disableBuiltInOutput = true;
        logger.AddConfig(config);
    }
    void Write(Severity s, const std::string& className, const std::string& text, LogPriority priority = 0) {
        logger.Write(s, priority, CategoriesOf(className), MessageText(&text), nullptr);
    }
    Logger logger;
    std::shared_ptr<CaptureOutput> output = std::make_shared<CaptureOutput>();
    std::shared_ptr<LoggerOutputConfig> config = std::make_shared<LoggerOutputConfig>();
};

class LoggerTest : public frameworktests::FrameworkTest {};

TEST_F(LoggerTest, CategoriesAreTheDottedPrefixesOfTheClassName) {
    EXPECT_EQ(CategoriesOf("Velloran.Privacy.ConsentService"),
              (std::vector<std::string>{"Velloran", "Velloran.Privacy", "Velloran.Privacy.ConsentService"}));
    EXPECT_EQ(CategoriesOf("Velloran.Buffer`1"), (std::vector<std::string>{"Velloran", "Velloran.Buffer"}));
    EXPECT_TRUE(CategoriesOf("").empty());
}

TEST_F(LoggerTest, MostSpecificCategoryDecidesBySeverity) {
    FilteredLogger log({{{"Velloran", static_cast<int>(Severity::Error)},
                         {"Velloran.Privacy", static_cast<int>(Severity::All)}}});
    log.Write(Severity::Info, "Velloran.Privacy.ConsentService", "privacy info");
    log.Write(Severity::Info, "Velloran.Assets.AssetsService", "assets info");
    log.Write(Severity::Error, "Velloran.Assets.AssetsService", "assets error");
    log.Write(Severity::Info, "KorrinSDK.Client", "outside every category");
    log.Write(Severity::Info, "", "no class");
    EXPECT_EQ(log.output->Texts(), (std::vector<std::string>{"privacy info", "assets error",
                                                             "outside every category", "no class"}));
}

TEST_F(LoggerTest, MinimumPriorityOfACategory) {
    FilteredLogger log({{{"Velloran", static_cast<int>(Severity::All), 5}}});
    log.Write(Severity::Warning, "Velloran.Core", "priority 4", 4);
    log.Write(Severity::Warning, "Velloran.Core", "priority 5", 5);
    log.Write(Severity::Warning, "Velloran.Core", "priority 9", 9);
    EXPECT_EQ(log.output->Texts(), (std::vector<std::string>{"priority 5", "priority 9"}));
}

TEST_F(LoggerTest, TypeFilterOfTheConfigurationAndGeneratedCategoriesSwitch) {
    FilteredLogger log({{{"Velloran", static_cast<int>(Severity::None)}}},
                       static_cast<int>(Severity::Warning));
    log.Write(Severity::Error, "Other.Thing", "error filtered by type");
    log.Write(Severity::Warning, "Other.Thing", "warning passes");
    log.Write(Severity::Warning, "Velloran.Core", "category says no");
    log.logger.set_AutogenerateCategories(false);
    log.Write(Severity::Warning, "Velloran.Core", "no categories known without generation");
    EXPECT_EQ(log.output->Texts(),
              (std::vector<std::string>{"warning passes", "no categories known without generation"}));
}

TEST_F(LoggerTest, DuplicateCategoriesWarnAndTheFirstOneIsKept) {
    FilteredLogger log(
        {{{"Velloran", static_cast<int>(Severity::All)}, {"Velloran", static_cast<int>(Severity::None)}}});
    EXPECT_EQ(Logged(engine::LogType::Warning,
                     "contains duplicate categories:\nVelloran\nFirst found category will be used"),
              1u);
    log.Write(Severity::Info, "Velloran.Core", "kept");
    EXPECT_EQ(log.output->Texts(), std::vector<std::string>{"kept"});
    log.logger.AddConfig(log.config);
    EXPECT_EQ(Logged(engine::LogType::Warning, "You are trying to load already loaded config."), 1u);
}

TEST_F(LoggerTest, FacadeWritesEverySeverityToTheEngineLogAndFormatsOnlyWhenAccepted) {
    const LogChannel channel("Velloran.Tests.Channel");
    channel.Info("plain info");
    channel.WarningFormat("{0} :: {1} :: {2}", "Class", "Operation", 3);
    Log::Error([] { return std::string("built error"); });
    EXPECT_EQ(Logged(engine::LogType::Log, "plain info"), 1u);
    EXPECT_EQ(Logged(engine::LogType::Warning, "Class :: Operation :: 3"), 1u);
    EXPECT_EQ(Logged(engine::LogType::Error, "built error"), 1u);

    auto capture = std::make_shared<CaptureOutput>();
    auto config = std::make_shared<LoggerOutputConfig>();
    config->categories = std::vector<CategoryConfig>{{"Velloran.Tests", static_cast<int>(Severity::Error)}};
    config->output = capture;
    Log::AddConfig(config);
    const bool generated = Log::AutogenerateCategories();
    Log::set_AutogenerateCategories(true);  // categories count only while they are generated
    int built = 0;
    channel.Info([&] {
        ++built;
        return std::string("made");
    });
    Log::RemoveConfig(config);
    Log::set_AutogenerateCategories(generated);
    EXPECT_TRUE(capture->lines.empty());
    EXPECT_EQ(built, 1);  // made once, for the built-in output only
}

}  // namespace
