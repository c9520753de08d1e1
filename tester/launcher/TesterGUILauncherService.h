// TesterGUILauncherService: the tester panel's hidden entry point. Each frame it follows the
// first touch (the mouse off mobile platforms) and opens the panel when one continuous drag
// passes through the configured sequence of screen corners. Corner zones are cornerSize of the
// screen's width and height, recomputed one frame after the screen's shape changes. Main
// thread; made by the framework core, active from the core's start until it is deinitialised.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "framework/core/CoreService.h"
#include "tester/configuration/TesterGUIConfigNode.h"

namespace Velloran::TesterGUI::Launcher {

using Configuration::ScreenCorner;

class TesterGUILauncherService : public CoreService {
public:
    enum class Orientation { Unknown, Portrait, Landscape };

    // The corner zone of a screen point (pixels, origin bottom-left, y up).
    ScreenCorner GetCorner(engine::Vector2 position) const;
    void CalculateScreenCorners();
    void TrackTouch(engine::Vector2 position);
    void ResetTracking();

    Configuration::LauncherConfiguration configuration;
    engine::Vector2 vTopLeft, vBottomLeft, vTopRight, vBottomRight;
    Orientation orientation = Orientation::Unknown;
    int currentSequenceIndex = 0;
    ScreenCorner nextCorner = ScreenCorner::None;
    ScreenCorner lastCorner = ScreenCorner::None;
    bool active() const { return frameStep_ != 0; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void OnCoreInitialized();
    void OnFrame();
    void Open();
    static Orientation CurrentOrientation();

    HandlerId coreReady_ = 0;
    HandlerId frameStep_ = 0;
    bool recomputeDue_ = false;
    engine::Vector2 lastSize_;
};

}  // namespace Velloran::TesterGUI::Launcher
