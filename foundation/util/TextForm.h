// TextForm: the text a value shows in a log line (pool warnings and the like): texts as they are,
// numbers in their stored-value form, engine objects by name, other objects by type name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "foundation/save/ValueText.h"
#include "foundation/util/TypeNames.h"

template <class T>
std::string TextForm(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return ValueText::Format(value);
    } else if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (!value) return "";
        if constexpr (std::is_base_of_v<engine::Object, Pointee>)
            return value->name();
        else
            return TypeNames::FullNameOf<Pointee>();
    } else if constexpr (requires { value.get(); }) {
        return TextForm(value.get());  // shared pointers and engine handles
    } else {
        return TypeNames::FullNameOf<T>();
    }
}
