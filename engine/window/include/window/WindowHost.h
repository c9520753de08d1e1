// WindowHost: one SDL2 window that shows the engine's screen picture (engine::ScreenFrame) and
// feeds what a person does to the engine's input. The mouse is touch 0 (press, drag and release
// become Began, Moved and Ended), the wheel is a two-finger pinch around the window's centre,
// Escape is the back key, letters, digits, arrows and typed text pass on as keys and text.
// The window is resizable: the engine's screen (Screen::width x height, and with it the canvas
// scalers and the safe area) follows its size, unless the screen is pinned to a size of its own
// (a recorded script plays on the screen it was recorded on): then the window shows the picture
// scaled to its size and the mouse's points are scaled to the screen. Closing it is a stop request. Pictures are
// presented through the window's own surface (no GPU: the engine's rasterizer drew them). While
// the window is open, the GUI pass's recording is drawn over each drawn picture through Dear
// ImGui's draw lists, filled in by the window's own triangle filler (GuiOverlay).
// Main thread only; one window at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::window {

struct WindowOptions {
    std::string title = "Glimmora";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // tests and benchmarks: a window that is not shown on the desktop
};

// An RGBA picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class WindowHost {
public:
    explicit WindowHost(WindowOptions options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a window can be opened here (a display is reachable).
    static bool DisplayAvailable();

    // Opens the window and sets the engine's screen to its size; false with the reason in `error`.
    bool Open(std::string* error = nullptr);
    bool open() const;
    // Reads the window's events into the engine's input, for the next frame. False once the
    // window was closed (then stays false).
    bool PumpEvents();
    bool closeRequested() const { return closeRequested_; }
    // Shows the latest screen picture.
    void Present();
    // What the window shows now.
    Picture Capture() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // Keeps the engine's screen at width x height whatever the window's size; 0 x 0 lets it follow
    // the window again. Call before the frames it is meant for (the host's start sets the screen too).
    void PinScreen(int width, int height);
    // The engine's screen as this window keeps it: the pinned size, else the window's.
    int screenWidth() const { return pinnedWidth_ > 0 ? pinnedWidth_ : width_; }
    int screenHeight() const { return pinnedHeight_ > 0 ? pinnedHeight_ : height_; }

    // Tests: the window's own event queue, as if the person did it (window pixels, top-left origin).
    static void PushMouseButton(bool down, int x, int y);
    static void PushMouseMotion(int x, int y, bool pressed);
    static void PushWheel(int steps);
    static void PushKey(bool down, int keyCode);
    static void PushClose();
    static void PushResize(int width, int height);

private:
    struct Impl;
    void ApplyResize(int width, int height);
    void StepPinch();

    WindowOptions options_;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    int pinnedWidth_ = 0;
    int pinnedHeight_ = 0;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    // The wheel's pinch: two fingers that spread or close by the wheel's steps.
    int pinchFrames_ = 0;   // frames since the last wheel step (the pinch ends after a few)
    float pinchSpread_ = 0; // current half distance between the fingers
    float pinchTarget_ = 0;
    bool pinchActive_ = false;
};

// Reads and writes PNG pictures (for screenshots and their comparison).
bool SavePng(const std::string& path, const Picture& picture, std::string* error = nullptr);
bool LoadPng(const std::string& path, Picture& picture, std::string* error = nullptr);

}  // namespace engine::window
