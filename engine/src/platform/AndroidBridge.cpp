/*
 * Models Java classes and objects as native ones whose methods and fields sit in maps by name. A
 * handle finds its class in a shared registry, adds the call to a shared list and then runs the
 * handler, so callers can read back later what was asked of the platform. A class must be
 * registered before a handle uses its name, or the handle throws AndroidJavaException. One mutex
 * guards the registry and the list, while objects and proxies have their own, and handlers run
 * with none of these held.
 */
#include "engine/platform/AndroidBridge.h"

#include <charconv>

#include "core/EngineInternal.h"

namespace engine {

namespace {

// The lock covers both members. It isn't recursive, so a bridge method must not call another one
// while holding it.
struct BridgeState {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<AndroidNativeClass>> classes;
    std::vector<AndroidCallRecord> calls;
};

BridgeState& State() {
    static BridgeState* state = new BridgeState();  // platform callbacks may outlive static teardown
    return *state;
}

// A new run starts with no recorded calls (the registered classes stay: they are the platform).
ENGINE_RUN_RESET(&AndroidBridge::ClearCalls);

// Arguments become text at the time of the call, so a record keeps no object alive and doesn't
// change with what the handler does later.
std::vector<std::string> Describe(const AndroidArgs& args) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const auto& a : args) out.push_back(a.Describe());
    return out;
}

// Gives the shortest text that reads back as the same double: 2.0 becomes 2 and 0.5 stays 0.5. A
// float is widened before it gets here, so 0.1f becomes 0.10000000149011612.
std::string NumberText(double v) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, ptr) : "0";
}

}  // namespace

// ---- AndroidValue ----------------------------------------------------------------------------

AndroidValue::AndroidValue(const AndroidJavaObject& object) : value(object.native()) {
    // A handle on null is stored as monostate, the same form as a value that was never set, and
    // not as an empty pointer.
    if (!object.native()) value = std::monostate{};
}

bool AndroidValue::IsNull() const {
    if (std::holds_alternative<std::monostate>(value)) return true;
    // A pointer alternative can itself be empty, and that counts as null too.
    if (auto* o = std::get_if<std::shared_ptr<AndroidNativeObject>>(&value)) return *o == nullptr;
    if (auto* p = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&value)) return *p == nullptr;
    return false;
}

bool AndroidValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    // Numbers are true unless zero, so 0.5 gives true although AsLong makes it 0. Text converts to
    // 0.0 and is therefore false, even the word "true".
    return AsDouble() != 0.0;
}

int64_t AndroidValue::AsLong() const {
    return std::visit(
        [](const auto& v) -> int64_t {
            using V = std::decay_t<decltype(v)>;
            // bool is arithmetic too and gives 0 or 1. Fractions are cut toward zero, so -2.7
            // gives -2. Text isn't parsed: like null and the pointers, it gives 0.
            if constexpr (std::is_arithmetic_v<V>) return static_cast<int64_t>(v);
            return 0;
        },
        value);
}

double AndroidValue::AsDouble() const {
    return std::visit(
        [](const auto& v) -> double {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_arithmetic_v<V>) return static_cast<double>(v);
            return 0.0;
        },
        value);
}

std::string AndroidValue::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    // Integers go through AsLong because a double holds whole numbers exactly only up to 2^53;
    // 9007199254740993 would otherwise lose its last digit.
    if (std::holds_alternative<int32_t>(value) || std::holds_alternative<int64_t>(value))
        return std::to_string(AsLong());
    if (std::holds_alternative<float>(value) || std::holds_alternative<double>(value))
        return NumberText(AsDouble());
    return "";
}

std::shared_ptr<AndroidNativeObject> AndroidValue::AsObject() const {
    if (auto* o = std::get_if<std::shared_ptr<AndroidNativeObject>>(&value)) return *o;
    return nullptr;
}

std::shared_ptr<AndroidJavaProxy> AndroidValue::AsProxy() const {
    if (auto* p = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&value)) return *p;
    return nullptr;
}

std::string AndroidValue::Describe() const {
    // Null is tested first, since an empty object pointer would fall through to AsString and come
    // out as empty text.
    if (IsNull()) return "null";
    // The quotes keep the text "5" apart from the number 5 in a call record.
    if (auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
    if (auto o = AsObject()) return "<" + o->className() + ">";
    if (auto p = AsProxy()) return "proxy:" + p->interfaceName();
    return AsString();
}

// ---- native objects and classes ---------------------------------------------------------------

AndroidNativeObject::AndroidNativeObject(std::string className) : className_(std::move(className)) {}

AndroidValue AndroidNativeObject::Call(const std::string& method, const AndroidArgs& args) {
    AndroidMethod handler;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = methods_.find(method);
        if (it == methods_.end())
            throw AndroidJavaException("java.lang.NoSuchMethodError: no method " + method + " in " +
                                       className_);
        // The handler is copied under the lock and run after its release. It can then use Get, Set
        // or Method on this same object without a deadlock, and replacing the method meanwhile
        // doesn't destroy the function being run.
        handler = it->second;
    }
    return handler(args);
}

AndroidValue AndroidNativeObject::Get(const std::string& field) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = fields_.find(field);
    if (it == fields_.end())
        throw AndroidJavaException("java.lang.NoSuchFieldError: no field " + field + " in " + className_);
    return it->second;
}

void AndroidNativeObject::Set(const std::string& field, AndroidValue value) {
    std::lock_guard<std::mutex> guard(lock_);
    // Creates the field when the name is new, whereas Get throws for a name that was never set.
    fields_[field] = std::move(value);
}

