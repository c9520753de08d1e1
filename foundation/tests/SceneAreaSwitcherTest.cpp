/*
 * Drives a SceneAreaSwitcher through start-up, area changes, an unknown id and HideAll, and checks
 * which area root is active, which screen shows, where the camera stands and which ids reach the
 * load event. The fixture prepares everything on an inactive host, so a test first sets its
 * options, then activates the host and runs one frame to start the switcher. Areas are addressed
 * by index in the order they were added: beach 0, cave 1, peak 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "ScreenFixture.h"
#include "engine/render/Camera.h"
#include "foundation/scenes/SceneAreaSwitcher.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using ::testing::ElementsAre;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Three areas, "beach", "cave" and "peak", each with a camera deep in its tree at its own pose
// and a screen; the switcher is authored before it starts.
class SceneAreaSwitcherTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        host = GameObject::Create("Areas");
        // Keeps the component from waking until its areas, listener and the test's own options are
        // in place.
        host->SetActive(false);
        switcher = host->AddComponent<SceneAreaSwitcher>();
        switcher->onLoadScene.AddListener([this](const std::string& id) { loaded.push_back(id); });
        float x = 0;
        for (const char* id : {"beach", "cave", "peak"}) {
            GameObject* root = GameObject::Create(id);
            GameObject* rig = GameObject::Create("Rig");
            rig->transform()->SetParent(root->transform());
            GameObject* camera = GameObject::Create("Camera");
            camera->transform()->SetParent(rig->transform());
            camera->AddComponent<engine::Camera>();
            // One number gives both the x position and the yaw in degrees, so the areas stand at
            // 0, 30 and 60 and a pose tells which camera it came from.
            camera->transform()->SetPositionAndRotation({x, 10, 0}, Quaternion::Euler(0, x, 0));
            camera->SetActive(false);  // found even when inactive
            x += 30;
            UIPanel* screen = MakeScreen(std::string(id) + "Screen");
            switcher->scenes.push_back({id, root, screen});
        }
    }
    engine::Transform* CameraOf(int area) const {
        return switcher->scenes[static_cast<size_t>(area)].scene->transform()->Find("Rig/Camera");
    }
    bool Shown(int area) const { return switcher->scenes[static_cast<size_t>(area)].uiScreen->IsShowing(); }

    GameObject* host = nullptr;
    SceneAreaSwitcher* switcher = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(SceneAreaSwitcherTest, StartingShowsOnlyTheInitialAreaWithItsScreen) {
    switcher->initialSceneID = "cave";
    host->SetActive(true);
    Frames(1);
    EXPECT_FALSE(switcher->scenes[0].scene->activeSelf());
    EXPECT_TRUE(switcher->scenes[1].scene->activeSelf());
    EXPECT_FALSE(switcher->scenes[2].scene->activeSelf());
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    EXPECT_THAT(loaded, ElementsAre("cave"));
    // The first load has no previous camera to glide from, so the camera is already at its
    // authored x of 30.
    ExpectNear(CameraOf(1)->position(), {30, 10, 0});
    ASSERT_TRUE(switcher->lastLoadedScene);
    EXPECT_EQ(switcher->lastLoadedScene->id, "cave");
}

TEST_F(SceneAreaSwitcherTest, TheNewAreasCameraGlidesFromThePreviousCameraPose) {
    switcher->initialSceneID = "beach";
    host->SetActive(true);
    Frames(1);
    int done = 0;
    switcher->LoadScene("peak", [&] { ++done; });
    // The callback has run by the time LoadScene returns, before the glide has moved.
    EXPECT_EQ(done, 1);
    ExpectNear(CameraOf(2)->position(), {0, 10, 0});
    EXPECT_FALSE(Shown(0)) << "the previous screen hides";
    EXPECT_TRUE(Shown(2));
    // Two frames are 0.2 s, which must fall inside the glide; five more bring it to 0.7 s, by when
    // it must have ended.
    Frames(2);
    const float midway = CameraOf(2)->position().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 60);
    Frames(5);
    ExpectNear(CameraOf(2)->position(), {60, 10, 0});
    // Compares directions because a quaternion and its negation are the same rotation.
    ExpectNear(CameraOf(2)->rotation() * Vector3::forward, Quaternion::Euler(0, 60, 0) * Vector3::forward);
    EXPECT_THAT(loaded, ElementsAre("beach", "peak"));
}

TEST_F(SceneAreaSwitcherTest, WithoutTransitionsTheCameraKeepsItsOwnPose) {
    switcher->useCameraTransitions = false;
    switcher->initialSceneID = "beach";
    host->SetActive(true);
    Frames(1);
    switcher->LoadScene("cave");
    // No frame runs after the load, so the pose must be right at once.
    ExpectNear(CameraOf(1)->position(), {30, 10, 0});
}

TEST_F(SceneAreaSwitcherTest, AnUnknownIdChangesNothing) {
    engine::testing::LogCapture log;
    switcher->initialSceneID = "beach";
    host->SetActive(true);
    Frames(1);
    bool done = false;
    switcher->LoadScene("moon", [&] { done = true; });
    EXPECT_EQ(log.Count(engine::LogType::Error, "no area has the id \"moon\""), 1u);
    EXPECT_TRUE(switcher->scenes[0].scene->activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(done);
    EXPECT_EQ(switcher->lastLoadedScene->id, "beach");
    // HideAll switches the areas off but leaves the last loaded one on record.
    switcher->HideAll();
    for (const auto& area : switcher->scenes) EXPECT_FALSE(area.scene->activeSelf());
    EXPECT_EQ(switcher->lastLoadedScene->id, "beach");
}

}  // namespace
