// The framework's filtered logger. `Log` (uncategorised) and `LogChannel` (categorised by the
// full name of the class that logs, e.g. "Velloran.Privacy.ConsentService") hand every message to
// the one Logger, which passes it to each output whose filters (severity, category, priority)
// accept it. Texts of format and builder forms are made only for an accepting output.
// Any thread; the Logger lives for the process and is created on first use.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/utility/MulticastEvent.h"
#include "framework/utility/TextFormat.h"

namespace engine {
class Object;
}

namespace Velloran {

// Each real severity has its own bit, so a filter can hold a mix of them in one int: All is 1 | 2
// | 4 = 7.
enum class Severity : int { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };
// A mask of 5 (Info and Error) accepts Error, since 5 & 4 is 4, and rejects Warning, since 5 & 2
// is 0. None has no bit, so no mask accepts it.
inline bool HasSeverityBit(int mask, Severity s) {
    return (mask & static_cast<int>(s)) != 0;
}

using LogPriority = uint32_t;

// One filter rule for one category. Of the rules that match a message's categories, the logger
// applies the one with the most dotted parts and ignores the rest.
struct CategoryConfig {
    std::string category;
    int logTypeFilter = static_cast<int>(Severity::All);  // Severity bits
    // A message passes when its priority is at least this value. Priorities are unsigned, so 0
    // lets every one through.
    uint32_t minimumPriority = 0;
    bool readOnlyCategory = false;
};

// Receives the messages that passed the filters. The logger holds no lock while it calls an
// output, so an implementation must itself cope with calls from several threads at once.
class ILoggerOutput {
public:
    virtual ~ILoggerOutput() = default;
    // The context may be null; a format call without a context passes null.
    virtual void Log(Severity severity, const std::string& message, const engine::Object* context) = 0;
    // An override of the three-argument Log hides this overload in the derived class, which needs
    // a using declaration to keep it callable there.
    void Log(Severity severity, const std::string& message) { Log(severity, message, nullptr); }
};

// The logger reads the categories and the output once, when the configuration is added, but asks
// for the severity filter again for every message.
class ILoggerOutputConfig {
public:
    virtual ~ILoggerOutputConfig() = default;
    // nullptr: no categories (every category accepted).
    virtual const std::vector<CategoryConfig>* Categories() const = 0;
    // Read on the thread that logs, so it may be called from several threads at once; a changed
    // value counts from the next message.
    virtual int TypeFilter() const = 0;  // Severity bits
    // Full name of the registered output class to create.
    virtual std::string OutputProviderType() const = 0;
    // True keeps the built-in output away in either order: adding this configuration erases the
    // built-in entry, and a built-in one added later is refused while this one is in the list.
    virtual bool DisableBuiltInOutput() const = 0;
    // Outputs may also be given directly (tools and tests); the type name is then ignored.
    virtual std::shared_ptr<ILoggerOutput> CreateOutput() const { return nullptr; }
};

// A plain output configuration.
struct LoggerOutputConfig : ILoggerOutputConfig {
    // Unset and empty both accept every category. Unset skips the category step, while an empty
    // list runs it and finds no rule that could reject.
    std::optional<std::vector<CategoryConfig>> categories;
    int typeFilter = static_cast<int>(Severity::All);
    std::string outputProviderType;
    bool disableBuiltInOutput = false;
    // Left null, it makes the logger create an output from outputProviderType instead.
    std::shared_ptr<ILoggerOutput> output;

