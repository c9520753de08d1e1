// The bridge to the Android platform's classes: game code calls static and instance methods by
// class and method name and reads static fields (AndroidJavaClass, AndroidJavaObject), and hands
// the platform callback objects (AndroidJavaProxy) that the platform may call from any thread.
// On this headless engine the platform side is a set of native classes registered by name
// (simulated SDKs; see AndroidSims.h). Every call is recorded. Any thread; process-wide registry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class AndroidNativeObject;
class AndroidJavaProxy;
class AndroidJavaObject;

// A platform error (unknown class, method or field, or an exception the platform raised).
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value crossing the bridge: nothing, a scalar, a text, a platform object or a callback proxy.
class AndroidValue {
public:
    using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 std::shared_ptr<AndroidNativeObject>, std::shared_ptr<AndroidJavaProxy>>;

    AndroidValue() = default;
    AndroidValue(std::nullptr_t) {}
    AndroidValue(bool v) : value(v) {}
    AndroidValue(int32_t v) : value(v) {}
    AndroidValue(int64_t v) : value(v) {}
    AndroidValue(float v) : value(v) {}
    AndroidValue(double v) : value(v) {}
    AndroidValue(const char* v) : value(std::string(v)) {}
    AndroidValue(std::string v) : value(std::move(v)) {}
    AndroidValue(std::shared_ptr<AndroidNativeObject> v) : value(std::move(v)) {}
    AndroidValue(std::shared_ptr<AndroidJavaProxy> v) : value(std::move(v)) {}
    template <class P, class = std::enable_if_t<std::is_base_of_v<AndroidJavaProxy, P>>>
    AndroidValue(std::shared_ptr<P> v) : value(std::shared_ptr<AndroidJavaProxy>(std::move(v))) {}
    AndroidValue(const AndroidJavaObject& object);

    bool IsNull() const;
    bool AsBool() const;     // false for null; numbers are true when not zero
    int64_t AsLong() const;  // numbers converted; 0 otherwise
    double AsDouble() const;
    std::string AsString() const;  // texts as they are, numbers and booleans as text, "" for null
    std::shared_ptr<AndroidNativeObject> AsObject() const;
    std::shared_ptr<AndroidJavaProxy> AsProxy() const;
    // A short text for call records ("null", "true", "12", "\"text\"", "<class>", "proxy:<interface>").
    std::string Describe() const;

    Variant value;
};
using AndroidArgs = std::vector<AndroidValue>;
using AndroidMethod = std::function<AndroidValue(const AndroidArgs&)>;

// The platform side of an object. Simulated platform classes give it methods and fields.
class AndroidNativeObject : public std::enable_shared_from_this<AndroidNativeObject> {
public:
    explicit AndroidNativeObject(std::string className);
    virtual ~AndroidNativeObject() = default;

    const std::string& className() const { return className_; }
    // Throws AndroidJavaException for an unknown method or field.
    virtual AndroidValue Call(const std::string& method, const AndroidArgs& args);
    virtual AndroidValue Get(const std::string& field) const;
    virtual void Set(const std::string& field, AndroidValue value);

    AndroidNativeObject& Method(std::string name, AndroidMethod method);
    AndroidNativeObject& Field(std::string name, AndroidValue value);
    bool HasMethod(const std::string& name) const;

private:
    std::string className_;
    mutable std::mutex lock_;
    std::map<std::string, AndroidMethod> methods_;
    std::map<std::string, AndroidValue> fields_;
};

// A platform class: its static methods and fields, and its constructor.
class AndroidNativeClass : public AndroidNativeObject {
public:
    using Constructor = std::function<std::shared_ptr<AndroidNativeObject>(const AndroidArgs&)>;
    explicit AndroidNativeClass(std::string name) : AndroidNativeObject(std::move(name)) {}
    AndroidNativeClass& WithConstructor(Constructor constructor);
    virtual std::shared_ptr<AndroidNativeObject> New(const AndroidArgs& args);

private:
    Constructor constructor_;
};

// A callback object implemented on the game side and called by the platform, from any thread.
class AndroidJavaProxy : public std::enable_shared_from_this<AndroidJavaProxy> {
public:
    explicit AndroidJavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~AndroidJavaProxy() = default;
    const std::string& interfaceName() const { return interfaceName_; }
    // Runs the handler of `method`; an unknown method throws AndroidJavaException.
    virtual AndroidValue Invoke(const std::string& method, const AndroidArgs& args);

protected:
    void Handle(std::string method, AndroidMethod handler);

private:
    std::string interfaceName_;
    mutable std::mutex lock_;
    std::map<std::string, AndroidMethod> handlers_;
};

struct AndroidCallRecord {
    std::string className;
    std::string method;             // "new" for a constructor, "get:<field>" for a static field read
    std::vector<std::string> args;  // AndroidValue::Describe of each argument
    bool isStatic = false;
};

class AndroidBridge {
public:
    static void RegisterClass(std::shared_ptr<AndroidNativeClass> nativeClass);
    static void UnregisterClass(const std::string& className);
    static std::shared_ptr<AndroidNativeClass> FindClass(const std::string& className);

    static std::vector<AndroidCallRecord> Calls();
    static int CountCalls(const std::string& className, const std::string& method);
    static void ClearCalls();
    // Recorded by the handles; simulated classes may record what their objects are asked too.
    static void Record(AndroidCallRecord record);
};

// A handle to a platform object, as game code holds it. A null handle throws on use.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<AndroidNativeObject> native) : native_(std::move(native)) {}
    // A new object of the class (throws AndroidJavaException when the class is unknown).
    explicit AndroidJavaObject(const std::string& className, AndroidArgs args = {});

    AndroidValue CallValue(const std::string& method, AndroidArgs args = {}) const;
    template <class... A>
    AndroidValue Call(const std::string& method, A&&... args) const {
        return CallValue(method, AndroidArgs{AndroidValue(std::forward<A>(args))...});
    }
    template <class... A>
    AndroidJavaObject CallObject(const std::string& method, A&&... args) const {
        return AndroidJavaObject(Call(method, std::forward<A>(args)...).AsObject());
    }
    AndroidValue Get(const std::string& field) const;

    std::string GetClassName() const;
    bool IsNull() const { return native_ == nullptr; }
    explicit operator bool() const { return native_ != nullptr; }
    void Dispose() { native_.reset(); }
    const std::shared_ptr<AndroidNativeObject>& native() const { return native_; }

private:
    std::shared_ptr<AndroidNativeObject> native_;
};

// A handle to a platform class (its static side).
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}

    AndroidValue CallStaticValue(const std::string& method, AndroidArgs args = {}) const;
    template <class... A>
    AndroidValue CallStatic(const std::string& method, A&&... args) const {
        return CallStaticValue(method, AndroidArgs{AndroidValue(std::forward<A>(args))...});
    }
    template <class... A>
    AndroidJavaObject CallStaticObject(const std::string& method, A&&... args) const {
        return AndroidJavaObject(CallStatic(method, std::forward<A>(args)...).AsObject());
    }
    AndroidValue GetStatic(const std::string& field) const;
    AndroidJavaObject GetStaticObject(const std::string& field) const {
        return AndroidJavaObject(GetStatic(field).AsObject());
    }
    void SetStatic(const std::string& field, AndroidValue value) const;
    const std::string& className() const { return className_; }

private:
    std::shared_ptr<AndroidNativeClass> Resolve() const;
    std::string className_;
};

}  // namespace engine
