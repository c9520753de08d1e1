/*
 * Runs the leaderboard screen against scripted boards and a pinned wall clock, from the first load
 * to the tab and row limits. SetUp scripts the routes and leaves the screen inactive; a test may
 * replace replies and then activates the root, which starts the load. Tests then pump until boards
 * have arrived and switch tabs through ShowTab or the shared click event. Rows, tabs, the
 * countdown and the loading icon are read back from the scene objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_features/leaderboards/LeaderboardScreen.h"
#include "platform_features/panels/PlatformScreenEvents.h"

namespace platformtests {
namespace {

using engine::GameObject;
using screenparts::Part;
using KorrinSDK::testing::FakeReply;

constexpr int64_t kNow = 1798632000000;  // 2026-12-30T12:00:00Z
// Carries its query so that the global board can be given a reply of its own, apart from the event
// boards on the same path.
constexpr const char* kGlobalRoute = "leaderboards/leaderboard?gameId=glimmora&type=spark";

class LeaderboardScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::WallClock::SetUtcNowMillis(kNow);
        // Four of these five belong to this game and become tabs. Old has ended but is still
        // marked live, so it keeps its tab, and Broken keeps one despite its unreadable end date.
        // Elsewhere is dropped for its game id.
        server_->Script("GET", "leaderboards", FakeReply{200, R"([
            {"name":"Spring Cup","startDate":"2026-12-31T14:03:00Z","endDate":"2027-01-05T00:00:00Z","gameId":"glimmora","isLive":true,"scoreType":"WON_DUEL"},
            {"name":"Old","startDate":"2026-12-01T00:00:00Z","endDate":"2026-12-20T00:00:00Z","gameId":"glimmora","isLive":true,"scoreType":"CAPTURE"},
            {"name":"Forever","startDate":"2026-12-01T00:00:00Z","endDate":"","gameId":"glimmora","isLive":true},
            {"name":"Broken","startDate":"2026-12-01T00:00:00Z","endDate":"soon","gameId":"glimmora","isLive":true},
            {"name":"Elsewhere","startDate":"2026-12-01T00:00:00Z","endDate":"","gameId":"other","isLive":true}])"});
        server_->Script("GET", kGlobalRoute, FakeReply{200, R"([{"name":"Ann","total":50},{"name":"","total":40}])"});
        // The one reply for the event boards, so each event tab shows the same single player. The
        // global route above has two, which tells the boards apart by their row count.
        server_->Script("GET", "leaderboards/leaderboard", FakeReply{200, R"([{"name":"Bo","total":3}])"});

        // Stays inactive until a test switches it on, which leaves room to change the replies
        // first.
        root_ = GameObject::Create("Leaderboard");
        root_->SetActive(false);
        auto* list = root_->AddComponent<LeaderboardList>();
        list->leaderboardParent = Child("Rows")->transform();
        GameObject* row = Child("RowTemplate");
        auto* entry = row->AddComponent<LeaderboardEntryView>();
        entry->posTXT = Part<engine::Text>(row, "Pos");
        entry->usernameTXT = Part<engine::Text>(row, "Name");
        entry->satsTXT = Part<engine::Text>(row, "Score");
        entry->satIcon = Part<engine::Image>(row, "Sat");
        entry->scoreIcon = Part<engine::Image>(row, "ScoreIcon");
        row->SetActive(false);
        list->leaderboardEntry = entry;
        screen_ = root_->AddComponent<LeaderboardScreen>();
        screen_->loadingIcon = Child("Loading");
        screen_->scoreType = Part<engine::Text>(root_, "ScoreType");
        screen_->endsIn = Child("EndsIn");
        screen_->endInCounter = Part<engine::Text>(screen_->endsIn.get(), "Counter");
        screen_->communityParent = Child("Tabs")->transform();
        GameObject* tab = Child("TabTemplate");
        tab->AddComponent<engine::Image>();
        tab->AddComponent<engine::Button>();
        screen_->communityButtonTemplate = tab->AddComponent<PlatformTabButton>();
        tab->SetActive(false);
    }
    // Within the fixture this is the Child in use, and it parents to root_, so root_ must exist
    // before the first call.
    GameObject* Child(const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(root_->transform());
        return child;
    }
    // SetUp leaves entryList for the screen to fill, so call this after root_ has been activated.
    // Rows waiting to be destroyed are still children of the parent and are skipped, or a tab
    // switch would count old and new rows together. The row template hangs under the root and not
    // here, so it is not counted.
    std::vector<LeaderboardEntryView*> Rows() const {
        std::vector<LeaderboardEntryView*> rows;
        engine::Transform* parent = screen_->entryList->leaderboardParent.get();
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* row = parent->GetChild(i)->gameObject();
            if (!row->IsDestroyPending()) rows.push_back(row->GetComponent<LeaderboardEntryView>());
        }
        return rows;
    }
    // The icon alone is not enough, as it goes off with the first board to arrive. Five tabs are
    // the global one and this game's four events, so tests that script another event list have to
    // wait on something else.
    bool Loaded() const { return !screen_->loadingIcon->activeSelf() && screen_->tabButtons.size() == 5; }
    std::string Countdown() const { return screen_->endInCounter->text(); }

    GameObject* root_ = nullptr;
    LeaderboardScreen* screen_ = nullptr;
};

TEST_F(LeaderboardScreenTest, AGuestSeesTheGlobalBoardFirstAndEachLiveEventOfThisGameAsATab) {
    root_->SetActive(true);
    EXPECT_TRUE(screen_->loadingIcon->activeSelf());
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }));
    std::vector<std::string> tabs;
    for (auto& tab : screen_->tabButtons) tabs.push_back(tab->GetTabName());
    EXPECT_EQ(tabs.front(), "Global");
    std::sort(tabs.begin() + 1, tabs.end());  // the event tabs come in the order their boards arrived
    EXPECT_EQ(tabs, (std::vector<std::string>{"Global", "Broken", "Forever", "Old", "Spring Cup"}));

    std::vector<LeaderboardEntryView*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->usernameTXT->text(), "Ann");
    EXPECT_EQ(rows[1]->usernameTXT->text(), "Unnamed User");
    EXPECT_EQ(rows[1]->posTXT->text(), "2");
    EXPECT_EQ(rows[1]->satsTXT->text(), "40");
    // The two icons trade places with the kind of board: the global one shows satIcon, and an
    // event shows scoreIcon.
    EXPECT_TRUE(rows[0]->satIcon->gameObject()->activeSelf());
    EXPECT_FALSE(rows[0]->scoreIcon->gameObject()->activeSelf());
    EXPECT_EQ(screen_->scoreType->text(), "Total MOTE");
    EXPECT_FALSE(screen_->endsIn->activeSelf());

    // Raises what a tab button raises on a click, so the screen's own subscription is tested and
    // not just ShowTab.
    PlatformTabButton::onClicked.Raise("Spring Cup");
    Step(1);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->scoreIcon->gameObject()->activeSelf());
    EXPECT_EQ(screen_->scoreType->text(), "Total WON_DUEL");
    EXPECT_TRUE(screen_->endsIn->activeSelf());
    // From 12:00 on the 30th to 14:03 on the 31st is 26 hours and 3 minutes, hence one day, 2
    // hours and 3 minutes.
    EXPECT_EQ(Countdown(), "Starts in: 01d 02h 03m");
    // Leaves less than 26 hours, 2 minutes and 30 seconds, so the minutes read 02 whether the rest
    // is cut off or rounded.
    Advance(30.5);
    EXPECT_EQ(Countdown(), "Starts in: 01d 02h 02m") << "rewritten every second";
}

TEST_F(LeaderboardScreenTest, TheCountdownTellsEndedErrorOrNothingAndKeepsWholeDays) {
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }));
    screen_->ShowTab("Old");
    EXPECT_EQ(Countdown(), "Ended");
    screen_->ShowTab("Broken");
    EXPECT_EQ(Countdown(), "error");
    screen_->ShowTab("Forever");
    EXPECT_FALSE(screen_->endsIn->activeSelf());
    // 30 December to 9 April is exactly 100 days, with 1 hour and 5 minutes over. A field limited
    // to two digits, or days folded into months, would fail here.
    screen_->UpdateCountdown("2026-12-01T00:00:00Z", "2027-04-09T13:05:00Z");
    EXPECT_EQ(Countdown(), "Ends in: 100d 01h 05m");
    // An unreadable start leaves the old text, unlike an unreadable end, which reads as error.
    screen_->UpdateCountdown("not a date", "2027-04-09T13:05:00Z");
    EXPECT_EQ(Countdown(), "Ends in: 100d 01h 05m") << "an unreadable start changes nothing";
}

TEST_F(LeaderboardScreenTest, AnEventTabWithoutPlayersKeepsTheTotalsLineAndShowsNoRows) {
    // Replaces the reply of the event boards alone. The global board still has its two players, so
    // its rows have to be cleared on the switch, while its totals line stays.
    server_->Script("GET", "leaderboards/leaderboard", FakeReply{200, "[]"});
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }));
    screen_->ShowTab("Spring Cup");
    Step(1);
    EXPECT_EQ(screen_->scoreType->text(), "Total MOTE");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(LeaderboardScreenTest, EnablingAgainWithinSeventySecondsKeepsWhatIsShown) {
    Advance(1);  // a load at game time 0 would read as none
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Loaded(); }));
    Advance(30);
    root_->SetActive(false);
    root_->SetActive(true);
    // Some 30 s after the load, so the screen must neither ask the server again nor clear its
    // rows.
    Step(2);
    EXPECT_EQ(server_->CountOf("GET", "leaderboards"), 1u);
    EXPECT_EQ(Rows().size(), 2u) << "the global board shown stays";
    // 30 s and 41 s make 71 s since the load, just past the limit of seventy.
    Advance(41);
    root_->SetActive(false);
    root_->SetActive(true);
    EXPECT_TRUE(ServerReceives("GET", "leaderboards", 2));
}

TEST_F(LeaderboardScreenTest, FailuresLeaveTheLoadingIndicatorUntilABoardArrives) {
    // Keeps the hanging request short. The timeout needs time to pass, which is why the wait below
    // advances it on each poll.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    settings().debugMode = true;  // the client tells each finished request
    struct Case {
        const char* name;
        FakeReply events;
    };
    for (const Case& c : {Case{"a server error", FakeReply{503, "{}"}}, Case{"not found", FakeReply{404, "{}"}},
                          Case{"a hang", FakeReply{200, "[]", 0, true}}}) {
        server_->Script("GET", "leaderboards", c.events);
        // Zero reads as never loaded, so each round loads again instead of keeping what an earlier
        // one left.
        screen_->lastLoadTime = 0;
        root_->SetActive(true);
        // The log keeps lines from earlier rounds, so the wait is for one more than this number
        // and not for the first match.
        const std::size_t answered = Logged(engine::LogType::Log, "Done get to");
        ASSERT_TRUE(PumpUntil([&] {
            Advance(0.1, 0.1f);
            return Logged(engine::LogType::Log, "Done get to") > answered;
        })) << c.name;
        Step(2);
        // The global route still has its good reply in these rounds, yet the icon is expected to
        // stay on when the event list has failed. The one tab is the global one.
        EXPECT_TRUE(screen_->loadingIcon->activeSelf()) << c.name;
        EXPECT_EQ(screen_->tabButtons.size(), 1u) << c.name;
        // Switched off so that the next round's activation is a fresh enable.
        root_->SetActive(false);
        server_->ClearRequests();
    }
    // Only the global board fails: the event boards still arrive and end the loading.
    server_->Script("GET", "leaderboards", FakeReply{200, R"([{"name":"Spring Cup","startDate":"2026-12-31T14:03:00Z","endDate":"2027-01-05T00:00:00Z","gameId":"glimmora","isLive":true}])"});
    server_->Script("GET", kGlobalRoute, FakeReply{404, "{}"});
    screen_->lastLoadTime = 0;
    Advance(31);  // past the cache
    root_->SetActive(true);
    EXPECT_TRUE(PumpUntil([&] { return !screen_->loadingIcon->activeSelf(); }));
    // The global tab is there even though its board failed, next to Spring Cup.
    EXPECT_EQ(screen_->tabButtons.size(), 2u);
}

TEST_F(LeaderboardScreenTest, RowsPastTheBudgetAreLeftOut) {
    std::string players = "[";
    // A comma goes before each player but the first, which keeps the array valid JSON.
    for (int i = 0; i < 450; ++i) players += std::string(i ? "," : "") + R"({"name":"P)" + std::to_string(i) + R"(","total":1})";
    server_->Script("GET", kGlobalRoute, FakeReply{200, players + "]"});
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return !Rows().empty(); }));
    EXPECT_EQ(Rows().size(), PlatformListBudget::kMaxRows);
    // 150 of the 450 players are dropped. The message spells out 300, so a changed row budget
    // needs a changed text here.
    EXPECT_GE(Logged(engine::LogType::Warning, "past the 300 shown are left out"), 1u);
}

TEST_F(LeaderboardScreenTest, EventsPastTheTabBudgetGetNoTab) {
    server_->Script("GET", "leaderboards", FakeReply{200, "[]"});
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return !screen_->loadingIcon->activeSelf(); })) << "the global board";
    // With no events from the server the global tab stands alone, so any further tab must come
    // from the list raised below. The screen has to be active by then to hear it.
    ASSERT_EQ(screen_->tabButtons.size(), 1u);
    // The event boards as the client publishes them once each has answered.
    KorrinSDK::LeaderboardApi::EventLeaderboards boards;
    for (int i = 0; i < 60; ++i) boards.emplace_back("Cup " + std::to_string(i), KorrinSDK::LeaderboardApi::EventData{});
    KorrinSDK::LeaderboardApi::onEventLeaderboardsLoaded.Raise(boards);
    EXPECT_EQ(screen_->tabButtons.size(), 1 + LeaderboardScreen::kMaxTabs) << "the global tab and 50 events";
    // The first fifty are kept in order, Cup 0 to Cup 49, and the last ten are dropped.
    EXPECT_EQ(screen_->tabButtons.back()->GetTabName(), "Cup 49");
    // Exactly one warning for the ten dropped events, not one for each.
    EXPECT_EQ(Logged(engine::LogType::Warning, "leaderboard events past 50 get no tab"), 1u);
}

}  // namespace
}  // namespace platformtests
