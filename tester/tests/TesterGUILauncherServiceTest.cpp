/*
 * Tests the gesture that opens the panel: a stroke through screen corners in a configured order.
 * The tests approach it at three levels: feeding points straight to the tracker, asking which zone
 * a point falls in, and sending touch or mouse input through engine frames. Success is read from
 * the service's visibility.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "TesterFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "tester/launcher/TesterGUILauncherService.h"

using namespace Velloran::TesterGUI;
using Launcher::TesterGUILauncherService;
using C = Configuration::ScreenCorner;

namespace testertests {
namespace {

// TopRight appears twice in a row on purpose, which makes the stroke leave the zone and come back.
const char* kSequenceConfig =
    R"({"launcherConfiguration":{"sequence":["TopLeft","TopRight","TopRight","BottomLeft"],"cornerSize":0.2}})";

class LauncherTest : public TesterTest {
protected:
    std::shared_ptr<TesterGUILauncherService> Launcher() { return Velloran::Core::GetService<TesterGUILauncherService>(); }
    // A point in the middle of a corner zone of the 1080 x 1920 screen (bottom-up), or the centre.
    static engine::Vector2 At(C c) {
        switch (c) {
            case C::TopLeft: return {50, 1870};
            case C::BottomLeft: return {50, 50};
            case C::TopRight: return {1030, 1870};
            case C::BottomRight: return {1030, 50};
            case C::None: break;
        }
        // The centre lies in no zone at corner size 0.2, so None serves as leaving a corner. At
        // size 0.5 the zones meet there and it counts as top-left.
        return {540, 960};
    }
};

TEST_F(LauncherTest, MatchesTapSequencesAsOneStroke) {
    StartCore(TesterConfig(kSequenceConfig));
    auto launcher = Launcher();
    // No frame is stepped in this test, so the zones have to be computed by hand.
    launcher->CalculateScreenCorners();
    struct Case {
        const char* what;
        std::vector<C> stroke;
        bool opens;
    };
    // In the second case the two TopRight points count as one visit, so BottomLeft arrives while a
    // second TopRight is still expected and the match is lost. In the third, BottomRight breaks
    // the match and no later TopLeft starts a new one.
    const std::vector<Case> cases = {
        {"the sequence through the middle", {C::TopLeft, C::None, C::TopRight, C::None, C::TopRight, C::BottomLeft}, true},
        {"a repeated corner needs leaving it", {C::TopLeft, C::TopRight, C::TopRight, C::BottomLeft}, false},
        {"a wrong corner resets", {C::TopLeft, C::BottomRight, C::TopRight, C::None, C::TopRight, C::BottomLeft}, false},
        {"a wrong first corner starts anew", {C::TopRight, C::TopLeft, C::TopRight, C::None, C::TopRight, C::BottomLeft}, true},
        {"staying in a zone counts once", {C::TopLeft, C::TopLeft, C::TopRight, C::TopRight, C::None, C::TopRight, C::BottomLeft}, true},
        {"too short", {C::TopLeft, C::None, C::TopRight, C::None, C::TopRight}, false},
    };
    for (const auto& c : cases) {
        // Every case starts hidden and with no partial match; the panel opened by the first case
        // would otherwise fail the cases that expect it closed.
        Service()->Hide(false);
        launcher->ResetTracking();
        for (C corner : c.stroke) launcher->TrackTouch(At(corner));
        EXPECT_EQ(Service()->IsVisible(), c.opens) << c.what;
    }
}

TEST_F(LauncherTest, CornersFollowTheZonesAndTheirOrder) {
    StartCore(TesterConfig(R"({"launcherConfiguration":{"sequence":["TopLeft","TopRight","BottomLeft"],"cornerSize":0.5}})"));
    auto launcher = Launcher();
    EXPECT_EQ(launcher->GetCorner({0, 5}), C::TopLeft);  // zones not computed yet: all at (0, 0)
    // With every edge at 0, x = 3 is already right of the top-left zone, so the top-right zone
    // takes it.
    EXPECT_EQ(launcher->GetCorner({3, 5}), C::TopRight);
    launcher->CalculateScreenCorners();
    EXPECT_EQ(launcher->GetCorner({540, 960}), C::TopLeft);  // overlapping zones: top-left first
    // One pixel right of and below the centre leaves the top-left zone, whose edges at 540 and 960
    // still belong to it.
    EXPECT_EQ(launcher->GetCorner({541, 959}), C::BottomRight);
    engine::Screen::SetResolution(1920, 1080);
    launcher->CalculateScreenCorners();
    // Half of 1920 is 960 and half of 1080 is 540; zones kept from the old screen would give (540,
    // 960).
    EXPECT_EQ(launcher->vTopRight, engine::Vector2(960, 540));
}

TEST_F(LauncherTest, ADragOfTheFingerThroughTheEnginesInputOpensThePanel) {
    StartCore(TesterConfig(kSequenceConfig));
    Step(2);  // the zones are computed a frame after the first look at the screen
    // The touch begins in the centre, so every corner is reached by a move. The step after each
    // move gives each position its own frame.
    engine::InputInjector::TouchBegin(0, At(C::None));
    Step();
    for (C corner : {C::TopLeft, C::None, C::TopRight, C::None, C::TopRight}) {
        engine::InputInjector::TouchMove(0, At(corner));
        Step();
    }
    // A resting finger does not count: it has to move into the zone.
    engine::InputInjector::TouchMove(0, At(C::BottomLeft));
    Step();
    engine::InputInjector::TouchEnd(0, At(C::BottomLeft));
    Step();
    EXPECT_TRUE(Service()->IsVisible());
}

TEST_F(LauncherTest, OnADesktopTheMouseHeldDownDrawsTheStroke) {
    // Set before StartCore, so the launcher starts with the desktop facts in place.
    engine::Application::facts().mobile = false;
    engine::Application::facts().platform = engine::RuntimePlatform::LinuxPlayer;
    StartCore(TesterConfig(kSequenceConfig));
    Step(2);
    // Presses at the start point and visits the corners, one frame each. It leaves the button
    // down, so the caller decides when to release.
    auto drag = [](engine::Vector2 from, const std::vector<C>& corners) {
        engine::InputInjector::PointerDown(from);
        Step();
        for (C corner : corners) {
            engine::InputInjector::PointerMove(At(corner));
            Step();
        }
    };
    // The button let go before the last corner: hovering into it does not count.
    drag(At(C::None), {C::TopLeft, C::None, C::TopRight, C::None, C::TopRight, C::None});
    engine::InputInjector::PointerUp(At(C::None));
    Step();
    engine::InputInjector::PointerMove(At(C::BottomLeft));
    Step();
    EXPECT_FALSE(Service()->IsVisible());

    // A new press starts the stroke anew, even when it begins in the sequence's last corner.
    drag(At(C::BottomLeft), {C::TopLeft, C::None, C::TopRight, C::None, C::TopRight});
    // Three of the four corners are matched by now; the last BottomLeft is still to come.
    EXPECT_FALSE(Service()->IsVisible());
    engine::InputInjector::PointerMove(At(C::BottomLeft));
    Step();
    EXPECT_TRUE(Service()->IsVisible());
    engine::InputInjector::PointerUp(At(C::BottomLeft));
    Step();
}

TEST_F(LauncherTest, ShortOrDisabledSequencesLeaveTheLauncherOff) {
    StartCore(TesterConfig(R"({"launcherConfiguration":{"sequence":["TopLeft","TopRight"]}})"));
    EXPECT_FALSE(Launcher()->active());
    EXPECT_TRUE(log_->Contains(engine::LogType::Log, "[TesterGUILauncherService] Not starting, sequence too short"));
    // The first core has to end before another can start with a different configuration.
    StopCore();
    // substr(1) drops the opening brace of the sequence text, so both parts join into one object.
    // That sequence is long enough, which leaves the disable flag as the only reason for staying
    // off.
    StartCore(TesterConfig(std::string(R"({"generalConfiguration":{"disableTesterGUI":true},)") +
                           std::string(kSequenceConfig).substr(1)));
    EXPECT_FALSE(Launcher()->active());
}

}  // namespace
}  // namespace testertests
#endif
