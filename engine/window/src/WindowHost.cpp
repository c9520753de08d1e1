/*
 * Runs the game's window through SDL: opens it, turns its events into engine input, and copies the
 * engine's finished picture onto its surface. Open must succeed before PumpEvents and Present do
 * anything. Each PumpEvents call drains the event queue and then advances the pinch by one step,
 * with the left mouse button acting as touch 0 and the wheel as touches 1 and 2. The GUI is drawn
 * over the picture during the engine's render phase by a system that the host registers. The Push
 * functions queue synthetic events that take the same path as real ones, and the PNG functions
 * store and load captured pictures.
 */
#include "window/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "GuiOverlay.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/imgui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenFrame.h"
#include "engine/render/Texture.h"

namespace engine::window {

namespace {

// The largest window side the host accepts.
constexpr int kMaxSide = 8192;
// Frames without a wheel step after which the pinch's fingers lift.
constexpr int kPinchHoldFrames = 6;

// Set once the video subsystem is up and not cleared again here: destroying a host closes its
// window but leaves video running for the next one.
bool gVideoUp = false;

// `error` may be null, as DisplayAvailable passes it. A failed start leaves the flag unset, so a
// later call tries again.
bool InitVideo(std::string* error) {
    if (gVideoUp) return true;
    // The window shows the engine's own pictures: its surface stays a plain framebuffer, never
    // one that SDL would back with an OpenGL renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    gVideoUp = true;
    return true;
}

// Letters and digits are mapped by their distance from the first one, so KeyCode must keep A to Z
// and Alpha0 to Alpha9 consecutive: SDLK_c becomes A + 2. Keys not listed give None, which
// PumpEvents drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        // The back button of a phone acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Draws the GUI pass's recording over the screen picture in the same render phase, right after
// the pass: the textures the commands name are alive then, and each drawn picture gets it once.
class GuiOverlaySystem final : public EngineSystem {
public:
    int order() const override { return imgui::GuiPass::kSystemOrder + 1; }
    void OnRender() override {
        if (!ScreenFrame::enabled() || imgui::GuiPass::LastFrame().empty()) return;
        const int w = ScreenFrame::width(), h = ScreenFrame::height();
        std::vector<Color32>& pixels = ScreenFrame::colorBuffer();
        // Draw takes a bare pointer and relies on width times height pixels behind it, so the
        // buffer's size is checked here.
        if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h) return;
        overlay_.Draw(imgui::GuiPass::LastFrame(), w, h, pixels.data());
    }

private:
    GuiOverlay overlay_;
};

}  // namespace

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    std::vector<Color32> flipped;  // the screen picture, top row first
    Vector2 lastTouch;             // where touch 0 was last
    GuiOverlaySystem overlay;
    // Joins the engine's systems while the window is open (again after an engine restart, which
    // drops every system).
    void JoinFrames() {
        if (window) Engine::AddSystem(&overlay);
    }
};

WindowHost::WindowHost(WindowOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

WindowHost::~WindowHost() {
    // The engine holds a pointer to a system that lives inside impl_, so it has to be taken out
    // before impl_ is freed.
    Engine::RemoveSystem(&impl_->overlay);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
}

bool WindowHost::DisplayAvailable() {
    return InitVideo(nullptr);
}

bool WindowHost::Open(std::string* error) {
    // Opening an open window succeeds and changes nothing, even if the options would now give
    // another one.
    if (impl_->window) return true;
    if (!InitVideo(error)) return false;
    const int w = std::clamp(options_.width, 1, kMaxSide), h = std::clamp(options_.height, 1, kMaxSide);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl_->window) {
        if (error) *error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    impl_->JoinFrames();
    // The system may grant another size than the one asked for, so the real one is read back; the
    // requested size stands in if the call leaves the values alone.
    int aw = w, ah = h;
    SDL_GetWindowSize(impl_->window, &aw, &ah);
    ApplyResize(aw, ah);
    return true;
}

bool WindowHost::open() const {
    return impl_->window != nullptr;
}

// The lower bound of 1 matters beyond the window: PumpEvents divides by width_ and height_.
void WindowHost::ApplyResize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxSide);
    height_ = std::clamp(height, 1, kMaxSide);
    Screen::SetResolution(screenWidth(), screenHeight());
}

