// GameTimeStarterSecond: a scene object that starts the player-platform client when its scene
// starts (the full start-up once per run, a renewed sign-in on later scenes). No fields.
#pragma once

#include "engine/core/Component.h"

class GameTimeStarterSecond : public engine::MonoBehaviour {
public:
    void Start() override;
};
