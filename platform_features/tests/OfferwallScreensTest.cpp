/*
 * Runs the offerwall list, its support link and web button, and the cross promotion card against
 * scripted server replies. The fixture wires a list under an inactive root; switching the root on
 * starts the fetch for a signed-in user or brings up the sign-in message for a guest. Tests
 * therefore set the user, the stored values and the replies first and activate the root last.
 * Replies arrive over later frames, so results are read after pumping until the rows or requests
 * are there.
 */
#include <gtest/gtest.h>

#include "RemoteConfigServing.h"
#include "MessagePopupRig.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/offerwall/OfferwallScreens.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "sims/AndroidSims.h"
#include "FakeServiceHost.h"

namespace platformtests {
namespace {

using screenparts::Child;

using engine::GameObject;
using KorrinSDK::testing::FakeReply;

// The values are listed out of order (1.5, 3, 2, 0.5) so that sorting shows, and ZEBEDEE has the
// lowest one, so its first place cannot come from its value. High and Mid are completed, which
// makes a completed count of 2. Mid also has a fractional amount and an http address.
constexpr const char* kDeals = R"({"totalDeals":4,"deals":[
    {"name":"Low","networkEpc":1.5,"description":"low","amount":10,"trackingUrl":"https://offers.example/low"},
    {"name":"High","networkEpc":3,"description":"high","amount":30,"completed":true,"trackingUrl":"https://offers.example/high"},
    {"name":"Mid","networkEpc":2,"description":"mid","amount":20.5,"completed":true,"trackingUrl":"http://offers.example/mid"},
    {"name":"ZEBEDEE","networkEpc":0.5,"description":"zap","amount":5,"trackingUrl":"https://offers.example/zap"}]})";

class OfferwallScreensTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        popup_ = popuprig::MakeMessagePopup();
        server_->Script("GET", "deals", FakeReply{200, kDeals});
        root_ = GameObject::Create("Offerwall");
        // Inactive while it is wired, so that the list does not start before its template and
        // support row are set.
        root_->SetActive(false);
        GameObject* rows = Child(root_, "Rows");
        // The template and the support row share the parent in which the deal rows are looked for,
        // so Order can read the screen order from the siblings.
        GameObject* templateRow = Child(rows, "Deal");
        auto* deal = templateRow->AddComponent<OfferwallDealItem>();
        deal->title = Child(templateRow, "Title")->AddComponent<engine::Text>();
        deal->cost = Child(templateRow, "Cost")->AddComponent<engine::Text>();
        deal->icon = Child(templateRow, "Icon")->AddComponent<engine::RawImage>();
        deal->infoButton = Child(templateRow, "Info")->AddComponent<engine::Button>();
        deal->openButton = Child(templateRow, "Open")->AddComponent<engine::Button>();
        deal->incompleteSetup = Child(templateRow, "Incomplete");
        deal->completedSetup = Child(templateRow, "Completed");
        GameObject* help = Child(rows, "Help");
        auto* support = help->AddComponent<OfferwallSupportLink>();
        support->target = help->AddComponent<engine::Button>();
        list_ = root_->AddComponent<OfferwallList>();
        list_->dealTemplate = deal;
        list_->helpItem = support;
    }
    // The rows' deal names in their order on screen, the support row as "help".
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        engine::Transform* parent = list_->dealTemplate->transform()->parent();
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* row = parent->GetChild(i)->gameObject();
            // An object marked for destruction can still be a child until the frame ends, and
            // hidden rows are not on screen; neither may appear in the order.
            if (row->IsDestroyPending() || !row->activeSelf()) continue;
            if (auto* deal = row->GetComponent<OfferwallDealItem>()) names.push_back(deal->currentItem.name);
            else names.push_back("help");
        }
        return names;
    }
    // Gives null when no row has the name. The tests use the result unchecked, so they first wait
    // for the rows to be there.
    OfferwallDealItem* Row(const std::string& name) const {
        for (auto& row : list_->dealItems)
            if (row && row->currentItem.name == name) return row.get();
        return nullptr;
    }

    MessagePopup* popup_ = nullptr;
    GameObject* root_ = nullptr;
    OfferwallList* list_ = nullptr;
};

