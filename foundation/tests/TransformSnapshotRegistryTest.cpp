/*
 * Checks that a component remembers an object's parent and local pose and can put it back, at once
 * or along an arc. The snapshot is taken in the first frame after the component is added, so the
 * fixture steps once before moving the object away. A static list of instances lets one call
 * restore them all; destroyed instances leave it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "SteppedEngineFixture.h"
#include "VectorExpect.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "foundation/util/OrientationFrame.h"
#include "foundation/util/PointPath.h"
#include "foundation/util/TransformSnapshotRegistry.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kTransformSnapshotRegistryTolerance = 1e-4f;

class TransformSnapshotTest : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        home = GameObject::Create("Home")->transform();
        home->set_position({5, 0, 0});
        // Home is shifted and turned, so mixing up local and world values would give a wrong
        // position.
        home->set_rotation(Quaternion::Euler(0, 90, 0));
        away = GameObject::Create("Away")->transform();
        away->set_position({-20, 3, 7});
        item = GameObject::Create("Item")->transform();
        item->SetParent(home, false);
        item->set_localPosition({1, 2, 3});
        item->set_localRotation(Quaternion::Euler(0, 0, 30));
        snapshot = item->gameObject()->AddComponent<TransformSnapshotRegistry>();
        Step(1, kFrame);  // Start takes the snapshot
        // From here parent, position and rotation all differ from the snapshot, so a restore that
        // misses one of them is noticed.
        item->SetParent(away, true);
        item->set_localPosition({4, 4, 4});
        item->set_localRotation(Quaternion::Euler(45, 0, 0));
    }
    Transform* home = nullptr;
    Transform* away = nullptr;
    Transform* item = nullptr;
    TransformSnapshotRegistry* snapshot = nullptr;
};

TEST_F(TransformSnapshotTest, RestorePutsTheObjectBackUnderItsParent) {
    snapshot->Restore();
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3), kTransformSnapshotRegistryTolerance);
    EXPECT_EQ(item->localRotation(), Quaternion::Euler(0, 0, 30));
}

TEST_F(TransformSnapshotTest, RestoreAllReachesEveryLiveInstance) {
    Transform* other = GameObject::Create("Other")->transform();
    other->set_position({9, 9, 9});
    other->gameObject()->AddComponent<TransformSnapshotRegistry>();
    Transform* gone = GameObject::Create("Gone")->transform();
    gone->gameObject()->AddComponent<TransformSnapshotRegistry>();
    // Instances are listed as soon as they are added, before the frame that takes their snapshots.
    EXPECT_EQ(TransformSnapshotRegistry::objects.size(), 3u);
    // The snapshot of the second object needs this frame; moving the object earlier would store
    // the wrong position.
    Step(1, kFrame);
    other->set_position({0, 0, 0});
    Object::Destroy(gone->gameObject());
    // The destroyed object leaves the list by the end of this step, so RestoreAll does not reach
    // it.
    Step(1, kFrame);
    EXPECT_EQ(TransformSnapshotRegistry::objects.size(), 2u);

    TransformSnapshotRegistry::RestoreAll();
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3), kTransformSnapshotRegistryTolerance);
    // An object without a parent is restored as a root, and its local position is its world
    // position.
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_VEC3_NEAR(other->position(), Vector3(9, 9, 9), kTransformSnapshotRegistryTolerance);
}

TEST_F(TransformSnapshotTest, ReturnAnimatedArcsHomeInOneSecond) {
    const Vector3 worldBefore = item->position();
    // Worked out before the return begins, since the animation runs in the local space of the
    // parent it goes back to.
    const Vector3 startLocal = home->InverseTransformPoint(worldBefore);
    int done = 0;
    snapshot->ReturnAnimated([&] { ++done; });
    // Re-parented at once, without a jump in the world.
    EXPECT_EQ(item->parent(), home);
    EXPECT_VEC3_NEAR(item->position(), worldBefore, kTransformSnapshotRegistryTolerance);
    Step(2, kFrame);  // half way: the smooth curve reads 0.5 and the arc is at its peak
    // Half way lies the mean of the start and the stored position, raised by the arc's peak of 12
    // units along the parent's y.
    EXPECT_VEC3_NEAR(item->localPosition(), (startLocal + Vector3(1, 2, 3)) * 0.5f + Vector3(0, 12, 0), kTransformSnapshotRegistryTolerance);
    Step(1, kFrame);
    // Three of the four frames have run, so the callback must not have been called yet.
    EXPECT_EQ(done, 0);
    Step(1, kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_VEC3_NEAR(item->localPosition(), Vector3(1, 2, 3), kTransformSnapshotRegistryTolerance);
    EXPECT_EQ(item->localRotation(), Quaternion::Euler(0, 0, 30));
}

}  // namespace
