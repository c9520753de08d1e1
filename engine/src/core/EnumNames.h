// Enumerations in data: written by name (a value without a name as its number), read by name or
// by number. An unknown name throws, so the reader reports the field. `ListedNumbersOnly` also
// refuses a number that is none of the listed values (the UI's fields); otherwise any number reads
// (the presentation runtime's data).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine::detail {

template <class E, bool ListedNumbersOnly = false>
struct EnumNames {
    std::vector<std::pair<E, const char*>> names;

    bool Lists(E value) const {
        for (auto& [v, n] : names)
            if (v == value) return true;
        return false;
    }
    Json Write(E value) const {
        for (auto& [v, n] : names)
            if (v == value) return n;
        return static_cast<int>(value);
    }
    E Read(const Json& j) const {
        if (j.is_number_integer()) {
            const int number = j.get<int>();
            const E value = static_cast<E>(number);
            if (ListedNumbersOnly && !Lists(value))
                throw std::invalid_argument("value " + std::to_string(number) + " is out of range");
            return value;
        }
        if (!j.is_string()) throw std::invalid_argument(std::string("expected a name, got ") + j.type_name());
        const std::string text = j.get<std::string>();
        for (auto& [v, n] : names)
            if (text == n) return v;
        throw std::invalid_argument("unknown value '" + text + "'");
    }
};

}  // namespace engine::detail
