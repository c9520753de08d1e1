/*
 * Builds dashboard widgets by hand from game objects, feeds them remote flags, cached balances or
 * scripted server replies, and checks what they show once simulated time has moved on. Hosts whose
 * fields must be in place at start-up are created inactive, wired up and then activated. Balances
 * are put straight into the API cache, while the name editor and the avatar go through the fake
 * server. Some state is static, such as the gem count, the stored balance and the last tab, so a
 * test sets its starting value before the widget reads it.
 */
#include <gtest/gtest.h>

#include "MessagePopupRig.h"
#include "RemoteConfigServing.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/ui/LayoutGroup.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/login/LoginScreen.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/profile/PlatformGroupedListBuilder.h"
#include "platform_features/profile/ProfileCardViews.h"

// Counts the gems made from the dashboard's gem template.
class GemCounter : public engine::MonoBehaviour {
public:
    // Static because the counting components sit on copies the dashboard makes itself, to which a
    // test holds no pointer. SetUp zeroes it, and the balance test zeroes it again before each
    // case.
    static inline int made = 0;
    void Awake() override { ++made; }
};
ENGINE_REGISTER(GemCounter, "Tests.GemCounter", engine::MonoBehaviour) {}

namespace platformtests {
namespace {

using screenparts::Child;

using KorrinSDK::PlatformApiClient;
using KorrinSDK::PlatformAuthManager;
using KorrinSDK::Data::User;
using KorrinSDK::testing::FakeReply;
using engine::GameObject;

// The result goes into the API cache under GET_users/me, in place of an answer about the current
// user; fields other than these two keep their defaults.
User WithBalance(double balance) {
    User user;
    user.balance = balance;
    user.name = "Mira";
    return user;
}

class DashboardTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        GemCounter::made = 0;
    }
    // The host stays inactive until the fields are set, so the dashboard starts fully wired. Flags
    // that should count from the start must be served before this call. The host ends up with five
    // children, a number the balance test relies on to find leftover gems.
    PlatformDashboard* MakeDashboard() {
        GameObject* host = GameObject::Create("Dashboard");
        host->SetActive(false);
        auto* dashboard = host->AddComponent<PlatformDashboard>();
        dashboard->panel = Child(host, "DashboardPanel");
        dashboard->discordButton = Child(host, "Discord")->AddComponent<engine::Button>();
        dashboard->dashboardViewButton = Child(host, "Profile")->AddComponent<engine::Button>();
        GameObject* gem = Child(host, "Gem");
        // The counter is attached while the host is inactive, and the template is switched off
        // before the host goes active, so the template is not active when the dashboard starts.
        gem->AddComponent<GemCounter>();
        gem->SetActive(false);
        dashboard->gemUI = gem;
        dashboard->gemTarget = Child(host, "GemTarget")->transform();
        host->SetActive(true);
        return dashboard;
    }
};

TEST_F(DashboardTest, ABalanceRiseFliesAGemPerWholeUnitUpToFifteenAndOnlyRisesAreStored) {
    // The padded, upper-case value checks that a flag is read without regard to case or
    // surrounding spaces. REVIEW_MODE holds a version that does not hide the panel; the next test
    // has one that does.
    adstests::ServeRemoteConfig({{"SHOW_KORRIN_UI", " TRUE "}, {"SHOW_DISCORD_UI", "false"}, {"REVIEW_MODE", "9.0"}});
    // Set before the dashboard exists, as it is the level the first rise is measured from.
    PlatformDashboard::SetLastBalance(100);
    PlatformDashboard* dashboard = MakeDashboard();
    ASSERT_TRUE(dashboard->panel->activeSelf()) << "\" TRUE \" reads true";
    EXPECT_FALSE(dashboard->discordButton->gameObject()->activeSelf());

    struct Case {
        double balance;
        int gems;
        float stored;
    };
    // 130 is 30 above the stored 100 and is capped at 15 gems. 120 is a fall, so nothing flies and
    // 130 stays stored; 131 is therefore a rise of 1 and not of 11. 131.9 is less than a whole
    // unit above 131, so it makes no gem and is not stored either.
    const Case cases[] = {{130, 15, 130}, {120, 0, 130}, {131, 1, 131}, {131.9, 0, 131}};
    for (const Case& c : cases) {
        GemCounter::made = 0;
        PlatformApiClient::PutCached("GET_users/me", WithBalance(c.balance));
        Advance(1.45, 0.05f);
        EXPECT_EQ(GemCounter::made, c.gems) << c.balance;
        EXPECT_FLOAT_EQ(PlatformDashboard::GetLastBalance(), c.stored) << c.balance;
    }
    Advance(1.5, 0.05f);
    // The five are the children MakeDashboard added, the gem template among them, so a copy still
    // in flight under the dashboard would raise the count.
    EXPECT_EQ(dashboard->transform()->childCount(), 5) << "every gem landed and went";

    // The count still stands at 0 from the last case, so it needs no reset here. From the stored
    // 131 to 140 is a rise of nine whole units, which would fly nine gems with the panel shown.
    dashboard->panel->SetActive(false);
    PlatformApiClient::PutCached("GET_users/me", WithBalance(140));
    Advance(0.5);
    EXPECT_EQ(GemCounter::made, 0) << "no gems while the panel is hidden";
    EXPECT_FLOAT_EQ(PlatformDashboard::GetLastBalance(), 140) << "the rise is stored all the same";
}

