/*
 * Tests the daily-streak calendar, which joins two server lists, the claimed history and the days
 * to come, into one run of day cells. SetUp() scripts both lists and builds an inactive calendar;
 * activating root_ starts the load, and a signed-in test then waits for cells to appear. Both
 * lists are cached for 30 seconds, so a test that needs them fetched again has to advance past
 * that first.
 */
#include <gtest/gtest.h>

#include "MessagePopupRig.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/streaks/DailyStreakScreens.h"

namespace platformtests {
namespace {

using screenparts::Child;

using engine::GameObject;
using KorrinSDK::testing::FakeReply;

// timeLeft counts in hours: 0 makes day 3 claimable, and 24 gives day 4 a countdown that starts at
// 24:0:0.
constexpr const char* kStreaks = R"([{"reward":3,"timeLeft":0,"day":3},{"reward":2.5,"timeLeft":24,"day":4}])";
constexpr const char* kHistory = R"([{"id":"h1","day":1,"reward":1},{"id":"h2","day":2,"reward":2}])";

class DailyStreakScreensTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        popup_ = popuprig::MakeMessagePopup();
        server_->Script("GET", "dailyStreak", FakeReply{200, kStreaks});
        server_->Script("GET", "dailyStreak/history", FakeReply{200, kHistory});
        BuildCalendar();
    }
    // The calendar with its two data views and a day-cell template, inactive.
    void BuildCalendar() {
        // Also called in mid-test to replace a destroyed calendar: root_ and calendar_ are
        // overwritten, while sprites_ grows by three with each call.
        root_ = GameObject::Create("Calendar");
        root_->SetActive(false);
        calendar_ = root_->AddComponent<DailyStreakCalendar>();
        // The two data views sit on the same object as the calendar, so activating root_ starts
        // all three.
        calendar_->allData = root_->AddComponent<KorrinUiDailyStreak>();
        calendar_->historyData = root_->AddComponent<KorrinUiDailyStreakHistory>();
        GameObject* cells = Child(root_, "Cells");
        GameObject* cellObject = Child(cells, "DayCell");
        auto* cell = cellObject->AddComponent<DailyStreakDayCell>();
        cell->dayText = {Child(cellObject, "Day")->AddComponent<engine::Text>()};
        cell->amountText = {Child(cellObject, "Amount")->AddComponent<engine::Text>()};
        cell->icon = {Child(cellObject, "Icon")->AddComponent<engine::Image>()};
        cell->claimedOverlay = Child(cellObject, "Claimed");
        cell->availableOverlay = Child(cellObject, "Available");
        cell->loadingOverlay = Child(cellObject, "Loading");
        cell->claimButton = Child(cellObject, "Claim")->AddComponent<engine::Button>();
        cell->timeText = Child(cellObject, "Time")->AddComponent<engine::Text>();
        // Sprites are added in threshold order, so after the first build sprites_[1] belongs to
        // 2.5 and sprites_[2] to 3.0.
        for (double threshold : {0.0, 2.5, 3.0}) {
            sprites_.push_back(std::make_unique<engine::Sprite>());
            cell->gemIcons.push_back(IconSetup{sprites_.back().get(), threshold});
        }
        calendar_->itemTemplate = cell;
    }
    // Leaves out cells already destroyed or about to be, so a rebuild isn't counted twice.
    std::vector<DailyStreakDayCell*> Cells() const {
        std::vector<DailyStreakDayCell*> cells;
        for (auto& cell : calendar_->cells)
            if (cell && !cell->IsDestroyPending()) cells.push_back(cell.get());
        return cells;
    }
    // Two days from kHistory plus two from kStreaks. Tests that script longer lists need another
    // condition.
    bool Built() const { return Cells().size() == 4; }

