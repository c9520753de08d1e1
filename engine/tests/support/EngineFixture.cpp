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

}  // namespace engine::testing
