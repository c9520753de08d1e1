#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/scores/KorrinScoreManager.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "tester/dev/KorrinDevButtons.h"
#include "tester/foldouts/ElementFactory.h"
#include "world/triggers/WorldTriggers.h"

using KorrinSDK::DEV::KorrinDevButtons;
using KorrinSDK::DEV::TreasureDevButtons;
using KorrinSDK::testing::FakeReply;
using engine::uitk::Button;
using engine::uitk::Foldout;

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

// The platform's treasure settings made able to place a chest: the plain spawner, a chest
// template and one free spot.
void PrepareTreasure() {
    TreasureSettings* treasure = TreasureSettings::Instance();
    ASSERT_NE(treasure, nullptr);
    treasure->treasureSpawner.lastSelectedScriptName = "BasicTreasureSpawner";
    treasure->treasureCollectType.lastSelectedScriptName = "TriggerPlatformChest";
    engine::GameObject* chest = engine::GameObject::Create("Chest");
    chest->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    chest->SetActive(false);
    treasure->treasureTemplate = chest;
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    spot->transform()->set_position({4, 0, 7});
    spot->AddComponent<SpawnerLocation>();
}

size_t PlacedChests() {
    size_t live = 0;
    for (auto* chest : engine::Object::FindObjectsOfType<PlatformTreasureChest>())
        if (!chest->IsDestroyPending() && chest->gameObject()->activeInHierarchy()) ++live;
    return live;
}

TEST_F(DevButtonsTest, SpawnTreasurePlacesAChestAtOnceWithoutARoll) {
    SignInAsUser();
    PrepareTreasure();
    server_->ClearRequests();
    TreasureDevButtons::SpawnTreasure();
    EXPECT_EQ(PlacedChests(), 1u);
    EXPECT_EQ(server_->CountOf("POST", "treasure"), 0u);
}

TEST_F(DevButtonsTest, FakeRewardedActionReportsOnceAtATimeThenRereadsTheAccount) {
    SignInAsUser();
    server_->ClearRequests();
    KorrinDevButtons::FakeRewardedAction();
    KorrinDevButtons::FakeRewardedAction();  // the first report is still on its way
    ASSERT_TRUE(ServerReceives("GET", "Users/Me", 1));
    EXPECT_EQ(server_->CountOf("POST", "earn"), 1u);
    EXPECT_EQ(Body("POST", "earn"), engine::Json::parse(R"({"gameId":"glimmora"})"));
    ASSERT_TRUE(Settle());
    KorrinDevButtons::FakeRewardedAction();
    EXPECT_TRUE(ServerReceives("POST", "earn", 2));
    EXPECT_TRUE(Settle());
}

// The game's "Korrin Dev Buttons" section, built from its factory as the panel builds it.
class DevSectionTest : public DevButtonsTest {
protected:
    Foldout& Build() {
        factory_ = std::make_unique<Velloran::TesterGUI::Foldouts::FoldoutFactory>(section_);
        section_.FillContent(*factory_);
        return *factory_->foldout();
    }
    static std::shared_ptr<Button> ButtonOf(engine::uitk::VisualElement& root, const std::string& text) {
        for (const auto& b : root.Query<Button>())
            if (b->text() == text) return b;
        return nullptr;
    }
    static std::shared_ptr<Foldout> ConfirmationOf(Foldout& root, const std::string& text) {
        for (const auto& f : root.Query<Foldout>())
            if (f->text() == text) return f;
        return nullptr;
    }

    Velloran::TesterGUI::KorrinDevFoldout section_;
    std::unique_ptr<Velloran::TesterGUI::Foldouts::FoldoutFactory> factory_;
};

TEST_F(DevSectionTest, EachButtonSendsItsRequestToThePlatform) {
    SignInAsUser();
    KorrinSDK::KorrinScoreManager::GetScoreTypes() = {{"WON_DUEL", false}};
    Foldout& section = Build();
    EXPECT_EQ(section.text(), "Korrin Dev Buttons");
    struct Case {
        const char* button;
        const char* method;
        const char* route;
    };
    const std::vector<Case> cases = {
        {"Add 1000 reward currency", "POST", "users/addBalance"},
        {"Send scores", "POST", "updatePlayTime"},
        {"Fake ad watched", "POST", "ads"},
        {"Fake rewarded action", "POST", "earn"},
        {"Roll a treasure chest", "POST", "treasure"},
    };
    for (const Case& c : cases) {
        server_->ClearRequests();
        auto button = ButtonOf(section, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->Click();
        EXPECT_TRUE(ServerReceives(c.method, c.route, 1)) << c.button;
        Settle();
    }

    PrepareTreasure();
    const size_t before = PlacedChests();
    ButtonOf(section, "Place a treasure chest")->Click();
    EXPECT_EQ(PlacedChests(), before + 1);
}

TEST_F(DevSectionTest, AccountChangesWaitForTheirConfirmation) {
    SignInAsUser();
    Foldout& section = Build();
    struct Case {
        const char* confirmation;
        const char* method;
        const char* route;
    };
    for (const Case& c : {Case{"Reset piggy bank", "POST", "piggyBanks/test"},
                          Case{"Delete the platform account", "DELETE", "users/me"}}) {
        server_->ClearRequests();
        auto confirmation = ConfirmationOf(section, c.confirmation);
        ASSERT_NE(confirmation, nullptr) << c.confirmation;
        confirmation->set_value(true);
        ButtonOf(*confirmation, "Cancel")->Click();
        Advance(1.0);
        EXPECT_EQ(server_->CountOf(c.method, c.route), 0u) << c.confirmation;
        EXPECT_FALSE(confirmation->value()) << c.confirmation;
        ButtonOf(*confirmation, "Confirm")->Click();
        EXPECT_TRUE(ServerReceives(c.method, c.route, 1)) << c.confirmation;
        Settle();
    }

    engine::PlayerPrefs::SetString("anything", "x");
    auto clear = ConfirmationOf(section, "Clear all stored settings");
    ASSERT_NE(clear, nullptr);
    ButtonOf(*clear, "Cancel")->Click();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("anything"));
    ButtonOf(*clear, "Confirm")->Click();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("anything"));
}

}  // namespace
#endif
