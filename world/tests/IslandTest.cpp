/*
 * Checks how an island moves between absent, closed and open, and what follows when it opens. The
 * tests wire objects while inactive, activate them and step frames of 0.125 s, then compare what
 * is shown, stored, counted or logged. Saved state is written before the islands that depend on it
 * wake. Unlocks are driven by raising IslandUnlockGate::onIslandUnlocked by hand, with no gate or
 * payment in play. The unlocked flag and the shown half change inside that call, while the growth,
 * the grown event and the ad request follow in later frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LogCapture.h"
#include "foundation/tests/VectorExpect.h"
#include "WorldFixture.h"
#include "ads/core/AdsManager.h"
#include "engine/platform/HapticPatterns.h"
#include "foundation/save/SecurePrefs.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kIslandSandLand = 2;
// Used for scales read after a tween has run; a start value such as the zero scale is compared
// exactly.
constexpr float kIslandTolerance = 1e-4f;

class IslandTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Open(kIslandSandLand);
    }

    // An island woken once its fields are set; its open half holds two props and a spawner.
    static Island* MakeIsland(int id, bool starter, MissionObjective* prereq = nullptr) {
        GameObject* root = GameObject::Create("Island" + std::to_string(id));
        // While the root is inactive the island does not wake, so activating before the
        // assignments below would let it start from default fields.
        root->SetActive(false);
        auto* island = root->AddComponent<Island>();
        island->_islandId = id;
        island->scene = IslandScene::SandLand;
        island->starterIsland = starter;
        island->missionPrereq = prereq;
        island->lockedIsland = Child(root, "Locked");
        island->unlockedIsland = Child(root, "Unlocked");
        // Creation order matters: the tests reach the tree as child 0 and the rock as child 1, and
        // with the spawner last its removal leaves those indexes alone. The tree's uneven scale
        // shows whether growth returns a prop to its own size or merely to one.
        Child(island->unlockedIsland.get(), "Tree")->transform()->set_localScale({2, 3, 2});
        Child(island->unlockedIsland.get(), "Rock");
        Child(island->unlockedIsland.get(), "Spawner")->set_tag("EnemySpawner");
        root->SetActive(true);
        return island;
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    static MissionObjective* Objective(const std::string& id, int target) {
        auto* objective = engine::ScriptableObject::CreateInstance<MissionObjective>();
        objective->type = id;
        objective->target = target;
        return objective;
    }
    // Both halves are compared because an island has three looks: open (true, false), closed
    // (false, true) and absent (false, false), the last while its prerequisite is unfinished.
    static bool Shown(const Island* island, bool unlockedHalf, bool lockedHalf) {
        return island->unlockedIsland->activeSelf() == unlockedHalf && island->lockedIsland->activeSelf() == lockedHalf;
    }
    // Counts over the whole recorded list, so expecting 1 also rules out a second pulse of the
    // same preset.
    static int Haptic(engine::HapticPatterns::PresetType preset) {
        const auto& played = engine::HapticPatterns::played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& r) { return r.preset == preset; }));
    }
};

// Stored flags open islands 2 and 5, the starter needs none, and the prerequisite decides first:
// island 4 shows neither half because "Pending" has no progress, while island 6 shows its locked
// half because "Open" stands at 1 of 1.
TEST_F(IslandTest, AnIslandStartsInTheStateItsFlagAndPrerequisiteGive) {
    MissionObjective* open = Objective("Open", 1);
    SecurePrefs::SetInt("MO.Open.Progress", 1);
    MissionObjective* pending = Objective("Pending", 1);
    SecurePrefs::SetInt("Island.SandLand.2.unlocked", 1);
    SecurePrefs::SetInt("Island.SandLand.5.unlocked", 1);

    Island* starter = MakeIsland(1, true);
    Island* unlocked = MakeIsland(2, false);
    Island* closed = MakeIsland(3, false);
    Island* absent = MakeIsland(4, false, pending);
    Island* grownBehindMission = MakeIsland(5, false, open);
    Island* closedBehindMission = MakeIsland(6, false, open);
    int grown = 0, closedGrown = 0;
    // The islands are already awake when these handlers subscribe, so a replayed growth must be
    // raised in a later frame for grown to reach 1. Islands 2 and 6 share closedGrown: neither an
    // open island without a prerequisite nor a closed one may replay.
    grownBehindMission->onIslandGrown.Subscribe([&] { ++grown; });
    closedBehindMission->onIslandGrown.Subscribe([&] { ++closedGrown; });
    unlocked->onIslandGrown.Subscribe([&] { ++closedGrown; });
    Frames(1);

    EXPECT_TRUE(Shown(starter, true, false));
    EXPECT_EQ(Island::CurrentStarterIsland.get(), starter);
    EXPECT_TRUE(Shown(unlocked, true, false));
    EXPECT_TRUE(Shown(closed, false, true));
    EXPECT_TRUE(Shown(absent, false, false));
    EXPECT_TRUE(Shown(grownBehindMission, true, false));
    EXPECT_TRUE(Shown(closedBehindMission, false, true));
    EXPECT_EQ(grown, 1) << "an open island behind a done mission replays its growth";
    EXPECT_EQ(closedGrown, 0);
    // Nothing has grown on the absent island, so its tree, rock and spawner are still there.
    EXPECT_EQ(absent->UnlockedTransform()->childCount(), 3);
    EXPECT_EQ(grownBehindMission->UnlockedTransform()->childCount(), 2) << "its spawners are removed";
}

TEST_F(IslandTest, ItsMissionCompletingRaisesTheClosedIsland) {
    MissionObjective* mission = Objective("Rise", 1);
    Island* island = MakeIsland(7, false, mission);
    Frames(1);
    ASSERT_TRUE(Shown(island, false, false));
    // An unrelated objective reaches its target first, to show that the island reacts to its own
    // prerequisite and not to completions in general.
    Objective("Other", 1)->Increment();
    EXPECT_TRUE(Shown(island, false, false));
    mission->Increment();
    // No frame runs after the increment, so the locked half has to appear inside the completion
    // call itself.
    EXPECT_TRUE(Shown(island, false, true));
    EXPECT_EQ(Haptic(engine::HapticPatterns::PresetType::MediumImpact), 1);
}

TEST_F(IslandTest, UnlockingGrowsTheIslandAndItsPropsBackToTheirOwnScale) {
    GameObject::Create("Tracker")->AddComponent<IslandProgressTracker>();
    MakeIsland(1, true);
    Island* island = MakeIsland(2, false);
    island->showAd = true;
    Island* other = MakeIsland(3, false);
    int grown = 0;
    island->onIslandGrown.Subscribe([&] { ++grown; });
    Frames(2);
    // The starter counts as unlocked without a stored flag, which makes 1 of 3 islands, or 33.3
    // percent. The unlock below raises it to 2 of 3.
    EXPECT_NEAR(IslandProgressTracker::GetProgress(IslandScene::SandLand), 100.0f / 3.0f, 1e-4);

    IslandUnlockGate::onIslandUnlocked.Raise(island);
    EXPECT_TRUE(island->IsUnlocked());
    // The event reaches both islands, so each has to compare the raised island with itself before
    // opening.
    EXPECT_FALSE(other->IsUnlocked());
    EXPECT_TRUE(Shown(island, true, false));
    EXPECT_TRUE(Shown(other, false, true));
    EXPECT_NEAR(IslandProgressTracker::GetProgress(IslandScene::SandLand), 200.0f / 3.0f, 1e-4);
    EXPECT_EQ(island->UnlockedTransform()->localScale(), Vector3::zero);
    // A prop starts at a fifth of its own height, 3 x 0.2 = 0.6 for the tree, while the half that
    // holds it starts at zero.
    engine::Transform* tree = island->UnlockedTransform()->GetChild(0);
    EXPECT_FLOAT_EQ(tree->localScale().y, 0.6f);
    EXPECT_EQ(AdsManager::interstitialRequestCount, 0);

    Frames(1);  // 0.125 s: the height tweens have started, then the interstitial was asked for
    EXPECT_EQ(AdsManager::interstitialRequestCount, 1);
    EXPECT_EQ(grown, 0);
    // Five frames since the unlock make 0.625 s, past the half second after which the island
    // reports itself grown. The tweens get two more frames before the final scales are read.
    Frames(4);
    EXPECT_EQ(grown, 1);
    Frames(2);
    EXPECT_VEC3_NEAR(island->UnlockedTransform()->localScale(), Vector3::one, kIslandTolerance);
    EXPECT_VEC3_NEAR(tree->localScale(), Vector3(2, 3, 2), kIslandTolerance);
    EXPECT_VEC3_NEAR(island->UnlockedTransform()->GetChild(1)->localScale(), Vector3::one, kIslandTolerance);
    EXPECT_EQ(Haptic(engine::HapticPatterns::PresetType::MediumImpact), 1) << "at the end of the scale-in";
}

TEST_F(IslandTest, ATrackerWithoutIslandsStoresNothingAndIslandsWithoutATrackerSaySo) {
    // Stored up front so that a tracker writing 0 for an empty scene would be noticed.
    engine::PlayerPrefs::SetFloat("IslandProgressForScene.SandLand", 40.0f);
    GameObject* tracker = GameObject::Create("Tracker");
    tracker->AddComponent<IslandProgressTracker>();
    Frames(2);
    // The tracker has to be gone before the island below wakes; the extra frame lets the
    // destruction finish before logging is captured.
    engine::Object::Destroy(tracker);
    Frames(1);
    EXPECT_EQ(IslandProgressTracker::GetProgress(IslandScene::SandLand), 40.0f) << "nothing to count";

    engine::testing::LogCapture log;
    Island* island = MakeIsland(2, false);
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogType::Log, "Island stat instance is null..."), 1u);
    IslandUnlockGate::onIslandUnlocked.Raise(island);
    EXPECT_TRUE(island->IsUnlocked()) << "the unlock still runs";
}

TEST_F(IslandTest, ObjectsOnAnIslandPopInOrGoWhenItGrows) {
    Island* closed = MakeIsland(2, false);
    Island* starter = MakeIsland(1, true);

    // Builds an object at scale 3 with a model at scale 0, so each possible end value can be told
    // apart: left alone stays at 3, hidden is 0 and popped in is 1.
    auto follower = [](Island* island) {
        GameObject* object = GameObject::Create("Follower");
        object->SetActive(false);
        object->transform()->set_localScale({3, 3, 3});
        Child(object, "Model")->transform()->set_localScale({0, 0, 0});
        object->AddComponent<ParentToIsland>()->island = island;
        object->SetActive(true);
        return object;
    };
    auto remover = [](Island* island) {
        GameObject* object = GameObject::Create("Remover");
        object->SetActive(false);
        object->AddComponent<RemoveOnIslandGrown>()->islandThatRemovesGameobject = island;
        object->SetActive(true);
        // Returned as a Ref, which turns empty once the object is destroyed; a raw pointer would
        // dangle and could not be tested.
        return engine::Ref<GameObject>(object);
    };
    GameObject* hidden = follower(closed);
    GameObject* shown = follower(starter);
    engine::Ref<GameObject> removedLater = remover(closed);
    engine::Ref<GameObject> removedAtOnce = remover(starter);
    // One frame settles both cases: the object on the open starter island keeps its scale or is
    // removed, while the one on the closed island is hidden or left waiting.
    Frames(1);
    EXPECT_EQ(hidden->transform()->localScale(), Vector3::zero);
    EXPECT_EQ(shown->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(removedAtOnce);
    EXPECT_TRUE(removedLater);

    IslandUnlockGate::onIslandUnlocked.Raise(closed);
    Frames(5);  // grown after half a second
    EXPECT_FALSE(removedLater);
    // The model is already at full scale once the island has grown, while its parent gets four
    // more frames to finish popping in to one, not back to its earlier 3.
    EXPECT_EQ(hidden->transform()->GetChild(0)->localScale(), Vector3::one);
    Frames(4);
    EXPECT_VEC3_NEAR(hidden->transform()->localScale(), Vector3::one, kIslandTolerance);
}

}  // namespace