    const std::vector<CategoryConfig>* Categories() const override {
        // The pointer leads into this object, so it holds only while the configuration lives and
        // its categories are not replaced. The logger copies the list when it adds the
        // configuration.
        return categories ? &*categories : nullptr;
    }
    int TypeFilter() const override { return typeFilter; }
    std::string OutputProviderType() const override { return outputProviderType; }
    bool DisableBuiltInOutput() const override { return disableBuiltInOutput; }
    std::shared_ptr<ILoggerOutput> CreateOutput() const override { return output; }
};

// Supplies one configuration and announces its replacements. The logger subscribes to the event
// first, then calls Load, then AutogenerateCategories, so a loader may settle the flag inside
// Load.
class ILoggerOutputConfigLoader {
public:
    virtual ~ILoggerOutputConfigLoader() = default;
    // (old, new)
    MulticastEvent<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>
        LoggerOutputConfigChangedFrom;
    // One loader answering true is enough to turn category filtering on for the whole logger.
    virtual bool AutogenerateCategories() const = 0;
    // May return null, in which case the logger adds nothing for this loader but keeps its
    // subscription.
    virtual std::shared_ptr<ILoggerOutputConfig> Load() = 0;
};

// The categories of a class: every dotted prefix of its full name, and the name itself.
std::vector<std::string> CategoriesOf(std::string_view fullClassName);

// A text made only when needed: a plain text, or a function making it.
class MessageText {
public:
    // Only the address is kept, so the string or function must outlive this object. The callers
    // here hold it in a local or a parameter until the write has returned.
    explicit MessageText(const std::string* text) : text_(text) {}
    explicit MessageText(const std::function<std::string()>* make) : make_(make) {}
    // Nothing is cached: a message accepted by two outputs runs its builder twice, so a builder
    // should not have side effects that matter.
    std::string Get() const { return text_ ? *text_ : (*make_)(); }

private:
    const std::string* text_ = nullptr;
    const std::function<std::string()>* make_ = nullptr;
};

// Holds the list of outputs and filters each message against it. Writing takes no lock of its own,
// because a published list is never changed, only replaced by a new one.
class Logger {
public:
    static constexpr LogPriority DefaultPriority = 0;

    Logger();
    ~Logger();
    // The process's logger (created on first use, with the configurations of every loader).
    static Logger& Instance();
    static bool IsCreated();

    void AddConfig(std::shared_ptr<ILoggerOutputConfig> config);
    void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
    // While this is false, category rules are bypassed and only an output's severity filter
    // decides.
    bool AutogenerateCategories() const { return autogenerate_.load(); }
    void set_AutogenerateCategories(bool value) { autogenerate_.store(value); }
    std::shared_ptr<ILoggerOutputConfig> DefaultOutputConfiguration() const;

    // Whether a configuration would accept a message (categories of the caller not considered).
    static bool Accepts(const ILoggerOutputConfig& config, LogPriority priority, Severity severity);
    // Asks the built-in configuration alone; the configurations that were added play no part in
    // the answer.
    bool CanDisplayLog(LogPriority priority, Severity severity) const;

    void Write(Severity severity, LogPriority priority, const std::vector<std::string>& categories,
               const MessageText& text, const engine::Object* context) const;

    // Adds the loaders' configurations and the built-in one (done once for Instance()).
    void LoadConfigurations();

private:
    struct Output;
    using OutputList = std::vector<std::shared_ptr<Output>>;
    bool Accepts(const Output& output, Severity severity, LogPriority priority,
                 const std::vector<std::string>& categories) const;

    // Changes copy the list, edit the copy and swap it in atomically. A write works on the list it
    // loaded, so an output removed meanwhile can still receive that one message.
    std::atomic<std::shared_ptr<const OutputList>> outputs_;
    std::atomic<bool> autogenerate_{true};
    std::shared_ptr<ILoggerOutputConfig> builtIn_;
    // Owning the loaders keeps their change events alive, so a later configuration swap still
    // reaches the logger.
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders_;
};

// Logs for one class (its categories are derived from its full name).
class LogChannel {
public:
    // Only splits the name and does not touch the logger, so a channel can be a namespace-scope
    // constant without creating the logger during static initialisation.
    explicit LogChannel(std::string_view fullClassName);

    const std::string& className() const { return className_; }
    const std::vector<std::string>& categories() const { return categories_; }

// Generates the plain and format methods of one severity. The leading argument types pick the
// format overload: a text is the format itself, while a number or an object pointer before it is
// the priority or the context.
#define VELLORAN_LOG_LEVEL(Name, Level)                                                                 \
    template <class M>                                                                                  \
    void Name(const M& message, LogPriority priority = Logger::DefaultPriority,                         \
              const engine::Object* context = nullptr) const {                                          \
        Emit(Level, priority, context, message);                                                        \
    }                                                                                                   \
    template <class M>                                                                                  \
    void Name(const M& message, const engine::Object* context) const {                                  \
        Emit(Level, Logger::DefaultPriority, context, message);                                         \
    }                                                                                                   \
    template <class... A>                                                                               \
    void Name##Format(std::string_view format, const A&... args) const {                                \
        EmitFormat(Level, Logger::DefaultPriority, nullptr, format, args...);                           \
    }                                                                                                   \
    template <class... A>                                                                               \
    void Name##Format(LogPriority priority, std::string_view format, const A&... args) const {          \
        EmitFormat(Level, priority, nullptr, format, args...);                                          \
    }                                                                                                   \
    template <class... A>                                                                               \
    void Name##Format(const engine::Object* context, std::string_view format, const A&... args) const { \
        EmitFormat(Level, Logger::DefaultPriority, context, format, args...);                           \
    }                                                                                                   \
    template <class... A>                                                                               \
    void Name##Format(LogPriority priority, const engine::Object* context, std::string_view format,     \
                      const A&... args) const {                                                         \
        EmitFormat(Level, priority, context, format, args...);                                          \
    }
    VELLORAN_LOG_LEVEL(Info, Severity::Info)
    VELLORAN_LOG_LEVEL(Warning, Severity::Warning)
    VELLORAN_LOG_LEVEL(Error, Severity::Error)
