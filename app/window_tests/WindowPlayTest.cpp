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
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/screens/DuelScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/ScreenFrame.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UIPainter.h"
#include "engine/uitk/UIDocument.h"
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
        if (OnTheScriptScreen()) window_->PinScreen(GameHost::kScriptScreenWidth, GameHost::kScriptScreenHeight);
        fonts_ = std::make_unique<engine::window::TtfTextRasterizer>();
        ASSERT_TRUE(fonts_->ready()) << "no font at " << fonts_->fontFile();
        engine::UIPainter::SetTextRasterizer(fonts_.get());

        GameHostOptions hostOptions;
        hostOptions.echoEngineLog = false;
        hostOptions.echoEvents = false;
        // Drawing is what takes the time of a frame: only the frames looked at are drawn.
        hostOptions.drawScreen = false;
        hostOptions.screenWidth = window_->screenWidth();
        hostOptions.screenHeight = window_->screenHeight();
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
    // The game's screen stays the one the scripts were recorded on (the window shows it scaled),
    // as the game program plays a script in a window.
    virtual bool OnTheScriptScreen() const { return false; }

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

class ScriptScreenWindowTest : public WindowPlayTest {
protected:
    bool OnTheScriptScreen() const override { return true; }
};

// The colours of a picture: how many there are, the one that covers most of it (an island's
// ground) and its share. A cleared screen or a full-screen fade is one colour almost everywhere;
// a drawn island has its ground, shaded bodies and texts.
struct Colours {
    size_t distinct = 0;
    uint32_t dominant = 0;  // 0xRRGGBB
    double dominantShare = 1.0;
};

Colours Survey(const Picture& picture) {
    std::map<uint32_t, long> counts;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        ++counts[(uint32_t{picture.rgba[i]} << 16) | (uint32_t{picture.rgba[i + 1]} << 8) | picture.rgba[i + 2]];
    Colours colours;
    colours.distinct = counts.size();
    long largest = 0;
    for (const auto& [colour, count] : counts)
        if (count > largest) largest = count, colours.dominant = colour;
    const long total = static_cast<long>(picture.width) * picture.height;
    colours.dominantShare = total > 0 ? static_cast<double>(largest) / static_cast<double>(total) : 1.0;
    return colours;
}

bool SameColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > kChannelTolerance)
            return false;
    return true;
}

void SaveForLooking(const std::string& name, const Picture& picture) {
    const fs::path out = fs::path(GAME_SCREENSHOT_FAILURES);
    fs::create_directories(out);
    engine::window::SavePng((out / (name + ".png")).string(), picture);
}

