// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/launcher/TesterGUILauncherService.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "framework/host/IHostService.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"
#include "tester/core/TesterGUIInterfaces.h"

namespace Velloran::TesterGUI::Launcher {

// Recognises a drag through a list of screen corners and then shows the panel. OnCoreInitialized
// takes the configuration and hooks OnFrame to the host; OnFrame keeps the corner zones in step
// with the screen and hands pointer positions to TrackTouch. TrackTouch walks the sequence using
// state that ResetTracking puts back at a new press, after a wrong corner and after a completed
// sequence.
VELLORAN_REGISTER(TesterGUILauncherService, "Velloran.TesterGUI.Launcher.TesterGUILauncherService", CoreService) {}

void TesterGUILauncherService::OnInitialize() {
    if (Core::IsInitialized())
        OnCoreInitialized();
    else
        coreReady_ = Core::AddInitializedCallback([this] { OnCoreInitialized(); });
}

void TesterGUILauncherService::OnDeinitialize() {
    Core::RemoveInitializedCallback(coreReady_);
    if (auto host = Core::HostService(); host && frameStep_) host->RemoveFrame(frameStep_);
    frameStep_ = 0;
}

void TesterGUILauncherService::OnCoreInitialized() {
    Core::RemoveInitializedCallback(coreReady_);
    auto node = Configuration::TesterGUIConfigNode::Get();
    configuration = node->launcherConfiguration;
    // With fewer than three corners no frame step is added, so active() stays false and no drag is
    // followed.
    if (configuration.sequence.size() < 3) {
        Log::InfoFormat("[{0}] Not starting, sequence too short", "TesterGUILauncherService");
        return;
    }
    if (!node->generalConfiguration.disableTesterGUI)
        if (auto host = Core::HostService(); host && !frameStep_) frameStep_ = host->AddFrame([this] { OnFrame(); });
    nextCorner = configuration.sequence.front();
}

TesterGUILauncherService::Orientation TesterGUILauncherService::CurrentOrientation() {
    return engine::Screen::width() > engine::Screen::height() ? Orientation::Landscape : Orientation::Portrait;
}

void TesterGUILauncherService::OnFrame() {
    using engine::Input;
    // Requested on the frame before, and done before the pointer is read. orientation starts as
    // Unknown, which CurrentOrientation never returns, so the first frame requests the zones and
    // the second computes them.
    if (recomputeDue_) {
        recomputeDue_ = false;
        orientation = CurrentOrientation();
        CalculateScreenCorners();
    }
    const engine::Vector2 size(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // A new shape (a rotation, or a window resized) moves the zones one frame later.
    if (CurrentOrientation() != orientation || !(size == lastSize_)) {
        orientation = CurrentOrientation();
        lastSize_ = size;
        recomputeDue_ = true;
    }
    if (!engine::Application::isMobilePlatform() || engine::Application::isEditor()) {
        // A press only clears the progress; positions count from the next frame on while the
        // button is held. Release resets nothing, since the next press does.
        if (Input::GetMouseButtonDown(0))
            ResetTracking();
        else if (Input::GetMouseButton(0))
            TrackTouch(engine::Vector2(Input::mousePosition()));
        return;
    }
    if (Input::touchCount() == 0) return;
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began)
        ResetTracking();
    else if (touch.phase == engine::TouchPhase::Moved)
        TrackTouch(touch.position);
}

// Stores the inner corner point of each zone. With cornerSize 0.1 on a 1920 x 1080 screen, top
// left is (192, 972) and bottom right (1728, 108).
void TesterGUILauncherService::CalculateScreenCorners() {
    const float a = configuration.cornerSize;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    vTopLeft = {a * w, (1 - a) * h};
    vBottomLeft = {a * w, a * h};
    vTopRight = {(1 - a) * w, (1 - a) * h};
    vBottomRight = {(1 - a) * w, a * h};
}

ScreenCorner TesterGUILauncherService::GetCorner(engine::Vector2 p) const {
    if (p.x <= vTopLeft.x && p.y >= vTopLeft.y) return ScreenCorner::TopLeft;
    if (p.x <= vBottomLeft.x && p.y <= vBottomLeft.y) return ScreenCorner::BottomLeft;
    if (p.x >= vTopRight.x && p.y >= vTopRight.y) return ScreenCorner::TopRight;
    if (p.x >= vBottomRight.x && p.y <= vBottomRight.y) return ScreenCorner::BottomRight;
    return ScreenCorner::None;
}

void TesterGUILauncherService::TrackTouch(engine::Vector2 position) {
    const ScreenCorner c = GetCorner(position);
    const auto& sequence = configuration.sequence;
    if (sequence.empty() || currentSequenceIndex >= static_cast<int>(sequence.size())) return;
    // A drag stays in one zone for many frames, so only a change of zone counts. Storing None as
    // well lets a corner listed twice in a row match again once the drag has left it.
    if (c == lastCorner) return;
    lastCorner = c;
    // For TopLeft, TopRight, BottomRight the index goes 0, 1, 2 and, at 3, equals the size, which
    // opens the panel.
    if (c == nextCorner) {
        ++currentSequenceIndex;
        if (currentSequenceIndex < static_cast<int>(sequence.size())) {
            nextCorner = sequence[static_cast<size_t>(currentSequenceIndex)];
            return;
        }
        Open();
        ResetTracking();
        return;
    }
    // Crossing the middle keeps the progress; a wrong corner starts over. The reset also clears
    // lastCorner, so if that corner is the first of the sequence, the next tracked position in it
    // counts as step one.
    if (c == ScreenCorner::None) return;
    ResetTracking();
}

void TesterGUILauncherService::ResetTracking() {
    currentSequenceIndex = 0;
    nextCorner = configuration.sequence.empty() ? ScreenCorner::None : configuration.sequence.front();
    lastCorner = ScreenCorner::None;
}

void TesterGUILauncherService::Open() {
    if (auto panel = Core::GetService<ITesterGUIService>()) panel->Show();
}

}  // namespace Velloran::TesterGUI::Launcher

#endif  // GAME_TESTER_PANEL
