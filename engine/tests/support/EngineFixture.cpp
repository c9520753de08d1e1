#include "EngineFixture.h"

namespace engine::testing {

void EngineFixture::SetUp() {
    EngineOptions options;
    options.persistentPrefs = false;
    options.logToStderr = false;
    Engine::Initialize(options);
}

void EngineFixture::TearDown() {
    Engine::Shutdown();
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::Step(dt);
}

bool EngineFixture::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    return testing::StepUntil(done, maxFrames, [dt] { Engine::Step(dt); });
}

int StepFramesUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        stepOneFrame();
        ++frames;
    }
    return frames;
}

bool StepUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& stepOneFrame) {
    StepFramesUntil(done, maxFrames, stepOneFrame);
    return done();
}

}  // namespace engine::testing
