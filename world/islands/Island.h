// Island: an island of the current scene. This build carries the least the characters use: the
// island flagged as the starter one (recorded when it starts; may be empty) and the transform of
// its unlocked half, where a player who fell off the world is put back. A scene component; main
// thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Island : public engine::MonoBehaviour {
public:
    void Start() override {
        if (starterIsland) starterIslandInstance = this;
    }
    // None for an empty island.
    static engine::Transform* GetUnlockedTransform(const Island* island) {
        return island && island->unlockedHalf ? island->unlockedHalf.get() : nullptr;
    }

    bool starterIsland = false;
    engine::Ref<engine::Transform> unlockedHalf;
    static inline engine::Ref<Island> starterIslandInstance;
};