TEST_F(OfferwallScreensTest, DealsAreSortedByValueWithZebedeeFirstAndTheSupportRowLast) {
    SignInAsUser();
    KorrinSDK::PlatformAuthManager::currentUser->id = "user-1";
    // One completed deal is stored and the served list has two. The difference is what makes the
    // list ask for the user again and store 2.
    SecurePrefs::SetInt(OfferwallList::kCompletedKey, 1);
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return list_->dealItems.size() == 4; }));
    Step(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"ZEBEDEE", "High", "Mid", "Low", "help"}));
    EXPECT_EQ(Row("Mid")->cost->text(), "Reward: 20.5");
    // The row's title shows the deal's description, not its name.
    EXPECT_EQ(Row("Mid")->title->text(), "mid");
    EXPECT_TRUE(Row("High")->completedSetup->activeSelf());
    EXPECT_FALSE(Row("Low")->completedSetup->activeSelf());
    EXPECT_TRUE(ServerReceives("GET", "users/me", 1)) << "two completed deals where one was stored";
    EXPECT_EQ(SecurePrefs::GetInt(OfferwallList::kCompletedKey, 0), 2);
    // Gives a repeated user request five frames to turn up before the count is read.
    Step(5);
    EXPECT_EQ(server_->CountOf("GET", "users/me"), 1u) << "the second handling finds the count unchanged";
}

TEST_F(OfferwallScreensTest, ADealsPopupStartsTheOfferOnlyAtASafeAddressAndIsTracked) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return list_->dealItems.size() == 4; }));
    Row("High")->openButton->onClick.Invoke();
    EXPECT_FALSE(popuprig::IsShown(popup_)) << "a completed deal does nothing";
    Row("Low")->openButton->onClick.Invoke();
    ASSERT_TRUE(popuprig::IsShown(popup_));
    EXPECT_EQ(popuprig::ShownKind(popup_), "OFFERWALL_INFO");
    popuprig::PressMain(popup_);
    // The popup's main button does not hide the popup by itself, so the deal's own action has to
    // do it.
    EXPECT_FALSE(popuprig::IsShown(popup_));
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://offers.example/low"}));
    ASSERT_TRUE(ServerReceives("POST", "userEvents", 1));
    const engine::Json event = engine::Json::parse(server_->LastOf("POST", "userEvents").body);
    EXPECT_EQ(event["parameters"]["type"], "Low");
    // The amount is the number 10 in the served deal but goes into the event as text.
    EXPECT_EQ(event["parameters"]["reward"], "10");

    // Mid is completed, so its open button would do nothing; the info button still brings up the
    // message, and its main button reaches the address check. The one opened address is Low's from
    // above.
    Row("Mid")->infoButton->onClick.Invoke();
    popuprig::PressMain(popup_);
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u) << "an http tracking address is refused";
}

TEST_F(OfferwallScreensTest, AGuestIsShownTheSignInPathAndTheInfoButtonStillExplainsTheDeal) {
    root_->SetActive(true);
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN");
    Step(3);
    EXPECT_EQ(server_->CountOf("GET", "deals"), 0u);
    EXPECT_TRUE(list_->dealItems.empty());

    // A guest's list fetches nothing, so the deal is handed straight to OnRefresh to get a row.
    KorrinSDK::Data::AdGemFetch fetch;
    KorrinSDK::Data::AdGemDeal deal;
    deal.name = "Low";
    deal.trackingUrl = "https://offers.example/low";
    fetch.deals = {deal};
    list_->OnRefresh(&fetch);
    // Puts away the sign-in message from the opening, so that the next one is the open button's
    // doing.
    popup_->Hide(true);
    Row("Low")->openButton->onClick.Invoke();
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN");
    Row("Low")->infoButton->onClick.Invoke();
    EXPECT_EQ(popuprig::ShownKind(popup_), "OFFERWALL_INFO");
    popuprig::PressMain(popup_);
    // The explained deal can be started by a guest too: this is the first address opened in the
    // test.
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u);
}