TEST_F(DashboardTest, RemoteFlagsReviewModeAndAHiddenDashboardDecideWhatShows) {
    struct Case {
        const char* review;
        bool shown;
    };
    // 1.0.0 hides both parts although both flags are true; another version, or text that is no
    // version at all, leaves the flags in charge.
    for (const Case c : {Case{"1.0.0", false}, Case{"1.0.1", true}, Case{"no version", true}}) {
        adstests::ServeRemoteConfig({{"SHOW_KORRIN_UI", "true"}, {"SHOW_DISCORD_UI", "true"}, {"REVIEW_MODE", c.review}});
        PlatformDashboard* dashboard = MakeDashboard();
        EXPECT_EQ(dashboard->panel->activeSelf(), c.shown) << c.review;
        EXPECT_EQ(dashboard->discordButton->gameObject()->activeSelf(), c.shown) << c.review;
        // ApplyShowUiFlag works out the visibility again. In the last two cases the flags say
        // show, so those are the ones that prove an explicit Hide outranks them.
        dashboard->Hide(true);
        dashboard->ApplyShowUiFlag();
        EXPECT_FALSE(dashboard->panel->activeSelf()) << "a hidden dashboard stays hidden";
        // Destroyed at once, so that no dashboard from an earlier case is still alive when the
        // next one is built.
        engine::Object::DestroyImmediate(dashboard->gameObject());
    }
}

TEST_F(DashboardTest, MissingFlagsKeepThePartsHiddenAndAreAskedAgainEveryThreeSeconds) {
    PlatformDashboard* dashboard = MakeDashboard();
    EXPECT_FALSE(dashboard->panel->activeSelf());
    // Served after the dashboard has already looked and found nothing. 2.5 s is short of the first
    // repeat at 3 s, and 3.5 s in all is past it.
    adstests::ServeRemoteConfig({{"SHOW_KORRIN_UI", "true"}});
    Advance(2.5);
    EXPECT_FALSE(dashboard->panel->activeSelf());
    Advance(1);
    EXPECT_TRUE(dashboard->panel->activeSelf());
}