// Fixes the engine's screen size apart from the window's. Both sides must be positive;
// PinScreen(1280, 0) clears the pin. Before Open the values are only stored, and Open then applies
// them through ApplyResize.
void WindowHost::PinScreen(int width, int height) {
    const bool pin = width > 0 && height > 0;
    pinnedWidth_ = pin ? std::clamp(width, 1, kMaxSide) : 0;
    pinnedHeight_ = pin ? std::clamp(height, 1, kMaxSide) : 0;
    if (impl_->window) Screen::SetResolution(screenWidth(), screenHeight());
}

// Returns false without a window or once closing was requested. That request is not cleared here,
// so later calls keep returning false.
bool WindowHost::PumpEvents() {
    if (!impl_->window) return false;
    impl_->JoinFrames();
    // The engine's screen has y up from the bottom-left; the window's rows run down. A pinned
    // screen of another size is shown stretched over the window: its points scale with it.
    const float sx = static_cast<float>(screenWidth()) / static_cast<float>(width_);
    const float sy = static_cast<float>(screenHeight()) / static_cast<float>(height_);
    // Maps a window pixel to the centre of that pixel on the engine's screen. In a window 720 high
    // with an equal screen, row 0 gives y = 719.5 and row 719 gives 0.5; with the screen pinned to
    // 360, row 0 gives 359.75.
    auto at = [this, sx, sy](int x, int y) {
        return Vector2((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(height_ - y) - 0.5f) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    ApplyResize(e.window.data1, e.window.data2);
                // The button may be released over another window and never reported here, so the
                // touch ends now, at its last known point, instead of staying down.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    InputInjector::TouchEnd(0, impl_->lastTouch);
                    mouseDown_ = false;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    impl_->lastTouch = at(e.button.x, e.button.y);
                    InputInjector::TouchBegin(0, impl_->lastTouch);
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the button is held: a finger has no hover.
                if (mouseDown_) {
                    impl_->lastTouch = at(e.motion.x, e.motion.y);
                    InputInjector::TouchMove(0, impl_->lastTouch);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // If losing the focus already ended the touch, mouseDown_ is false and the late
                // release is ignored, so each TouchBegin gets one TouchEnd.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    InputInjector::TouchEnd(0, at(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEWHEEL: {
                // With a flipped ("natural") wheel SDL reports the opposite sign; turning it back
                // makes the same physical direction zoom the same way.
                const int steps = e.wheel.y * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
                if (steps == 0) break;
                // Each finger starts this far from the centre: 15% of the shorter side, so 108 on
                // a 1280 x 720 screen. One step up multiplies it by 1.15, to 124.2, and one step
                // down divides it by the same factor.
                const float base = static_cast<float>(std::min(screenWidth(), screenHeight())) * 0.15f;
                if (!pinchActive_) pinchSpread_ = pinchTarget_ = base;
                pinchTarget_ = std::clamp(pinchTarget_ * std::pow(1.15f, static_cast<float>(steps)), 4.0f,
                                          static_cast<float>(std::max(screenWidth(), screenHeight())));
                // Each step restarts the hold count, so the fingers stay down while the wheel
                // keeps turning.
                pinchFrames_ = 0;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat its press; only the first one is passed
                // on.
                if (e.key.repeat) break;
                const KeyCode key = ToKeyCode(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN)
                    InputInjector::KeyDown(key);
                else
                    InputInjector::KeyUp(key);
                break;
            }
            case SDL_TEXTINPUT:
                InputInjector::TypeText(e.text.text);
                break;
            default:
                break;
        }
    }
    // Runs once per call, after the queue is empty, so the begin, the move and the lift of a pinch
    // land in different frames.
    StepPinch();
    return !closeRequested_;
}

