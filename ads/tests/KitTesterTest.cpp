// The kit's tester menu and frame-rate counter: present in development builds only; the opening
// sequence's forms, the corner regions, the gesture that opens and closes the menu, the event log
// lines of its first showing, and the counter's readout.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/core/Lumkit.h"
#include "ads/tester/KitTester.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "framework/utility/ThreadUtility.h"

using namespace Fernwick::Brisklite;
using adstests::FakeRemoteConfigService;

namespace {

// Runs the core with the host service and a fake remote configuration, so the tester switch has
// just the value a test loads.
class KitTesterTest : public adstests::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Velloran::ThreadUtility::SetMainThreadId();
        StartCore("{}", {"Velloran.IHostService", FakeRemoteConfigService::TypeName});
    }
};

#if GAME_TESTER_PANEL

// The sequence is set before the menu's first frame. Tests step one frame before they read the
// corners or use the gesture.
TesterGUI* MakeMenu(const std::string& sequence) {
    auto* menu = engine::GameObject::Create("TesterGUI")->AddComponent<TesterGUI>();
    menu->Sequence = sequence;
    return menu;
}

TEST_F(KitTesterTest, TheRemoteSwitchMakesTheMenuOnceTheConfigurationHasLoaded) {
    Lumkit::Bootstrap();
    // Loaded only after Bootstrap, so the kit is already listening when the switch arrives. The
    // menu exists as soon as this returns, but hidden: it still takes the gesture to open it.
    FakeRemoteConfigService::Running()->Load({{"TESTER_GUI_ON", "TRUE"}});
    ASSERT_NE(TesterGUI::Instance(), nullptr);
    EXPECT_EQ(TesterGUI::Instance()->gameObject()->name(), "TesterGUI");
    EXPECT_TRUE(TesterGUI::Instance()->IsHidden());
}

TEST_F(KitTesterTest, TheSequenceTakesAliasesAndAnyCaseAndRejectsOtherText) {
    struct Case {
        const char* sequence;
        std::vector<std::string> expected;
        const char* error;  // nullptr: none
    };
    // UR is read as TR and dl as BL. A semicolon at the end is accepted and a repeated corner
    // stays repeated, but a space spoils the whole sequence: "TL; TR;" gives no corners at all,
    // not just the first.
    const std::vector<Case> cases = {
        {"tl;UR;dl;br", {"TL", "TR", "BL", "BR"}, nullptr},
        {"TL;TL;", {"TL", "TL"}, nullptr},
        {"TL; TR;", {}, "Sequence is invalid. Not possible to unlock screen with this sequence."},
        {"", {}, "Sequence is empty! You must enter a sequence!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        TearDown();
        SetUp();
        TesterGUI* menu = MakeMenu(c.sequence);
        StepFrames(1);
        EXPECT_EQ(menu->ExpectedCorners(), c.expected);
        if (c.error) {
            EXPECT_EQ(Logged(engine::LogType::Error, c.error), 1u);
        }
    }
}

TEST_F(KitTesterTest, ADragThroughTheCornersInOrderOpensTheMenuAndLogsTheKitsEvents) {
    engine::Screen::SetResolution(1000, 2000);
    TesterGUI* menu = MakeMenu("TL;TR;BL");
    StepFrames(1);
    // On this 1000 by 2000 screen y grows upwards. The point (150, 1700) is 15% in from the left
    // and 15% down from the top, which counts as a corner; at 1500 it is 25% down and does not.
    EXPECT_EQ(menu->CornerOf(150, 1700), TesterTapCorner::TopLeft);
    EXPECT_EQ(menu->CornerOf(150, 1500), TesterTapCorner::None);
    EXPECT_EQ(menu->CornerOf(900, 100), TesterTapCorner::BottomRight);

    auto drag = [this](std::vector<engine::Vector2> points) {  // one finger, on the phone
        // The finger lands in the middle of the screen, in no corner, and each move gets a frame
        // of its own so that the menu sees every point.
        engine::InputInjector::TouchBegin(0, {500, 1000});
        StepFrames(1);
        for (const auto& p : points) {
            engine::InputInjector::TouchMove(0, p);
            StepFrames(1);
        }
        engine::InputInjector::TouchEnd(0, points.back());
        StepFrames(1);
    };
    drag({{100, 1900}, {900, 1900}});  // too short
    EXPECT_TRUE(menu->IsHidden());
    // The drag passes BR, TL, TR, BL, and its last three corners are the sequence.
    drag({{900, 100}, {100, 1900}, {900, 1900}, {100, 100}});  // an extra corner first does not matter
    EXPECT_FALSE(menu->IsHidden());
    // The first opening subscribed the menu to the kit's events, so this one is logged once.
    Lumkit::VideoSuccessEvent.Invoke();
    EXPECT_EQ(Logged(engine::LogType::Log, "TestLumkit :: VideoSuccessEvent"), 1u);

    drag({{100, 1900}, {900, 1900}, {100, 100}});
    EXPECT_TRUE(menu->IsHidden());
    drag({{100, 1900}, {900, 1900}, {100, 100}});
    // The count goes from 1 to 2. Had the closing gesture left room for a second subscription,
    // this event would be logged twice and the count would be 3.
    Lumkit::VideoSuccessEvent.Invoke();
    EXPECT_EQ(Logged(engine::LogType::Log, "TestLumkit :: VideoSuccessEvent"), 2u) << "subscribed once";
}

TEST_F(KitTesterTest, TheFrameRateCounterShowsZeroUntilItsFirstRefreshAndIsMadeOnce) {
    Lumkit::ShowFpsCounter(0.8f, 0.75f);
    Lumkit::ShowFpsCounter(0.8f, 0.75f);
    engine::GameObject* counter = engine::GameObject::Find("fpsCounter");
    ASSERT_NE(counter, nullptr);
    auto* fps = counter->GetComponent<LumkitFpsCounter>();
    // The first refresh falls between 24 and 26 frames, about 0.40 s to 0.43 s; until then the
    // readout is 0.
    StepFrames(24);  // 0.4 s
    EXPECT_EQ(fps->DisplayedRate(), 0);
    StepFrames(2);
    EXPECT_GT(fps->DisplayedRate(), 0);
    Lumkit::HideFpsCounter();
    // The counter is looked for only after a frame, in which its removal takes effect.
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("fpsCounter"), nullptr);
}

#else

// The menu's type is not even registered here, so neither the loaded switch nor a call for the
// counter can create an object.
TEST_F(KitTesterTest, AReleaseBuildHasNoTesterMenuWhateverTheRemoteSwitch) {
    EXPECT_EQ(engine::TypeRegistry::Find("Fernwick.Brisklite.TesterGUI"), nullptr);
    Lumkit::Bootstrap();
    FakeRemoteConfigService::Running()->Load({{"TESTER_GUI_ON", "TRUE"}});
    EXPECT_EQ(engine::GameObject::Find("TesterGUI"), nullptr);
    Lumkit::ShowFpsCounter(0.8f, 0.75f);
    EXPECT_EQ(engine::GameObject::Find("fpsCounter"), nullptr);
}

#endif

}  // namespace
