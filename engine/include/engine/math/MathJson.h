// JSON forms of the maths values, as authored data and field serialisation write them: objects
// keyed by component name ({"x":1,"y":2}, {"r":..,"g":..,"b":..,"a":..},
// {"x":..,"y":..,"width":..,"height":..}). Reading fills only the keys present, so a partial
// object changes only those components; a value that is not an object is an error (thrown).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/math/Math.h"

namespace engine {

namespace detail {
// Resolves to int only when J is a specialisation of the library's basic_json; for other types
// substitution fails and the template drops out of overload resolution.
template <class J>
using IfJson = std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int>;

// A missing key leaves `out` as it was: reading {"y":5} into a Vector2 of (1, 2) gives (1, 5).
template <class J>
void ReadComponent(const J& j, const char* key, float& out) {
    // find() on a non-object just returns end(), so without this check an array or a number would
    // pass as an object with no keys.
    if (!j.is_object()) throw std::invalid_argument("expected an object, got " + std::string(j.type_name()));
    auto it = j.find(key);
    // A string or null here throws the library's own type_error, not invalid_argument; components
    // read earlier keep their new values.
    if (it != j.end()) out = it->template get<float>();
}
}  // namespace detail

// The arguments form one braced list that both loops walk, so writing and reading share the same
// keys. to_json replaces whatever j held.
#define ENGINE_MATH_JSON(Type, ...)                                                        \
    template <class J, detail::IfJson<J> = 0>                                              \
    void to_json(J& j, const Type& v) {                                                    \
        j = J::object();                                                                   \
        for (auto [key, member] : {__VA_ARGS__}) j[key] = v.*member;                       \
    }                                                                                      \
    template <class J, detail::IfJson<J> = 0>                                              \
    void from_json(const J& j, Type& v) {                                                  \
        for (auto [key, member] : {__VA_ARGS__}) detail::ReadComponent(j, key, v.*member); \
    }

namespace detail {
// Spelling out the pair type lets the loops deduce their list's element type, which bare braces
// would not; it admits float members only.
template <class T>
using Member = std::pair<const char*, float T::*>;
}

// Expanded in namespace engine, beside the types, so that the library finds these functions by
// argument-dependent lookup. A component left out of a list is neither written nor read.
ENGINE_MATH_JSON(Vector2, detail::Member<Vector2>{"x", &Vector2::x},
                 detail::Member<Vector2>{"y", &Vector2::y})
ENGINE_MATH_JSON(Vector3, detail::Member<Vector3>{"x", &Vector3::x},
                 detail::Member<Vector3>{"y", &Vector3::y}, detail::Member<Vector3>{"z", &Vector3::z})
ENGINE_MATH_JSON(Vector4, detail::Member<Vector4>{"x", &Vector4::x},
                 detail::Member<Vector4>{"y", &Vector4::y}, detail::Member<Vector4>{"z", &Vector4::z},
                 detail::Member<Vector4>{"w", &Vector4::w})
ENGINE_MATH_JSON(Quaternion, detail::Member<Quaternion>{"x", &Quaternion::x},
                 detail::Member<Quaternion>{"y", &Quaternion::y},
                 detail::Member<Quaternion>{"z", &Quaternion::z},
                 detail::Member<Quaternion>{"w", &Quaternion::w})
ENGINE_MATH_JSON(Color, detail::Member<Color>{"r", &Color::r}, detail::Member<Color>{"g", &Color::g},
                 detail::Member<Color>{"b", &Color::b}, detail::Member<Color>{"a", &Color::a})
ENGINE_MATH_JSON(Rect, detail::Member<Rect>{"x", &Rect::x}, detail::Member<Rect>{"y", &Rect::y},
                 detail::Member<Rect>{"width", &Rect::width}, detail::Member<Rect>{"height", &Rect::height})

#undef ENGINE_MATH_JSON

}  // namespace engine
