// The game in a window (under Xvfb in CI): scripted frames of the event road compared with the
// stored pictures in data/, and a person's mouse driving the game through the window's own event
// queue. A picture matches when at most kMaxDifferingShare of its pixels differ by more than
// kChannelTolerance in some channel; a mismatch writes the window's picture and a diff picture
// (differing pixels red over a faded copy) to the build folder and names the region that differs.
// GAME_UPDATE_SCREENSHOTS=1 writes the stored pictures again (see README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/screens/DuelScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/ScreenFrame.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UIPainter.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "window/TtfTextRasterizer.h"
#include "window/WindowHost.h"

namespace {

namespace fs = std::filesystem;
using engine::window::Picture;
using engine::window::WindowHost;

// Half the phone screen the game is authored for: modest pictures, the same layout.
constexpr int kWidth = 540, kHeight = 960;
constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.01;

bool Updating() {
    const char* value = std::getenv("GAME_UPDATE_SCREENSHOTS");
    return value && std::string(value) == "1";
}

// A point of the 1080 x 1920 screen the game is authored on (y up) in window pixels (y down).
std::pair<int, int> WindowPoint(float x, float y) {
    const float scale = static_cast<float>(kWidth) / GameHost::kScriptScreenWidth;
    return {static_cast<int>(x * scale), kHeight - static_cast<int>(y * scale)};
}

struct Difference {
    long differing = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    Picture diff;
};

Difference Compare(const Picture& actual, const Picture& expected) {
    Difference d;
    d.diff = actual;
    d.minX = actual.width;
    d.minY = actual.height;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * actual.width + x) * 4;
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual.rgba[i + c] - expected.rgba[i + c]));
            uint8_t* out = d.diff.rgba.data() + i;
            if (worst > kChannelTolerance) {
                ++d.differing;
                d.minX = std::min(d.minX, x), d.maxX = std::max(d.maxX, x);
                d.minY = std::min(d.minY, y), d.maxY = std::max(d.maxY, y);
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(out[c] / 4 + 160);
            }
            out[3] = 255;
        }
    return d;
}

// Compares what the window shows with the stored picture `name` (or stores it when updating).
void ExpectScreen(const WindowHost& window, const std::string& name) {
    const Picture actual = window.Capture();
    ASSERT_EQ(actual.width, kWidth);
    ASSERT_EQ(actual.height, kHeight);
    const fs::path stored = fs::path(GAME_SCREENSHOT_DIR) / (name + ".png");
    std::string error;
    if (Updating()) {
        ASSERT_TRUE(engine::window::SavePng(stored.string(), actual, &error)) << error;
        return;
    }
    Picture expected;
    ASSERT_TRUE(engine::window::LoadPng(stored.string(), expected, &error))
        << error << " (GAME_UPDATE_SCREENSHOTS=1 writes the stored pictures)";
    ASSERT_EQ(expected.width, actual.width) << name;
    ASSERT_EQ(expected.height, actual.height) << name;
    const Difference d = Compare(actual, expected);
    const long total = static_cast<long>(actual.width) * actual.height;
    if (d.differing <= static_cast<long>(total * kMaxDifferingShare)) return;
    const fs::path out = fs::path(GAME_SCREENSHOT_FAILURES);
    fs::create_directories(out);
    engine::window::SavePng((out / (name + "-actual.png")).string(), actual);
    engine::window::SavePng((out / (name + "-diff.png")).string(), d.diff);
    ADD_FAILURE() << name << ": " << d.differing << " of " << total << " pixels differ (at most "
                  << static_cast<long>(total * kMaxDifferingShare) << " may), within x " << d.minX << ".." << d.maxX
                  << ", y " << d.minY << ".." << d.maxY << " from the top-left; the picture and its diff are in "
                  << out.string();
}

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::window::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.resizable = false;
        window_ = std::make_unique<WindowHost>(options);
        std::string error;
        ASSERT_TRUE(window_->Open(&error)) << error << " (run under xvfb-run)";
        fonts_ = std::make_unique<engine::window::TtfTextRasterizer>();
        ASSERT_TRUE(fonts_->ready()) << "no font at " << fonts_->fontFile();
        engine::UIPainter::SetTextRasterizer(fonts_.get());

        GameHostOptions hostOptions;
        hostOptions.echoEngineLog = false;
        hostOptions.echoEvents = false;
        // Drawing is what takes the time of a frame: only the frames looked at are drawn.
        hostOptions.drawScreen = false;
        hostOptions.screenWidth = window_->width();
        hostOptions.screenHeight = window_->height();
        host_ = std::make_unique<GameHost>(hostOptions);
        ASSERT_TRUE(host_->Start());
        // Nothing listens on port 1: the game plays offline, the same way every run.
        const std::string nowhere = "https://127.0.0.1:1/api/v1/";
        KorrinSDK::KorrinSettings::SetDeploymentUrls(nowhere, nowhere, nowhere);
        KorrinSDK::GameTimeTracker::InitializePlatform();
    }
    void TearDown() override {
        if (host_) host_->Shutdown();
        engine::UIPainter::SetTextRasterizer(nullptr);
    }

    // One frame as the game program runs it: the window's events, the frame, the picture shown.
    void Frame() {
        window_->PumpEvents();
        host_->Step();
        window_->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::InputScript Script(const char* name) {
        const auto path = engine::Resources::Locate(std::string("scripts/") + name + ".json");
        std::string error;
        auto script = path ? engine::InputScript::Load(*path, &error) : std::nullopt;
        EXPECT_TRUE(script) << name << ": " << error;
        return script ? *script : engine::InputScript{};
    }

    // Plays the script through the window until `frame` (counted from the start of the run).
    void PlayScriptUntil(const engine::InputScript& script, long frame, const std::function<void()>& atEachFrame = {}) {
        host_->RunScript(script, [&] {
            window_->Present();
            if (atEachFrame) atEachFrame();
            window_->PumpEvents();
            return host_->frame() >= frame;
        });
        window_->Present();
    }

    std::unique_ptr<WindowHost> window_;
    std::unique_ptr<engine::window::TtfTextRasterizer> fonts_;
    std::unique_ptr<GameHost> host_;
};

