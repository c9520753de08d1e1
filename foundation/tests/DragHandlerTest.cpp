/*
 * Simulates pointer input over a small 3D scene to check that dragging follows the ground under
 * the pointer. While a drag is on, a ray that hits raises the drag event with the point and moves
 * the marker, and a miss leaves both alone. Listeners record begin, finish and each point, so the
 * tests can compare the sequence. A press that lands on UI must produce none of these.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SwipeAndDragFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/tests/UIFixture.h"
#include "foundation/input/DragHandler.h"

namespace {

using engine::GameObject;
using engine::Rect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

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
        // Half the thickness below zero puts the top face at y = 0, so reported points have height
        // 0 and the marker sits at 1.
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
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 0, 1e-4f);
    EXPECT_NEAR(points[0].y, 0, 1e-4f);
    EXPECT_NEAR(drag->transform()->position().y, 1, 1e-4f);

    MoveTo({0, 0});  // the corner: the ray passes beside the ground
    EXPECT_EQ(points.size(), 1u);
    EXPECT_NEAR(drag->transform()->position().x, 0, 1e-4f) << "stays where it was";

    // The ground lies on layer 0, so with this mask the ray finds nothing even at the middle of
    // the screen.
    drag->raycastMask = engine::LayerMask::GetMask("Water");
    MoveTo({500, 250});
    EXPECT_EQ(points.size(), 1u) << "the ground is not on a layer of the mask";

    // Finish is raised once even though the last moves hit nothing.
    Release({500, 250});
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_THAT(events, ElementsAre("begin", "finish"));
}

TEST_F(DragTest, APressThatStartsOnTheUIStartsNoDrag) {
    // The button spans 400 to 600 by 200 to 300, so the press and the move both stay on it.
    MakeButton("Play", MakeCanvas("Canvas"), Rect(400, 200, 200, 100));
    MakeEventSystem();
    Press({500, 250});
    MoveTo({510, 250});
    Release({510, 250});
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(points, IsEmpty());
}

}  // namespace
