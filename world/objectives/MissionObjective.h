// MissionObjective: one counted goal on an island. This form keeps the progress in memory and the
// completion test and step the creature code uses; its saved progress, rewards and events join
// here with the world. A scene component; main thread.
#pragma once

#include "engine/core/Component.h"

class MissionObjective : public engine::MonoBehaviour {
public:
    bool IsComplete() const { return target > 0 && progress >= target; }
    static void Increment(MissionObjective* objective);

    int progress = 0;
    int target = 1;
};
