// SwipeAndDragFixture: a UI fixture on a wide screen that makes swipe detectors recording what
// they raise, and presses, moves and releases the pointer a frame at a time.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tests/UIFixture.h"
#include "foundation/input/SwipeDetector.h"

class SwipeAndDragTest : public engine::testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Screen::SetResolution(1000, 500);
    }

    template <class Detector>
    Detector* Make(SwipeType type = SwipeType::HORIZONTAL) {
        auto* detector = engine::GameObject::Create("Swipe")->AddComponent<Detector>();
        detector->swipeType = type;
        detector->onSwipe.AddListener([this](float value) { raised.push_back(value); });
        return detector;
    }
    static void Press(engine::Vector2 at) {
        engine::InputInjector::PointerDown(at);
        Step();
    }
    static void MoveTo(engine::Vector2 at) {
        engine::InputInjector::PointerMove(at);
        Step();
    }
    static void Release(engine::Vector2 at) {
        engine::InputInjector::PointerUp(at);
        Step();
    }

    std::vector<float> raised;
};