TEST_F(OfferwallScreensTest, AFailedFetchLeavesTheListEmptyAndAnEmptyOneShowsTheLastDeals) {
    SignInAsUser();
    // Keeps the time-out case short; with it, the client gives up after half a second.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return list_->dealItems.size() == 4; }));
    // Each opening past the cache asks the server again.
    auto reopen = [&] {
        Advance(31);
        root_->SetActive(false);
        root_->SetActive(true);
    };
    struct Case {
        const char* what;
        FakeReply reply;
        std::size_t rows;
    };
    // A 404 and a time-out empty the list, while a 503 falls back to the cached deals and keeps
    // its 4 rows.
    const Case cases[] = {
        {"not found", FakeReply{404, "{}"}, 0},
        {"a server error: the deals cached before", FakeReply{503, "{}"}, 4},
        {"a time-out", FakeReply{200, kDeals, 0, true}, 0},
    };
    for (const Case& c : cases) {
        server_->Script("GET", "deals", c.reply);
        // Counted anew for each case, because the refill at the end of the loop adds a request of
        // its own.
        const std::size_t asked = server_->CountOf("GET", "deals");
        reopen();
        ASSERT_TRUE(ServerReceives("GET", "deals", asked + 1)) << c.what;
        // The server has the request before the client has its answer. Waiting until nothing is in
        // flight also covers the time-out, where no answer comes.
        ASSERT_TRUE(PumpUntil([&] { return client_->InFlight() == 0; })) << c.what;
        Step(2);
        EXPECT_EQ(list_->dealItems.size(), c.rows) << c.what;
        // Puts four rows back before the next case, which also gives the 503 case fresh deals to
        // fall back on.
        server_->Script("GET", "deals", FakeReply{200, kDeals});
        reopen();
        ASSERT_TRUE(PumpUntil([&] { return list_->dealItems.size() == 4; })) << "the next fetch fills it again";
    }
    server_->Script("GET", "deals", FakeReply{200, R"({"deals":[]})"});
    const std::size_t asked = server_->CountOf("GET", "deals");
    reopen();
    ASSERT_TRUE(ServerReceives("GET", "deals", asked + 1));
    Step(2);
    EXPECT_TRUE(PumpUntil([&] { return list_->dealItems.size() == 4; })) << "the last deals of the run";
}

TEST_F(OfferwallScreensTest, DealsPastTheBudgetAreLeftOut) {
    std::string deals = R"({"deals":[)";
    // Builds 350 deals of equal value, named D0 to D349, with a comma before each but the first.
    // With a limit of 300 rows the warning has to name 50 left out.
    for (int i = 0; i < 350; ++i)
        deals += std::string(i ? "," : "") + R"({"name":"D)" + std::to_string(i) + R"(","networkEpc":1,"trackingUrl":"https://offers.example/d"})";
    server_->Script("GET", "deals", FakeReply{200, deals + "]}"});
    SignInAsUser();
    root_->SetActive(true);
    // The wait ends at the first rows and the full count is read without another frame, so the
    // list has to fill in one pass.
    ASSERT_TRUE(PumpUntil([&] { return !list_->dealItems.empty(); }));
    EXPECT_EQ(list_->dealItems.size(), PlatformListBudget::kMaxRows);
    EXPECT_EQ(Order().back(), "help") << "the support row stays last";
    EXPECT_GE(Logged(engine::LogType::Warning, "offerwall deals: 50 past the 300 shown are left out"), 1u);
}

TEST_F(OfferwallScreensTest, TheSupportLinkAndTheWebButtonOpenWhatTheirSettingsAndTokensSay) {
    // The address ends in a slash, and the expected link has a single one before support, so the
    // two parts must not double it.
    OfferwallSupportLink::supportAddress.Set("https://support.example/");
    OfferwallSupportLink::providerAppId.Set("app 7");
    auto* link = list_->helpItem.get();
    link->OpenSupportPage();
    EXPECT_TRUE(engine::Application::openedUrls().empty()) << "no player to name";
    SignInAsUser();
    // The ampersand has to become %26, or it would end playerid and begin another query parameter.
    // The space in the app id becomes %20 in the same way.
    KorrinSDK::PlatformAuthManager::currentUser->id = "user&1";
    link->OpenSupportPage();
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://support.example/support/player?appid=app%207&playerid=user%261"}));

    GameObject* webObject = GameObject::Create("Web");
    auto* web = webObject->AddComponent<OfferwallWebButton>();
    web->button = webObject->AddComponent<engine::Button>();
    Step(1);
    web->button->onClick.Invoke();
    // The web view opens with a delay: not yet after 0.25 seconds, but by 0.75 seconds after the
    // click.
    Advance(0.25);
    EXPECT_EQ(engine::sim::PlatformWebViewSim::Get().shows, 0);
    Advance(0.5);
    EXPECT_EQ(engine::sim::PlatformWebViewSim::Get().shows, 1);
    EXPECT_TRUE(engine::sim::PlatformWebViewSim::Get().lastHadTokens);
}

