// TimedUpgradeManager: the scene's timed boosts ("income", "speed", ...), each a TimedUpgrade that
// is active for a while. This holds the list and finds a boost by id; the boosts' clocks, saving
// and popups are not here yet. A scene singleton; main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/SafeInstancedBehaviour.h"

class TimedUpgrade {
public:
    std::string id;
    bool isActive = false;
};

class TimedUpgradeManager : public SafeInstancedBehaviour<TimedUpgradeManager> {
public:
    // The first boost with that id in the current manager's list, or none.
    static TimedUpgrade* GetUpgrade(std::string_view id) {
        TimedUpgradeManager* manager = instance();
        if (!manager) return nullptr;
        for (TimedUpgrade& upgrade : manager->upgrades)
            if (upgrade.id == id) return &upgrade;
        return nullptr;
    }

    std::vector<TimedUpgrade> upgrades;
};
