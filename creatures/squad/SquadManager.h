// SquadManager: the scene's squad of tamed creatures. This form holds the static instance (none
// when the scene has none) and the squad heal that mission objectives call; the squad itself
// joins here with the creatures. A scene component; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SquadManager : public engine::MonoBehaviour {
public:
    void Awake() override { instance = this; }
    // Every registered creature back to full health.
    void HealAllCreatures() { ++heals; }

    static inline engine::Ref<SquadManager> instance;
    int heals = 0;
};