    MessagePopup* popup_ = nullptr;
    GameObject* root_ = nullptr;
    DailyStreakCalendar* calendar_ = nullptr;
    // Owns the sprites that the cells point to. Held through unique_ptr, they keep their addresses
    // when the vector grows.
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

TEST_F(DailyStreakScreensTest, ClaimedDaysComeFirstThenTheDaysToComeWithTheFirstClaimableAndACountdown) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Built(); }));
    std::vector<DailyStreakDayCell*> cells = Cells();
    std::vector<std::string> days;
    for (auto* cell : cells) days.push_back(cell->dayText[0]->text());
    EXPECT_EQ(days, (std::vector<std::string>{"Day 1", "Day 2", "Day 3", "Day 4"}));
    EXPECT_TRUE(cells[0]->claimedOverlay->activeSelf());
    EXPECT_FALSE(cells[0]->availableOverlay->activeSelf());
    EXPECT_TRUE(cells[2]->availableOverlay->activeSelf());
    EXPECT_FALSE(cells[3]->availableOverlay->activeSelf());
    EXPECT_FALSE(cells[3]->claimedOverlay->activeSelf());
    EXPECT_EQ(cells[3]->amountText[0]->text(), "2.5");
    EXPECT_EQ(cells[2]->icon[0]->sprite(), sprites_[2].get()) << "reward 3: the icon of 3";
    EXPECT_EQ(cells[3]->icon[0]->sprite(), sprites_[1].get()) << "reward 2.5: the icon of 2.5";
    EXPECT_EQ(cells[3]->timeText->text(), "24:0:0") << "a whole day reads as 24 hours";
    EXPECT_EQ(cells[2]->timeText->text(), "") << "a claimable day counts nothing";
    // Moves the clock by 19:56:51 less one second, and the Advance() below adds that second. 86400
    // - 71811 = 14589 seconds are left, which is 4 hours, 3 minutes and 9 seconds, shown without
    // leading zeros.
    const int64_t later = (19 * 3600 + 56 * 60 + 51) * 1000LL - 1000;
    engine::WallClock::SetUtcNowMillis(engine::WallClock::UtcNowMillis() + later);
    Advance(1.0, 0.5f);
    EXPECT_EQ(cells[3]->timeText->text(), "4:3:9");
    // Five hours are more than the 4:3:9 left, so the countdown runs out.
    engine::WallClock::SetUtcNowMillis(engine::WallClock::UtcNowMillis() + 5 * 3600 * 1000LL);
    // A Ref turns false once its object is destroyed, which the raw pointer in cells could not
    // show.
    engine::Ref<DailyStreakDayCell> counting(cells[3]);
    Advance(1.0, 0.5f);
    EXPECT_TRUE(PumpUntil([&] { return !counting; })) << "the time ran out: the list is read again and rebuilt";
    EXPECT_TRUE(Built());
}

TEST_F(DailyStreakScreensTest, AClaimPostsTheGameReadsTheListsAgainAndIsToldToTheGame) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Built(); }));
    std::vector<std::pair<std::string, int64_t>> answers;
    // Subscribed before the claim, since the answer is announced while the claim runs.
    PlatformScreenEvents::onClaimAnswered.Subscribe([&](const std::string& what, int64_t code) { answers.emplace_back(what, code); });
    // The third cell is day 3, the one that can be claimed.
    DailyStreakDayCell* day = Cells()[2];
    Await(day->OnClickClaim());
    // Compares parsed JSON, so spacing and key order in the body don't matter.
    EXPECT_EQ(engine::Json::parse(server_->LastOf("POST", "dailyStreak").body), engine::Json({{"gameId", "glimmora"}}));
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int64_t>>{{"daily streak", 200}}));
    EXPECT_EQ(server_->CountOf("GET", "Users/Me"), 1u);
    EXPECT_EQ(server_->CountOf("GET", "dailyStreak"), 1u) << "the lists come from the 30-second cache";
    Step(2);
    EXPECT_TRUE(Built()) << "rebuilt from the cached lists";
}

TEST_F(DailyStreakScreensTest, AFailedClaimShowsTheErrorAndLeavesTheDayClaimable) {
    SignInAsUser();
    root_->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Built(); }));
    DailyStreakDayCell* day = Cells()[2];
    // Shortened after the calendar is built, so it governs the claims and not the first load.
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    for (FakeReply reply : {FakeReply{500, R"({"message":"down"})"}, FakeReply{404, "{}"}, FakeReply{200, "{}", 0, true}}) {
        server_->Script("POST", "dailyStreak", reply);
        // The same cell is used in every round: a failed claim must not rebuild the list, or this
        // pointer would dangle.
        Await(day->OnClickClaim());
        EXPECT_TRUE(day->claimButton->interactable()) << reply.status;
        EXPECT_FALSE(day->loadingOverlay->activeSelf()) << reply.status;
        EXPECT_TRUE(day->availableOverlay->activeSelf()) << reply.status;
        EXPECT_TRUE(popuprig::IsShown(popup_));
        EXPECT_EQ(popuprig::ShownKind(popup_), "ERROR");
        // Closed each time, so that the next round's popup must be a new one.
        popup_->Hide(true);
    }
    server_->ClearScript("POST", "dailyStreak");
    Await(day->OnClickClaim());
    // Three failed attempts, the hanging one included, plus the one that succeeds.
    EXPECT_EQ(server_->CountOf("POST", "dailyStreak"), 4u) << "tried again";
    EXPECT_FALSE(popuprig::IsShown(popup_));
}

