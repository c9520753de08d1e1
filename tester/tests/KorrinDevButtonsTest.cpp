#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/scores/KorrinScoreManager.h"
#include "tester/dev/KorrinDevButtons.h"

using KorrinSDK::DEV::KorrinDevButtons;
using KorrinSDK::DEV::TreasureDevButtons;
using KorrinSDK::testing::FakeReply;

namespace {

class DevButtonsTest : public platformtests::PlatformTest {
protected:
    engine::Json Body(const std::string& method, const std::string& route) const {
        return engine::Json::parse(server_->LastOf(method, route).body);
    }
};

TEST_F(DevButtonsTest, AddMoteTwiceSendsTwoCreditsAndRereadsTheAccount) {
    SignInAsUser();
    server_->ClearRequests();
    Await(KorrinDevButtons::AddMote());
    Await(KorrinDevButtons::AddMote());
    EXPECT_EQ(server_->CountOf("POST", "users/addBalance"), 2u);
    EXPECT_EQ(Body("POST", "users/addBalance"), engine::Json::parse(R"({"amount":1000})"));
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 2u);
}

TEST_F(DevButtonsTest, RequestsCarryTheDocumentedBodies) {
    SignInAsUser();
    Await(KorrinDevButtons::ResetPiggyBank());
    EXPECT_EQ(Body("POST", "piggyBanks/test"),
              engine::Json::parse(R"({"piggyBankPlayTime":60,"lastClaim":"2012-11-04T14:51:06.157Z","gameId":"glimmora"})"));
    Await(KorrinDevButtons::FakeAdWatched());
    EXPECT_EQ(Body("POST", "ads"),
              engine::Json::parse(R"({"type":"editor_test","gameId":"glimmora","method":"editor_test","revenue":0.5})"));
}

TEST_F(DevButtonsTest, SendScoreRaisesEveryLocalScoreAndPostsEach) {
    SignInAsUser();
    KorrinSDK::KorrinScoreManager::GetScoreTypes() = {{"WON_DUEL", false}, {"BEST_FISH", true}, {"CAPTURE", false}};
    KorrinSDK::KorrinScoreManager::GetScoreTypes()[1].AddScore(9);
    server_->ClearRequests();
    Await(KorrinDevButtons::SendScore());
    EXPECT_EQ(server_->CountOf("POST", "updatePlayTime"), 3u);
    EXPECT_EQ(KorrinSDK::KorrinScoreManager::GetScoreTypes()[0].GetAmount(), 5);
    EXPECT_EQ(KorrinSDK::KorrinScoreManager::GetScoreTypes()[1].GetAmount(), 9);  // a high score keeps the larger
    const auto requests = server_->Requests();
    bool sawCapture = false;
    for (const auto& r : requests)
        if (r.route == "updatePlayTime")
            sawCapture = sawCapture || engine::Json::parse(r.body) ==
                                           engine::Json::parse(R"({"gameId":"glimmora","event":{"amount":5,"type":"CAPTURE"}})");
    EXPECT_TRUE(sawCapture);
}

TEST_F(DevButtonsTest, ResetDataSignsInAgainOnlyWhenTheServerDeleted) {
    SignInAsUser();
    server_->Script("DELETE", "users/me", FakeReply{403, R"({"msg":"no"})"});
    server_->ClearRequests();
    Await(KorrinDevButtons::ResetData());
    Advance(1.0);
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 0u);

    server_->Script("DELETE", "users/me", FakeReply{200, "{}"});
    Await(KorrinDevButtons::ResetData());
    EXPECT_TRUE(ServerReceives("GET", "Users/Me", 1));
}

TEST_F(DevButtonsTest, ClearStoredSettingsRemovesEverything) {
    engine::PlayerPrefs::SetInt("TesterGUIVisibilityKey", 1);
    engine::PlayerPrefs::SetString("anything", "x");
    KorrinDevButtons::ClearStoredSettings();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TesterGUIVisibilityKey"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("anything"));
}

// The treasure shortcuts reach the platform's roll at once, without waiting for its timer.
TEST_F(DevButtonsTest, RollTreasureAsksThePlatformAtOnce) {
    SignInAsUser();
    server_->ClearRequests();
    Await(TreasureDevButtons::RollTreasure());
    EXPECT_EQ(server_->CountOf("POST", "treasure"), 1u);
    EXPECT_EQ(Body("POST", "treasure"), engine::Json::parse(R"({"gameId":"glimmora"})"));
}

}  // namespace
#endif
