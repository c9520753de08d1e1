// RequireInterfaceAttribute: marks an inspector field with the interface type that the object
// assigned to it must implement, by the type's registered name. The scene
// editor's field checks read it; nothing at run time does. A plain value.
#pragma once

#include <string>
#include <utility>

struct RequireInterfaceAttribute {
    explicit RequireInterfaceAttribute(std::string requiredType) : RequiredType(std::move(requiredType)) {}

    std::string RequiredType;
};