#undef VELLORAN_LOG_LEVEL

    void Write(Severity severity, LogPriority priority, const engine::Object* context,
               const std::string& text) const;

private:
    // Chooses at compile time between a builder and a ready value. A callable whose result
    // converts to std::string, such as a lambda returning a literal, counts as a builder and runs
    // only for an accepting output.
    template <class M>
    void Emit(Severity severity, LogPriority priority, const engine::Object* context,
              const M& message) const {
        if constexpr (std::is_invocable_r_v<std::string, const M&>) {
            // Capturing by reference is enough because the message is written before Dispatch
            // returns.
            const std::function<std::string()> make = [&message] { return std::string(message()); };
            Dispatch(severity, priority, context, MessageText(&make));
        } else {
            // The conversion happens before any filter is asked, so its cost is paid even for a
            // rejected message. Pass a callable when the text is expensive to make.
            const std::string text = ToText(message);
            Dispatch(severity, priority, context, MessageText(&text));
        }
    }
    // Formatting waits until an output accepts the message; the arguments are held by reference
    // until then and are not copied.
    template <class... A>
    void EmitFormat(Severity severity, LogPriority priority, const engine::Object* context,
                    std::string_view format, const A&... args) const {
        const std::function<std::string()> make = [&] { return Format(format, args...); };
        Dispatch(severity, priority, context, MessageText(&make));
    }
    // Adds this channel's categories and passes the message to the process logger, creating it if
    // this is the first message.
    void Dispatch(Severity severity, LogPriority priority, const engine::Object* context,
                  const MessageText& text) const;

    std::string className_;
    // Worked out once in the constructor, so a log call does not split the name again.
    std::vector<std::string> categories_;
};

// Uncategorised logging: Log::Info("..."), Log::WarningFormat("{0} :: {1}", a, b), ...
class Log {
public:
    // The channel has an empty name and so no categories, which means category rules never reject
    // its messages.
    static const LogChannel& Channel();
    // Lets a caller ask without creating the logger, which the calls below that go through
    // Instance() would do.
    static bool IsCreated() { return Logger::IsCreated(); }
    static bool CanDisplayLog(Severity severity) { return Logger::Instance().CanDisplayLog(0, severity); }
    static bool CanDisplayLog(LogPriority priority, Severity severity) {
        return Logger::Instance().CanDisplayLog(priority, severity);
    }
    // Looks only at the given configuration and does not create the logger.
    static bool CanDisplayLog(const ILoggerOutputConfig& config, Severity severity) {
        return Logger::Accepts(config, 0, severity);
    }
    static bool CanDisplayLog(const ILoggerOutputConfig& config, LogPriority priority, Severity severity) {
        return Logger::Accepts(config, priority, severity);
    }
    static void AddConfig(std::shared_ptr<ILoggerOutputConfig> config) {
        Logger::Instance().AddConfig(std::move(config));
    }
    static void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
        Logger::Instance().RemoveConfig(config);
    }
    static bool AutogenerateCategories() { return Logger::Instance().AutogenerateCategories(); }
    static void set_AutogenerateCategories(bool value) {
        Logger::Instance().set_AutogenerateCategories(value);
    }

    // Arguments pass through unchanged, so the channel's overloads decide whether a second
    // argument is a priority or a context.
    template <class... A>
    static void Info(const A&... a) {
        Channel().Info(a...);
    }
    template <class... A>
    static void Warning(const A&... a) {
        Channel().Warning(a...);
    }
    template <class... A>
    static void Error(const A&... a) {
        Channel().Error(a...);
    }
    template <class... A>
    static void InfoFormat(const A&... a) {
        Channel().InfoFormat(a...);
    }
    template <class... A>
    static void WarningFormat(const A&... a) {
        Channel().WarningFormat(a...);
    }
    template <class... A>
    static void ErrorFormat(const A&... a) {
        Channel().ErrorFormat(a...);
    }
};

}  // namespace Velloran