// One dashboard goes through the player's states in order, and each click depends on what the
// steps before it left behind: platform unreachable, reachable without a login screen, sign-in
// pending, sign-in failed, signed in under review, signed in.
TEST_F(DashboardTest, TheProfileButtonLeadsAGuestToTheLoginScreenAndASignedInPlayerOutsideReviewToThePanel) {
    MessagePopup* popup = popuprig::MakeMessagePopup();
    GameObject* host = GameObject::Create("SignedIn");
    host->SetActive(false);
    auto* signedIn = host->AddComponent<SignedInPanel>();
    signedIn->panel = Child(host, "SignedInContent");
    // Set before activation, so the panel begins closed and its later opening can be put down to
    // the button.
    signedIn->startHidden = true;
    host->SetActive(true);
    PlatformDashboard* dashboard = MakeDashboard();
    GameObject* offline = GameObject::Create("OfflineNotice");
    offline->AddComponent<OfflineNotice>();
    offline->SetActive(false);
    Step(1);  // the dashboard starts the sign-in
    dashboard->OnClickDashboardView();
    EXPECT_TRUE(offline->activeSelf()) << "the platform is not reached: the offline notice and its retry";
    EXPECT_FALSE(popuprig::IsShown(popup));
    // Hidden by hand, so that the check after the next click shows the notice was not raised again
    // once the platform is reachable.
    offline->SetActive(false);
    KorrinSDK::ConnectionChecker::SetServerReachable(true);
    dashboard->OnClickDashboardView();
    EXPECT_EQ(popuprig::ShownKind(popup), "PLAY_GAMES_LOGIN") << "no login screen: the sign-in prompt";
    EXPECT_FALSE(offline->activeSelf());
    popup->Hide(true);
    // With a login screen in the scene the same click goes there and no longer to the prompt.
    // timesShown keeps counting across clicks, so 1 and then 2 tell the visits apart.
    auto* login = GameObject::Create("Login")->AddComponent<KorrinSDK::LoginScreen>();
    dashboard->OnClickDashboardView();
    EXPECT_EQ(login->timesShown, 1) << "before the first sign-in ended";
    EXPECT_FALSE(signedIn->panel->activeSelf());
    // Waits for the sign-in begun by the dashboard to end. Both checks are fatal because the next
    // click is meant to test the state after a failure, not a sign-in that is still running.
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(PlatformAuthManager::isLoggedIn) << "no tokens and no games service: the sign-in failed";
    dashboard->OnClickDashboardView();
    EXPECT_EQ(login->timesShown, 2) << "after the sign-in failed";
    EXPECT_FALSE(signedIn->panel->activeSelf());

    SignInAsUser();
    PlatformAuthManager::LoginUser();
    // The clicks below need isLoggedIn to be true; before that they would lead to the login screen
    // as above.
    ASSERT_TRUE(PumpUntil([] { return PlatformAuthManager::isLoggedIn; }));
    // Nothing but this static flag changes between the next two clicks, so the panel opening on
    // the second shows that review mode alone held it back.
    KorrinSDK::KorrinSettings::reviewMode = true;
    dashboard->OnClickDashboardView();
    EXPECT_FALSE(signedIn->panel->activeSelf()) << "review mode";
    KorrinSDK::KorrinSettings::reviewMode = false;
    dashboard->OnClickDashboardView();
    EXPECT_TRUE(signedIn->panel->activeSelf());
    EXPECT_EQ(login->timesShown, 2) << "a signed-in player is not sent to the login screen";
}

TEST_F(DashboardTest, TheIncentivePlaysAtMostOnceAMinuteWhileTheSignedInPanelIsClosed) {
    GameObject* host = GameObject::Create("SignedIn");
    auto* signedIn = host->AddComponent<SignedInPanel>();
    signedIn->panel = Child(host, "SignedInContent");
    signedIn->panel->SetActive(false);
    auto* controller = host->AddComponent<KorrinUIDashboardAvatarController>();
    int played = 0;
    KorrinUIDashboardAvatarController::onPlayingIncentive.Subscribe([&] { ++played; });
    auto* animator = Child(host, "Avatar")->AddComponent<engine::Animator>();
    // Takes the place of a real avatar load: the controller learns of the animator through this
    // static event.
    PlatformAvatarView::onAvatarLoaded.Raise(animator);
    EXPECT_TRUE(controller->showPlayed);
    // Nothing plays by 59.5 s, and one play has come by 61 s. At 91 s at most about half a minute
    // has passed since that play, so the number stays at 1.
    Advance(59.5);
    EXPECT_EQ(played, 0);
    Advance(1.5);
    EXPECT_EQ(played, 1);
    Advance(30);
    EXPECT_EQ(played, 1);
    // The next minute runs out while the panel is open: at 131 s at least 70 s have passed since
    // the first play. The play is held back, and closing the panel lets it through within 2 s
    // without a new minute of waiting.
    signedIn->panel->SetActive(true);
    Advance(40);
    EXPECT_EQ(played, 1) << "not while the panel is open";
    signedIn->panel->SetActive(false);
    Advance(2);
    EXPECT_EQ(played, 2);
}

