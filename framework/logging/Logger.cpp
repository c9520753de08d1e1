/*
 * Filters each log message and passes it to the outputs that accept it. The first use of the
 * process logger creates it and collects configurations from every registered loader; each becomes
 * an entry with its output and its category rules sorted. Entries live in an immutable list behind
 * an atomic pointer: adding or removing copies the list and swaps it, while writing reads one
 * snapshot. A channel supplies the categories of its class, and the most specific matching rule
 * decides.
 */
#include <algorithm>
#include <iostream>
#include <mutex>

#include "engine/diag/Debug.h"
#include "framework/logging/Log.h"
#include "framework/logging/Outputs.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran {

VELLORAN_REGISTER(ILoggerOutput, "Velloran.ILoggerOutput") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(EngineLogOutput, "Velloran.EngineLogOutput", ILoggerOutput) {}
VELLORAN_REGISTER(ConsoleOutput, "Velloran.ConsoleOutput", ILoggerOutput) {}
VELLORAN_REGISTER(ILoggerOutputConfigLoader, "Velloran.ILoggerOutputConfigLoader") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(BuiltInOutputConfigLoader, "Velloran.BuiltInOutputConfigLoader",
                  ILoggerOutputConfigLoader) {}

namespace {
std::atomic<bool> loggerCreated{false};
}

void EngineLogOutput::Log(Severity severity, const std::string& message, const engine::Object* context) {
    switch (severity) {
        case Severity::Info:
            engine::Debug::Log(message, context);
            break;
        case Severity::Warning:
            engine::Debug::LogWarning(message, context);
            break;
        case Severity::Error:
            engine::Debug::LogError(message, context);
            break;
        default:
            break;
    }
}

void ConsoleOutput::Log(Severity severity, const std::string& message, const engine::Object*) {
    // Drops None and combined values such as All, as the engine output does in its default case.
    if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) return;
    static std::mutex lineLock;  // keeps lines from different threads whole
    std::lock_guard<std::mutex> lock(lineLock);
    std::cout << message << '\n';
}

// One shared instance, because the logger recognises the built-in configuration by comparing
// pointers.
const std::shared_ptr<BuiltInOutputConfig>& BuiltInOutputConfigLoader::Config() {
    static const auto config = std::make_shared<BuiltInOutputConfig>();
    return config;
}
bool BuiltInOutputConfigLoader::AutogenerateCategories() const {
    // The built-in configuration returns no categories, so this is false and the loader does not
    // itself ask for category filtering.
    return Config()->Categories() != nullptr;
}
std::shared_ptr<ILoggerOutputConfig> BuiltInOutputConfigLoader::Load() {
    return Config();
}

std::vector<std::string> CategoriesOf(std::string_view fullClassName) {
    std::vector<std::string> out;
    if (fullClassName.empty()) return out;
    // A generic arity marker ("List`1") is not part of the name.
    std::string_view name = fullClassName.substr(0, fullClassName.find('`'));
    // Each dot ends one prefix: "Velloran.Privacy.ConsentService" gives "Velloran", then
    // "Velloran.Privacy", and the full name is added after the loop.
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == '.') out.emplace_back(name.substr(0, i));
    out.emplace_back(name);
    return out;
}

// One configuration with what was derived from it. It is filled completely before it is published
// and not changed afterwards, since writers on other threads read it without a lock.
struct Logger::Output {
    std::shared_ptr<ILoggerOutputConfig> config;
    std::shared_ptr<ILoggerOutput> output;
    // Rules without duplicates, those with the most dotted parts first.
    std::vector<CategoryConfig> sorted;
    bool hasCategories = false;
};

Logger::Logger() : outputs_(std::make_shared<const OutputList>()) {
    builtIn_ = BuiltInOutputConfigLoader::Config();
    loggerCreated = true;
}

Logger::~Logger() = default;

