/*
 * Checks the frame time graph from its samples up to the panel section that controls it. The first
 * tests feed a FrameTimeBuffer by hand and count coloured pixels in the picture FpsGraphDisplayer
 * draws from it. The later ones start the core, let FpsCounterService take a sample per frame and
 * look at the drawn commands, the graph's place and its settings. Redraws depend on elapsed time,
 * so the tests step the clock before they expect a new picture.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TesterFixture.h"
#include "engine/imgui/GUI.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "framework/core/Core.h"
#include "tester/fps/FpsCounter.h"

using namespace Velloran::TesterGUI;
using namespace Velloran::TesterGUI::FpsCounter;

namespace testertests {
namespace {

// Rows of column x of the picture that hold `color` (from the bottom).
int BarRows(const FpsGraphDisplayer& d, int x, int width, int height, engine::Color32 color) {
    int rows = 0;
    for (int y = 0; y < height; ++y)
        if (d.pixels()[static_cast<size_t>(y * width + x)] == color) ++rows;
    return rows;
}

class FpsTest : public TesterTest {
protected:
    Configuration::FPSCounterSettings settings_;
    // The plot colour as it is expected in the picture. Pixels are compared exactly, so opacity
    // has to be applied as here: alpha times opacity, cut to a whole byte.
    engine::Color32 Plot() const {
        auto c = settings_.plotColor.ToColor32();
        c.a = static_cast<uint8_t>(settings_.opacity * c.a);
        return c;
    }
};

TEST_F(FpsTest, BarsGrowWithFrameTimeAndMarkersFillTheColumn) {
    FrameTimeBuffer samples(settings_.sampleCount);
    FpsGraphDisplayer d(settings_, samples);
    struct Case {
        float seconds;
        int rows;
    };
    // Frame times with the rows they should fill in a picture 40 high: doubling 1/60 s to 1/30 s
    // doubles the bar from 6 to 12, and 0.2 s fills the column. The sample of 0 draws nothing and
    // does not count as the best frame either, which stays 1/90 s.
    const std::vector<Case> cases = {{1.0f / 60, 6}, {1.0f / 30, 12}, {0.1f, 39}, {0.2f, 40}, {1.0f / 90, 3}, {0.0f, 0}};
    for (const auto& c : cases) samples.Add(c.seconds);
    samples.Add(FpsGraphDisplayer::specialMarkerValue);
    Step(2, 0.2f);  // past the refresh interval
    d.RedrawTexture();
    // The buffer has not wrapped yet, so sample i is column i and the marker is the column after
    // the last case.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(BarRows(d, static_cast<int>(i), 240, 40, Plot()), cases[i].rows) << cases[i].seconds;
    auto marker = settings_.markerColor.ToColor32();
    marker.a = static_cast<uint8_t>(settings_.opacity * marker.a);
    EXPECT_EQ(BarRows(d, static_cast<int>(cases.size()), 240, 40, marker), 39);

    // The marker is ignored by the extremes; as the last value it is the "last time".
    EXPECT_EQ(d.stats()[0], "Low: 200ms/5 FPS High: 12ms/90 FPS");
    // The marker is stored as -1 second, which the statistics print as -1000ms.
    EXPECT_EQ(d.stats()[1].substr(d.stats()[1].find(" last time ")), " last time -1000ms ");
}

TEST_F(FpsTest, StatisticsBeforeAnySampleShowTheStartValues) {
    FrameTimeBuffer samples(16);
    const auto [lo, hi] = samples.GetMinMaxFromRange();
    // The extremes start far out on the wrong sides, plus and minus 2 to the power of 31, so the
    // first real sample replaces both.
    EXPECT_EQ(lo, 2147483648.0f);
    EXPECT_EQ(hi, -2147483648.0f);
    EXPECT_EQ(FpsGraphDisplayer::Ms(0), "NaN");
    EXPECT_EQ(FpsGraphDisplayer::Fps(1.0f / 59.9f), "59.9 FPS");
    // Milliseconds are rounded up: 16.67 gives 17, just as 11.1 gives 12 in the bar test.
    EXPECT_EQ(FpsGraphDisplayer::Ms(1.0f / 60), "17ms");
}

TEST_F(FpsTest, RedrawsAtMostOncePerRefreshInterval) {
    FrameTimeBuffer samples(settings_.sampleCount);
    FpsGraphDisplayer d(settings_, samples);
    Step(2, 0.2f);
    samples.Add(0.05f);
    d.RedrawTexture();
    samples.Add(0.05f);
    d.RedrawTexture();  // same frame: no redraw
    EXPECT_EQ(BarRows(d, 1, 240, 40, Plot()), 0);
    // 0.11 s takes the clock past the refresh interval, so the second sample finally gets its bar
    // in column 1.
    Step(1, 0.11f);
    d.RedrawTexture();
    EXPECT_GT(BarRows(d, 1, 240, 40, Plot()), 0);
}

TEST_F(FpsTest, FewSamplesStillDrawTheBackground) {
    Configuration::FPSCounterSettings few = settings_;
    few.sampleCount = 8;  // below the step of the alternate columns
    FrameTimeBuffer samples(few.sampleCount);
    FpsGraphDisplayer d(few, samples);
    // Returning at all is the main result here: a failure would show as a hang, not as a failed
    // check. The width of 8 confirms one column per sample.
    d.PrepareTexture();  // a step of 0 would never end
    EXPECT_EQ(d.texture()->width(), 8);
}

TEST_F(FpsTest, TheServiceSamplesEveryFrameAndShowsTheGraphAtTheBottomByDefault) {
    StartCore();
    auto fps = Velloran::Core::GetService<FpsCounterService>();
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->isMeasuring());  // in the background by default
    Step(5, 0.02f);
    // Five frames give five samples although the graph has not been shown yet.
    EXPECT_EQ(fps->samples().totalSamples, 5);
    EXPECT_FLOAT_EQ(fps->samples().GetLastValue(), 0.02f);

    Service()->ShowFPSCounter();
    EXPECT_TRUE(fps->IsVisible());
    EXPECT_FLOAT_EQ(fps->displayer().YStart(), 0.86f);
    // Positions are fractions of the screen, here 1920 high, so the graph starts at 0.86 x 1920 =
    // 1651.2.
    EXPECT_FLOAT_EQ(fps->displayer().currentRect().y, 0.86f * 1920);
    Step(10, 0.02f);
    const auto& drawn = engine::imgui::GuiPass::LastFrame();
    ASSERT_EQ(drawn.size(), 3u);  // the texture and two lines of statistics
    EXPECT_EQ(drawn[0].type, engine::imgui::GuiCommandType::Texture);
    EXPECT_EQ(drawn[0].texture, fps->texture());
    EXPECT_EQ(drawn[1].fontSize, 20);

    Service()->PlaceFPSMarker("ignored");
    // Read before another frame passes, as the next Step would add a normal sample after the
    // marker.
    EXPECT_EQ(fps->samples().GetLastValue(), -1.0f);
    Service()->SetFPSPosition(engine::Rect(0.1f, 0.2f, 0.5f, 0.1f));
    const engine::Rect r = fps->displayer().currentRect();
    // On a screen of 1080 x 1920 the fractions become 0.1 x 1080 = 108, 0.2 x 1920 = 384, 0.5 x
    // 1080 = 540 and 0.1 x 1920 = 192.
    EXPECT_NEAR(r.x, 108, 0.01);
    EXPECT_NEAR(r.y, 384, 0.01);
    EXPECT_NEAR(r.width, 540, 0.01);
    EXPECT_NEAR(r.height, 192, 0.01);
    Service()->HideFPSCounter();
    // One more frame is needed, because LastFrame still holds the commands drawn before the graph
    // was hidden.
    Step();
    EXPECT_TRUE(engine::imgui::GuiPass::LastFrame().empty());
}

TEST_F(FpsTest, TheSampleCountAndGraphHeightStayWithinTheirBounds) {
    struct Case {
        int32_t samples, height;
        int32_t keptSamples, keptHeight;
    };
    // Sizes from the configuration are limited at both ends: too few or too many samples move to
    // the nearest bound, and a height of 0 or less becomes 1, so a texture can still be made.
    const std::vector<Case> cases = {
        {4, 40, FpsCounterService::kMinSamples, 40},
        {1000000, 5000, FpsCounterService::kMaxSamples, FpsCounterService::kMaxTextureHeight},
        {240, 0, 240, 1},
        {-5, -8, FpsCounterService::kMinSamples, 1},
    };
    for (const Case& c : cases) {
        StartCore(TesterConfig(R"({"fpsCounterSettings":{"sampleCount":)" + std::to_string(c.samples) +
                               R"(,"textureHeight":)" + std::to_string(c.height) + "}}"));
        auto fps = Velloran::Core::GetService<FpsCounterService>();
        ASSERT_NE(fps, nullptr);
        EXPECT_EQ(fps->samples().length, c.keptSamples) << c.samples;
        // Makes the texture directly, so its size can be checked without showing the graph.
        fps->displayer().PrepareTexture();
        ASSERT_NE(fps->texture(), nullptr);
        EXPECT_EQ(fps->texture()->width(), c.keptSamples) << c.samples;
        EXPECT_EQ(fps->texture()->height(), c.keptHeight) << c.height;
        // Each case needs a core of its own, since the configuration is passed in at start.
        StopCore();
    }
}

TEST_F(FpsTest, TheSectionMovesTheGraphToTheTopPresetAndStoresItsSliders) {
    StartCore();
    Service()->Show();
    auto section = Section("FPS Counter");
    ASSERT_NE(section, nullptr);
    auto fps = Velloran::Core::GetService<FpsCounterService>();
    // Building the section already moves the graph from the service's default of 0.86 to the top,
    // before any button is pressed.
    EXPECT_FLOAT_EQ(fps->displayer().YStart(), 0.01f);  // the section's defaults: the top
    EXPECT_FALSE(ButtonOf(*section, "Hide Fps Counter")->enabledSelf());
    ButtonOf(*section, "Show Fps Counter")->Click();
    EXPECT_TRUE(fps->IsVisible());
    // The two buttons exclude each other: the one whose state is already reached is disabled.
    EXPECT_FALSE(ButtonOf(*section, "Show Fps Counter")->enabledSelf());

    ButtonOf(*section, "Position on Bottom")->Click();
    EXPECT_FLOAT_EQ(fps->displayer().YStart(), 0.86f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_fpsYStart"), "0.86");

    auto opacity = SliderOf(*section, "Opacity");
    EXPECT_FLOAT_EQ(opacity->value(), 0.8f);
    EXPECT_FLOAT_EQ(fps->displayer().Opacity(), 0.6f);  // until the slider moves
    // 0.1 is below the lowest opacity accepted, so the graph uses 0.2 and stays visible.
    opacity->set_value(0.1f);
    EXPECT_FLOAT_EQ(fps->displayer().Opacity(), 0.2f);

    SliderOf(*section, "Target Frame Rate")->set_value(59.7f);
    EXPECT_EQ(engine::Time::targetFrameRate(), 59);
    EXPECT_EQ(Status(), "Set target frame rate = 59 ");
}

}  // namespace
}  // namespace testertests
#endif