TEST_F(DashboardTest, TabsSelectTheirPanelAndRemoteTabsShowOnlyWhenSwitchedOnOrInDevMode) {
    GameObject* host = GameObject::Create("Tabs");
    host->SetActive(false);
    auto* tabs = host->AddComponent<PlatformTabController>();
    // Gives indexes 0, 1 and 2 to QUESTS, EARN and RANK. RANK alone is tied to the remote flag
    // served below.
    for (PlatformTabType type : {PlatformTabType::QUESTS, PlatformTabType::EARN, PlatformTabType::RANK}) {
        KorrinTab tab;
        tab.type = type;
        tab.selected = Child(host, "Selected");
        tab.panel = Child(host, "Panel");
        tab.button = Child(host, "Button")->AddComponent<engine::Button>();
        tab.remoteParam = type == PlatformTabType::RANK ? "SHOW_RANK_TAB" : "";
        tabs->tabs.push_back(tab);
    }
    adstests::ServeRemoteConfig({{"SHOW_RANK_TAB", "false"}});
    // Index 1 and not 0, so that opening on the stored tab cannot be mistaken for opening on the
    // first. This and the flag have to be in place before the controller starts.
    PlatformTabController::SetLastTab(1);
    host->SetActive(true);
    Step(1);
    EXPECT_TRUE(tabs->tabs[1].panel->activeSelf()) << "opens on the stored tab";
    EXPECT_FALSE(tabs->tabs[0].panel->activeSelf());
    tabs->tabs[0].button->onClick.Invoke();
    EXPECT_TRUE(tabs->tabs[0].selected->activeSelf());
    EXPECT_FALSE(tabs->tabs[1].selected->activeSelf());
    EXPECT_FALSE(tabs->tabs[2].button->gameObject()->activeSelf());
    // The flag still reads false, so the tab's appearance is due to devMode. RefreshTabVisibility
    // takes the tab's index and works out its visibility again.
    settings().devMode = true;
    tabs->RefreshTabVisibility(2);
    EXPECT_TRUE(tabs->tabs[2].button->gameObject()->activeSelf());
}

TEST_F(DashboardTest, TabButtonsHighlightTheClickedOneOnly) {
    std::vector<PlatformTabButton*> buttons;
    for (const char* name : {"Global", "Spring"}) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        auto* tab = object->AddComponent<PlatformTabButton>();
        tab->textSelected = Child(object, "On");
        tab->textNotSelected = Child(object, "Off");
        tab->compName = {Child(object, "Label")->AddComponent<engine::Text>()};
        tab->Setup(name, true);
        buttons.push_back(tab);
    }
    EXPECT_EQ(buttons[1]->compName[0]->text(), "Spring");
    std::string clicked;
    // The event is static and shared by both buttons, and it carries nothing but the name, so a
    // subscriber could not tell two tabs of the same name apart.
    PlatformTabButton::onClicked.Subscribe([&](const std::string& name) { clicked = name; });
    buttons[1]->button->onClick.Invoke();
    EXPECT_EQ(clicked, "Spring");
    EXPECT_TRUE(buttons[1]->textSelected->activeSelf());
    EXPECT_FALSE(buttons[0]->textSelected->activeSelf());
    EXPECT_TRUE(buttons[0]->textNotSelected->activeSelf());
}

TEST_F(DashboardTest, GridCellsStretchToTheScreenWidth) {
    engine::Screen::SetResolution(1080, 1920);
    GameObject* object = GameObject::Create("Grid");
    object->SetActive(false);
    auto* grid = object->AddComponent<engine::GridLayoutGroup>();
    grid->set_cellSize(engine::Vector2(100, 80));
    auto* scaler = object->AddComponent<GridCellScaler>();
    scaler->relativeSize = engine::Vector2(1080, 1920);
    scaler->scaleOnWidth = true;
    object->SetActive(true);
    // 486 is 45 % of the 1080 wide screen, and the spacing of 21.6 is 2 % of it. The height keeps
    // its earlier 80 because the scaler works on the width.
    EXPECT_FLOAT_EQ(grid->cellSize().x, 486);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 80);
    EXPECT_NEAR(grid->spacing().x, 21.6f, 1e-4f);
}

TEST_F(DashboardTest, TheBalanceCountsUpOverASecondAndAHalfAndAnInactiveOneOnlyRemembers) {
    GameObject* object = GameObject::Create("Balance");
    object->SetActive(false);
    auto* balance = object->AddComponent<BalanceText>();
    balance->balanceText = Child(object, "Text")->AddComponent<engine::Text>();
    object->SetActive(true);
    EXPECT_EQ(balance->balanceText->text(), "loading...");
    PlatformApiClient::PutCached("GET_users/me", WithBalance(250));
    Advance(0.75, 0.05f);
    // Halfway through the count an even climb from 0 to 250 stands near 125, and the bounds leave
    // room for frame timing. std::stoi would throw on the loading text, so the count must have
    // begun by now.
    const int midway = std::stoi(balance->balanceText->text());
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 150);
    Advance(1, 0.05f);
    EXPECT_EQ(balance->balanceText->text(), "250");

    object->SetActive(false);
    PlatformApiClient::PutCached("GET_users/me", WithBalance(400));
    // No frame runs between the cache update and this check, so the value has to reach the
    // inactive component at once.
    EXPECT_DOUBLE_EQ(balance->lastBalance, 400);
    object->SetActive(true);
    // Two frames are far too short for a count of a second and a half, so 400 has to be set
    // directly.
    Step(2);
    EXPECT_EQ(balance->balanceText->text(), "400") << "shown without a count from the old value";
}

