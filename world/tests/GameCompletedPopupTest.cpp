#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/tests/ScreenFixture.h"
#include "world/ui/GameCompletedPopup.h"

namespace {

using engine::PlayerPrefs;

constexpr int kHub = 1, kSandLand = 2, kBlackLand = 8;

class GameCompletedPopupTest : public ScreenFixtureOf<WorldFixture> {
protected:
    // The popup of a freshly opened scene, after its start.
    GameCompletedPopup* OpenWithPopup(int buildIndex) {
        Open(buildIndex);
        GameCompletedPopup* popup = MakeScreen<GameCompletedPopup>("Completed");
        Frames(1);
        return popup;
    }
};

TEST_F(GameCompletedPopupTest, TheEndShowsThePopupOnceAtTheNextBaseVisit) {
    GameCompletedPopup* end = OpenWithPopup(kBlackLand);
    EXPECT_FALSE(end->IsShowing());
    end->OnTriggerEndScene();
    end->OnTriggerEndScene();
    EXPECT_EQ(PlayerPrefs::GetInt("UI.ShownCompletedGame.MarkDirty", 0), 1);
    EXPECT_FALSE(end->IsShowing()) << "the mark alone shows nothing";

    // Not GrassLand: a cold start there moves on to the last island visited, which ends the
    // scene and its popup within the frame.
    EXPECT_FALSE(OpenWithPopup(kSandLand)->IsShowing()) << "due, but not in the base";
    EXPECT_EQ(PlayerPrefs::GetInt("UI.ShownCompletedGame.MarkDirty", 0), 1);

    EXPECT_TRUE(OpenWithPopup(kHub)->IsShowing());
    EXPECT_EQ(PlayerPrefs::GetInt("UI.ShownCompletedGame", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UI.ShownCompletedGame.MarkDirty", 0), 0);
    EXPECT_FALSE(OpenWithPopup(kHub)->IsShowing()) << "once";

    OpenWithPopup(kBlackLand)->OnTriggerEndScene();
    EXPECT_EQ(PlayerPrefs::GetInt("UI.ShownCompletedGame.MarkDirty", 0), 0) << "shown for good: no new mark";
    EXPECT_FALSE(OpenWithPopup(kHub)->IsShowing());
}

}  // namespace
