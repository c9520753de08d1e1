// Names of C++ types as the game knows them: the registered full and short names (dotted,
// namespace first) where the type is registered, else the demangled C++ name with "::" written
// as ".". Used for singleton object names and log texts.
#pragma once

#include <string>
#include <typeindex>

namespace TypeNames {

std::string FullName(std::type_index type);
std::string ShortName(std::type_index type);

template <class T>
std::string FullNameOf() {
    return FullName(std::type_index(typeid(T)));
}
template <class T>
std::string ShortNameOf() {
    return ShortName(std::type_index(typeid(T)));
}

}  // namespace TypeNames
