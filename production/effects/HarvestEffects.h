// HarvestEffects: the effect player of harvesting. This form offers the confetti where something
// is completed, as a call that shows nothing yet; the particles and the scene's effect player
// join here with the resources. Static; main thread.
#pragma once

#include "engine/math/Vector.h"

class HarvestEffects {
public:
    static void PlayConfetti(engine::Vector3 position);
};