// Plays the pinch as two fingers on a horizontal line through the screen's centre. For one wheel
// step on a 1280 x 720 screen, the first call puts them down at x = 532 and 748, the second moves
// them to 515.8 and 764.2, and the next six count the hold, the last of them lifting both.
void WindowHost::StepPinch() {
    const Vector2 centre(screenWidth() * 0.5f, screenHeight() * 0.5f);
    auto place = [&](float spread) {
        return std::pair{centre - Vector2(spread, 0.0f), centre + Vector2(spread, 0.0f)};
    };
    if (!pinchActive_) {
        // A target of 0 means that no pinch is pending.
        if (pinchTarget_ == pinchSpread_ || pinchTarget_ == 0) return;
        // The fingers go down this frame and move from the next one on.
        const auto [a, b] = place(pinchSpread_);
        InputInjector::TouchBegin(1, a);
        InputInjector::TouchBegin(2, b);
        pinchActive_ = true;
        return;
    }
    if (pinchSpread_ != pinchTarget_) {
        // The whole change is made in one move; further wheel steps bring further moves.
        pinchSpread_ = pinchTarget_;
        const auto [a, b] = place(pinchSpread_);
        InputInjector::TouchMove(1, a);
        InputInjector::TouchMove(2, b);
        return;
    }
    if (++pinchFrames_ >= kPinchHoldFrames) {
        const auto [a, b] = place(pinchSpread_);
        InputInjector::TouchEnd(1, a);
        InputInjector::TouchEnd(2, b);
        pinchActive_ = false;
        // Back to the idle state tested at the top, so the next wheel step starts again from the
        // base spread.
        pinchSpread_ = pinchTarget_ = 0;
    }
}

void WindowHost::Present() {
    if (!impl_->window) return;
    impl_->JoinFrames();
    // Asked for on every call because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (!surface) return;
    const int fw = ScreenFrame::width(), fh = ScreenFrame::height();
    const std::vector<Color32>& pixels = ScreenFrame::pixels();
    // Without a complete picture the window is painted black, so it does not keep showing old
    // contents.
    if (fw <= 0 || fh <= 0 || pixels.size() < static_cast<size_t>(fw) * fh) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(impl_->window);
        return;
    }
    const SDL_PixelFormat* format = surface->format;
    // The loss values are the bits a channel lacks from 8, so zeros mean three full bytes in a
    // 4-byte pixel, whatever their order. Other formats and sizes go through SDL's conversion
    // further down.
    if (fw == surface->w && fh == surface->h && format->BytesPerPixel == 4 && format->Rloss == 0 &&
        format->Gloss == 0 && format->Bloss == 0) {
        // A packed 32-bit window (the usual): turned and converted in one pass, straight into it.
        const Uint32 rs = format->Rshift, gs = format->Gshift, bs = format->Bshift, opaque = format->Amask;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        // The engine's picture starts with its bottom row and the surface with its top one, so
        // rows are read from the end. Destination rows are stepped by pitch, which can be larger
        // than the width in bytes. The surface's alpha bits, if it has some, are all set.
        for (int y = 0; y < fh; ++y) {
            const Color32* src = pixels.data() + static_cast<size_t>(fh - 1 - y) * fw;
            auto* dst = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < fw; ++x)
                dst[x] = opaque | (Uint32{src[x].r} << rs) | (Uint32{src[x].g} << gs) | (Uint32{src[x].b} << bs);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(impl_->window);
        return;
    }
    // Kept between frames so that its memory is reused.
    std::vector<Color32>& flipped = impl_->flipped;
    flipped.resize(pixels.size());
    for (int y = 0; y < fh; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(fh - 1 - y) * fw, fw, flipped.data() + static_cast<size_t>(y) * fw);
    // This surface only borrows the memory of `flipped`, which must not be resized until the
    // surface is freed; freeing it leaves the pixels alone.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), fw, fh, 32, fw * 4, SDL_PIXELFORMAT_RGBA32);
    if (!frame) return;
    if (fw == surface->w && fh == surface->h) {
        SDL_BlitSurface(frame, nullptr, surface, nullptr);
    } else {
        // A pinned screen of another size, or a picture of an older size (the window was just
        // resized): stretched over the window.
        SDL_BlitScaled(frame, nullptr, surface, nullptr);
    }
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(impl_->window);
}