TEST_F(WindowPlayTest, TheEventRoadLooksAsStored) {
    const engine::InputScript road = Script("event-road-win");
    struct Shot {
        long frame;
        const char* name;
    };
    // GrassLand at start, the capture panel over the met creature, the duel, the win screen.
    const Shot shots[] = {{60, "grassland-start"}, {180, "capture-panel"}, {700, "duel"}, {1250, "win-screen"}};
    size_t next = 0;
    PlayScriptUntil(road, shots[3].frame + 1, [&] {
        if (next >= std::size(shots)) return;
        // The frame before a shot is drawn, and shown when the shot's turn comes.
        if (host_->frame() == shots[next].frame - 1) engine::ScreenFrame::SetEnabled(true);
        if (host_->frame() == shots[next].frame) {
            SCOPED_TRACE(shots[next].name);
            ExpectScreen(*window_, shots[next].name);
            engine::ScreenFrame::SetEnabled(false);
            ++next;
        }
    });
    EXPECT_EQ(next, std::size(shots));
}

TEST_F(WindowPlayTest, DraggingTheMouseWalksThePlayer) {
    Frames(60);
    const engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vector3 before = player->transform()->position();
    // The joystick's centre, then a drag straight up the screen.
    const auto [x, y] = WindowPoint(540, 360);
    WindowHost::PushMouseButton(true, x, y);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        WindowHost::PushMouseMotion(x, y - i * 10, true);
        Frame();
    }
    Frames(60);
    const engine::Vector3 held = player->transform()->position();
    WindowHost::PushMouseButton(false, x, y - 100);
    Frames(30);
    EXPECT_GT(held.z - before.z, 2.0f) << "the player stood still while the mouse dragged the joystick";
    const engine::Vector3 after = player->transform()->position();
    EXPECT_LT((after - held).magnitude(), 1.5f) << "the player walked on after the mouse was released";
}

TEST_F(WindowPlayTest, ClickingTheCaptureButtonOpensTheFighterChoice) {
    // The road's script walks to the creature; it clicks the capture panel's button at frame 184.
    PlayScriptUntil(Script("event-road-win"), 175);
    auto* choice = engine::Object::FindObjectOfType<UIChooseFighter>();
    ASSERT_NE(choice, nullptr);
    ASSERT_FALSE(choice->IsShowing());
    const auto [x, y] = WindowPoint(540, 760);
    WindowHost::PushMouseButton(true, x, y);
    Frame();
    WindowHost::PushMouseButton(false, x, y);
    Frames(30);
    EXPECT_TRUE(choice->IsShowing()) << "the capture panel's button did not open the fighter choice";
}

TEST_F(WindowPlayTest, TheWheelPinchesAndEscapeIsTheBackKey) {
    Frames(2);
    WindowHost::PushWheel(2);
    Frame();  // the two fingers go down
    ASSERT_EQ(engine::Input::touchCount(), 2);
    const float before = (engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position).magnitude();
    Frame();  // and spread
    ASSERT_EQ(engine::Input::touchCount(), 2);
    const float after = (engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position).magnitude();
    EXPECT_GT(after, before * 1.2f);
    Frames(10);
    EXPECT_EQ(engine::Input::touchCount(), 0) << "the pinch's fingers stayed down after the wheel stopped";

    WindowHost::PushKey(true, 27);  // the window system's Escape
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    WindowHost::PushKey(false, 27);
    Frame();
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
}

TEST_F(WindowPlayTest, TheScreenAndItsCanvasesFollowTheWindowsSize) {
    WindowHost::PushResize(720, 960);
    engine::ScreenFrame::SetEnabled(true);
    Frames(2);
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 960);
    EXPECT_EQ(engine::ScreenFrame::width(), 720);
    // The rig's canvas keeps the phone's layout: 1080 x 1920 units at least, scaled to fit.
    const engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto* rect = engine::RectTransform::Of(canvas->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->rect().height, 1920.0f);
    EXPECT_FLOAT_EQ(rect->rect().width, 1440.0f);
}

TEST_F(WindowPlayTest, ClosingTheWindowIsAStopRequest) {
    Frames(2);
    WindowHost::PushClose();
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(window_->closeRequested());
}

}  // namespace
