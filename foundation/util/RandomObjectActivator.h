// RandomObjectActivator: shows one object of its list, picked uniformly at random from the
// engine's random stream, each time it is enabled; the others are hidden. A scene component;
// main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RandomObjectActivator : public engine::MonoBehaviour {
public:
    void OnEnable() override;

    std::vector<engine::Ref<engine::GameObject>> items;
};
