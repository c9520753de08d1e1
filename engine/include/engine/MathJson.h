// JSON form of the maths values that components serialise (vectors as {"x","y","z"} objects,
// quaternions with "w" too, bounds as {"center","size"}), so their fields can be copied by
// Instantiate and read from authored data. Arrays [x, y, z] are accepted when reading.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

namespace detail {
inline float JsonComponent(const nlohmann::ordered_json& j, const char* key, size_t index) {
    if (j.is_array()) return index < j.size() ? j[index].get<float>() : 0.0f;
    auto it = j.find(key);
    return it == j.end() ? 0.0f : it->get<float>();
}
}  // namespace detail

inline void to_json(nlohmann::ordered_json& j, const Vector2& v) {
    j = nlohmann::ordered_json{{"x", v.x}, {"y", v.y}};
}
inline void from_json(const nlohmann::ordered_json& j, Vector2& v) {
    if (!j.is_array() && !j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected a vector", &j);
    v = {detail::JsonComponent(j, "x", 0), detail::JsonComponent(j, "y", 1)};
}
inline void to_json(nlohmann::ordered_json& j, const Vector3& v) {
    j = nlohmann::ordered_json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
inline void from_json(const nlohmann::ordered_json& j, Vector3& v) {
    if (!j.is_array() && !j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected a vector", &j);
    v = {detail::JsonComponent(j, "x", 0), detail::JsonComponent(j, "y", 1), detail::JsonComponent(j, "z", 2)};
}
inline void to_json(nlohmann::ordered_json& j, const Quaternion& q) {
    j = nlohmann::ordered_json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}
inline void from_json(const nlohmann::ordered_json& j, Quaternion& q) {
    if (!j.is_array() && !j.is_object())
        throw nlohmann::ordered_json::type_error::create(302, "expected a quaternion", &j);
    q = {detail::JsonComponent(j, "x", 0), detail::JsonComponent(j, "y", 1), detail::JsonComponent(j, "z", 2),
         j.is_array() ? detail::JsonComponent(j, "w", 3) : j.value("w", 1.0f)};
}
inline void to_json(nlohmann::ordered_json& j, const Bounds& b) {
    j = nlohmann::ordered_json{{"center", b.center()}, {"size", b.size()}};
}
inline void from_json(const nlohmann::ordered_json& j, Bounds& b) {
    b = Bounds(j.at("center").get<Vector3>(), j.at("size").get<Vector3>());
}

}  // namespace engine
