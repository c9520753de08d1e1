// ScreenFrame: the picture the screen shows. Headless it is off, and cameras that render to the
// screen only cull and count. A host with a display switches it on: each frame's render phase
// then clears a colour and depth buffer of the screen's size (Screen::width x height), renders
// every enabled camera without a target texture into it (in depth order, through the same
// rasterizer as render textures) and paints the screen-space UI over it (UIPainter). The host
// shows `pixels()` after the frame. Main thread only; switched off again by every engine start.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class ScreenFrame {
public:
    static bool enabled();
    static void SetEnabled(bool on);

    // The latest frame, bottom row first (empty while off or before the first frame).
    static int width();
    static int height();
    static const std::vector<Color32>& pixels();

    // What the latest frame cost, in milliseconds of this thread's processor time (so other work
    // on a busy machine does not count): the cameras (world) and the screen-space UI.
    struct Timings {
        double worldMs = 0;
        double uiMs = 0;
    };
    static Timings lastTimings();
    // This thread's processor time so far, in milliseconds.
    static double ThreadMilliseconds();

    // Engine-internal: the render phase's steps.
    static void BeginFrame();
    // Before the first drawing: black with the far depth, unless `camerasClearAll` (the first
    // camera's clear covers colour and depth).
    static void ClearIfPending(bool camerasClearAll);
    static std::vector<Color32>& colorBuffer();
    static std::vector<float>& depthBuffer();
    static void SetTimings(Timings timings);
};

}  // namespace engine
