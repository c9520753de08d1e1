/*
 * Feeds injected pointer input to swipe detectors and a drag handler and checks what their events
 * raise. Each input helper injects one change and then steps a frame, so the components meet the
 * changes one at a time. Swipe values gather in a list on the fixture; the drag fixture reuses the
 * same helpers and adds a camera, a ground to hit and lists of events and points. Tests about the
 * UI build their own canvas, button and event system.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/tests/UIFixture.h"
#include "foundation/input/DragHandler.h"
#include "foundation/input/SwipeDetector.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

class SwipeAndDragTest : public engine::testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // One pixel is 0.001 of the width and 0.002 of the height, so expected fractions follow
        // directly from the coordinates.
        Screen::SetResolution(1000, 500);
    }

    template <class Detector>
    Detector* Make(SwipeType type = SwipeType::HORIZONTAL) {
        auto* detector = GameObject::Create("Swipe")->AddComponent<Detector>();
        detector->swipeType = type;
        // The listener holds a pointer to the fixture, and all detectors made in one test append
        // to the same list.
        detector->onSwipe.AddListener([this](float value) { raised.push_back(value); });
        return detector;
    }
    static void Press(Vector2 at) {
        InputInjector::PointerDown(at);
        Step();
    }
    static void MoveTo(Vector2 at) {
        InputInjector::PointerMove(at);
        Step();
    }
    static void Release(Vector2 at) {
        InputInjector::PointerUp(at);
        Step();
    }

    std::vector<float> raised;
};

// The press itself raises 0. The threshold is 0.05 of the width: 25 pixels give 0.025 / 0.05 =
// 0.5, and 60 pixels give 1.2, which is held to 1 and ends the tracking.
TEST_F(SwipeAndDragTest, ProgressRisesWithTheMoveAndOnePressCompletesOneSwipe) {
    auto* detector = Make<SwipeDetector>();
    Press({100, 100});
    MoveTo({125, 100});  // 25 of 1000 pixels: half the threshold
    MoveTo({160, 100});  // past it
    MoveTo({100, 100});  // back: the swipe is over
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(0.5f), FloatEq(1)));
    EXPECT_FALSE(detector->isTracking);
    Release({100, 100});
    raised.clear();
    Press({500, 100});
    // 100 pixels to the left are two thresholds, held to -1; the sign carries the direction.
    MoveTo({400, 100});
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(-1))) << "the next press swipes again";
}

TEST_F(SwipeAndDragTest, VerticalSwipesMeasureAgainstTheScreenHeight) {
    Make<SwipeDetector>(SwipeType::VERTICAL);
    Press({100, 100});
    MoveTo({900, 110});  // sideways moves do not count; 10 of 500 pixels up
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(0.4f)));
}

TEST_F(SwipeAndDragTest, SimpleDetectorReportsTheRawDistanceOnceAtTheThreshold) {
    Make<SimpleSwipeDetector>();
    Press({500, 100});
    // 10 pixels are 0.01 of the width, below the threshold, so nothing is raised yet.
    MoveTo({490, 100});
    // -60 / 1000 = -0.06 is raised as it is, neither divided by the threshold nor held to -1.
    MoveTo({440, 100});
    MoveTo({300, 100});
    EXPECT_THAT(raised, ElementsAre(FloatEq(-0.06f)));
}

TEST_F(SwipeAndDragTest, ReleasingEndsTheSwipeBeforeItCompletes) {
    auto* detector = Make<SimpleSwipeDetector>();
    Press({500, 100});
    Release({510, 100});
    EXPECT_FALSE(detector->isTracking);
    MoveTo({900, 100});
    EXPECT_THAT(raised, IsEmpty());
}

TEST_F(SwipeAndDragTest, APressThatStartsOnTheUIIsNoSwipe) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    MakeButton("Play", canvas, Rect(0, 0, 200, 200));
    Make<SwipeDetector>();
    Press({100, 100});
    // 200 pixels would complete a swipe, so the silence comes from where the press began.
    MoveTo({300, 100});
    EXPECT_THAT(raised, IsEmpty());
    Release({300, 300});
    Press({300, 300});  // off the button
    EXPECT_THAT(raised, ElementsAre(FloatEq(0)));
}

// A camera 10 units above a 10 x 10 ground (on layer 0) that it looks straight down at, and a
// marker that the drag carries 1 unit above the point under the pointer.
class DragTest : public SwipeAndDragTest {
protected:
    void SetUp() override {
        SwipeAndDragTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->transform()->SetPositionAndRotation({0, 10, 0}, engine::Quaternion::Euler(90, 0, 0));
        auto* ground = GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
        ground->set_size({10, 1, 10});
        // Half the height below zero puts the top face at y = 0, the height the reported points
        // are checked against.
        ground->set_center({0, -0.5f, 0});
        drag = GameObject::Create("Marker")->AddComponent<DragHandler>();
        drag->moveThisTransform = true;
        drag->positionOffset = {0, 1, 0};
        drag->onDragBegin.AddListener([this] { events.push_back("begin"); });
        drag->onDragFinish.AddListener([this] { events.push_back("finish"); });
        drag->onDrag.AddListener([this](engine::Vector3 point) { points.push_back(point); });
    }

    DragHandler* drag = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Vector3> points;
};

TEST_F(DragTest, DragReportsTheGroundUnderThePointerAndCarriesTheObject) {
    Press({500, 250});  // the middle of the screen, straight below the camera
    EXPECT_TRUE(drag->IsDragging());
    // An assertion that stops the test, because the next lines read the first point.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 0, 1e-4f);
    EXPECT_NEAR(points[0].y, 0, 1e-4f);
    EXPECT_NEAR(drag->transform()->position().y, 1, 1e-4f);

    MoveTo({0, 0});  // the corner: the ray passes beside the ground
    // A miss neither raises onDrag nor ends the drag; the finish event comes only with the
    // release.
    EXPECT_EQ(points.size(), 1u);
    EXPECT_NEAR(drag->transform()->position().x, 0, 1e-4f) << "stays where it was";

    drag->raycastMask = engine::LayerMask::GetMask("Water");
    MoveTo({500, 250});
    EXPECT_EQ(points.size(), 1u) << "the ground is not on a layer of the mask";

    Release({500, 250});
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_THAT(events, ElementsAre("begin", "finish"));
}

TEST_F(DragTest, APressThatStartsOnTheUIStartsNoDrag) {
    // The button spans x 400 to 600 and y 200 to 300, so it covers the middle of the screen, where
    // the ray would otherwise hit the ground.
    MakeButton("Play", MakeCanvas("Canvas"), Rect(400, 200, 200, 100));
    MakeEventSystem();
    Press({500, 250});
    MoveTo({510, 250});
    Release({510, 250});
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(points, IsEmpty());
}

}  // namespace
