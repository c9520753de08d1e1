/*
 * Drives the account screens and the dashboard link against a scripted fake server and checks what
 * becomes visible: active views, button labels, opened addresses and log text. Screens are
 * assembled in code, and the shared fixture signs a user in first. Much of the work is
 * asynchronous, so a test scripts the reply, triggers the action and then pumps with Await,
 * Settle, PumpUntil or Advance before it looks. Save data, network status and the list of opened
 * addresses outlive a test, so they are reset, restored or counted from a baseline.
 */
#include "platform_features/account/AccountScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LinkQuery.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/platform/Application.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/login/WalletLogin.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "platform_client/save/SaveSyncGame.h"

namespace platformtests {
namespace {

using engine::GameObject;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

// Stands in for a game that accepts an import at any time; the string argument is left untouched.
class ImportableGame : public KorrinSDK::SaveSyncGame {
public:
    bool CanImport(std::string&) override { return true; }
};

// Works for any screen type that has these view members. The root stays inactive until they are
// set, so the screen is enabled with its views in place. Buttons are not among them: a test that
// needs one adds it afterwards.
template <class Screen>
Screen* MakeAccountScreen(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    auto* screen = root->AddComponent<Screen>();
    screen->panel = Child(root, "Panel");
    screen->readySetup = Child(root, "Ready");
    screen->loadingSetup = Child(root, "Loading");
    screen->successSetup = Child(root, "Success");
    screen->noWifiSetup = Child(root, "NoWifi");
    screen->buttonText = Part<engine::Text>(root, "Label");
    root->SetActive(true);
    return screen;
}

class AccountScreensTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }
    // Pending work is run out first, as it may still use the installed game and the save data.
    // Both are static and would otherwise carry over into the next test.
    void TearDown() override {
        Settle();
        KorrinSDK::SaveSyncGame::Install(nullptr);
        KorrinSDK::PlatformSaveSync::currentSaveData.reset();
        PlatformTest::TearDown();
    }
    // Reads the object's own flag, not its parents', so a view can count as shown inside a closed
    // screen. A null reference counts as not shown, so EXPECT_FALSE also passes for a view that
    // was never set.
    static bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }
    void LinkedWallet() {
        server_->Script("GET", "imx", FakeReply{200, R"({"address":"0xwallet","isRealAddress":true})"});
    }
};

TEST_F(AccountScreensTest, TheLinkScreenShowsALinkedWalletAndItsButtonLogsTheWalletOut) {
    auto* screen = MakeAccountScreen<PlatformLoginScreen>("WalletLink");
    screen->loginButton = Part<engine::Button>(screen->gameObject(), "Button");
    EXPECT_EQ(PlatformLoginScreen::instance.get(), screen);
    LinkedWallet();
    Await(screen->Refresh());
    EXPECT_TRUE(Shown(screen->successSetup));
    EXPECT_FALSE(Shown(screen->readySetup));
    EXPECT_FALSE(Shown(screen->noWifiSetup));

    // The reply has to change before the click, because the refresh after the logout asks for the
    // wallet again. That makes at least two requests, the number checked at the end.
    server_->Script("GET", "imx", FakeReply{200, R"({"address":"","isRealAddress":false})"});
    KorrinSDK::PlatformAuthManager::SetHasWallet(0);
    screen->loginButton->onClick.Invoke();  // the logout, then a refresh
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown(screen->readySetup));
    EXPECT_FALSE(Shown(screen->loadingSetup));
    EXPECT_FALSE(Shown(screen->successSetup));
    EXPECT_GE(server_->CountOf("GET", "imx"), 2u);
}

TEST_F(AccountScreensTest, TheWalletLinkedEventShowsTheLinkedViewAndClosesTheScreenThreeSecondsLater) {
    auto* screen = MakeAccountScreen<PlatformLoginScreen>("WalletLink");
    screen->Show();
    ASSERT_TRUE(Settle());
    LinkedWallet();
    KorrinSDK::WalletLogin::onWalletLinked.Raise();
    ASSERT_TRUE(PumpUntil([&] { return Shown(screen->successSetup); }));
    EXPECT_TRUE(screen->IsShowing());
    // The screen is still open 2.5 seconds after the linked view appears and closed at 3.5, which
    // brackets the three-second delay without relying on an exact frame.
    Advance(2.5);
    EXPECT_TRUE(screen->IsShowing());
    Advance(1);
    EXPECT_FALSE(screen->IsShowing());
}