TEST_F(DashboardTest, ASubmittedNameIsPatchedAndARefusalShowsFailedThenTheKnownName) {
    SignInAsUser();
    PlatformAuthManager::currentUser->name = "Known";
    GameObject* object = GameObject::Create("Name");
    auto* editor = object->AddComponent<PlayerNameEditor>();
    editor->playerName = Child(object, "Input")->AddComponent<engine::InputField>();
    editor->editNameButton = Child(object, "Edit")->AddComponent<engine::Button>();
    Step(1);
    editor->editNameButton->onClick.Invoke();
    Await(editor->OnEditedName("Mira"));
    // Compares the whole body, so a patch that sent more than the name would fail.
    EXPECT_EQ(engine::Json::parse(server_->LastOf("PATCH", "users/me").body), engine::Json({{"name", "Mira"}}));
    EXPECT_EQ(editor->playerName->text(), "Mira");

    server_->Script("PATCH", "users/me", FakeReply{500, R"({"message":"down"})"});
    Await(editor->OnEditedName("Other"));
    EXPECT_EQ(editor->playerName->text(), "failed!");
    // The failure text still stands when the await returns and is replaced within 3.25 s. What
    // comes back is the name held by currentUser, neither the refused one nor the one accepted
    // earlier.
    Advance(3.25);
    EXPECT_EQ(editor->playerName->text(), "Known");
}

TEST_F(DashboardTest, TheGroupedListFillsRowsOfTheLimit) {
    GameObject* parent = GameObject::Create("Rows");
    GameObject* row = Child(parent, "Row");
    auto* builder = parent->AddComponent<PlatformGroupedListBuilder>();
    builder->rowTemplate = row;
    builder->limit = 3;
    GameObject* item = GameObject::Create("Item");
    struct Case {
        int count, start;
        std::vector<int> rows;
    };
    // Seven items fill rows of 3, 3 and 1. Six fill two rows exactly, and an empty third one is
    // opened after them. With start 2 the first item takes the last of three places and closes its
    // row, so two items end up as 1 and 1; the skipped places get no filler. No items still give
    // one empty row.
    const Case cases[] = {{7, 0, {3, 3, 1}}, {6, 0, {3, 3, 0}}, {2, 2, {1, 1}}, {0, 0, {0}}};
    for (const Case& c : cases) {
        auto copies = builder->Build(item, c.count, c.start);
        EXPECT_EQ(static_cast<int>(copies.size()), c.count);
        std::vector<int> sizes;
        // One builder serves the four cases and the sizes are compared in full, so groups must
        // hold the rows of the latest build alone.
        for (auto& made : builder->groups) sizes.push_back(made->transform()->childCount());
        EXPECT_EQ(sizes, c.rows) << c.count << " from " << c.start;
        EXPECT_FALSE(row->activeSelf());
        Step(1);
    }
}

TEST_F(DashboardTest, TheAvatarShowsItselfAfterAFailedReadAsAfterAGoodOne) {
    server_->Script("GET", "users/me", FakeReply{503, "{}"});
    GameObject* object = GameObject::Create("Avatar");
    object->SetActive(false);
    auto* avatar = object->AddComponent<PlatformAvatarView>();
    avatar->loadingOverlay = Child(object, "Loading");
    avatar->disconnectedOverlay = Child(object, "Disconnected");
    avatar->tovelAvatar = Child(object, "Mascot");
    // Starts hidden, so its turning active is the sign that the view got past the failed read.
    avatar->tovelAvatar->SetActive(false);
    object->SetActive(true);
    ASSERT_TRUE(ServerReceives("GET", "users/me", 1));
    ASSERT_TRUE(PumpUntil([&] { return avatar->tovelAvatar->activeSelf(); }));
    EXPECT_FALSE(avatar->loadingOverlay->activeSelf());
    EXPECT_FALSE(avatar->disconnectedOverlay->activeSelf());
    // No raw image is among the parts made above. The view reports that in the log, and the avatar
    // is shown even so.
    EXPECT_GE(Logged(engine::LogType::Error, "could not find raw image"), 1u);
}

}  // namespace
}  // namespace platformtests
