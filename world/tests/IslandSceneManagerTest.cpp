/*
 * Checks how the island manager picks, remembers and unlocks islands across scene loads. Tests
 * store preferences, open a scene by build index and step frames: a manager waking on GrassLand
 * may redirect, and its start stores an explorable island as last visited. A load replaces the
 * manager, so the current one is fetched again afterwards. Progress lives in PlayerPrefs and
 * SecurePrefs and is read back mostly through static calls, while sent analytics events are
 * counted in a shared list.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "WorldFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "engine/platform/Application.h"
#include "foundation/save/SecurePrefs.h"
#include "world/islands/IslandSceneManager.h"

namespace {

using engine::PlayerPrefs;

// Build indexes, not enumeration values: GrassLand is 0 here but 3 in IslandScene, the hub 1
// against 5 and SandLand 2 against 4.
constexpr int kIslandSceneManagerGrassLand = 0, kIslandSceneManagerHub = 1, kIslandSceneManagerSandLand = 2;

class IslandSceneManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Each scene of the fixture gets a manager, so a load from one to another ends one manager
        // and wakes the next.
        for (auto& c : contents)
            c = [] { engine::GameObject::Create("Islands")->AddComponent<IslandSceneManager>(); };
    }
};

TEST_F(IslandSceneManagerTest, AFreshInstallStartsOnGrassLandWithTheDefaults) {
    Open(kIslandSceneManagerGrassLand);
    Frames(2);
    IslandSceneManager* manager = IslandSceneManager::instance();
    EXPECT_EQ(ActiveIndex(), kIslandSceneManagerGrassLand);
    EXPECT_EQ(manager->GetCurrentIsland(), IslandScene::GrassLand);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "GrassLand");
    EXPECT_EQ(manager->LastSceneCompleted(), IslandScene::GrassLand);
    EXPECT_FALSE(IslandSceneManager::MarkDirtyScreen());
    EXPECT_FALSE(IslandSceneManager::IsIslandUnlocked(IslandScene::SandLand));
}

TEST_F(IslandSceneManagerTest, AColdStartOnGrassLandContinuesOnTheStoredIslandOnlyWhenItIsOne) {
    struct Case {
        int markDirty;
        const char* lastVisited;
        int sceneAfter;
        bool markAfter;
        bool warned;
    };
    // A redirect needs a mark of exactly 1 and the name of another island with a scene. Marks 0
    // and 2 leave the player on GrassLand and read as false afterwards. With mark 1, a stored
    // GrassLand stays quietly and keeps the mark; Atlantis, NONE and ../SandLand do the same but
    // add one warning.
    for (const Case c : {Case{1, "SandLand", kIslandSceneManagerSandLand, false, false}, Case{1, "BASE_HUB", kIslandSceneManagerHub, false, false},
                         Case{1, "GrassLand", kIslandSceneManagerGrassLand, true, false}, Case{0, "SandLand", kIslandSceneManagerGrassLand, false, false},
                         Case{2, "SandLand", kIslandSceneManagerGrassLand, false, false}, Case{1, "Atlantis", kIslandSceneManagerGrassLand, true, true},
                         Case{1, "NONE", kIslandSceneManagerGrassLand, true, true}, Case{1, "../SandLand", kIslandSceneManagerGrassLand, true, true}}) {
        SCOPED_TRACE(std::string(c.lastVisited) + " mark " + std::to_string(c.markDirty));
        engine::SceneManager::RegisterScene(10, "Blank", [](engine::Scene&) {});
        Open(10);  // the previous case's manager ends here, marking the screen dirty
        engine::testing::LogCapture log;
        // Must follow the blank scene, since the ending manager would otherwise overwrite the mark
        // this case sets.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("MapScreen.MarkDirtyScreen", c.markDirty);
        PlayerPrefs::SetString("Island.LastVisted", c.lastVisited);
        Open(kIslandSceneManagerGrassLand);
        // The redirect is asked for while the scene wakes, so it lands at the end of this frame;
        // the first frame's own manager start then stores GrassLand as last visited.
        Frames(1);
        EXPECT_EQ(ActiveIndex(), c.sceneAfter);
        // After a redirect the GrassLand manager has ended and marked the screen itself, so the
        // mark is compared only where the player stayed.
        if (c.sceneAfter == kIslandSceneManagerGrassLand) {
            EXPECT_EQ(IslandSceneManager::MarkDirtyScreen(), c.markAfter);
        }
        EXPECT_EQ(log.Count(engine::LogType::Warning, "not an island with a scene"), c.warned ? 1u : 0u);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }
}

TEST_F(IslandSceneManagerTest, AManagerWakingOutsideGrassLandNeverRedirects) {
    // The same stored values send a GrassLand start to SandLand in the first case above, so the
    // scene the manager wakes in makes the difference.
    PlayerPrefs::SetInt("MapScreen.MarkDirtyScreen", 1);
    PlayerPrefs::SetString("Island.LastVisted", "SandLand");
    Open(kIslandSceneManagerHub);
    Frames(2);
    EXPECT_EQ(ActiveIndex(), kIslandSceneManagerHub);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand") << "the hub is not stored as visited";
}

TEST_F(IslandSceneManagerTest, StartStoresOnlyExplorableIslandsAsLastVisited) {
    Open(kIslandSceneManagerSandLand);
    Frames(1);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand");
    Open(6);  // the duel arena
    Frames(1);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand");

    // Index 9 belongs to no island, so the manager reports NONE and leaves the last visited island
    // alone.
    engine::SceneManager::RegisterScene(9, "Extra", [](engine::Scene&) {
        engine::GameObject::Create("Islands")->AddComponent<IslandSceneManager>();
    });
    Open(9);
    Frames(1);
    EXPECT_EQ(IslandSceneManager::instance()->GetCurrentIsland(), IslandScene::NONE);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand");
}

TEST_F(IslandSceneManagerTest, UnlockingRecordsTheIslandOnceAndTheIslandStoodOnAsCompleted) {
    Open(kIslandSceneManagerSandLand);
    Frames(1);
    // One unlock has several effects: the flag is stored, both map flags go up, BlueLand becomes
    // last visited though the player stands on SandLand, and SandLand is stored as completed.
    IslandSceneManager::UnlockIsland(IslandScene::BlueLand);

    EXPECT_TRUE(IslandSceneManager::IsIslandUnlocked(IslandScene::BlueLand));
    EXPECT_EQ(SecurePrefs::GetInt("BlueLand.unlocked", 0), 1);
    EXPECT_TRUE(IslandSceneManager::ShowMapNotification());
    EXPECT_TRUE(IslandSceneManager::UpdateMapDirty());
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "BlueLand");
    EXPECT_EQ(PlayerPrefs::GetString("Island.LastSceneCompleted"), "SandLand");
    EXPECT_EQ(AnalyticsLogger::CountSent("islands_unlocked_1"), 1);
    const auto unlocked = std::find_if(AnalyticsLogger::sentEvents.begin(), AnalyticsLogger::sentEvents.end(),
                                       [](const auto& event) { return event.name == "islands_unlocked_1"; });
    ASSERT_TRUE(unlocked != AnalyticsLogger::sentEvents.end() && unlocked->parameters);
    EXPECT_EQ(std::get<std::string>(unlocked->parameters->at("island")), "blueland");
    // The unlock is also copied to the player platform; nothing later adds to what was told.
    const std::size_t told = AnalyticsLogger::sentEvents.size();

    // The effects of the first unlock are undone by hand, so a repeated unlock that did anything
    // would show. It must leave both flags down, SandLand as last visited and the event count
    // unchanged.
    IslandSceneManager::SetShowMapNotification(false);
    IslandSceneManager::SetUpdateMapDirty(false);
    IslandSceneManager::SetLastVisitedIsland("SandLand");
    IslandSceneManager::UnlockIsland(IslandScene::BlueLand);
    EXPECT_FALSE(IslandSceneManager::ShowMapNotification());
    EXPECT_FALSE(IslandSceneManager::UpdateMapDirty());
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand");
    EXPECT_EQ(AnalyticsLogger::sentEvents.size(), told);

    // A stored 7 is neither absent nor 1. The unlock still ends with the island unlocked, but no
    // event is sent.
    SecurePrefs::SetInt("OrangeLand.unlocked", 7);
    IslandSceneManager::UnlockIsland(IslandScene::OrangeLand);
    EXPECT_TRUE(IslandSceneManager::IsIslandUnlocked(IslandScene::OrangeLand));
    EXPECT_EQ(AnalyticsLogger::sentEvents.size(), told) << "an odd stored value skips only the analytics";
}

TEST_F(IslandSceneManagerTest, EnumerationAndBuildIndexesAreTwoOrders) {
    IslandSceneManager* manager = IslandSceneManager::instance();
    struct Case {
        IslandScene island;
        int value;
        int buildIndex;
        bool explorable;
    };
    // The numbers are the enumeration value and the build index. Explorable is false for the hub,
    // NONE and the battle scene and true for the other cases, even 42 and -1, which have no scene
    // and give index -1.
    for (const Case c : {Case{IslandScene::DarkBlueLand, 0, 5, true}, Case{IslandScene::OrangeLand, 1, 4, true},
                         Case{IslandScene::BlueLand, 2, 3, true}, Case{IslandScene::GrassLand, 3, 0, true},
                         Case{IslandScene::SandLand, 4, 2, true}, Case{IslandScene::BASE_HUB, 5, 1, false},
                         Case{IslandScene::NONE, 6, -1, false}, Case{IslandScene::BattleScene, 7, 6, false},
                         Case{IslandScene::PurpleLand, 8, 7, true}, Case{IslandScene::BlackLand, 9, 8, true},
                         Case{static_cast<IslandScene>(42), 42, -1, true},
                         Case{static_cast<IslandScene>(-1), -1, -1, true}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(static_cast<int>(c.island), c.value);
        EXPECT_EQ(manager->GetBuildIndex(c.island), c.buildIndex);
        EXPECT_EQ(IslandSceneManager::IsExplorableIsland(c.island), c.explorable);
        // Names are checked for the values 0 to 9. The inner condition keeps NONE, with index -1,
        // from being cast to a huge array position.
        if (c.value >= 0 && c.value <= 9) {
            EXPECT_EQ(ParseIslandScene(IslandSceneName(c.island)), c.island);
            if (c.buildIndex >= 0) {
                EXPECT_EQ(IslandSceneName(c.island), kSceneNames[static_cast<size_t>(c.buildIndex)]);
            }
        }
    }
    EXPECT_EQ(ParseIslandScene("sandland"), std::nullopt) << "names compare exactly";

    // A stored name that fits no island reads back as NONE.
    PlayerPrefs::SetString("Island.LastSceneCompleted", "Nowhere");
    EXPECT_EQ(manager->LastSceneCompleted(), IslandScene::NONE);
}

TEST_F(IslandSceneManagerTest, LoadIslandAnnouncesThenLoadsAndRemembersExplorableTargets) {
    Open(kIslandSceneManagerHub);
    Frames(1);
    IslandSceneManager* manager = IslandSceneManager::instance();
    std::vector<IslandScene> announced;
    // The subscription belongs to this hub manager and does not carry over to the one that the
    // next scene creates.
    manager->onPreLoadScene.Subscribe([&](IslandScene island) { announced.push_back(island); });

    // NONE has build index -1, and the call must stop before announcing anything.
    manager->LoadIsland(IslandScene::NONE);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), kIslandSceneManagerHub) << "no scene for NONE";
    EXPECT_TRUE(announced.empty());

    manager->LoadIsland(IslandScene::SandLand);
    // The announcement, the stored island and the event come during the call; the scene itself
    // changes with the next frame.
    EXPECT_EQ(announced, std::vector<IslandScene>{IslandScene::SandLand});
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand");
    EXPECT_EQ(AnalyticsLogger::CountSent("island_visited"), 1);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), kIslandSceneManagerSandLand);

    IslandSceneManager::instance()->LoadIsland(IslandScene::BASE_HUB);
    Frames(1);
    EXPECT_EQ(ActiveIndex(), kIslandSceneManagerHub);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "SandLand") << "the base is not an island to return to";
    EXPECT_EQ(AnalyticsLogger::CountSent("island_visited"), 1);
}

TEST_F(IslandSceneManagerTest, FocusChangesAndTheManagersEndMarkTheScreenDirty) {
    Open(kIslandSceneManagerSandLand);
    Frames(1);
    EXPECT_FALSE(IslandSceneManager::MarkDirtyScreen());
    // Losing and gaining focus each set the mark, so it is cleared in between to tell the two
    // apart.
    engine::Engine::SetFocused(false);
    EXPECT_TRUE(IslandSceneManager::MarkDirtyScreen());
    IslandSceneManager::SetMarkDirtyScreen(false);
    engine::Engine::SetFocused(true);
    EXPECT_TRUE(IslandSceneManager::MarkDirtyScreen());

    IslandSceneManager::SetMarkDirtyScreen(false);
    Open(kIslandSceneManagerHub);
    EXPECT_TRUE(IslandSceneManager::MarkDirtyScreen()) << "the SandLand manager ended";
}

TEST_F(IslandSceneManagerTest, TheRecorderStoresWhateverSceneItStartsIn) {
    // The recorder takes the manager's place in the hub, so the manager's own storing cannot mix
    // in. Where the manager skips the hub, the recorder writes BASE_HUB over the SandLand set
    // here.
    contents[kIslandSceneManagerHub] = [] { engine::GameObject::Create("Recorder")->AddComponent<LastVisitedIslandRecorder>(); };
    IslandSceneManager::SetLastVisitedIsland("SandLand");
    Open(kIslandSceneManagerHub);
    Frames(1);
    Frames(1);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "BASE_HUB");
}

}  // namespace
