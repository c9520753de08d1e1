/*
 * Checks the scene helpers against small hierarchies built in code: placing, scaling and measuring
 * models, text casing, touches over UI, layer and component changes over a tree, the main camera
 * lookup, billboards and random activation. AddBox gives an object known bounds and Child hangs it
 * under a parent, so the expected numbers can be worked out by hand. Changes that take effect with
 * a frame, such as destruction and touch input, are followed by Step before they are checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tests/UIFixture.h"
#include "foundation/util/Billboard.h"
#include "foundation/util/HierarchyUtils.h"
#include "foundation/util/MainCameraCache.h"
#include "foundation/util/RandomObjectActivator.h"
#include "foundation/util/SceneObjectUtils.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using engine::Quaternion;
using engine::Vector3;

constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// A renderer whose bounds are the box from `min` to `max` in its object's local space.
engine::LineRenderer* AddBox(GameObject* go, Vector3 min, Vector3 max) {
    auto* line = go->AddComponent<engine::LineRenderer>();
    // Local points make the bounds follow the object's own position and scale, which the placing
    // and scaling tests rely on.
    line->set_useWorldSpace(false);
    // A line with width would reach past its two end points and make the bounds larger than the
    // box.
    line->set_startWidth(0);
    line->set_endWidth(0);
    const Vector3 points[] = {min, max};
    line->SetPositions(points);
    return line;
}

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* child = GameObject::Create(name);
    // With false the child keeps its local pose, so a new child sits at its parent's origin and
    // takes on its scale.
    child->transform()->SetParent(parent->transform(), false);
    return child;
}

class SceneHelpersTest : public engine::testing::UIFixture {};

TEST_F(SceneHelpersTest, PlaceOnPointStandsTheBoundsOnThePoint) {
    GameObject* model = GameObject::Create("Model");
    AddBox(Child(model, "Body"), {-1, -1, -1}, {3, 1, 1});
    SceneObjectUtils::PlaceOnPoint(model, {5, 0, 5});
    // The box is centred on x 1 and z 0 with its bottom at y -1, so the model goes to 5 - 1 = 4, 0
    // + 1 = 1 and 5 - 0 = 5.
    ExpectNear(model->transform()->position(), {4, 1, 5});
}

TEST_F(SceneHelpersTest, ScalingPicksTheStrictlyLargestSideAndATieFallsToZ) {
    struct Case {
        Vector3 size;
        float expectedScale;
    };
    // The scale is 2 divided by the chosen side: 2 / 4 = 0.5 and 2 / 8 = 0.25. In {2, 2, 1}
    // neither x nor y is strictly largest, so z is used and gives 2 / 1 = 2.
    for (const Case& c :
         {Case{{4, 1, 1}, 0.5f}, Case{{1, 4, 1}, 0.5f}, Case{{2, 2, 1}, 2.0f}, Case{{1, 1, 8}, 0.25f}}) {
        GameObject* model = GameObject::Create("Model");
        AddBox(model, Vector3::zero, c.size);
        SceneObjectUtils::ScaleToSize(model, 2);
        ExpectNear(model->transform()->localScale(), Vector3::one * c.expectedScale);
    }
    GameObject* model = GameObject::Create("Model");
    AddBox(model, Vector3::zero, {4, 1, 1});
    // Only x has to shrink, by 1 / 4, and that one factor goes to all three axes so the model
    // keeps its proportions.
    SceneObjectUtils::ScaleToFit(model, {1, 10, 10});
    ExpectNear(model->transform()->localScale(), Vector3::one * 0.25f);
}

TEST_F(SceneHelpersTest, BoundsCountOnlyActiveRenderers) {
    GameObject* model = GameObject::Create("Model");
    AddBox(model, {0, 0, 0}, {1, 1, 1});
    GameObject* hiddenChild = Child(model, "Hidden");
    AddBox(hiddenChild, {0, 0, 0}, {10, 10, 10});
    hiddenChild->SetActive(false);
    AddBox(Child(model, "Disabled"), {0, 0, 0}, {20, 20, 20})->set_enabled(false);
    AddBox(Child(model, "Arm"), {0, 0, 0}, {3, 1, 1});
    // The hidden box of 10 and the disabled one of 20 would show up here if counted; the model's 1
    // and the arm's 3 share a corner and join to 3, 1, 1.
    ExpectNear(SceneObjectUtils::GetBoundsSize(model), {3, 1, 1});
    ExpectNear(SceneObjectUtils::GetBoundsSize(GameObject::Create("Empty")), Vector3::zero);
}

TEST_F(SceneHelpersTest, CapitalizeRaisesTheFirstCharacterAndLowersTheRest) {
    EXPECT_EQ(SceneObjectUtils::Capitalize("eMBERpUP"), "Emberpup");
    EXPECT_EQ(SceneObjectUtils::Capitalize("a"), "a");
    EXPECT_EQ(SceneObjectUtils::Capitalize(""), "");
    // The two bytes must stay together and come back unchanged; in the longer word only the
    // letters after them are lowered.
    EXPECT_EQ(SceneObjectUtils::Capitalize("\xC3\xA9"), "\xC3\xA9") << "one character of two bytes";
    EXPECT_EQ(SceneObjectUtils::Capitalize("\xC3\xA9TOILE"), "\xC3\xA9toile");
}

TEST_F(SceneHelpersTest, PointerOverUICountsOnlyATouchThatHasJustBegun) {
    EXPECT_FALSE(SceneObjectUtils::IsPointerOverUI()) << "no event system";
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    MakeButton("Play", canvas, engine::Rect(0, 0, 200, 200));
    InputInjector::TouchBegin(1, {100, 100});
    InputInjector::TouchBegin(2, {500, 500});
    Step();
    // One touch on the button is enough, even with a second touch elsewhere.
    EXPECT_TRUE(SceneObjectUtils::IsPointerOverUI());
    // The finger is still on the button after this move, so the false result comes from the
    // touch's phase and not from its place.
    InputInjector::TouchMove(1, {120, 100});
    Step();
    EXPECT_FALSE(SceneObjectUtils::IsPointerOverUI()) << "the press is under way, no longer beginning";
}

TEST_F(SceneHelpersTest, LayersReachInactiveDescendantsAndDestroyChildrenKeepsTheKeepList) {
    GameObject* root = GameObject::Create("Root");
    GameObject* keep = Child(root, "Keep");
    GameObject* hidden = Child(root, "Hidden");
    GameObject* grandchild = Child(hidden, "Grandchild");
    hidden->SetActive(false);
    HierarchyUtils::SetLayerRecursively(root, 5);
    for (GameObject* go : {root, keep, hidden, grandchild}) EXPECT_EQ(go->layer(), 5) << go->name();

    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    const engine::Ref<GameObject> gone = hidden;
    HierarchyUtils::DestroyChildren(root, {keep});
    Step();
    EXPECT_FALSE(gone);
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), keep);
}

TEST_F(SceneHelpersTest, StripComponentsLeavesTransformsAndTheKeptTypesOnly) {
    engine::testing::LogCapture log;
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<engine::MeshFilter>();
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    GameObject* anchor = GameObject::Create("Anchor");
    // The joint links the crate's body to another one, so stripping has to cope with connected
    // components; the last check wants no error logged while it does.
    crate->AddComponent<engine::FixedJoint>()->set_connectedBody(anchor->AddComponent<engine::Rigidbody>());
    GameObject* lid = Child(crate, "Lid");
    lid->SetActive(false);
    AddBox(lid, Vector3::zero, Vector3::one);
    const engine::Ref<engine::Rigidbody> bodyRef = body;

    HierarchyUtils::StripComponents(crate, {typeid(engine::MeshFilter)});
    Step();
    EXPECT_FALSE(bodyRef);
    // The two left are the transform and the kept MeshFilter; the lid keeps just its transform.
    ASSERT_EQ(crate->components().size(), 2u);
    EXPECT_NE(crate->GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_EQ(lid->components().size(), 1u) << "inactive descendants are stripped too";
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(SceneHelpersTest, MainCameraCacheLooksUpAgainOnceItsCameraIsGone) {
    EXPECT_EQ(MainCameraCache::GetMainCamera(), nullptr);
    GameObject* first = GameObject::Create("First");
    first->set_tag("MainCamera");
    auto* firstCamera = first->AddComponent<engine::Camera>();
    EXPECT_EQ(MainCameraCache::GetMainCamera(), firstCamera);
    GameObject* second = GameObject::Create("Second");
    second->set_tag("MainCamera");
    auto* secondCamera = second->AddComponent<engine::Camera>();
    // A second tagged camera does not displace the cached one; it is found only after the first
    // has been destroyed.
    EXPECT_EQ(MainCameraCache::GetMainCamera(), firstCamera) << "kept while it lives";
    engine::Object::Destroy(first);
    Step();
    EXPECT_EQ(MainCameraCache::GetMainCamera(), secondCamera);
}

TEST_F(SceneHelpersTest, BillboardLooksAlongTheCameraViewNotAtTheCamera) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    GameObject* label = GameObject::Create("Label");
    // Far off to the side, the direction from label to camera differs clearly from the view
    // direction, so a label that turned towards the camera would fail.
    label->transform()->set_position({30, 0, 0});
    label->AddComponent<Billboard>();
    Step();
    ExpectNear(label->transform()->forward(), cameraObject->transform()->forward());
}

TEST_F(SceneHelpersTest, RandomActivatorShowsExactlyOneItemEachTimeItIsEnabled) {
    GameObject* host = GameObject::Create("Decor");
    // The host is inactive while the items are added, so the first pick in the loop already sees
    // the full list.
    host->SetActive(false);
    auto* activator = host->AddComponent<RandomObjectActivator>();
    std::vector<GameObject*> items;
    for (const char* name : {"Rock", "Bush", "Stump"}) {
        items.push_back(Child(host, name));
        activator->items.emplace_back(items.back());
    }
    std::set<std::string> picked;
    for (int i = 0; i < 30; ++i) {
        host->SetActive(true);
        int active = 0;
        for (GameObject* item : items)
            if (item->activeSelf()) {
                ++active;
                picked.insert(item->name());
            }
        EXPECT_EQ(active, 1);
        // Switching the host off makes the next SetActive(true) a new enable, and with it a new
        // pick.
        host->SetActive(false);
    }
    // If picks are even and independent, the chance that an item never comes up is about 3 *
    // (2/3)^30, roughly 1 in 60,000.
    EXPECT_EQ(picked.size(), 3u) << "every item comes up over thirty picks";
}

}  // namespace
