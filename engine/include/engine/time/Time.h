// Time: the engine's clocks, all driven by one injectable source. The frame loop advances them by
// the frame's real delta (Engine::Step); tests step frames with an explicit delta and never sleep.
// Scaled time stands still at timeScale 0; unscaled and real time do not.
#pragma once

namespace engine {

class Time {
public:
    static float time();       // scaled seconds since start, at this frame's start
    static float deltaTime();  // scaled seconds of this frame (fixedDeltaTime inside FixedUpdate)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();  // real seconds, advanced by Engine::Step
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void set_timeScale(float scale);  // >= 0
    static float fixedDeltaTime();           // default 0.02
    static void set_fixedDeltaTime(float step);
    static float fixedTime();
    static float maximumDeltaTime();  // cap on the scaled delta fed to fixed steps (default 1/3 s)
    static void set_maximumDeltaTime(float cap);
    static int frameCount();  // frames started so far
    static float smoothDeltaTime();
    static int targetFrameRate();  // -1: as fast as possible (the host paces the loop)
    static void set_targetFrameRate(int fps);
    static bool inFixedTimeStep();

    // Engine-internal: the frame loop drives these. After BeginFrame the loop runs fixed steps
    // while FixedStepDue() (fixed time catches up with scaled time, in fixedDeltaTime steps).
    static void BeginFrame(float realDelta);
    static bool FixedStepDue();
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
