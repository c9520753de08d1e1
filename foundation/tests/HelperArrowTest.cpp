/*
 * Covers the arrows that point a player at a target, and a small component that hovers beside
 * another object. A static call queues an arrow, which becomes an active entry on a later step and
 * ends when its condition is met or its target disappears. The fixture sets up the one host the
 * static call relies on; tests on the plain base fixture run without it. Ended entries leave the
 * list first and their objects go a step later, so the tests step once more before counting
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PlacementFixture.h"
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

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kHelperArrowTolerance = 1e-4f;

class HelperArrowTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        GameObject* host = GameObject::Create("ArrowHost");
        // Held inactive until the template is assigned, because the host hides the template when
        // it starts up.
        host->SetActive(false);
        arrows = host->AddComponent<HelperArrow>();
        arrowTemplate = GameObject::Create("Arrow");
        arrowTemplate->AddComponent<engine::MeshRenderer>()->set_material(engine::AssetStore::New<engine::Material>());
        arrows->helperArrow = arrowTemplate;
        host->SetActive(true);
        target = GameObject::Create("Target")->transform();
        // Ten units from the host, which sits at the origin: far enough for an arrow to be shown.
        target->set_position({10, 0, 0});
    }
    // The arrow objects under the host, the hidden template aside.
    std::vector<GameObject*> Arrows() const {
        std::vector<GameObject*> out;
        Transform* host = arrows->transform();
        // Children come back in creation order, so index 0 belongs to the first arrow shown.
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
    // Captures the flag by reference, so the test can end all the arrows at once by changing it.
    auto condition = [&done] { return done; };
    HelperArrow::Show("go", target, condition, engine::Color::green, nullptr);
    // Both requests are made before any step, while the first is still pending, so the repeated id
    // is not noticed and two entries result. The third request, made after they become active, is
    // dropped.
    HelperArrow::Show("go", target, condition, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(arrows->activeEntries.size(), 2u) << "pending entries are not compared";
    HelperArrow::Show("go", target, condition, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(arrows->activeEntries.size(), 2u);
    ASSERT_EQ(Arrows().size(), 2u);
    GameObject* coloured = Arrows()[0];
    EXPECT_EQ(coloured->GetComponent<engine::MeshRenderer>()->material()->color(), engine::Color::green);

    // Far from the host the arrows show and point at the target; near it they hide.
    EXPECT_TRUE(coloured->activeSelf());
    EXPECT_VEC3_NEAR(coloured->transform()->forward(), Vector3(1, 0, 0), kHelperArrowTolerance);
    // Two units away is close enough to hide the arrow, yet the entry stays, since only the
    // condition ends it.
    target->set_position({2, 0, 0});
    Step();
    EXPECT_FALSE(coloured->activeSelf());

    done = true;
    Step();
    EXPECT_TRUE(arrows->activeEntries.empty());
    Step();  // destroyed objects go at the end of the frame
    EXPECT_TRUE(Arrows().empty());
}

TEST_F(HelperArrowTest, TheDefaultConditionWaitsForThePlayerNearTheTarget) {
    GameObject* body = GameObject::Create("Player");
    body->SetActive(false);
    auto* player = body->AddComponent<PlayerCharacterBase>();
    // Set while the body is inactive, so the setting is in force before the player first wakes.
    player->useCurrencyInventoryModule = false;
    body->SetActive(true);
    body->transform()->set_position({0, 0, 0});

    int completed = 0;
    // A null condition selects the default one, which compares the player's position with the
    // target's. At first they are 10 units apart, later only 0.5.
    HelperArrow::Show("walk", target, nullptr, std::nullopt, [&completed] { ++completed; });
    Step();
    EXPECT_EQ(completed, 0);
    body->transform()->set_position({9.5f, 0, 0});
    Step();
    EXPECT_EQ(completed, 1);
    // The extra step shows that a finished entry does not call back again.
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(arrows->activeEntries.empty());

    // Met in the frame the arrow becomes active: removed in that late update, callback once.
    HelperArrow::Show("again", target, nullptr, std::nullopt, [&completed] { ++completed; });
    Step();
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(arrows->activeEntries.empty());
}

TEST_F(HelperArrowTest, AVanishedTargetDropsItsArrowWithoutTheCallback) {
    int completed = 0;
    // No player exists here, so the default condition cannot be met and only the loss of the
    // target can end the entry.
    HelperArrow::Show("lost", target, nullptr, std::nullopt, [&completed] { ++completed; });
    Step();
    engine::Object::Destroy(target->gameObject());
    // The first step drops the entry, and the second lets the arrow object finish being destroyed.
    Step();
    Step();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(arrows->activeEntries.empty());
    EXPECT_TRUE(Arrows().empty());
}

// Uses the base fixture, so no host has been created; the call must neither fail nor make one.
TEST_F(PlacementTest, ArrowsBeforeAnyHostAreIgnored) {
    Transform* goal = GameObject::Create("Target")->transform();
    HelperArrow::Show("early", goal, nullptr, std::nullopt, nullptr);
    Step();
    EXPECT_EQ(HelperArrow::instance.get(), nullptr);
}

TEST_F(PlacementTest, AHoverFollowerKeepsItsStartingOffsetAndOrientation) {
    Transform* leader = GameObject::Create("Leader")->transform();
    leader->set_position({1, 0, 0});
    GameObject* follower = GameObject::Create("Follower");
    follower->SetActive(false);
    // The offset at the start is (1, 3, -2) - (1, 0, 0) = (0, 3, -2). With the leader at (5, 1, 5)
    // that gives (5, 4, 3).
    follower->transform()->set_position({1, 3, -2});
    follower->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
    auto* hover = follower->AddComponent<HoverFollower>();
    hover->hoverTransform = leader;
    follower->SetActive(true);
    Step();

    leader->set_position({5, 1, 5});
    // The leader's turn must not swing the offset round: if it did, the follower would end up at z
    // 7 instead of 3.
    leader->set_rotation(Quaternion::Euler(0, 180, 0));
    // The rotation is disturbed on purpose, so that the 45 degree heading found after the step
    // must have been restored by the component.
    follower->transform()->set_rotation(Quaternion::identity);
    Step();
    EXPECT_VEC3_NEAR(follower->transform()->position(), Vector3(5, 4, 3), kHelperArrowTolerance);
    EXPECT_VEC3_NEAR(follower->transform()->forward(), Quaternion::Euler(0, 45, 0) * Vector3::forward, kHelperArrowTolerance);

    hover->keepOrientation = false;
    follower->transform()->set_rotation(Quaternion::identity);
    // With the option off, the identity rotation set above has to survive the frame.
    Step();
    EXPECT_VEC3_NEAR(follower->transform()->forward(), Vector3::forward, kHelperArrowTolerance);
}

}  // namespace
