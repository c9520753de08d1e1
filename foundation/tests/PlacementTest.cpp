/*
 * Covers placing things relative to other objects: grid cells and the instanced stacks drawn from
 * them, arrows pointing at targets, followers, and hands held to attach points by IK. The
 * component tests share one pattern: the host object is kept inactive while components are added
 * and fields assigned, then activated, so that start-up code sees finished settings. After that,
 * steps advance the engine and the results are read from the frame's draw log, the transforms or
 * the animator. Object destruction is deferred, which is why some checks need an extra step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "VectorExpect.h"
#include "characters/character/CharacterBase.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "foundation/meshes/FlatMeshGenerators.h"
#include "foundation/placement/GridPlacement.h"
#include "foundation/placement/HandIK.h"
#include "foundation/placement/HelperArrow.h"
#include "foundation/rendering/InstancedStack.h"

namespace {

using engine::AvatarIKGoal;
using engine::FrameDrawLog;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::Vector3Int;

constexpr float kTolerance = 1e-4f;

// ---- GridPlacement -------------------------------------------------------------------------

TEST(GridPlacementTest, CellsFillOutwardFromTheCentreInEitherOrder) {
    struct Case {
        StackMode mode;
        int index;
        Vector3 expected;
    };
    // The first size, 3, is laid out along z here: three cells at 0, 1 and -1. With two cells
    // along x and two layers this makes 12, so index 13 is the first one past the end and falls
    // back to the origin.
    const Vector3Int grid{3, 2, 2};
    for (const Case& c : {
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 1, {0, 0, 0}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 2, {0, 0, 1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 3, {0, 0, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 4, {1, 0, 0}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 5, {1, 0, 1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 6, {1, 0, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 7, {0, 1, 0}},  // the next layer up
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 12, {1, 1, -1}},
             Case{StackMode::SIDEWAYS_BACKWARDS_UPWARDS, 13, {0, 0, 0}},  // past the grid
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 1, {0, 0, 0}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 2, {0, 1, 0}},  // a column first
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 3, {0, 0, 1}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 5, {0, 0, -1}},
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 7, {1, 0, 0}},  // then the next row
             Case{StackMode::UPWARDS_SIDEWAYS_BACKWARDS, 13, {0, 0, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " index " << c.index);
        EXPECT_VEC3_NEAR(GridPlacement::GetCellPosition(c.index, grid, c.mode, {1, 1, 1}, {}), c.expected);
    }
    // Object size and padding add up on each axis.
    EXPECT_VEC3_NEAR(GridPlacement::GetCellPosition(12, grid, StackMode::SIDEWAYS_BACKWARDS_UPWARDS, {1, 2, 3},
                                                    {0.5f, 0.25f, 1}),
                     Vector3(1.5f, 2.25f, -4));
}

class PlacementTest : public engine::testing::EngineFixture {
protected:
    // The stack test expects a single draw carrying many instances, so instancing is enabled on
    // the material.
    static engine::Material* InstancedMaterial() {
        engine::Material* material = engine::AssetStore::New<engine::Material>();
        material->set_enableInstancing(true);
        return material;
    }
    static engine::Mesh* Box() {
        return BoxMeshGenerator::Generate(Vector3::zero, Vector3::one, {1, 1}).ToMesh(false);
    }
};

// ---- InstancedStack ------------------------------------------------------------------------

TEST_F(PlacementTest, AStackDrawsItsFirstCellsUpToItsCapacity) {
    GameObject* host = GameObject::Create("Stack");
    // Inactive until the fields are set: the matrices are built on activation, and the size check
    // below runs without a step in between.
    host->SetActive(false);
    host->transform()->set_position({10, 0, 0});
    host->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    auto* stack = host->AddComponent<InstancedStack>();
    stack->objectMesh = Box();
    stack->objectMaterials.emplace_back(InstancedMaterial());
    stack->stackMode = StackMode::SIDEWAYS_BACKWARDS_UPWARDS;
    stack->stackSize = {3, 2, 2};
    stack->objectSize = {1, 1, 1};
    stack->objectRotation = {0, 0, 90};
    host->SetActive(true);

    ASSERT_EQ(stack->matrices.size(), 12u);
    // Cell 2 sits one unit forward in the object's own axes, turned by the object's rotation and
    // then the item's own.
    const Vector3 second = host->transform()->TransformPoint({0, 0, 1});
    // The host is yawed by 90 degrees, so one unit forward lands on +x, at (11, 0, 0). The order
    // of the product matters: the host's rotation comes first and the item's 90 degrees about z
    // are applied inside it.
    const engine::Matrix4x4 expected =
        engine::Matrix4x4::TRS(second, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90), Vector3::one);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(stack->matrices[1].GetColumn(column)[row], expected.GetColumn(column)[row], kTolerance);

    struct Case {
        int count;
        int drawn;  // instances; 0 means no draw at all
    };
    // Counts above the capacity of 12 are cut to 12, while zero and negative counts skip the draw
    // call altogether.
    for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{50, 12}, Case{0, 0}, Case{-1, 0}}) {
        stack->SetCount(c.count);
        Step();
        SCOPED_TRACE(c.count);
        // An assertion rather than an expectation, because reading draws()[0] below needs an entry
        // to be there. However many instances are drawn, they go out in one call.
        ASSERT_EQ(FrameDrawLog::drawCount(), c.drawn > 0 ? 1 : 0);
        if (c.drawn > 0) {
            EXPECT_EQ(FrameDrawLog::draws()[0].instanceCount, c.drawn);
        }
    }

    // Moving the object leaves the drawn cells until a rebuild; a new size rebuilds at once.
    host->transform()->set_position({-5, 0, 0});
    Step();
    // Column 3 of a matrix holds the translation. It still shows the old x of 10 after the move.
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, 10, kTolerance);
    stack->SetStackSize({1, 1, 2});
    EXPECT_EQ(stack->GetCapacity(), 2);
    // The last count set was -1, yet there are two matrices: they are built for the whole
    // capacity, and the count decides just how many get drawn.
    ASSERT_EQ(stack->matrices.size(), 2u);
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, -5, kTolerance);
    // With this flag the matrices follow the host on a plain step, without a call to SetStackSize.
    stack->alwaysUpdate = true;
    host->transform()->set_position({7, 0, 0});
    Step();
    EXPECT_NEAR(stack->matrices[0].GetColumn(3).x, 7, kTolerance);
}

TEST_F(PlacementTest, AnAuthoredStackReadsItsGridSize) {
    auto* stack = GameObject::Create("Stack")->AddComponent<InstancedStack>();
    const engine::TypeInfo* type = engine::TypeRegistry::Find<InstancedStack>();
    ASSERT_NE(type, nullptr);
    // Fills the component through its registered type instead of its setters, so the capacity must
    // come from the loaded stackSize: 4 × 3 × 2 = 24. Writing it back has to give the same x, y
    // and z.
    engine::TypeRegistry::FromJson(*type, stack,
                                   engine::Json::parse(R"({"stackSize": {"x": 4, "y": 3, "z": 2}, "count": 7})"));
    EXPECT_EQ(stack->GetCapacity(), 24);
    EXPECT_EQ(stack->count, 7);
    EXPECT_EQ(engine::TypeRegistry::ToJson(*type, stack)["stackSize"], engine::Json::parse(R"({"x":4,"y":3,"z":2})"));
}

TEST_F(PlacementTest, AStackWithoutMaterialsDrawsNothing) {
    auto* stack = GameObject::Create("Stack")->AddComponent<InstancedStack>();
    // Mesh and count are both set, leaving the empty material list as the reason why nothing is
    // drawn.
    stack->objectMesh = Box();
    stack->count = 1;
    Step();
    EXPECT_EQ(FrameDrawLog::drawCount(), 0);
}

// ---- HelperArrow ---------------------------------------------------------------------------

class HelperArrowTest : public PlacementTest {
protected:
    // The template must be assigned before the host is activated, since activation is what hides
    // it. The host stays at the origin, 10 units from the target, far enough for an arrow to show.
    void SetUp() override {
        PlacementTest::SetUp();
        GameObject* host = GameObject::Create("ArrowHost");
        host->SetActive(false);
        arrows = host->AddComponent<HelperArrow>();
        arrowTemplate = GameObject::Create("Arrow");
        arrowTemplate->AddComponent<engine::MeshRenderer>()->set_material(engine::AssetStore::New<engine::Material>());
        arrows->helperArrow = arrowTemplate;
        host->SetActive(true);
        target = GameObject::Create("Target")->transform();
        target->set_position({10, 0, 0});
    }
    // The arrow objects under the host, the hidden template aside.
    std::vector<GameObject*> Arrows() const {
        // Collected afresh from the host's children on each call, so pointers from an earlier
        // result may be stale once a step has destroyed arrows.
        std::vector<GameObject*> out;
        Transform* host = arrows->transform();
        for (int i = 0; i < host->childCount(); ++i) out.push_back(host->GetChild(i)->gameObject());
        return out;
    }

    HelperArrow* arrows = nullptr;
    GameObject* arrowTemplate = nullptr;
    Transform* target = nullptr;
};

TEST_F(HelperArrowTest, AnIdIsShownOnceItIsActiveButTwiceInOneFrame) {
    EXPECT_FALSE(arrowTemplate->activeSelf());
    bool done = false;
    // Captures the flag by reference, so one assignment later ends both entries. The flag has to
    // outlive them, and they are removed before the test returns.
    auto condition = [&done] { return done; };
    HelperArrow::Show("go", target, condition, engine::Color::green, nullptr);
    // Both calls come before a step. The id check looks at active entries, so two pending ones
    // with the same id get through together. The third call finds "go" active and is dropped.
    HelperArrow::Show("go", target, condition, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(arrows->activeEntries.size(), 2u) << "pending entries are not compared";
    HelperArrow::Show("go", target, condition, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(arrows->activeEntries.size(), 2u);
    ASSERT_EQ(Arrows().size(), 2u);
    // Children keep the order of the Show calls, so the first one is the green arrow.
    GameObject* coloured = Arrows()[0];
    EXPECT_EQ(coloured->GetComponent<engine::MeshRenderer>()->material()->color(), engine::Color::green);

    // Far from the host the arrows show and point at the target; near it they hide.
    EXPECT_TRUE(coloured->activeSelf());
    EXPECT_VEC3_NEAR(coloured->transform()->forward(), Vector3(1, 0, 0));
    // 2 units from the host is near enough to hide the arrow. Its entry stays active, as the
    // condition has not been met yet.
    target->set_position({2, 0, 0});
    Step();
    EXPECT_FALSE(coloured->activeSelf());

    done = true;
    Step();
    // The entry leaves the list in the step that sees the condition met, earlier than its game
    // object disappears.
    EXPECT_TRUE(arrows->activeEntries.empty());
    Step();  // destroyed objects go at the end of the frame
    EXPECT_TRUE(Arrows().empty());
}

// Passing a null condition makes the arrow wait for the player to come close. A distance of 10
// does not count as close and 0.5 does.
TEST_F(HelperArrowTest, TheDefaultConditionWaitsForThePlayerNearTheTarget) {
    GameObject* body = GameObject::Create("Player");
    body->SetActive(false);
    auto* player = body->AddComponent<PlayerCharacterBase>();
    // Changed while the object is inactive, so the setting is in place before the player starts
    // up.
    player->useCurrencyInventoryModule = false;
    body->SetActive(true);
    body->transform()->set_position({0, 0, 0});

    int completed = 0;
    HelperArrow::Show("walk", target, nullptr, std::nullopt, [&completed] { ++completed; });
    Step();
    EXPECT_EQ(completed, 0);
    body->transform()->set_position({9.5f, 0, 0});
    Step();
    EXPECT_EQ(completed, 1);
    Step();
    // Stepping again with the player still close must not repeat the callback, because the entry
    // is already gone.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(arrows->activeEntries.empty());

    // Met in the frame the arrow becomes active: removed in that late update, callback once.
    HelperArrow::Show("again", target, nullptr, std::nullopt, [&completed] { ++completed; });
    Step();
    // The player never left, so this entry is activated and completed within one step, raising the
    // count from 1 to 2.
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(arrows->activeEntries.empty());
}

TEST_F(HelperArrowTest, AVanishedTargetDropsItsArrowWithoutTheCallback) {
    int completed = 0;
    HelperArrow::Show("lost", target, nullptr, std::nullopt, [&completed] { ++completed; });
    // Lets the entry become active before its target goes, so that the drop is tested on a live
    // arrow and not on a pending one.
    Step();
    engine::Object::Destroy(target->gameObject());
    Step();
    // The second step leaves time for the deferred destruction of the arrow object, so both the
    // entry list and the child list can be checked.
    Step();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(arrows->activeEntries.empty());
    EXPECT_TRUE(Arrows().empty());
}

// Show is static and works through the shared instance. This test adds no HelperArrow, so the call
// has to return quietly and must not create one.
TEST_F(PlacementTest, ArrowsBeforeAnyHostAreIgnored) {
    Transform* goal = GameObject::Create("Target")->transform();
    HelperArrow::Show("early", goal, nullptr, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(HelperArrow::instance.get(), nullptr);
}

// ---- HoverFollower -------------------------------------------------------------------------

TEST_F(PlacementTest, AHoverFollowerKeepsItsStartingOffsetAndOrientation) {
    Transform* leader = GameObject::Create("Leader")->transform();
    leader->set_position({1, 0, 0});
    GameObject* follower = GameObject::Create("Follower");
    follower->SetActive(false);
    follower->transform()->set_position({1, 3, -2});
    follower->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
    auto* hover = follower->AddComponent<HoverFollower>();
    hover->hoverTransform = leader;
    follower->SetActive(true);
    // The starting offset, (1, 3, -2) - (1, 0, 0) = (0, 3, -2), must be taken before the leader
    // moves.
    Step();

    leader->set_position({5, 1, 5});
    leader->set_rotation(Quaternion::Euler(0, 180, 0));
    follower->transform()->set_rotation(Quaternion::identity);
    Step();
    // (5, 1, 5) + (0, 3, -2) = (5, 4, 3). The leader's half turn does not swing the offset around,
    // which stays in world axes.
    EXPECT_VEC3_NEAR(follower->transform()->position(), Vector3(5, 4, 3));
    // The rotation was reset to identity by hand, and the follower puts back the 45 degrees it
    // started with.
    EXPECT_VEC3_NEAR(follower->transform()->forward(), Quaternion::Euler(0, 45, 0) * Vector3::forward);

    hover->keepOrientation = false;
    follower->transform()->set_rotation(Quaternion::identity);
    Step();
    // With the flag off the follower still follows but leaves its rotation alone, so the identity
    // set above survives.
    EXPECT_VEC3_NEAR(follower->transform()->forward(), Vector3::forward);
}

// ---- HandIK --------------------------------------------------------------------------------

TEST_F(PlacementTest, FindChildRecursiveSearchesDepthFirstInChildOrder) {
    Transform* root = GameObject::Create("Root")->transform();
    auto child = [](Transform* parent, const std::string& name) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        return t;
    };
    Transform* first = child(root, "Arm");
    Transform* grandchild = child(first, "Hand_L");
    child(root, "Hand_L");
    // The whole subtree of "Arm" is searched before the root's next child, so the deeper "Hand_L"
    // wins over the one directly under the root. Bones with duplicate names therefore resolve by
    // child order, not by depth.
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Hand_L"), grandchild);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Arm"), first);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Hand_R"), nullptr);
    EXPECT_EQ(HandIK::FindChildRecursive(root, "Root"), nullptr) << "the parent itself is not searched";
}

class HandIKTest : public PlacementTest {
protected:
    // A model with an IK layer, hand bones found by name, and two attach points.
    void Build(bool withRightHand, bool withLeftAttach) {
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        auto& layer = controller->AddLayer("Base Layer");
        // The tests read goals and weights back from the animator, so the layer needs its IK pass
        // enabled.
        layer.ikPass = true;
        layer.AddState("Idle", engine::AnimationClip{"idle", 1, true, {}});
        GameObject* model = GameObject::Create("Model");
        model->SetActive(false);
        animator = model->AddComponent<engine::Animator>();
        animator->set_runtimeAnimatorController(controller);
        for (const char* bone : {"Hand_L", "Hand_R"}) {
            // Leaving out this bone is how a test gets a model whose right hand can't be found by
            // name.
            if (!withRightHand && std::string(bone) == "Hand_R") continue;
            GameObject::Create(bone)->transform()->SetParent(model->transform(), false);
        }
        auto* points = GameObject::Create("Points")->AddComponent<HandAttachPoints>();
        // Without this, both attachLeft and the fixture's left pointer stay null, while the left
        // hand bone still exists.
        if (withLeftAttach) {
            left = GameObject::Create("Left")->transform();
            left->set_position({-1, 1, 0});
            points->attachLeft = left;
        }
        right = GameObject::Create("Right")->transform();
        right->set_position({1, 1, 0});
        // A tilt that is not identity, so a rotation goal that was never applied can be told from
        // one that was.
        right->set_rotation(Quaternion::Euler(0, 0, 30));
        points->attachRight = right;
        ik = model->AddComponent<HandIK>();
        // Hands are to be looked up by name under the model. The bones are parented before
        // activation so that the lookup can find them.
        ik->manuallySpecifyHands = false;
        ik->handPositions = points;
        model->SetActive(true);
        Step();
    }

    engine::Animator* animator = nullptr;
    HandIK* ik = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
};

TEST_F(HandIKTest, ActiveIKPutsTheHandsOnTheAttachPointsWithTheirWeights) {
    Build(true, true);
    ASSERT_NE(ik->leftHandObj.get(), nullptr);
    ASSERT_NE(ik->rightHandObj.get(), nullptr);
    // No test code assigns this field: the component finds the animator on its own game object.
    EXPECT_EQ(ik->animator.get(), animator);

    // Weights set while inactive are kept but not applied. Once isActive is true, the same 0.5
    // reaches the animator without being set again.
    ik->SetHandWeights(0.5f);
    Step();
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "inactive: no IK";

    ik->isActive = true;
    Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0.5f);
    // The goal is the attach point in full. The weight of 0.5 is handed over separately and does
    // not scale the position.
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(-1, 1, 0));
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 1, 0));
    // Compares the rotated up vector, about (-0.5, 0.866, 0) for 30 degrees around z, instead of
    // raw quaternion components, where q and -q mean the same rotation.
    EXPECT_VEC3_NEAR(animator->GetIKRotation(AvatarIKGoal::RightHand) * Vector3::up,
                     Quaternion::Euler(0, 0, 30) * Vector3::up);
}

// The two gaps are on opposite sides: the left hand has a bone but no attach point, the right hand
// an attach point but no bone. The bone decides whether weights are set, and the attach point
// decides whether a goal is.
TEST_F(HandIKTest, AMissingBoneGatesItsHandAndAMissingPointOnlyItsGoal) {
    Build(false, false);
    EXPECT_EQ(ik->rightHandObj.get(), nullptr);
    ik->isActive = true;
    ik->SetHandWeights(1);
    Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1) << "weights without a goal";
    EXPECT_VEC3_NEAR(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3::zero);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0) << "no right hand bone";
}

}  // namespace