// The whole game played through in the window, one picture of each island shortly after it is
// entered: the script plays on the screen it was recorded on (the window shows it at half size),
// so it plays as it does headless, and only the frames looked at are drawn (a Debug frame drawn
// at that size costs about as much as three hundred undrawn ones). Each picture has to be a drawn
// island (its ground short of covering all of it, shaded bodies and texts on it) and differ from
// the island before it, its ground's colour too; the script has to reach the hub. The road's frame
// numbers are not used: an island is entered when the game's story says so. GAME_KEEP_SCREENSHOTS=1
// keeps the pictures (playthrough-<island>.png beside the failures').
TEST_F(ScriptScreenWindowTest, ThePlaythroughShowsEachIslandShortlyAfterItIsEntered) {
    const engine::InputScript road = Script("playthrough");
    ASSERT_GT(road.frameCount, 0);
    // The islands in the order the road enters them, then the hub behind the last one.
    const std::vector<std::string> expected{"GrassLand",    "SandLand",   "BlueLand",  "OrangeLand",
                                            "DarkBlueLand", "PurpleLand", "BlackLand", "BASE_HUB"};
    // Long enough for the transition that brought the player to lift; short of the next step.
    constexpr long kSettleFrames = 90;
    constexpr double kMostOfThePicture = 0.95;
    constexpr size_t kLeastColours = 100;
    constexpr double kLeastChangeFromThePrevious = 0.05;

    std::vector<std::string> entered;
    std::set<std::string> seen;
    size_t linesRead = 0;
    long shotAt = -1;
    size_t shots = 0;
    Picture previous;
    uint32_t previousGround = 0;
    const long played = host_->RunScript(road, [&] {
        // The island lines of the event log since the last frame ("island loaded: SandLand"; the
        // return from a duel says so after the name and is not an entry).
        const auto& lines = host_->events().lines();
        for (; linesRead < lines.size(); ++linesRead) {
            const std::string& line = lines[linesRead];
            const std::string::size_type at = line.find("] island loaded: ");
            if (at == std::string::npos) continue;
            const std::string island = line.substr(at + std::string("] island loaded: ").size());
            if (island.find(' ') != std::string::npos || !seen.insert(island).second) continue;
            entered.push_back(island);
            shotAt = host_->frame() + kSettleFrames;
        }
        if (shotAt >= 0 && host_->frame() == shotAt - 1) engine::ScreenFrame::SetEnabled(true);
        if (shotAt >= 0 && host_->frame() == shotAt) {
            window_->Present();
            engine::ScreenFrame::SetEnabled(false);
            shotAt = -1;
            ++shots;
            const std::string island = entered.back();
            SCOPED_TRACE(island);
            const Picture picture = window_->Capture();
            EXPECT_EQ(picture.width, kWidth);
            EXPECT_EQ(picture.height, kHeight);
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            EXPECT_EQ(active ? active->name() : std::string(), island) << "the island left before its picture was taken";
            bool fine = true;
            auto fail = [&](const std::string& why) {
                ADD_FAILURE() << island << ": " << why;
                fine = false;
            };
            const Colours colours = Survey(picture);
            if (colours.dominantShare > kMostOfThePicture || colours.distinct < kLeastColours)
                fail("not a drawn island: one colour covers " + std::to_string(colours.dominantShare * 100) +
                     "% of the picture, " + std::to_string(colours.distinct) + " colours in all");
            if (!previous.rgba.empty()) {
                const std::string before = entered[entered.size() - 2];
                const long total = static_cast<long>(picture.width) * picture.height;
                const double changed = static_cast<double>(Compare(picture, previous).differing) / static_cast<double>(total);
                if (changed < kLeastChangeFromThePrevious)
                    fail("only " + std::to_string(changed * 100) + "% of the picture differs from " + before + "'s");
                if (SameColour(colours.dominant, previousGround))
                    fail("its ground has the colour of " + before + "'s");
            }
            previousGround = colours.dominant;
            if (!fine || std::getenv("GAME_KEEP_SCREENSHOTS")) SaveForLooking("playthrough-" + island, picture);
            previous = picture;
        }
        window_->PumpEvents();
        return false;
    });
    EXPECT_EQ(played, road.frameCount) << "the script stopped before its end";
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active || active->name() != "BASE_HUB") {
        // Where the road went astray: the story's last lines.
        const auto& lines = host_->events().lines();
        std::string last;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) last += "\n" + lines[i];
        ADD_FAILURE() << "the road did not reach the hub; it ended on " << (active ? active->name() : "no scene")
                      << " after:" << last;
    }
    EXPECT_EQ(entered, expected);
    EXPECT_EQ(shots, expected.size()) << "an island was entered too late in the script for its picture";
}

