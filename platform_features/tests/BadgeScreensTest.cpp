/*
 * Runs the badge list and its detail popup against scripted fake servers and checks which rows
 * appear, what a click on a row fills in and what is requested. The fixture scripts the event
 * list, two badges and an image, then wires both screens by hand. Each test signs in and activates
 * root_, which starts the load, then pumps frames until Done() or a row count holds. A test that
 * needs another event list must script that route before it activates root_.
 */
#include <gtest/gtest.h>

#include "MessagePopupRig.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/badges/BadgeScreens.h"
#include "FakeServiceHost.h"

namespace platformtests {
namespace {

using screenparts::Child;

using engine::GameObject;
using KorrinSDK::testing::FakeReply;

// Encodes a real texture, so the image route answers with bytes that decode. The iterator pair
// keeps zero bytes, which a C string would cut at.
std::string Png() {
    engine::Texture2D texture(2, 2);
    std::vector<uint8_t> bytes = texture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// Five events that end as two rows: b1 is scripted, b2 answers 404, b3 gets no script in this
// fixture, the fourth id climbs out of its path and the fifth names no badge. That leaves b1 and
// b3, in event order.
constexpr const char* kBadgeEvents = R"([
    {"id":"e1","categoryParameters":{"badgeId":"b1"}},
    {"id":"e2","categoryParameters":{"badgeId":"b2"}},
    {"id":"e3","categoryParameters":{"badgeId":"b3"}},
    {"id":"e4","categoryParameters":{"badgeId":"../users/me"}},
    {"id":"e5"}])";

class BadgeScreensTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        popup_ = popuprig::MakeMessagePopup();
        host_.Script("GET", "/badge.png", FakeReply{200, Png()});
        server_->Script("GET", "events?category=badge", FakeReply{200, kBadgeEvents});
        server_->Script("GET", "badges/b1", FakeReply{200, R"({"id":"b1","name":"First","description":"one","imageUrl":")" + host_.Url("/badge.png") + R"("})"});
        server_->Script("GET", "badges/b2", FakeReply{404, R"({"message":"gone"})"});

        root_ = GameObject::Create("Badges");
        // Inactive while the parts are wired, so the first activation finds prefabItem set.
        root_->SetActive(false);
        list_ = root_->AddComponent<BadgeListView>();
        GameObject* row = GameObject::Create("BadgeRow");
        row->transform()->SetParent(root_->transform());
        auto* item = row->AddComponent<BadgeListItem>();
        item->icon = Child(row, "Icon")->AddComponent<engine::RawImage>();
        item->infoButton = Child(row, "Info")->AddComponent<engine::Button>();
        list_->prefabItem = item;

        GameObject* popupObject = GameObject::Create("BadgePopup");
        // Wired while inactive as well: panel and startHidden are in place before the activation
        // at the end of SetUp().
        popupObject->SetActive(false);
        detail_ = popupObject->AddComponent<BadgeDetailPopup>();
        detail_->panel = Child(popupObject, "Content");
        detail_->startHidden = true;
        detail_->playSound = false;
        detail_->title = Child(popupObject, "Title")->AddComponent<engine::Text>();
        detail_->description = Child(popupObject, "Description")->AddComponent<engine::Text>();
        detail_->icon = Child(popupObject, "Icon")->AddComponent<engine::RawImage>();
        detail_->claimButton = Child(popupObject, "Claim")->AddComponent<engine::Button>();
        popupObject->SetActive(true);
    }
    // Skips rows already gone and rows waiting to be destroyed; otherwise a refill could count old
    // and new rows together.
    std::vector<BadgeListItem*> Rows() const {
        std::vector<BadgeListItem*> rows;
        for (auto& row : list_->Rows())
            if (row && !row->IsDestroyPending()) rows.push_back(row->GetComponent<BadgeListItem>());
        return rows;
    }
    // Needs a recorded request for b3 as well as two live rows, so after ClearRequests() it takes
    // a new load to satisfy it.
    bool Done() const { return server_->CountOf("GET", "badges/b3") > 0 && Rows().size() == 2; }

    KorrinSDK::testing::FakeServiceHost host_;
    MessagePopup* popup_ = nullptr;
    GameObject* root_ = nullptr;
    BadgeListView* list_ = nullptr;
    BadgeDetailPopup* detail_ = nullptr;
};

