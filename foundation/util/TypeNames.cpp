/*
 * Turns a C++ type into a dotted name. The type registry is asked first, and its names win; other
 * types fall back to the demangled compiler name, from which the short form is cut.
 */
#include "foundation/util/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace TypeNames {

namespace {
std::string Demangled(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the raw type name is used, so a name always comes back.
    const std::string_view cpp = status == 0 && name ? name.get() : type.name();
    std::string out;
    out.reserve(cpp.size());
    for (size_t i = 0; i < cpp.size(); ++i) {
        if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(cpp[i]);
        }
    }
    return out;
}
}  // namespace

std::string FullName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->fullName;
    return Demangled(type);
}

std::string ShortName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->shortName;
    std::string full = Demangled(type);
    // Template arguments may hold dots of their own; the short name is the last word before them.
    const size_t open = full.find('<');
    // For "foo.Bar<a.B>" the search runs backwards from the "<" at 7, finds the dot at 3 and
    // yields "Bar<a.B>"; an unbounded search would yield "B>".
    const size_t dot = full.rfind('.', open == std::string::npos ? std::string::npos : open);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace TypeNames
