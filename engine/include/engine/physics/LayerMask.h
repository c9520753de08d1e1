// LayerMask: a set of the 32 physics layers, as a bit mask, and the project's table of layer
// names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI" built in; the game
// names its own layers at start-up with SetLayerName). Main thread; the table is process-wide.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    // The name of the layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask(std::initializer_list<std::string_view>{std::string_view(layerNames)...});
    }
    // Names a layer (0..31); an empty name clears it. Out-of-range layers log an error.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in table (tests).
    static void ResetLayerNames();
};

inline void to_json(nlohmann::ordered_json& j, const LayerMask& m) {
    j = m.value;
}
inline void from_json(const nlohmann::ordered_json& j, LayerMask& m) {
    m.value = j.is_object() ? j.at("value").get<int>() : j.get<int>();
}

}  // namespace engine