TEST_F(BadgeScreensTest, RowsFollowTheEventsAndABadgeThatCannotBeReadIsLeftOut) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Done(); }));
    std::vector<BadgeListItem*> rows = Rows();
    EXPECT_EQ(rows[0]->badge.id, "b1");
    EXPECT_EQ(rows[1]->badge.id, "b3");
    EXPECT_TRUE(PumpUntil([&] { return rows[0]->icon->texture() != nullptr; })) << "the badge's image";
    // Joined to the badge route, the fourth event's id gives badges/../users/me, which resolves to
    // users/me.
    EXPECT_EQ(server_->CountOf("GET", "users/me"), 0u) << "an id that leaves its path is refused";

    root_->SetActive(false);
    root_->SetActive(true);
    // New pointers prove that the rows were rebuilt. The old ones may dangle by now, so they are
    // compared but not dereferenced.
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == 2 && Rows()[0] != rows[0]; }));
    EXPECT_EQ(server_->CountOf("GET", "badges/b1"), 1u) << "within 30 seconds from the cache";
}

TEST_F(BadgeScreensTest, TheInfoButtonOpensThePopupOnceTheImageIsInAndRefillsIt) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Done(); }));
    std::vector<BadgeListItem*> rows = Rows();
    rows[0]->infoButton->onClick.Invoke();
    ASSERT_TRUE(PumpUntil([&] { return detail_->panel->activeSelf(); }));
    EXPECT_EQ(detail_->title->text(), "First");
    EXPECT_EQ(detail_->description->text(), "one");
    EXPECT_NE(detail_->icon->texture(), nullptr);
    // The popup is already open here, so the panel's state can't signal the refill; the changed
    // title does.
    rows[1]->infoButton->onClick.Invoke();
    ASSERT_TRUE(PumpUntil([&] { return detail_->title->text() == "Badge b3"; }));
    detail_->claimButton->onClick.Invoke();
    Step(2);
    for (const auto& request : server_->Requests())
        EXPECT_NE(request.method, "POST") << "the popup's claim button does nothing: " << request.route;
}

TEST_F(BadgeScreensTest, AFailedEventListGivesAnEmptyListAndAGuestTheSignInPath) {
    SignInAsUser();
    // Lets the hanging reply below end after half a second.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    settings().debugMode = true;  // the client tells each finished request
    for (FakeReply reply : {FakeReply{503, "{}"}, FakeReply{404, "{}"}, FakeReply{200, "[]", 0, true}}) {
        server_->Script("GET", "events?category=badge", reply);
        // Log lines pile up over the rounds, so each round waits for one more than it started
        // with.
        const std::size_t answered = Logged(engine::LogType::Log, "Done get to");
        root_->SetActive(true);
        ASSERT_TRUE(PumpUntil([&] { return Logged(engine::LogType::Log, "Done get to") > answered; })) << reply.hang;
        Step(5);
        EXPECT_TRUE(Rows().empty()) << reply.status << (reply.hang ? " (a hang)" : "");
        EXPECT_EQ(server_->CountOf("GET", "badges/b1"), 0u);
        root_->SetActive(false);
        server_->ClearRequests();
    }
    server_->Script("GET", "events?category=badge", FakeReply{200, kBadgeEvents});
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Done(); })) << "the next opening after a time-out fills the list";
    root_->SetActive(false);
    server_->ClearRequests();

    // Turns the signed-in user into a guest while the list is inactive; the next activation then
    // prompts at once, before a frame is pumped.
    KorrinSDK::PlatformAuthManager::currentUser.reset();
    root_->SetActive(true);
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN");
    Step(5);
    EXPECT_EQ(server_->CountOf("GET", "events"), 0u);
}

TEST_F(BadgeScreensTest, RowsPastTheBudgetAreLeftOut) {
    std::string events = "[";
    // All 350 events name b1: repeated badges still get a row each, so 350 - 300 = 50 are left
    // out.
    for (int i = 0; i < 350; ++i)
        events += std::string(i ? "," : "") + R"({"id":"e)" + std::to_string(i) + R"(","categoryParameters":{"badgeId":"b1"}})";
    server_->Script("GET", "events?category=badge", FakeReply{200, events + "]"});
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == PlatformListBudget::kMaxRows; }));
    // Extra frames would bring to light rows added after the limit was reached.
    Step(3);
    EXPECT_EQ(Rows().size(), PlatformListBudget::kMaxRows);
    EXPECT_EQ(Logged(engine::LogType::Warning, "badge rows: 50 past the 300 shown are left out"), 1u);
}

}  // namespace
}  // namespace platformtests