TEST_F(DailyStreakScreensTest, AGuestSeesTheSignInPromptInsteadOfEmptyDays) {
    root_->SetActive(true);
    // Checked without pumping a frame: the prompt appears during activation itself.
    EXPECT_TRUE(popuprig::IsShown(popup_));
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN");
    Step(5);
    EXPECT_TRUE(Cells().empty());
    popuprig::PressMain(popup_);
    EXPECT_FALSE(popuprig::IsShown(popup_)) << "the prompt's action goes to the login screen";
}

TEST_F(DailyStreakScreensTest, AListThatFailsOrTimesOutLeavesTheCalendarEmpty) {
    SignInAsUser();
    KorrinSDK::KorrinRequestRunner::timeoutSeconds = 0.5;
    struct Case {
        const char* what;
        const char* route;
        FakeReply reply;
    };
    const Case cases[] = {
        {"the history's server error", "dailyStreak/history", FakeReply{503, "{}"}},
        {"the history's time-out", "dailyStreak/history", FakeReply{200, kHistory, 0, true}},
        {"the days' time-out", "dailyStreak", FakeReply{200, kStreaks, 0, true}},
    };
    for (const Case& c : cases) {
        // Every round starts with a new calendar, so neither cells nor list data from the round
        // before can satisfy the checks.
        engine::Object::DestroyImmediate(root_);
        BuildCalendar();
        // Without this wait a list loaded in the previous round would come from the cache, and the
        // server would see no request for it.
        Advance(31);  // past the lists' cache
        server_->ClearRequests();
        server_->Script("GET", c.route, c.reply);
        root_->SetActive(true);
        ASSERT_TRUE(ServerReceives("GET", "dailyStreak", 1) && ServerReceives("GET", "dailyStreak/history", 1)) << c.what;
        // Waits until the hanging request has timed out too, not just until both requests have
        // arrived.
        ASSERT_TRUE(PumpUntil([&] { return client_->InFlight() == 0; })) << c.what;
        Step(10);
        EXPECT_TRUE(Cells().empty()) << c.what;
        const bool historyFailed = std::string(c.route) == "dailyStreak/history";
        // The list that did load keeps its data although no cell is built: the calendar needs both
        // lists before it shows anything.
        EXPECT_EQ(calendar_->allData->currentData.has_value(), historyFailed) << c.what;
        EXPECT_EQ(calendar_->historyData->currentData.has_value(), !historyFailed) << c.what;
        // Restores the broken route, so that one list fails per round.
        server_->Script("GET", c.route, FakeReply{200, std::string(historyFailed ? kHistory : kStreaks)});
    }
    root_->SetActive(false);
    Advance(31);
    root_->SetActive(true);
    EXPECT_TRUE(PumpUntil([&] { return Built(); })) << "the next opening builds the days";
}

TEST_F(DailyStreakScreensTest, DaysPastTheBudgetAreLeftOut) {
    std::string history = "[";
    for (int i = 1; i <= 350; ++i)
        history += std::string(i > 1 ? "," : "") + R"({"id":"h)" + std::to_string(i) + R"(","day":)" + std::to_string(i) + R"(,"reward":1})";
    server_->Script("GET", "dailyStreak/history", FakeReply{200, history + "]"});
    SignInAsUser();
    root_->SetActive(true);
    // Built() expects exactly four cells and can't be used with this long history.
    ASSERT_TRUE(PumpUntil([&] { return !Cells().empty(); }));
    // 350 claimed days and 2 to come make 352; 300 are kept and 52 left out. The cut falls at the
    // end, so the last cell is day 300 and the days to come are dropped.
    EXPECT_EQ(Cells().size(), PlatformListBudget::kMaxRows);
    EXPECT_EQ(Cells().back()->dayText[0]->text(), "Day 300") << "the claimed days come first, in order";
    // Accepts more than one warning, unlike an exact count, so a repeated build of the calendar
    // does not fail the test.
    EXPECT_GE(Logged(engine::LogType::Warning, "daily-streak days: 52 past the 300 shown are left out"), 1u);
}

}  // namespace
}  // namespace platformtests