TEST_F(AccountScreensTest, ALinkFlowThatFailsReturnsTheLinkScreenToItsOffer) {
    auto* screen = MakeAccountScreen<PlatformLoginScreen>("WalletLink");
    screen->loginButton = Part<engine::Button>(screen->gameObject(), "Button");
    Await(screen->Refresh());
    screen->loginButton->onClick.Invoke();  // no wallet provider is set up: the flow ends with false
    ASSERT_TRUE(Settle());
    Step();
    EXPECT_TRUE(Shown(screen->readySetup));
    EXPECT_FALSE(Shown(screen->loadingSetup));
    EXPECT_FALSE(Shown(screen->successSetup));
    EXPECT_EQ(Logged(engine::LogType::Log, "login success"), 0u);
}

TEST_F(AccountScreensTest, OfflineBothScreensShowTheNoticeAndStillOfferTheirButtons) {
    auto* link = MakeAccountScreen<PlatformLoginScreen>("WalletLink");
    link->loginButton = Part<engine::Button>(link->gameObject(), "Button");
    auto* import = MakeAccountScreen<DataImportScreen>("Import");
    import->importButton = Part<engine::Button>(import->gameObject(), "Button");
    // This setting is global, so it is put back right after the two refreshes. The checks then
    // read what the screens drew while offline, and the last Refresh shows the notice going away.
    engine::Application::facts().reachability = engine::NetworkReachability::NotReachable;
    Await(link->Refresh());
    import->Refresh();
    engine::Application::facts().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_TRUE(Shown(link->noWifiSetup));
    EXPECT_TRUE(Shown(link->readySetup));
    EXPECT_TRUE(Shown(import->noWifiSetup));
    EXPECT_TRUE(import->importButton->gameObject()->activeSelf());
    EXPECT_EQ(import->buttonText->text(), "ADD WALLET");
    Await(link->Refresh());
    EXPECT_FALSE(Shown(link->noWifiSetup));
}

TEST_F(AccountScreensTest, TheImportScreenOffersTheWalletFirstThenImportsAndLoadsTheHub) {
    auto* screen = MakeAccountScreen<DataImportScreen>("Import");
    screen->importButton = Part<engine::Button>(screen->gameObject(), "Button");
    screen->errorScreen = Child(screen->gameObject(), "Error");
    screen->Refresh();
    EXPECT_EQ(screen->buttonText->text(), "ADD WALLET");
    screen->importButton->onClick.Invoke();
    EXPECT_TRUE(Shown(screen->loadingSetup)) << "the link flow runs";
    EXPECT_FALSE(screen->importButton->gameObject()->activeSelf());

    // The address must be in place before the event: the label is checked right after Raise with
    // no pumping between, so the screen has to refresh inside that call.
    KorrinSDK::WalletLogin::SetWalletAddress("0xwallet");
    KorrinSDK::WalletLogin::onWalletLinked.Raise();
    EXPECT_EQ(screen->buttonText->text(), "IMPORT DATA") << "the wallet-linked event refreshes the screen";
    EXPECT_TRUE(Shown(screen->readySetup));

    // No save record to restore: the error shows over the loading view.
    screen->importButton->onClick.Invoke();
    ASSERT_TRUE(PumpUntil([&] { return Shown(screen->errorScreen); }));
    EXPECT_TRUE(Shown(screen->loadingSetup));

    screen->Refresh();
    // The second attempt gets what the first lacked: a game that allows the import and a save
    // record to restore. A default record is enough.
    KorrinSDK::SaveSyncGame::Install(std::make_shared<ImportableGame>());
    KorrinSDK::PlatformSaveSync::currentSaveData = KorrinSDK::PlayerSaveData{};
    screen->importButton->onClick.Invoke();
    ASSERT_TRUE(PumpUntil([&] {
        Advance(0.1);  // the import waits a moment of real time between clearing and restoring
        return Shown(screen->successSetup);
    }));
    EXPECT_EQ(screen->buttonText->text(), "LOAD GAME!");
    EXPECT_TRUE(screen->importButton->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(screen->loadingSetup));
    EXPECT_FALSE(Shown(screen->errorScreen));
}

