/*
 * Exercises the heads-up screen in a world scene: which buttons and dots it shows, what its clicks
 * open, and how it reacts to events raised elsewhere. Flags in PlayerPrefs carry progress from one
 * scene to the next, and the screen takes its state from them as it starts, so flags and scene
 * come before MakeHud. The badge check runs against a fake platform server with answers scripted
 * ahead; frames of zero length pass while they travel, so waiting does not use up the 60 s between
 * checks. Further tests cover the blocking-screen query, the menu panel and the inventory list.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "WorldFixture.h"
#include "characters/character/CharacterBase.h"
#include "characters/position/CharacterPositionSaver.h"
#include "creatures/definitions/Animal.h"
#include "creatures/encyclopedia/EncyclopediaScreen.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "engine/input/Input.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/events/GameEvents.h"
#include "foundation/tests/ScreenFixture.h"
#include "FakePlatformServer.h"
#include "EngineFixture.h"
#include "engine/net/Http.h"
#include "engine/storage/Resources.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "progression/achievements/Achievement.h"
#include "progression/achievements/UIAchievementScreen.h"
#include "world/hud/UIHUDScreen.h"
#include "characters/tests/EntitySpawn.h"
#include "production/inventory/ResourceStorage.h"
#include "production/ui/InventoryList.h"
#include "world/scene/SceneUtilities.h"
#include "world/screens/ScreenRegistry.h"
#include "world/screens/SettingsScreen.h"
#include "world/ui/SmallPanels.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector2;

constexpr int kUIHUDScreenHub = 1, kUIHUDScreenSandLand = 2;

class UIHUDScreenTest : public ScreenFixtureOf<WorldFixture> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        Open(kUIHUDScreenSandLand);
    }
    // The heads-up screen with its groups, dots, highlight and two buttons; it starts next frame.
    UIHUDScreen* MakeHud() {
        UIHUDScreen* made = MakeScreen<UIHUDScreen>("HUD", [](UIHUDScreen* h) {
            engine::Transform* panel = h->panel->transform();
            // Parts become children of the screen's own panel; the two buttons made at the end are
            // the two that hud->buttons holds.
            auto part = [panel](const std::string& name) {
                GameObject* object = GameObject::Create(name);
                object->transform()->SetParent(panel, false);
                return object;
            };
            auto group = [&](const std::string& name) {
                return engine::Ref<engine::CanvasGroup>(part(name)->AddComponent<engine::CanvasGroup>());
            };
            h->encyclopedia = group("Encyclopedia");
            h->baseButton = group("Base");
            // One group under two fields: setting the alpha of baseCG changes what baseButton
            // reports, and the other way round.
            h->baseCG = h->baseButton;
            h->animalSquadPanel = group("Squad");
            h->achievementsCG = group("Achievements");
            h->profileCG = group("Profile");
            h->encyclopediaOnboarding = part("Highlight");
            // Off from the start, so a highlight seen later was switched on by the onboarding.
            h->encyclopediaOnboarding->SetActive(false);
            h->achievementNotification = part("AchievementDot");
            h->encyclopediaNotification = part("EncyclopediaDot");
            h->resourceBar = part("ResourceBar");
            part("SettingsButton")->AddComponent<engine::Button>();
            part("ShopButton")->AddComponent<engine::Button>();
        });
        made->Show();
        Frames(1);
        return made;
    }
    // Press and release fall in separate frames, so an update runs with the pointer down and
    // another after it is up.
    static void Touch() {
        engine::InputInjector::PointerDown(Vector2{5, 5});
        Frames(1);
        engine::InputInjector::PointerUp(Vector2{5, 5});
        Frames(1);
    }
    static bool Shown(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    // Runs one frame with a step of zero: network answers can be taken in while game timers stand
    // still.
    static void NoTime() { Step(1, 0.0f); }
};

// Follows the unlock in order: the onboarding call makes the encyclopedia button visible and
// lights the highlight, then a touch puts the highlight out, saves the flag and brings up the
// squad panel. The first Touch shows that touching alone saves nothing.
TEST_F(UIHUDScreenTest, ANewPlayerUnlocksTheEncyclopediaByTheHighlightAfterTheFirstCapture) {
    UIHUDScreen* hud = MakeHud();
    EXPECT_EQ(hud->baseButton->alpha(), 0.0f);
    EXPECT_EQ(hud->encyclopedia->alpha(), 0.0f);
    EXPECT_EQ(hud->animalSquadPanel->alpha(), 0.0f);
    Touch();
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding.Encyclopedia", 0), 0) << "no highlight, no unlock";

    UIHUDScreen::ShowEncyclopediaOnboarding();  // the capture notification closed
    EXPECT_EQ(hud->encyclopedia->alpha(), 1.0f);
    EXPECT_TRUE(Shown(hud->encyclopediaOnboarding));
    EXPECT_EQ(hud->animalSquadPanel->alpha(), 0.0f);
    Touch();
    EXPECT_FALSE(Shown(hud->encyclopediaOnboarding));
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding.Encyclopedia", 0), 1);
    EXPECT_EQ(hud->animalSquadPanel->alpha(), 1.0f);

    Open(kUIHUDScreenSandLand);
    UIHUDScreen* next = MakeHud();
    EXPECT_EQ(next->encyclopedia->alpha(), 1.0f) << "unlocked for good";
    EXPECT_EQ(next->animalSquadPanel->alpha(), 1.0f);
    UIHUDScreen::ShowEncyclopediaOnboarding();
    EXPECT_FALSE(Shown(next->encyclopediaOnboarding)) << "no second highlight";
}

TEST_F(UIHUDScreenTest, TheBaseButtonIsOfferedOffTheBaseOnceTheHubWasReached) {
    struct Case {
        int scene;
        int hubWorld;
        float alpha;
    };
    // The button needs both conditions: scene 2 with the flag at 1 gives alpha 1, while scene 2
    // with 0 and scene 1 with 1 both give 0.
    for (const Case c : {Case{kUIHUDScreenSandLand, 1, 1}, Case{kUIHUDScreenSandLand, 0, 0}, Case{kUIHUDScreenHub, 1, 0}}) {
        SCOPED_TRACE(c.scene);
        PlayerPrefs::SetInt("Onboarding.HubWorld", c.hubWorld);
        Open(c.scene);
        EXPECT_EQ(MakeHud()->baseButton->alpha(), c.alpha);
    }
}

TEST_F(UIHUDScreenTest, ATamedCreatureShowsTheEncyclopediaDotUntilTheEncyclopediaOpens) {
    EncyclopediaScreen* encyclopedia = MakeScreen<EncyclopediaScreen>("Encyclopedia");
    UIHUDScreen* hud = MakeHud();
    EXPECT_FALSE(Shown(hud->encyclopediaNotification));
    Animal::onEnemyTamed.Raise(nullptr);
    EXPECT_TRUE(Shown(hud->encyclopediaNotification));
    EXPECT_EQ(PlayerPrefs::GetInt("Encyclopedia.Notification", 0), 1);

    // Alpha doubles as the lock: at 0 the click handler opens nothing, even when called directly.
    hud->encyclopedia->set_alpha(0);
    hud->OnClickEncyclopedia();
    EXPECT_FALSE(encyclopedia->IsShowing()) << "a hidden button takes no clicks";
    hud->encyclopedia->set_alpha(1);
    hud->OnClickEncyclopedia();
    EXPECT_TRUE(encyclopedia->IsShowing());
    EXPECT_FALSE(Shown(hud->encyclopediaNotification));
    // The default is 1 here, so reading 0 proves that the flag was written and is not merely
    // absent.
    EXPECT_EQ(PlayerPrefs::GetInt("Encyclopedia.Notification", 1), 0);

    engine::Object::Destroy(hud->gameObject());
    // A frame for the destruction to take effect, after which the event must no longer reach the
    // screen: the flag keeps its 0.
    Frames(1);
    Animal::onEnemyTamed.Raise(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Encyclopedia.Notification", 0), 0) << "nobody listening any more";
}

// The player platform for the badge check: the fake platform server with the client trusting it,
// the platform settings pointing at it and a signed-in player. Counts the badge checks answered.
class BadgePlatform {
public:
    // The client, settings and login are installed in static places, so an instance has to exist
    // before MakeHud, whose screen sends the first check as it starts.
    BadgePlatform()
        : server_(std::make_unique<KorrinSDK::testing::FakePlatformServer>()),
          client_(std::make_shared<engine::HttpClient>(server_->CertificateAuthorityPem())) {
        KorrinSDK::KorrinRequestRunner::UseHttpClient(client_);
        KorrinSDK::KorrinSettings::SetDeploymentUrls(server_->BaseUrl(), server_->BaseUrl(), server_->BaseUrl());
        auto asset = std::make_unique<KorrinSDK::KorrinSettings>();
        asset->gameID = "glimmora";
        engine::Resources::Inject(KorrinSDK::KorrinSettings::kResourcePath, std::move(asset));
        KorrinSDK::PlatformAuthManager::SetAccessToken(server_->AccessToken());
        KorrinSDK::PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
        KorrinSDK::PlatformAuthManager::currentUser->role = "USER";
        // The daily rewards are the last of the check's three answers.
        KorrinSDK::PlatformApiClient::onCachedResponse += [this](const std::any& record) {
            // The pointer form of any_cast gives null for a record of another type, so the other
            // answers pass by uncounted.
            if (std::any_cast<KorrinSDK::Data::DailyStreakRewardList>(&record)) ++checksAnswered_;
        };
    }
    ~BadgePlatform() {
        // The runner lets go of the client first, then this object does, and the server stops
        // last, so it stays up for as long as the client is held here.
        KorrinSDK::KorrinRequestRunner::UseHttpClient(nullptr);
        client_.reset();
        server_->Stop();
    }
    // The player's badges, all in one group, each named by a badge event.
    void SetBadges(const std::vector<std::tuple<std::string, bool, bool>>& badges) {
        // The tuple is id, earned, claimed. For example b3, true, false becomes a badge b3 with
        // hasBadge true and claimed false, plus an event named event-b3 whose badgeId is b3.
        // Badges and events are separate answers, tied together by that id.
        engine::Json mine = engine::Json::array(), events = engine::Json::array();
        for (const auto& [id, earned, claimed] : badges) {
            mine.push_back({{"id", id}, {"hasBadge", earned}, {"claimed", claimed}});
            events.push_back({{"id", "event-" + id}, {"categoryParameters", {{"badgeId", id}}}});
        }
        server_->Script("GET", "badges/me", {200, engine::Json{{"badgesByType", {{{"type", "capture"}, {"badges", mine}}}}}.dump()});
        server_->Script("GET", "events", {200, events.dump()});
    }
    // Changes the answer for the badges alone; the check still runs to its last answer, so
    // AwaitChecks can wait for it.
    void Fail() { server_->Script("GET", "badges/me", {404, R"({"message":"Not found"})"}); }
    // Counts requests that reached the server, while checksAnswered_ counts completed checks; a
    // test can therefore see that none was sent.
    std::size_t Checks() const { return server_->CountOf("GET", "badges/me"); }
    // Frames of no time (`frame` steps one) until `count` checks have been answered and nothing
    // is in flight, then two more for the screen to take the answer.
    void AwaitChecks(int count, const std::function<void()>& frame) {
        // The count is the total since construction, not the number of new checks, and the
        // equality below also catches one too many. Both in-flight counts are asked, as an answer
        // may have left the server without the client having finished with it.
        engine::testing::PumpFramesUntil(
            [&] { return checksAnswered_ >= count && server_->InFlight() == 0 && client_->InFlight() == 0; }, frame);
        EXPECT_EQ(checksAnswered_, count) << "the badge check was not answered";
        frame();
        frame();
    }

private:
    // Declared before client_, since members are initialised in this order and the client needs
    // the server's certificate.
    std::unique_ptr<KorrinSDK::testing::FakePlatformServer> server_;
    std::shared_ptr<engine::HttpClient> client_;
    int checksAnswered_ = 0;
};

TEST_F(UIHUDScreenTest, TheAchievementDotFollowsTheBadgeCheckEverySixtySeconds) {
    BadgePlatform platform;
    UIAchievementScreen* achievements = MakeScreen<UIAchievementScreen>("Achievements");
    // The dot needs a badge that is earned and unclaimed: b1 is claimed and b2 unearned, so it
    // stays dark until b3 arrives.
    platform.SetBadges({{"b1", true, true}, {"b2", false, false}});
    UIHUDScreen* hud = MakeHud();
    platform.AwaitChecks(1, NoTime);
    EXPECT_EQ(platform.Checks(), 1u);
    EXPECT_FALSE(Shown(hud->achievementNotification)) << "earned badges are claimed, others not earned";

    platform.SetBadges({{"b1", true, true}, {"b2", false, false}, {"b3", true, false}});
    Achievement::onAchievementReadyToRedeem.Raise(nullptr);
    EXPECT_EQ(platform.Checks(), 1u) << "dropped within the 60 seconds";
    // 590 frames of 0.1 s make 59 s, still inside the interval; 11 more reach 60.1 s and the next
    // check goes out.
    Frames(590);
    EXPECT_EQ(platform.Checks(), 1u);
    Frames(11);
    platform.AwaitChecks(2, NoTime);
    EXPECT_EQ(platform.Checks(), 2u);
    EXPECT_TRUE(Shown(hud->achievementNotification));

    hud->OnClickOpenAchievementsScreen();
    EXPECT_TRUE(achievements->IsShowing());
    platform.AwaitChecks(3, NoTime);  // the screen's own fetch of the badges
    EXPECT_FALSE(Shown(hud->achievementNotification)) << "the screen that has its badges hides the dot";

    platform.Fail();  // the player's badges cannot be had: nothing to show
    Frames(601);
    platform.AwaitChecks(4, NoTime);
    EXPECT_EQ(platform.Checks(), 4u);
    EXPECT_FALSE(Shown(hud->achievementNotification));
}

TEST_F(UIHUDScreenTest, ATransitionLocksEveryButtonOfTheScreen) {
    UIHUDScreen* hud = MakeHud();
    // ASSERT, as an empty list would let both loops below pass without checking a button.
    ASSERT_EQ(hud->buttons.size(), 2u);
    for (const auto& button : hud->buttons) EXPECT_TRUE(button->interactable());
    TransitionBase::onTransitionStarted.Raise();
    for (const auto& button : hud->buttons) EXPECT_FALSE(button->interactable());
}

TEST_F(UIHUDScreenTest, TheButtonsOpenTheirScreensAndTheBaseButtonFadesToTheBase) {
    SettingsScreen* settings = MakeScreen<SettingsScreen>("Settings");
    ShopScreen* shop = MakeScreen<ShopScreen>("Shop");
    UIProfileScreen* profile = MakeScreen<UIProfileScreen>("Profile");
    UIAchievementScreen* achievements = MakeScreen<UIAchievementScreen>("Achievements");
    MakeFade();
    GameObject* playerObject = GameObject::Create("Player");
    playerObject->AddComponent<PlayerCharacterBase>();
    auto* saver = playerObject->AddComponent<CharacterPositionSaver>();
    saver->savingEnabled = true;
    UIHUDScreen* hud = MakeHud();
    // The log may hold earlier entries, so the test compares its growth. The two refused clicks
    // below add nothing to the five.
    const std::size_t hapticsBefore = engine::HapticPatterns::played().size();

    hud->OnClickSettingsBtn();
    EXPECT_TRUE(settings->IsShowing());
    hud->OnClickSettingsBtnClose();
    EXPECT_FALSE(settings->IsShowing());
    hud->OnClickOpenShop();
    EXPECT_TRUE(shop->IsShowing());
    hud->profileCG->set_alpha(0);
    hud->achievementsCG->set_alpha(0);
    hud->OnClickOpenProfile();
    hud->OnClickOpenAchievementsScreen();
    EXPECT_FALSE(profile->IsShowing());
    EXPECT_FALSE(achievements->IsShowing());
    // The onboarding click opens the profile with profileCG still at alpha 0, which stopped the
    // ordinary click.
    hud->OnClickOnboardingProfile();
    EXPECT_TRUE(profile->IsShowing());
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding.Profile", 0), 1);
    EXPECT_EQ(engine::HapticPatterns::played().size() - hapticsBefore, 5u)
        << "settings, close, shop, the onboarding tap and the profile showing";

    hud->OnClickGoToBase();  // hidden on a new player's island
    Frames(5);
    EXPECT_EQ(ActiveIndex(), kUIHUDScreenSandLand);
    EXPECT_TRUE(saver->savingEnabled);
    // No hub flag was saved, so the group began at 0 and the first click did nothing. With alpha
    // at 1 the second one counts: position saving stops at once, and the hub is active within five
    // frames.
    hud->baseCG->set_alpha(1);
    hud->OnClickGoToBase();
    EXPECT_FALSE(saver->savingEnabled) << "the position on this island is forgotten";
    Frames(5);
    EXPECT_EQ(ActiveIndex(), kUIHUDScreenHub);
}

TEST_F(UIHUDScreenTest, TheFishingGameHidesAndShowsTheScreenWithItsResourceBar) {
    UIHUDScreen* hud = MakeHud();
    hud->HideHud();
    EXPECT_FALSE(hud->IsShowing());
    EXPECT_FALSE(Shown(hud->resourceBar));
    hud->ShowHud();
    EXPECT_TRUE(hud->IsShowing());
    EXPECT_TRUE(Shown(hud->resourceBar));
}

TEST_F(UIHUDScreenTest, ABlockingScreenIsOpenWhileTheCaptureSettingsOrProfilePanelIsUp) {
    EXPECT_FALSE(ScreenRegistry::IsBlockingScreenOpen()) << "none of them in the scene";
    std::vector<UIPanel*> blocking{MakeScreen<CaptureNotification>("Capture"),
                                   MakeScreen<SettingsScreen>("Settings"),
                                   MakeScreen<UIProfileScreen>("Profile")};
    UIPanel* other = MakeScreen<ShopScreen>("Shop");
    // Left open through the loop, so the true found there comes from the blocking screen and not
    // from just having a panel open.
    other->Show();
    EXPECT_FALSE(ScreenRegistry::IsBlockingScreenOpen());
    for (UIPanel* screen : blocking) {
        screen->Show();
        EXPECT_TRUE(ScreenRegistry::IsBlockingScreenOpen()) << screen->name();
        // Hidden at once, so that the next round starts with none of the three open.
        screen->HideInstant();
        EXPECT_FALSE(ScreenRegistry::IsBlockingScreenOpen()) << screen->name();
    }
}

TEST_F(UIHUDScreenTest, TheMenuPanelShowsOnEveryResetAndHidesForGameplay) {
    MenuStatePanel* menu = MakeScreen<MenuStatePanel>("Menu", [](MenuStatePanel* m) {
        GameObject* play = GameObject::Create("Play");
        play->transform()->SetParent(m->panel->transform(), false);
        play->AddComponent<engine::Button>();
    });
    EXPECT_EQ(MenuStatePanel::instance.get(), menu);
    // Created once the menu exists: this component brings on the reset within the next frame, and
    // the menu shows in answer to it.
    GameObject::Create("Reset")->AddComponent<GameResetOnStart>();
    Frames(1);
    EXPECT_EQ(GameEvents::state, GameEvents::State::MENU);
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_TRUE(menu->buttons[0]->interactable());

    GameEvents::EnterGameplay();
    EXPECT_FALSE(menu->IsShowing());
    EXPECT_FALSE(menu->buttons[0]->interactable());
    Frames(6);
    GameEvents::EnterReset();
    EXPECT_TRUE(menu->IsShowing());
    engine::AudioTimeline::Clear();
    GameEvents::onReset.Raise();  // already showing: shown again
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_TRUE(menu->buttons[0]->interactable());

    SingletonPopupPanel* popup = MakeScreen<SingletonPopupPanel>("Popup");
    EXPECT_EQ(SingletonPopupPanel::instance.get(), popup);
}

TEST_F(UIHUDScreenTest, ThePlayerFillsTheHeadsUpInventoryListRatherThanAnotherList) {
    auto* other = GameObject::Create("OtherList")->AddComponent<InventoryList>();
    UIHUDScreen* hud = MakeHud();
    hud->inventoryDisplay = GameObject::Create("HudList")->AddComponent<InventoryList>();
    // Spawned once both lists exist, with the other one created first, so being first is not
    // enough to be filled. The pointers are compared, so the list must show the player's own
    // inventory and not a copy.
    auto* player = SpawnPlayerEntity("Player", [](PlayerCharacterBase& p) { p.useResourceInventoryModule = true; });
    Frames(1);
    EXPECT_EQ(hud->inventoryDisplay->inventory, player->inventory.get());
    EXPECT_EQ(other->inventory, nullptr);
}

}  // namespace
