// The player's base as authored: it loads clean with the shared managers, squad and player rig;
// the zoo opens the pens up to the island after the one completed last and takes the camera into
// its focused view; planks crafted at the bench and crystals carried in complete the portal, which
// then opens on to BlueLand and unlocks it.
#include <gtest/gtest.h>

#include <string>

#include "platform_client/tests/support/NoPlatform.h"
#include "AuthoredSceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/camera/FollowCamera.h"
#include "production/inventory/ResourceInventory.h"
#include "production/portals/Portal.h"
#include "world/interaction/ActionStation.h"
#include "world/islands/IslandSceneManager.h"
#include "engine/ui/Button.h"
#include "world/hud/UIHUDScreen.h"
#include "world/zoo/ZooInterestPoint.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class BaseHubContentTest : public AuthoredSceneFixture {
protected:
    void Open() { AuthoredSceneFixture::Open(IslandScene::BASE_HUB); }
};

TEST_F(BaseHubContentTest, LoadsCleanAsTheHubWithoutRecordingItAsTheLastIsland) {
    engine::testing::LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    ASSERT_NO_FATAL_FAILURE(Open());
    Frames(8);
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
    EXPECT_EQ(IslandSceneManager::instance()->GetCurrentIsland(), IslandScene::BASE_HUB);
    EXPECT_EQ(IslandSceneManager::LastVisitedIsland(), "GrassLand") << "the hub is not an island to come back to";
    EXPECT_NE(Find<ZooInterestPoint>("Zoo"), nullptr);
    EXPECT_NE(Find<Portal>("Portal"), nullptr);
}

TEST_F(BaseHubContentTest, TheZooOpensPensUpToTheOneAfterTheLastCompletedIslandAndFocusesOnEntry) {
    engine::PlayerPrefs::SetString(IslandSceneManager::kLastSceneCompletedKey, "SandLand");
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* zoo = Find<ZooInterestPoint>("Zoo");
    ASSERT_NE(zoo, nullptr);
    ASSERT_EQ(zoo->maps.size(), 7u);
    for (size_t i = 0; i < zoo->maps.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(zoo->maps[i].active && zoo->maps[i].locked && zoo->maps[i].mapOrigin);
        const bool open = i <= 2;  // GrassLand, SandLand (completed) and BlueLand after it
        EXPECT_EQ(zoo->maps[i].active->activeSelf(), open);
        EXPECT_EQ(zoo->maps[i].locked->activeSelf(), !open);
    }

    auto* follow = Find<FollowCamera>("Main Camera");
    ASSERT_NE(follow, nullptr);
    Walk(zoo->transform()->position(), 2);
    EXPECT_FALSE(follow->enabled()) << "the focused view takes the camera";
    EXPECT_TRUE(Find<UIPanel>("ZooScreen")->IsShowing());
    Frames(6);  // the 0.5 s flight
    const Vector3 expected = zoo->maps[2].mapOrigin->position() - zoo->cameraOffset;
    EXPECT_LT((follow->transform()->position() - expected).magnitude(), 0.01f);
    EXPECT_TRUE(zoo->isInteractive);

    // The view's exit button gives the camera and the heads-up screen back.
    auto* exit = Find<engine::Button>("ExitButton");
    ASSERT_NE(exit, nullptr);
    exit->onClick.Invoke();
    Frames(10);
    EXPECT_FALSE(zoo->isInteractive);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(Find<UIPanel>("ZooScreen")->IsShowing());
    EXPECT_TRUE(UIHUDScreen::Instance && UIHUDScreen::Instance->IsShowing());
}

TEST_F(BaseHubContentTest, PlanksFromTheBenchAndCarriedCrystalsCompleteThePortalToBlueLand) {
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);  // the deposit introduction was seen
    ASSERT_NO_FATAL_FAILURE(Open());
    auto* bench = Find<ActionStation>("PlankBench");
    auto* portalStation = Find<ActionStation>("Portal");
    auto* portal = Find<Portal>("Portal");
    ASSERT_NE(bench, nullptr);
    ASSERT_NE(portalStation, nullptr);
    ASSERT_NE(portal, nullptr);
    int completed = 0;
    Portal::onCompletedPortal.Subscribe([&](Portal* done) { completed += done == portal; });
    Frames(90);  // the bench takes deposits only after its first ten seconds
    player->inventory->Add(ResourceReference("wood"), 8);
    player->inventory->Add(ResourceReference("crystal"), 2);

    Walk(bench->transform()->position(), 1);  // the player's sensor starts the bench's station
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("wood")), 2) << "only what three planks need";
    Frames(24);
    EXPECT_EQ(player->inventory->GetAmount(ResourceReference("plank")), 3);
    Walk(Vector3(0, 0, -30), 2);

    EXPECT_FALSE(portal->HasAllInputs());
    Walk(GameObject::Find("DepositPoint")->transform()->position(), 1);
    EXPECT_TRUE(portal->HasAllInputs());
    EXPECT_EQ(completed, 1);
    Frames(4);
    ASSERT_TRUE(portal->collider->enabled()) << "a portal without a build time opens once complete";
    EXPECT_FALSE(IslandSceneManager::IsIslandUnlocked(IslandScene::BlueLand));
    Walk(portal->transform()->position(), 2);
    EXPECT_TRUE(IslandSceneManager::IsIslandUnlocked(IslandScene::BlueLand));
    for (int i = 0; i < 40 && engine::SceneManager::GetActiveScene()->name() != "BlueLand"; ++i) Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "BlueLand");
}

}  // namespace