class DashboardLinkTest : public AccountScreensTest {
protected:
    void SetUp() override {
        AccountScreensTest::SetUp();
        GameObject* object = GameObject::Create("Dashboard");
        button_ = object->AddComponent<engine::Button>();
        link_ = object->AddComponent<DashboardLink>();
        link_->dashboardUrl = "https://dashboard.example";
        Step();
        // The list of opened addresses is shared between tests, so counting starts here: with 2
        // entries at this point and 3 after a tap, Opened() gives 1.
        opened_ = engine::Application::openedUrls().size();
    }
    // Taps the button and waits for the code's answer to be taken in.
    void Tap() {
        button_->onClick.Invoke();
        // asked_ goes up with each tap, so the third tap waits for the third request and is not
        // satisfied by an earlier one. A failed ASSERT leaves only Tap, not the test that called
        // it.
        ASSERT_TRUE(ServerReceives("POST", DashboardLink::kCodeRoute, ++asked_));
        ASSERT_TRUE(Settle());
        Step();
    }
    std::size_t Opened() const { return engine::Application::openedUrls().size() - opened_; }
    std::string LastOpened() const { return engine::Application::openedUrls().back(); }

    engine::Button* button_ = nullptr;
    DashboardLink* link_ = nullptr;
    std::size_t opened_ = 0;
    std::size_t asked_ = 0;
};

TEST_F(DashboardLinkTest, TheDashboardOpensWithAPercentEncodedOneTimeCodeAndNeverWithTheTokens) {
    const std::string access = server_->AccessToken();
    const std::string refresh = server_->RefreshToken();
    // The code holds characters with a meaning of their own in a query. Unencoded, the & would end
    // the value after "c0de 7/+"; encoded, the space becomes %20, / %2F, + %2B, & %26 and = %3D,
    // and QueryValue must give the original back.
    server_->Script("POST", DashboardLink::kCodeRoute, FakeReply{200, R"({"code":"c0de 7/+&=x"})"});
    Tap();
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(LastOpened(), "https://dashboard.example/webview-login?code=c0de%207%2F%2B%26%3Dx&gameId=glimmora");
    EXPECT_EQ(KorrinSDK::testing::QueryValue(LastOpened(), "code"), "c0de 7/+&=x");
    EXPECT_EQ(server_->LastOf("POST", DashboardLink::kCodeRoute).Header("Authorization"), "Bearer " + access)
        << "the code is asked for the signed-in session";

    // The fake platform's own codes: a fresh one each time.
    server_->ClearScript("POST", DashboardLink::kCodeRoute);
    Tap();
    Tap();
    ASSERT_EQ(Opened(), 3u);
    const auto& urls = engine::Application::openedUrls();
    EXPECT_NE(KorrinSDK::testing::QueryValue(urls[urls.size() - 1], "code"),
              KorrinSDK::testing::QueryValue(urls[urls.size() - 2], "code"));
    // Starting at the baseline limits the search to this test's addresses. The word Token is
    // searched for as well, which catches a parameter named after one whatever its value.
    for (std::size_t i = opened_; i < urls.size(); ++i) {
        EXPECT_EQ(urls[i].find(access), std::string::npos) << urls[i];
        EXPECT_EQ(urls[i].find(refresh), std::string::npos) << urls[i];
        EXPECT_EQ(urls[i].find("Token"), std::string::npos) << urls[i];
    }
    // The access token belongs in the Authorization header, as checked above, so here it is looked
    // for in the query; the refresh token is looked for in the body.
    for (const auto& request : server_->Requests()) {
        EXPECT_EQ(request.query.find(access), std::string::npos);
        EXPECT_EQ(request.body.find(refresh), std::string::npos);
    }
    const std::string logged = AllLogText();
    EXPECT_EQ(logged.find(access), std::string::npos);
    EXPECT_EQ(logged.find(refresh), std::string::npos);
}

TEST_F(DashboardLinkTest, WithoutACodeNothingOpens) {
    struct Case {
        const char* what;
        FakeReply reply;
    } cases[] = {{"a server error", FakeReply{500, R"({"message":"down"})"}},
                 {"a refusal", FakeReply{401, R"({"message":"Unauthorized"})"}},
                 {"an empty code", FakeReply{200, R"({"code":""})"}},
                 {"no code at all", FakeReply{200, R"({"message":"ok"})"}}};
    // Each case scripts its own reply before its tap. Opened() counts from the start of the test,
    // so an address opened in one case would fail the later ones too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->Script("POST", DashboardLink::kCodeRoute, c.reply);
        Tap();
        EXPECT_EQ(Opened(), 0u);
    }
    // Four cases, so at least four warnings: a dashboard that stays closed leaves a trace in the
    // log.
    EXPECT_GE(Logged(engine::LogType::Warning, "the dashboard was not opened"), 4u);
}

}  // namespace
}  // namespace platformtests