// A screen pinned to the script's size stays so through a resize, and the mouse lands on it where
// the window shows it.
TEST_F(ScriptScreenWindowTest, TheMouseLandsOnThePinnedScreenWhereTheWindowShowsIt) {
    Frames(2);
    EXPECT_EQ(engine::Screen::width(), GameHost::kScriptScreenWidth);
    EXPECT_EQ(engine::Screen::height(), GameHost::kScriptScreenHeight);
    WindowHost::PushResize(720, 960);
    Frame();
    EXPECT_EQ(engine::Screen::width(), GameHost::kScriptScreenWidth);
    EXPECT_EQ(engine::Screen::height(), GameHost::kScriptScreenHeight);
    // A quarter across and a quarter down the 720 x 960 window.
    WindowHost::PushMouseButton(true, 180, 240);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    const engine::Vector2 at = engine::Input::GetTouch(0).position;
    EXPECT_NEAR(at.x, GameHost::kScriptScreenWidth * 0.25f, 2.0f);
    EXPECT_NEAR(at.y, GameHost::kScriptScreenHeight * 0.75f, 2.0f);
    WindowHost::PushMouseButton(false, 180, 240);
    Frame();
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

// The toolkit's documents and the GUI pass drawn over the game: a toolkit sheet in a plain colour
// with a label and a half-way slider, and over the sheet the pass's box, texture, label and button
// (drawn through Dear ImGui), each where it was laid out and in its own colours.
TEST_F(WindowPlayTest, TheToolkitAndTheGuiPassAreDrawnOverTheGame) {
    engine::uitk::VisualTreeAsset sheet;
    sheet.root = engine::Json::parse(R"({"name":"sheet","style":{"position":"absolute","left":20,"top":40,
        "width":500,"height":700,"padding":10,"backgroundColor":[1,0,1,1]},"children":[
        {"type":"Label","name":"title","text":"Tester panel","style":{"fontSize":24,"color":[1,1,1,1]}},
        {"type":"Slider","name":"volume","low":0,"high":10,"value":5,"style":{"width":300}}]})");
    auto* doc = engine::GameObject::Create("Sheet")->AddComponent<engine::uitk::UIDocument>();
    doc->set_visualTreeAsset(&sheet);
    engine::Texture2D graph(4, 4);
    std::fill(graph.cpuPixels().begin(), graph.cpuPixels().end(), engine::Color32(0, 255, 0, 255));
    graph.Apply();
    using engine::imgui::GUI;
    const engine::Rect box(40, 300, 200, 100), picture(40, 450, 100, 50), label(280, 300, 200, 40), button(280, 450, 150, 50);
    const uint64_t pass = engine::imgui::GuiPass::Add([&] {
        GUI::Box(box, "Box");
        GUI::DrawTexture(picture, &graph);
        engine::imgui::GUIStyle big = GUI::skin().label;
        big.fontSize = 26;
        GUI::Label(label, "Frame time", big);
        GUI::Button(button, "Press");
    });
    engine::ScreenFrame::SetEnabled(true);
    Frames(2);
    engine::imgui::GuiPass::Remove(pass);
    const Picture shot = window_->Capture();
    ASSERT_EQ(shot.width, kWidth);

    auto at = [&](float x, float y) {
        const uint8_t* p = shot.rgba.data() + (static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)) * 4;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    // Pixels of a rectangle (window pixels) that are not the sheet's magenta.
    auto marked = [&](const engine::Rect& r) {
        long n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += !SameColour(at(x, y), 0xff00ff);
        return n;
    };
    EXPECT_TRUE(SameColour(at(500, 720), 0xff00ff)) << std::hex << at(500, 720);
    EXPECT_FALSE(SameColour(at(10, 400), 0xff00ff)) << "the sheet ran past its left edge";
    const auto title = doc->rootVisualElement()->Q<engine::uitk::Label>("title");
    const auto slider = doc->rootVisualElement()->Q<engine::uitk::Slider>("volume");
    ASSERT_TRUE(title && slider);
    EXPECT_GT(marked(title->worldBound()), 40) << "the label's text was not drawn";
    const engine::Rect track = slider->track()->worldBound();
    ASSERT_GT(track.width, 100.0f);
    const float mid = track.y + track.height / 2;
    EXPECT_TRUE(SameColour(at(track.x + track.width * 0.25f, mid), 0x59b3ff)) << std::hex << at(track.x + track.width * 0.25f, mid);
    EXPECT_TRUE(SameColour(at(track.x + track.width * 0.8f, mid), 0x4d4d4d)) << std::hex << at(track.x + track.width * 0.8f, mid);

    // The pass: a translucent dark box over the magenta, the green texture, a grey button, texts.
    EXPECT_TRUE(SameColour(at(box.x + 10, box.yMax() - 10), 0x7f007f)) << std::hex << at(box.x + 10, box.yMax() - 10);
    EXPECT_TRUE(SameColour(at(picture.x + 50, picture.y + 25), 0x00ff00)) << std::hex << at(picture.x + 50, picture.y + 25);
    EXPECT_TRUE(SameColour(at(button.x + 5, button.y + 5), 0x533a53)) << std::hex << at(button.x + 5, button.y + 5);
    EXPECT_GT(marked(label), 40) << "the pass's label was not drawn";
    EXPECT_TRUE(SameColour(at(label.x + 5, label.yMax() + 5), 0xff00ff)) << "drawn past the label";
    ExpectScreen(*window_, "toolkit-and-gui-pass");
}

TEST_F(WindowPlayTest, ClosingTheWindowIsAStopRequest) {
    Frames(2);
    WindowHost::PushClose();
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(window_->closeRequested());
}

}  // namespace