// Inherits the offerwall fixture but leaves its root inactive, so the list sends no request of its
// own. The check for zero deals requests in the last test depends on that.
class CrossPromoCardTest : public OfferwallScreensTest {
protected:
    PlatformCrossPromoCard* MakeCard() {
        GameObject* object = GameObject::Create("CrossPromo");
        auto* card = object->AddComponent<PlatformCrossPromoCard>();
        card->panel = Child(object, "Card");
        card->gifDisplay = Child(card->panel.get(), "Gif")->AddComponent<engine::RawImage>();
        card->playButton = Child(card->panel.get(), "Play")->AddComponent<engine::Button>();
        // The object is active from the start, so the fields have to be set before this frame
        // runs.
        Step(1);
        return card;
    }
    KorrinSDK::testing::FakeServiceHost host_;
};

TEST_F(CrossPromoCardTest, TheCardShowsOnceItsPictureIsInAndOpensOnlyAStoreLink) {
    engine::Texture2D texture(2, 2);
    // A real encoded picture, so that decoding it can succeed. It is copied into the reply by
    // range because PNG data contains zero bytes, at which a C string would end.
    std::vector<uint8_t> png = texture.EncodeToPNG();
    host_.Script("GET", "/promo.png", FakeReply{200, std::string(png.begin(), png.end())});
    server_->Script("GET", "cross-promo/tiles", FakeReply{200, R"({"url":")" + host_.Url("/promo.png") + R"(","storeUrl":"market://details?id=tiles"})"});
    PlatformCrossPromoCard* card = MakeCard();
    Advance(3);
    EXPECT_FALSE(card->panel->activeSelf()) << "no remote parameter yet: still polling";
    adstests::ServeRemoteConfig({{"CROSS_PROMO_ID", "tiles"}});
    // Leaves time for the next poll to see the parameter; the pump after it waits for the tile and
    // its picture.
    Advance(2.25);
    ASSERT_TRUE(PumpUntil([&] { return card->panel->activeSelf(); }));
    card->playButton->onClick.Invoke();
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"market://details?id=tiles"}));
}

TEST_F(CrossPromoCardTest, AFailedFetchIsRetriedEveryTenSecondsAndReviewModeOrABadIdShowNothing) {
    server_->Script("GET", "cross-promo/tiles", FakeReply{500, "{}"});
    adstests::ServeRemoteConfig({{"CROSS_PROMO_ID", "tiles"}});
    PlatformCrossPromoCard* card = MakeCard();
    Advance(1.25);
    ASSERT_TRUE(ServerReceives("GET", "cross-promo/tiles", 1));
    EXPECT_TRUE(PumpUntil([&] { return Logged(engine::LogType::Error, "Cross Promo failed with id tiles") == 1; }));
    // The second request must fall between 9.5 and 10.5 seconds after the first was answered.
    Advance(9.5);
    EXPECT_EQ(server_->CountOf("GET", "cross-promo/tiles"), 1u);
    Advance(1);
    EXPECT_TRUE(ServerReceives("GET", "cross-promo/tiles", 2));
    EXPECT_FALSE(card->panel->activeSelf());
    // Removes the failing card, whose further retries would add to the count of 2 checked below.
    engine::Object::DestroyImmediate(card->gameObject());

    // A static setting that outlives the test. The checks up to the reset are all EXPECT, since a
    // failed ASSERT would return and leave it on for later tests.
    KorrinSDK::KorrinSettings::reviewMode = true;
    card = MakeCard();
    Advance(12);
    EXPECT_EQ(server_->CountOf("GET", "cross-promo/tiles"), 2u);
    EXPECT_FALSE(card->panel->activeSelf());
    KorrinSDK::KorrinSettings::reviewMode = false;

    // Joined to the cross-promo path, this id would lead to the deals address, so a request there
    // would mean the id was used as it came.
    adstests::ServeRemoteConfig({{"CROSS_PROMO_ID", "../deals"}});
    card = MakeCard();
    Advance(2);
    EXPECT_EQ(server_->CountOf("GET", "deals"), 0u);
    EXPECT_FALSE(card->panel->activeSelf());
}

}  // namespace
}  // namespace platformtests
