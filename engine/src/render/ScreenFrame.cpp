/*
 * Holds the colour and depth buffers that the render phase draws the screen into, along with their
 * size and timings, in one static state. BeginFrame must come first in a frame, since it sizes the
 * buffers and marks them as needing a clear. ClearIfPending then settles that clear before
 * anything relies on the old contents being gone.
 */
#include "engine/render/ScreenFrame.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "render/RenderPipeline.h"

namespace engine {

namespace {

// A screen larger than this many pixels is not drawn (the size comes from the host's window).
constexpr int64_t kMaxScreenPixels = int64_t{1} << 26;

struct State {
    bool enabled = false;
    int width = 0;
    int height = 0;
    std::vector<Color32> color;
    std::vector<float> depth;
    ScreenFrame::Timings timings;
    bool warnedSize = false;
    bool pendingClear = false;  // the picture still holds the last frame
};

State& S() {
    static State state;
    return state;
}

// Replacing the whole state also switches the screen picture off, so it has to be enabled again
// after a reset.
ENGINE_RUN_RESET([] { S() = State{}; });

}  // namespace

bool ScreenFrame::enabled() {
    return S().enabled;
}

void ScreenFrame::SetEnabled(bool on) {
    S().enabled = on;
    // The render phase draws the picture, cameras or not.
    if (on) render::EnsureRenderSystem();
    // Turning it off empties the picture and reports a size of 0x0; the last timings stay
    // readable.
    if (!on) {
        S().color.clear();
        S().depth.clear();
        S().width = S().height = 0;
    }
}

int ScreenFrame::width() {
    return S().width;
}

int ScreenFrame::height() {
    return S().height;
}

const std::vector<Color32>& ScreenFrame::pixels() {
    return S().color;
}

ScreenFrame::Timings ScreenFrame::lastTimings() {
    return S().timings;
}

// CPU time used by the calling thread, not wall time, so only differences taken on the same thread
// are meaningful.
double ScreenFrame::ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void ScreenFrame::SetTimings(Timings timings) {
    S().timings = timings;
}

void ScreenFrame::BeginFrame() {
    State& s = S();
    const int w = Screen::width(), h = Screen::height();
    // Widened before multiplying, so a huge size cannot overflow int. 8192x8192 is exactly the
    // limit and is still drawn.
    if (static_cast<int64_t>(w) * h > kMaxScreenPixels) {
        if (!s.warnedSize)
            Debug::LogError("ScreenFrame: a screen of " + std::to_string(w) + "x" + std::to_string(h) +
                            " pixels is past the budget of " + std::to_string(kMaxScreenPixels) + "; not drawn");
        // Logs once per run of oversized frames; a size that fits re-arms the message.
        s.warnedSize = true;
        s.width = s.height = 0;
        s.color.clear();
        s.depth.clear();
        return;
    }
    s.warnedSize = false;
    s.width = w;
    s.height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    s.color.resize(n);
    s.depth.resize(n);
    // Cleared by the first camera that clears everything, else by ClearIfPending.
    s.pendingClear = true;
}

// Acts at most once per BeginFrame. When a camera will clear everything the fill is skipped as
// wasted work; otherwise the picture starts as opaque black with depth 1.
void ScreenFrame::ClearIfPending(bool camerasClearAll) {
    State& s = S();
    if (!s.pendingClear) return;
    s.pendingClear = false;
    if (camerasClearAll) return;
    std::fill(s.color.begin(), s.color.end(), Color32(0, 0, 0, 255));
    std::fill(s.depth.begin(), s.depth.end(), 1.0f);
}

std::vector<Color32>& ScreenFrame::colorBuffer() {
    return S().color;
}

std::vector<float>& ScreenFrame::depthBuffer() {
    return S().depth;
}

}  // namespace engine
