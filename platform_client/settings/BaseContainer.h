// BaseContainer<T>: a settings field that names the implementation of a service interface T by
// its class name; CreateInstance makes a new instance of that class at every call. Implementation
// classes join the handler registry once, from a static initialiser in their source file
// (KORRIN_HANDLER). Records held inside settings assets; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

// Implementation classes by name: each says which interface it implements and how to make one.
class HandlerRegistry {
public:
    using Factory = std::function<std::shared_ptr<void>()>;  // a shared_ptr<Interface>, type-erased

    static void Add(std::string name, std::type_index interfaceType, Factory factory);
    // Null when no class of that name is registered.
    static const std::type_index* InterfaceOf(const std::string& name);
    static std::shared_ptr<void> Create(const std::string& name);
};

// A class name that names a registered class of another interface than the container's.
class HandlerTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
void LogCreatingType(const std::string& name);
void LogUnknownType(const std::string& name);
void LogCreationFailed(const std::string& name, const std::exception& error);
}  // namespace detail

template <class T>
struct BaseContainer {
    // Saved form: the five authored fields, in this order; only lastSelectedScriptName is read at
    // run time (the others serve the authoring tool's binder).
    std::string lastSelected;
    std::string lastSelectedScriptName;
    std::string saveId;
    int32_t parentObjectInstanceID = 0;
    std::string parentObject;

    // A new instance of the named class, or null when the name names no class or making it fails.
    std::shared_ptr<T> CreateInstance() const {
        detail::LogCreatingType(lastSelectedScriptName);
        const std::type_index* implemented = HandlerRegistry::InterfaceOf(lastSelectedScriptName);
        if (!implemented) {
            detail::LogUnknownType(lastSelectedScriptName);
            return nullptr;
        }
        if (*implemented != std::type_index(typeid(T))) {
            throw HandlerTypeError("the class " + lastSelectedScriptName +
                                   " does not implement the interface this container holds");
        }
        try {
            return std::static_pointer_cast<T>(HandlerRegistry::Create(lastSelectedScriptName));
        } catch (const std::exception& error) {
            detail::LogCreationFailed(lastSelectedScriptName, error);
            return nullptr;
        }
    }
};

template <class T>
void to_json(engine::Json& j, const BaseContainer<T>& c) {
    j = engine::Json{{"lastSelected", c.lastSelected},
                     {"lastSelectedScriptName", c.lastSelectedScriptName},
                     {"saveId", c.saveId},
                     {"parentObjectInstanceID", c.parentObjectInstanceID},
                     {"parentObject", c.parentObject}};
}

template <class T>
void from_json(const engine::Json& j, BaseContainer<T>& c) {
    if (!j.is_object()) throw std::invalid_argument("a handler container is a JSON object");
    c.lastSelected = j.value("lastSelected", c.lastSelected);
    c.lastSelectedScriptName = j.value("lastSelectedScriptName", c.lastSelectedScriptName);
    c.saveId = j.value("saveId", c.saveId);
    c.parentObjectInstanceID = j.value("parentObjectInstanceID", c.parentObjectInstanceID);
    c.parentObject = j.value("parentObject", c.parentObject);
}

// The binder of the authoring tool; it has nothing to do while the game runs.
class BaseContainerBinder {};

}  // namespace KorrinSDK

// Registers Impl (a class with a parameterless constructor) as an implementation of Interface
// under its own class name. Once per class, at namespace scope in its source file.
#define KORRIN_HANDLER(Impl, Interface)                                                             \
    static const bool korrinHandlerRegistered_##Impl = [] {                                         \
        ::KorrinSDK::HandlerRegistry::Add(#Impl, typeid(Interface), [] {                            \
            return std::static_pointer_cast<void>(std::shared_ptr<Interface>(std::make_shared<Impl>())); \
        });                                                                                         \
        return true;                                                                                \
    }()