Logger& Logger::Instance() {
    static Logger* logger = new Logger();  // never destroyed: static destructors may still log
    static std::atomic<int> loadState{0};
    int expected = 0;
    // Only the first caller moves the state from 0 to 1 and loads. Loading may itself log and come
    // back here; that inner call then gets the logger with the outputs added so far instead of
    // starting a second load.
    if (loadState.compare_exchange_strong(expected, 1)) {
        logger->LoadConfigurations();
        loadState = 2;
    }
    return *logger;
}

bool Logger::IsCreated() {
    return loggerCreated.load();
}

void Logger::LoadConfigurations() {
    const engine::TypeInfo* loaderType = ReflectionUtility::TypeOf<ILoggerOutputConfigLoader>();
    bool generate = false;
    bool anyLoader = false;
    if (loaderType) {
        for (const engine::TypeInfo* type : ReflectionUtility::GetInheritingTypes(*loaderType)) {
            auto loader = ReflectionUtility::CreateInstanceAs<ILoggerOutputConfigLoader>(type);
            if (!loader) continue;
            anyLoader = true;
            loaders_.push_back(loader);
            // Subscribed before Load, so a change announced during loading is not missed.
            loader->LoggerOutputConfigChangedFrom.Add(
                [this](std::shared_ptr<ILoggerOutputConfig> old, std::shared_ptr<ILoggerOutputConfig> next) {
                    if (old) RemoveConfig(old);
                    if (next) AddConfig(next);
                });
            if (auto config = loader->Load()) AddConfig(config);
            if (loader->AutogenerateCategories()) generate = true;
        }
    }
    // Without any loader the logger would have no output at all, so the built-in one is added
    // directly.
    if (!anyLoader) {
        AddConfig(builtIn_);
        generate = true;
    }
    // Stored last, replacing the initial true and anything set while loading ran.
    autogenerate_ = generate;
}

std::shared_ptr<ILoggerOutputConfig> Logger::DefaultOutputConfiguration() const {
    return builtIn_;
}

void Logger::AddConfig(std::shared_ptr<ILoggerOutputConfig> config) {
    if (!config) return;
    auto current = outputs_.load();
    for (const auto& o : *current) {
        if (o->config == config) {
            Log::Warning("You are trying to load already loaded config.");
            return;
        }
    }
    // Covers the built-in configuration arriving after one that disables it; the erase further
    // down covers the opposite order.
    if (config == builtIn_) {
        for (const auto& o : *current)
            if (o->config->DisableBuiltInOutput()) return;
    }
    auto entry = std::make_shared<Output>();
    entry->config = config;
    entry->output = config->CreateOutput();
    if (!entry->output)
        entry->output = ReflectionUtility::CreateInstance(config->OutputProviderType()).As<ILoggerOutput>();
    if (const auto* categories = config->Categories()) {
        entry->hasCategories = true;
        std::vector<CategoryConfig> sorted = *categories;
        // Counts dotted parts: "Velloran.Privacy" has one dot and so two parts.
        auto parts = [](const CategoryConfig& c) {
            return std::count(c.category.begin(), c.category.end(), '.') + 1;
        };
        // Deeper categories come first, so the first match is the most specific. The sort must be
        // stable: rules of equal depth keep their configured order, which decides which duplicate
        // survives.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const CategoryConfig& a, const CategoryConfig& b) {
            return parts(a) > parts(b);
        });
        std::vector<CategoryConfig> unique;
        std::vector<std::string> duplicates;
        for (auto& c : sorted) {
            auto same = [&](const CategoryConfig& u) { return u.category == c.category; };
            if (std::find_if(unique.begin(), unique.end(), same) != unique.end()) {
                // Names a category once in the warning, however often it is repeated.
                if (std::find(duplicates.begin(), duplicates.end(), c.category) == duplicates.end())
                    duplicates.push_back(c.category);
                continue;
            }
            unique.push_back(c);
        }
        // The new entry is not in the list yet, so this warning goes to the outputs added before
        // it.
        if (!duplicates.empty()) {
            const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(*config)));
            std::string text = "Output config '" +
                               (type ? type->fullName : std::string(typeid(*config).name())) +
                               "' contains duplicate categories:\n";
            for (auto& d : duplicates) text += d + "\n";
            text +=
                "First found category will be used and duplicates will be removed. Remove duplicates from "
                "config to "
                "get rid of this warning.";
            Log::Warning(text);
        }
        entry->sorted = std::move(unique);
    }
    // When another thread swapped the list first, the exchange fails and loads the newer list into
    // current. The copy is then rebuilt from that, so the other change is not lost.
    for (;;) {
        auto next = std::make_shared<OutputList>(*current);
        if (config->DisableBuiltInOutput())
            std::erase_if(*next, [this](const std::shared_ptr<Output>& o) { return o->config == builtIn_; });
        next->push_back(entry);
        if (outputs_.compare_exchange_weak(current, std::shared_ptr<const OutputList>(std::move(next))))
            return;
    }
}

