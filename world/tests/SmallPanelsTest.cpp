/*
 * Checks that small world panels show, hide and play the right haptics, and that text handed to
 * them reaches their labels. Panels are built through MakeScreen and driven by direct calls, while
 * Frames moves the clock on by 0.1 s a frame. Haptics land in one shared engine log, so the
 * fixture keeps a position in it and hands back what was added since.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/time/Time.h"
#include "foundation/tests/ScreenFixture.h"
#include "world/ui/SmallPanels.h"

namespace {

using engine::GameObject;
using Preset = engine::HapticPatterns::PresetType;

class SmallPanelsTest : public ScreenFixtureOf<WorldFixture> {
protected:
    // The presets played since the last call.
    std::vector<Preset> Haptics() {
        // The log is read, not emptied: seen_ moves to its end, so a second call with nothing
        // played in between returns an empty list.
        const auto& played = engine::HapticPatterns::played();
        std::vector<Preset> presets;
        for (std::size_t i = seen_; i < played.size(); ++i) presets.push_back(played[i].preset);
        seen_ = played.size();
        return presets;
    }
    std::size_t seen_ = 0;
};

// Runs one script over a table of panels: show, animated hide, show again, instant hide. The two
// hides have their own columns because they can differ: PortalIntroPopup plays nothing on Hide but
// a light impact on HideInstant.
TEST_F(SmallPanelsTest, EachPanelAddsItsOwnHapticsToShowAndHide) {
    using List = std::vector<Preset>;
    const List none, light{Preset::LightImpact}, medium{Preset::MediumImpact};
    struct Case {
        const char* name;
        std::function<UIPanel*()> make;
        // Two panels simply return true here; StaticInstancePanel returns true when its Instance
        // is still null after MakeScreen.
        std::function<bool()> instanceSet;
        List onShow, onHide, onHideInstant;
    };
    const std::vector<Case> cases{
        {"PortalIntroPopup", [] { return MakeScreen<PortalIntroPopup>("Portal"); },
         [] { return PortalIntroPopup::instance.get() != nullptr; }, medium, none, light},
        {"EmptyEggPopup", [] { return MakeScreen<EmptyEggPopup>("Egg"); },
         [] { return EmptyEggPopup::instance.get() != nullptr; }, none, light, light},
        {"SimpleHapticPanel", [] { return MakeScreen<SimpleHapticPanel>("Simple"); }, [] { return true; },
         light, light, light},
        {"ShopScreen", [] { return MakeScreen<ShopScreen>("Shop"); },
         [] { return ShopScreen::instance.get() != nullptr; }, none, light, light},
        {"UIDescriptorBox", [] { return MakeScreen<UIDescriptorBox>("Box"); }, [] { return true; }, none,
         light, light},
        {"StaticInstancePanel", [] { return MakeScreen<StaticInstancePanel>("Static"); },
         [] { return StaticInstancePanel::Instance.get() == nullptr; }, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIPanel* panel = c.make();
        EXPECT_TRUE(c.instanceSet());
        // Drops whatever was logged before, so the next reading holds the effects of Show alone.
        Haptics();
        panel->Show();
        EXPECT_EQ(Haptics(), c.onShow);
        Frames(5);
        panel->Hide();
        EXPECT_EQ(Haptics(), c.onHide);
        Frames(5);
        EXPECT_FALSE(panel->IsShowing());
        panel->Show();
        // Without this the second Show of PortalIntroPopup would leave its medium impact in the
        // list compared with onHideInstant.
        Haptics();
        panel->HideInstant();
        EXPECT_EQ(Haptics(), c.onHideInstant);
        EXPECT_FALSE(panel->IsShowing());
    }
}

TEST_F(SmallPanelsTest, TheToastPlaysItsParticlesWhenShownAndHidesThreeRealSecondsLater) {
    UIToastPopup* toast = MakeScreen<UIToastPopup>("Toast", [](UIToastPopup* t) {
        t->playerData = GameObject::Create("Text")->AddComponent<engine::Text>();
    });
    EXPECT_EQ(UIToastPopup::instance.get(), toast);
    auto* particles = GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    // Stopped by hand, so that a system found playing later was started by the toast.
    particles->Stop();
    engine::Time::set_timeScale(0.5f);  // the show clip takes 1 s of real time, the wait does not stretch

    toast->ShowToast("Saved!", particles);
    EXPECT_EQ(toast->playerData->text(), "Saved!");
    Frames(9);  // 0.9 s
    EXPECT_FALSE(particles->isPlaying()) << "not before the show has ended";
    Frames(1);  // 1 s: the show clip ends
    EXPECT_TRUE(particles->isPlaying());
    Frames(29);  // 2.9 s after the show
    EXPECT_TRUE(toast->IsShowing());
    Frames(1);
    EXPECT_FALSE(toast->IsShowing()) << "hiding 3 s after the show ended";
    // The scale is static state. A failed EXPECT does not leave the test, so this line still puts
    // it back.
    engine::Time::set_timeScale(1);
}

TEST_F(SmallPanelsTest, TheDescriptorBoxAndTheCallbackPanelShowWhatTheyAreGiven) {
    UIDescriptorBox* box = MakeScreen<UIDescriptorBox>("Box", [](UIDescriptorBox* b) {
        b->title = GameObject::Create("Title")->AddComponent<engine::Text>();
        b->description = GameObject::Create("Description")->AddComponent<engine::Text>();
    });
    box->ShowInfo("Gold badge", "Tame ten creatures");
    EXPECT_TRUE(box->IsShowing());
    EXPECT_EQ(box->title->text(), "Gold badge");
    EXPECT_EQ(box->description->text(), "Tame ten creatures");

    CallbackShownPanel* panel = MakeScreen<CallbackShownPanel>("Callback");
    const std::vector<std::function<void()>> handlers{[panel] { panel->ShowOnBool(false); },
                                                      [panel] { panel->ShowOnInt(0); },
                                                      [panel] { panel->ShowOnObject(nullptr); }};
    for (const auto& handler : handlers) {
        // Hidden before each handler; otherwise the first would leave the panel up and the other
        // two would pass without showing anything. The arguments false, 0 and null make the point
        // that the value does not decide whether the panel shows.
        panel->HideInstant();
        handler();
        EXPECT_TRUE(panel->IsShowing());
    }
}

}  // namespace
