// An engine fixture that has already run one frame, so the game clock no longer reads 0 (the
// start-up case of the real-time scheduler), with frames of a length exact in binary so that
// clock readings compare exactly.
#pragma once

#include "EngineFixture.h"

inline constexpr float kFrame = 0.25f;

class SteppedEngineFixture : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Step(1, kFrame);
    }
};