void Logger::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
    auto current = outputs_.load();
    for (;;) {
        auto next = std::make_shared<OutputList>(*current);
        // Matches by pointer, not by content. An unknown configuration leaves the entries as they
        // are, and removing one that disabled the built-in output does not bring that output back.
        std::erase_if(*next, [&](const std::shared_ptr<Output>& o) { return o->config == config; });
        if (outputs_.compare_exchange_weak(current, std::shared_ptr<const OutputList>(std::move(next))))
            return;
    }
}

// The priority has no effect here, because thresholds belong to categories and not to a whole
// configuration.
bool Logger::Accepts(const ILoggerOutputConfig& config, LogPriority, Severity severity) {
    return HasSeverityBit(config.TypeFilter(), severity);
}

bool Logger::CanDisplayLog(LogPriority priority, Severity severity) const {
    return builtIn_ && Accepts(*builtIn_, priority, severity);
}

bool Logger::Accepts(const Output& output, Severity severity, LogPriority priority,
                     const std::vector<std::string>& categories) const {
    if (!HasSeverityBit(output.config->TypeFilter(), severity)) return false;
    if (!output.hasCategories) return true;
    // A message without categories cannot match a rule, so the severity filter above has already
    // decided.
    if (!autogenerate_.load() || categories.empty()) return true;
    // The first match decides alone. With "Velloran.Privacy" at minimum 2 and "Velloran" at 0, a
    // message of priority 1 from "Velloran.Privacy.ConsentService" is rejected by the first rule,
    // and the second is not asked.
    for (const auto& c : output.sorted) {
        if (std::find(categories.begin(), categories.end(), c.category) == categories.end()) continue;
        if (!HasSeverityBit(c.logTypeFilter, severity)) return false;
        return c.minimumPriority <= priority;
    }
    // No rule names any of the categories, so the message is accepted.
    return true;
}

void Logger::Write(Severity severity, LogPriority priority, const std::vector<std::string>& categories,
                   const MessageText& text, const engine::Object* context) const {
    // Holding the snapshot keeps its entries and outputs alive through the loop, even if a
    // configuration is removed meanwhile.
    const auto outputs = outputs_.load();
    for (const auto& o : *outputs) {
        // An entry whose output could not be created stays in the list and is passed over here.
        if (!o->output || !Accepts(*o, severity, priority, categories)) continue;
        o->output->Log(severity, text.Get(), context);
    }
}

LogChannel::LogChannel(std::string_view fullClassName)
    : className_(fullClassName), categories_(CategoriesOf(fullClassName)) {}

void LogChannel::Dispatch(Severity severity, LogPriority priority, const engine::Object* context,
                          const MessageText& text) const {
    Logger::Instance().Write(severity, priority, categories_, text, context);
}

void LogChannel::Write(Severity severity, LogPriority priority, const engine::Object* context,
                       const std::string& text) const {
    Dispatch(severity, priority, context, MessageText(&text));
}

const LogChannel& Log::Channel() {
    // Built on first call, so logging from another file's static initialiser does not depend on
    // initialisation order.
    static const LogChannel channel("");
    return channel;
}

}  // namespace Velloran
