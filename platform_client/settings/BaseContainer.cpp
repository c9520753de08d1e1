/*
 * Keeps the table from class name to interface type and factory behind BaseContainer. Handler
 * source files fill it during static initialisation; CreateInstance later checks the interface and
 * then asks Create for an object.
 */
#include "platform_client/settings/BaseContainer.h"

#include <map>

#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/LogMasker.h"

namespace KorrinSDK {
namespace {

struct Entry {
    std::type_index interfaceType;
    HandlerRegistry::Factory factory;
};

std::map<std::string, Entry>& Entries() {
    // Built on first use, because registrations in other source files may run before this file's
    // own statics are initialised.
    static std::map<std::string, Entry> entries;
    return entries;
}

}  // namespace

void HandlerRegistry::Add(std::string name, std::type_index interfaceType, Factory factory) {
    // Adding a name again replaces its earlier entry.
    Entries().insert_or_assign(std::move(name), Entry{interfaceType, std::move(factory)});
}

const std::type_index* HandlerRegistry::InterfaceOf(const std::string& name) {
    auto it = Entries().find(name);
    return it == Entries().end() ? nullptr : &it->second.interfaceType;
}

std::shared_ptr<void> HandlerRegistry::Create(const std::string& name) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return nullptr;
    return it->second.factory();
}

namespace detail {

void LogCreatingType(const std::string& name) {
    KorrinLog::Debug("creating type: " + name);
}

void LogUnknownType(const std::string& name) {
    KorrinLog::DebugError("failed gett class type: " + name);
}

void LogCreationFailed(const std::string& name, const std::exception& error) {
    KorrinLog::DebugError("failed creating type: " + name);
    // The exception's details are logged in debug mode only.
    if (KorrinSettings::IsDebugMode()) KorrinLog::Exception(error);
}

}  // namespace detail
}  // namespace KorrinSDK
