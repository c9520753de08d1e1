// ScreenRegistry: answers whether a screen that should freeze the creatures is open: the capture
// notification, the settings screen or the profile screen, when it exists and its panel object is
// active. While it is, wild creatures and the squad's companions cannot be damaged. A scene
// manager found or made on first use; the answer itself needs no instance. Main thread.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/SafeInstancedManager.h"

class ScreenRegistry : public SafeInstancedManager<ScreenRegistry> {
public:
    static bool IsBlockingScreenOpen();

    std::vector<engine::Ref<UIPanel>> screens;  // not read by the registry
};