AndroidNativeObject& AndroidNativeObject::Method(std::string name, AndroidMethod method) {
    std::lock_guard<std::mutex> guard(lock_);
    methods_[std::move(name)] = std::move(method);
    return *this;
}

AndroidNativeObject& AndroidNativeObject::Field(std::string name, AndroidValue value) {
    // Set takes the lock itself; holding it here as well would lock the same mutex twice on one
    // thread.
    Set(name, std::move(value));
    return *this;
}

bool AndroidNativeObject::HasMethod(const std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    return methods_.count(name) > 0;
}

AndroidNativeClass& AndroidNativeClass::WithConstructor(Constructor constructor) {
    constructor_ = std::move(constructor);
    return *this;
}

std::shared_ptr<AndroidNativeObject> AndroidNativeClass::New(const AndroidArgs& args) {
    // A class without a constructor can still serve static calls and fields; only creating an
    // object of it fails.
    if (!constructor_) throw AndroidJavaException("java.lang.InstantiationException: " + className());
    return constructor_(args);
}

AndroidValue AndroidJavaProxy::Invoke(const std::string& method, const AndroidArgs& args) {
    AndroidMethod handler;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = handlers_.find(method);
        if (it == handlers_.end())
            throw AndroidJavaException("No such proxy method: " + interfaceName_ + "." + method);
        // Copied for the same reason as in AndroidNativeObject::Call, so a handler may call Handle
        // on its own proxy.
        handler = it->second;
    }
    return handler(args);
}

void AndroidJavaProxy::Handle(std::string method, AndroidMethod handler) {
    std::lock_guard<std::mutex> guard(lock_);
    handlers_[std::move(method)] = std::move(handler);
}

// ---- registry ---------------------------------------------------------------------------------

void AndroidBridge::RegisterClass(std::shared_ptr<AndroidNativeClass> nativeClass) {
    if (!nativeClass) return;
    std::lock_guard<std::mutex> guard(State().lock);
    // A second class of the same name replaces the first. std::move is only a cast here, so
    // className() is read before the assignment empties the pointer.
    State().classes[nativeClass->className()] = std::move(nativeClass);
}

void AndroidBridge::UnregisterClass(const std::string& className) {
    std::lock_guard<std::mutex> guard(State().lock);
    // Drops only the registry's share: a caller that already got the class from FindClass keeps it
    // alive.
    State().classes.erase(className);
}

std::shared_ptr<AndroidNativeClass> AndroidBridge::FindClass(const std::string& className) {
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().classes.find(className);
    return it == State().classes.end() ? nullptr : it->second;
}

std::vector<AndroidCallRecord> AndroidBridge::Calls() {
    std::lock_guard<std::mutex> guard(State().lock);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    return State().calls;
}

int AndroidBridge::CountCalls(const std::string& className, const std::string& method) {
    std::lock_guard<std::mutex> guard(State().lock);
    int n = 0;
    // Both names must match exactly. Constructions are listed under the method name new, and
    // static field reads under get: followed by the field.
    for (const auto& c : State().calls)
        if (c.className == className && c.method == method) ++n;
    return n;
}

void AndroidBridge::ClearCalls() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().calls.clear();
}

void AndroidBridge::Record(AndroidCallRecord record) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().calls.push_back(std::move(record));
}

// ---- handles ----------------------------------------------------------------------------------

AndroidJavaObject::AndroidJavaObject(const std::string& className, AndroidArgs args) {
    auto nativeClass = AndroidBridge::FindClass(className);
    if (!nativeClass) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
    // Recorded before the constructor runs, so an attempt that throws is still counted. A class
    // that isn't found throws earlier and leaves no record.
    AndroidBridge::Record({className, "new", Describe(args), false});
    native_ = nativeClass->New(args);
}

AndroidValue AndroidJavaObject::CallValue(const std::string& method, AndroidArgs args) const {
    if (!native_)
        throw AndroidJavaException("java.lang.NullPointerException: call of " + method + " on null");
    // As with construction, the record comes first, so a call to an unknown method is listed
    // although Call then throws.
    AndroidBridge::Record({native_->className(), method, Describe(args), false});
    return native_->Call(method, args);
}

AndroidValue AndroidJavaObject::Get(const std::string& field) const {
    if (!native_) throw AndroidJavaException("java.lang.NullPointerException: field " + field + " of null");
    return native_->Get(field);
}

std::string AndroidJavaObject::GetClassName() const {
    return native_ ? native_->className() : "";
}

std::shared_ptr<AndroidNativeClass> AndroidJavaClass::Resolve() const {
    // The class is looked up again on each use, so the handle follows a later registration or
    // removal of its name.
    auto nativeClass = AndroidBridge::FindClass(className_);
    if (!nativeClass) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
    return nativeClass;
}

AndroidValue AndroidJavaClass::CallStaticValue(const std::string& method, AndroidArgs args) const {
    auto nativeClass = Resolve();
    AndroidBridge::Record({className_, method, Describe(args), true});
    return nativeClass->Call(method, args);
}

AndroidValue AndroidJavaClass::GetStatic(const std::string& field) const {
    auto nativeClass = Resolve();
    AndroidBridge::Record({className_, "get:" + field, {}, true});
    return nativeClass->Get(field);
}

void AndroidJavaClass::SetStatic(const std::string& field, AndroidValue value) const {
    // Leaves no record, unlike GetStatic.
    Resolve()->Set(field, std::move(value));
}

}  // namespace engine