// Reads back the window's surface, so it gives what Present last put there, scaling included, with
// the top row first. On failure the picture is returned as it was constructed.
Picture WindowHost::Capture() const {
    Picture picture;
    if (!impl_->window) return picture;
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (!surface) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    // Rows are packed without padding, width times 4 bytes each; the copy below therefore steps
    // the source by pitch and the target by width.
    picture.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4, picture.rgba.data() + static_cast<size_t>(y) * rgba->w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The window's surface has no alpha of its own: what it shows is opaque.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

// Queues a left button event at a window pixel, counted from the top-left. It takes effect at the
// next PumpEvents.
void WindowHost::PushMouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// PumpEvents follows its own mouseDown_ and does not look at the state set from `pressed`, so a
// drag needs a PushMouseButton press first.
void WindowHost::PushMouseMotion(int x, int y, bool pressed) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
    SDL_PushEvent(&e);
}

// Positive steps spread the fingers and negative ones draw them together; 0 is ignored by
// PumpEvents.
void WindowHost::PushWheel(int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

// `keyCode` is an SDL keycode, not an engine KeyCode; ToKeyCode translates it on arrival.
void WindowHost::PushKey(bool down, int keyCode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = keyCode;
    SDL_PushEvent(&e);
}

void WindowHost::PushClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Only reports a new size: the host adopts the numbers through ApplyResize, while the real window
// keeps its own.
void WindowHost::PushResize(int width, int height) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = width;
    e.window.data2 = height;
    SDL_PushEvent(&e);
}

// Writes a picture with its top row first as a PNG, by way of a Texture2D, which does the
// encoding. The byte count must match the size exactly, since the copy below indexes by width and
// height alone. `error` may be null.
bool SavePng(const std::string& path, const Picture& picture, std::string* error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        if (error) *error = "no picture to save";
        return false;
    }
    Texture2D texture(picture.width, picture.height);
    std::vector<Color32>& cpu = texture.cpuPixels();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.rgba.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
            // The texture's rows run upwards.
            cpu[static_cast<size_t>(picture.height - 1 - y) * picture.width + x] = Color32(p[0], p[1], p[2], p[3]);
        }
    const std::vector<uint8_t> bytes = texture.EncodeToPNG();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // The file may be null here, so it is closed only if it was opened; a short write counts as a
    // failure.
    if (!file || bytes.empty() || SDL_RWwrite(file, bytes.data(), 1, bytes.size()) != bytes.size()) {
        if (file) SDL_RWclose(file);
        if (error) *error = "could not write " + path;
        return false;
    }
    SDL_RWclose(file);
    return true;
}

// The reverse of SavePng. `picture` is written only after the file has been read and decoded, so a
// failure leaves it untouched.
bool LoadPng(const std::string& path, Picture& picture, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "no file " + path;
        return false;
    }
    const Sint64 size = SDL_RWsize(file);
    // Stored pictures are small; anything past this is not one of them.
    constexpr Sint64 kMaxBytes = Sint64{64} << 20;
    // An unknown (negative), zero or too large size, over 64 MiB, gives an empty buffer, which
    // makes `read` false and ends in the error below without reading.
    std::vector<uint8_t> bytes(size > 0 && size <= kMaxBytes ? static_cast<size_t>(size) : 0);
    const bool read = !bytes.empty() && SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(file);
    Texture2D texture;
    if (!read || !texture.LoadImage(bytes)) {
        if (error) *error = path + " is not a PNG picture";
        return false;
    }
    picture.width = texture.width();
    picture.height = texture.height();
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    const std::vector<Color32>& cpu = texture.cpuPixels();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Turns the rows over again: with a height of 100, picture row 0 comes from texture
            // row 99. SavePng does the same, so a saved and reloaded picture is the right way up.
            const Color32 c = cpu[static_cast<size_t>(picture.height - 1 - y) * picture.width + x];
            uint8_t* p = picture.rgba.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return true;
}

}  // namespace engine::window
