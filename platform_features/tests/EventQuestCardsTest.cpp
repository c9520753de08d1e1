/*
 * Checks quest cards and the list that holds them against a pinned wall clock. The card tests hand
 * a quest struct to Refresh and read the widgets, with a Step in between where the timer text
 * matters, as it is written on a frame. The list tests script the sparks and scores routes first,
 * because activating the list starts the fetch, and then pump until the expected number of cards
 * exists. Clock time and local offset are global, so the fixture sets the one before each test and
 * resets the other after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeMissionRoutes.h"
#include "PlatformFixture.h"
#include "ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "platform_features/quests/EventQuestCards.h"

namespace platformtests {
namespace {

using engine::DateTime;
using engine::GameObject;
using KorrinSDK::API::Quests::UserScoreEvent;
using KorrinSDK::API::Quests::UserSparkEvent;
using KorrinSDK::testing::FakeReply;
using KorrinSDK::testing::QuestReply;
using KorrinSDK::testing::QuestReplyForm;
using screenparts::Child;
using screenparts::Part;

// 2026-12-31T23:30:00Z: half an hour before the new year in UTC.
constexpr int64_t kNewYearsEveMillis = 1798759800000;

// One quest as the server sends it. The default dates lie on either side of the pinned clock, so
// the quest is running; a card whose quest has ended would hide itself and upset the list tests.
engine::Json Quest(const std::string& id, const std::string& type, double progress, double goal,
                   const std::string& start = "2026-12-01T00:00:00Z", const std::string& end = "2027-02-01T00:00:00Z") {
    return {{"id", id},
            {"name", "Quest " + id},
            {"type", type},
            {"progress", progress},
            {"parameters", {{"goal", goal}, {"startDate", start}, {"endDate", end}}},
            {"categoryParameters", {{"sparks", 2.5}}}};
}

class EventQuestCardsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The quest dates in the tests are chosen around this instant, so the expected countdown
        // texts hold for it alone.
        engine::WallClock::SetUtcNowMillis(kNewYearsEveMillis);
        SignInAsUser();
    }
    void TearDown() override {
        // TearDown also runs after a fatal check, so a test that stops early cannot pass its local
        // offset on to the next one.
        engine::WallClock::SetLocalOffsetMinutes(0);
        PlatformTest::TearDown();
    }

    // A card with every part, under `parent` (a new root when none).
    static EventQuestCard* BuildCard(GameObject* parent = nullptr) {
        GameObject* root = parent ? Child(parent, "Card") : GameObject::Create("Card");
        auto* card = root->AddComponent<EventQuestCard>();
        card->progressSlider = Part<engine::Slider>(root, "Progress");
        card->titleText = Part<engine::Text>(root, "Title");
        card->progressText = Part<engine::Text>(root, "Percent");
        card->rewardTexts = {Part<engine::Text>(root, "Reward1"), Part<engine::Text>(root, "Reward2")};
        card->timerText = Part<engine::Text>(root, "Timer");
        card->claimButton = Part<engine::Button>(root, "Claim");
        card->claimText = Part<engine::Text>(root, "ClaimLabel");
        card->claimSetup = Child(root, "ClaimSetup");
        card->rewardSetup = Child(root, "RewardSetup");
        card->claimedSetup = Child(root, "ClaimedSetup");
        // Switched off here so that a finished quest waiting for its claim has to turn it on; the
        // test of the setups relies on that.
        card->claimSetup->SetActive(false);
        return card;
    }
    // The root is inactive while the template card is wired, and switching it on starts the first
    // load. Replies for that load must therefore be scripted before this call.
    EventQuestList* BuildList() {
        GameObject* root = GameObject::Create("Quests");
        root->SetActive(false);
        auto* list = root->AddComponent<EventQuestList>();
        list->templateItem = BuildCard(root);
        root->SetActive(true);
        return list;
    }
    static std::vector<std::string> Titles(EventQuestList* list) {
        std::vector<std::string> titles;
        // Reads the titles from the card texts and not from the fetched events, so the order
        // compared is the one on screen.
        for (auto& card : list->cards) titles.push_back(card->titleText->text());
        return titles;
    }
};

TEST_F(EventQuestCardsTest, TheCardShowsTheProgressRoundedHalfToEvenAndTheReward) {
    // A goal of 0 gives an empty bar and no division by zero. 5 of 8 is 62.5 %, which goes to the
    // even 62, while 3 of 8 is 37.5 % and goes to the even 38; rounding halves up would give 63
    // and 38. 10 of 8 is held at a full bar.
    struct Case {
        double progress, goal;
        float bar;
        const char* text;
    } cases[] = {
        {5, 0, 0, "0% Completed"},
        {5, 8, 0.625f, "62% Completed"},
        {3, 8, 0.375f, "38% Completed"},
        {10, 8, 1, "100% Completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EventQuestCard* card = BuildCard();
        UserSparkEvent quest;
        quest.name = "Collect";
        quest.progress = c.progress;
        quest.parameters.goal = c.goal;
        quest.categroyParameters.sparks = 3;
        card->Refresh(quest);
        EXPECT_FLOAT_EQ(card->progressSlider->value(), c.bar);
        EXPECT_EQ(card->progressText->text(), c.text);
        EXPECT_EQ(card->titleText->text(), "Collect");
        // A whole reward is written without decimals. This looks at the second reward text and the
        // list test at the first, so between them both must be filled.
        EXPECT_EQ(card->rewardTexts[1]->text(), "3");
    }
}

TEST_F(EventQuestCardsTest, ACompletedQuestSwitchesItsSetupsByKindAndClaimState) {
    // A finished score quest, or a spark quest that completes by itself, goes straight to the
    // claimed setup even while unclaimed. Just the spark quest that needs a claim shows the claim
    // setup. The label follows the claimed flag alone, which is why the first and third rows pair
    // the claimed setup with CLAIM.
    struct Case {
        bool score, autoComplete, claimed;
        bool claimShown, claimedShown;
        const char* label;
    } cases[] = {
        {true, false, false, false, true, "CLAIM"},
        {true, false, true, false, true, "CLAIMED!"},
        {false, true, false, false, true, "CLAIM"},
        {false, false, false, true, false, "CLAIM"},
        {false, false, true, false, true, "CLAIMED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << c.autoComplete << c.claimed);
        EventQuestCard* card = BuildCard();
        if (c.score) {
            UserScoreEvent quest;
            // Progress equal to the goal already counts as completed.
            quest.progress = quest.parameters.goal = 4;
            quest.claimed = c.claimed;
            card->Refresh(quest);
            EXPECT_EQ(card->eventType, QuestEventKind::SCORE);
        } else {
            UserSparkEvent quest;
            quest.progress = quest.parameters.goal = 4;
            quest.autoComplete = c.autoComplete;
            quest.claimed = c.claimed;
            card->Refresh(quest);
            EXPECT_EQ(card->eventType, QuestEventKind::SPARK);
        }
        EXPECT_EQ(card->claimSetup->activeSelf(), c.claimShown);
        EXPECT_EQ(card->claimedSetup->activeSelf(), c.claimedShown);
        EXPECT_FALSE(card->rewardSetup->activeSelf());
        EXPECT_EQ(card->claimText->text(), c.label);
    }
    // Below the goal the authored setups stay.
    EventQuestCard* card = BuildCard();
    UserSparkEvent quest;
    quest.progress = 1;
    quest.parameters.goal = 4;
    card->Refresh(quest);
    EXPECT_TRUE(card->rewardSetup->activeSelf());
    EXPECT_FALSE(card->claimedSetup->activeSelf());
}

TEST_F(EventQuestCardsTest, DatesReadOnlyInTheirOneFormAsUtc) {
    auto date = EventQuestCard::ParseDate("2027-01-01T00:30:00Z");
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, DateTime(2027, 1, 1, 0, 30, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(date->Kind(), engine::DateTimeKind::Utc);
    // A date alone, a missing Z, a numeric offset and plain words are each refused and not guessed
    // at. The offset form is a valid instant, 23:30 UTC on the day before, but it is not
    // converted.
    for (const char* other : {"2027-01-01", "2027-01-01T00:30:00", "2027-01-01T00:30:00+01:00", "", "soon"})
        EXPECT_FALSE(EventQuestCard::ParseDate(other)) << other;
}

TEST_F(EventQuestCardsTest, TheTimerCountsToTheStartThenTheEndThenEnds) {
    const DateTime now(2026, 12, 31, 23, 30, 0, engine::DateTimeKind::Utc);
    // One day, 2 hours, 3 minutes and 4 seconds, four different numbers so that swapped units
    // would show. The parts are written without leading zeros.
    const engine::TimeSpan span(1, 2, 3, 4);
    // TimerText takes start, end and now as arguments, so no clock is involved. Here both dates
    // lie ahead and the start wins; next the start has passed and the end is counted; last, both
    // are behind.
    EXPECT_EQ(EventQuestCard::TimerText(now + span, now + span + span, now), "Starts in: 1:2:3:4");
    EXPECT_EQ(EventQuestCard::TimerText(now - span, now + span, now), "Ends in: 1:2:3:4");
    EXPECT_EQ(EventQuestCard::TimerText(now - span - span, now - span, now), "Ended!");
}

// Half an hour before midnight UTC, the local date is already the next day east of the date line
// and still the same day far west of it: the countdown is the same for every player.
TEST_F(EventQuestCardsTest, TheCountdownComparesUtcOnBothSidesOfTheDateLine) {
    // The local clock reads 13:30 on 1 January at +14 hours and 13:30 on 31 December at -10 hours.
    // Mixing local and UTC time would shift the countdown by those hours, but the start is one
    // hour away in each case.
    for (int offsetMinutes : {14 * 60, -10 * 60, 0}) {
        SCOPED_TRACE(offsetMinutes);
        engine::WallClock::SetLocalOffsetMinutes(offsetMinutes);
        EventQuestCard* card = BuildCard();
        UserSparkEvent quest;
        quest.parameters.startDate = "2027-01-01T00:30:00Z";
        quest.parameters.endDate = "2027-01-02T00:00:00Z";
        card->Refresh(quest);
        Step();
        // An hour to go, less the frame that has run.
        const std::string text = card->timerText->text();
        // Parts of a second are not shown, so even a few milliseconds of elapsed time turn 0:1:0:0
        // into 0:0:59:59.
        EXPECT_TRUE(text == "Starts in: 0:1:0:0" || text == "Starts in: 0:0:59:59") << text;
    }
}

TEST_F(EventQuestCardsTest, AnEndedQuestSaysSoAndItsCardGoes) {
    EventQuestCard* card = BuildCard();
    UserSparkEvent quest;
    quest.parameters.startDate = "2026-12-01T00:00:00Z";
    // Two seconds before the pinned clock, so the quest is already over on the first frame.
    quest.parameters.endDate = "2026-12-31T23:29:58Z";
    card->Refresh(quest);
    Step();
    // The text can still be read because the card is deactivated and not destroyed.
    EXPECT_EQ(card->timerText->text(), "Ended!");
    EXPECT_FALSE(card->gameObject()->activeSelf());

    // One that ends in two seconds goes once they have passed.
    EventQuestCard* later = BuildCard();
    quest.parameters.endDate = "2026-12-31T23:30:02Z";
    later->Refresh(quest);
    Step();
    // rfind from position 0 tests for a prefix. The last digit is left open, as it depends on how
    // much of the two seconds the frame has used.
    EXPECT_EQ(later->timerText->text().rfind("Ends in: 0:0:0:", 0), 0u) << later->timerText->text();
    Advance(3, 0.25f);
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

TEST_F(EventQuestCardsTest, TheListShowsCurrencyQuestsFirstFromEitherReplyFormAndReloadsAfterAClaim) {
    // The two routes answer in different forms, keyed and as a list, so one load covers both
    // parsers.
    const engine::Json sparks = engine::Json::array({Quest("s1", "SPARK", 1, 2), Quest("s2", "SPARK", 2, 2)});
    const engine::Json scores = engine::Json::array({Quest("c1", "SCORE", 1, 2)});
    server_->Script("GET", "userEvents/sparks", QuestReply(sparks, QuestReplyForm::Keyed));
    server_->Script("GET", "userEvents/scores", QuestReply(scores, QuestReplyForm::List));
    EventQuestList* list = BuildList();
    // Two sparks and one score make three, so reaching that number means both fetches have come
    // in.
    ASSERT_TRUE(PumpUntil([&] { return list->cards.size() == 3; }));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Quest s1", "Quest s2", "Quest c1"}));
    EXPECT_EQ(list->cards[2]->eventType, QuestEventKind::SCORE);
    EXPECT_EQ(list->cards[0]->rewardTexts[0]->text(), "2.5");

    // A refused claim gives the button back; an accepted one reloads every card.
    server_->Script("POST", "userEvents/quests/claim/c1", {500, R"({"message":"no"})"});
    list->cards[2]->claimButton->onClick.Invoke();
    // Checked before a reply has been handled: the button is locked by the click itself, which
    // keeps a second click from sending the claim twice.
    EXPECT_FALSE(list->cards[2]->claimButton->interactable());
    ASSERT_TRUE(ServerReceives("POST", "userEvents/quests/claim/c1", 1));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(list->cards[2]->claimButton->interactable());
    // Still the first fetch alone, so a refused claim did not reload the list.
    EXPECT_EQ(server_->CountOf("GET", "userEvents/sparks"), 1u);

    // Scripted before the claim that will be accepted, so the reload brings a different spark
    // quest. The scores route keeps its earlier reply, which is why c1 comes back.
    server_->Script("GET", "userEvents/sparks", QuestReply(engine::Json::array({Quest("s3", "SPARK", 0, 2)}),
                                                            QuestReplyForm::List));
    // A handle that turns false once its object is destroyed, which tells a card made anew from
    // one that was refilled.
    engine::Ref<EventQuestCard> first = list->cards[0];
    // The handler is invoked directly, so it does not matter that s1 stands at 1 of 2.
    list->cards[0]->claimButton->onClick.Invoke();
    ASSERT_TRUE(ServerReceives("POST", "userEvents/quests/claim/s1", 1));
    ASSERT_TRUE(PumpUntil([&] { return list->cards.size() == 2; }));
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Quest s3", "Quest c1"}));
}

TEST_F(EventQuestCardsTest, AFailedFetchRebuildsTheCardsFromTheLastListsAndTheCardsAreCapped) {
    engine::Json many = engine::Json::array();
    // Twenty more than the cap, with the index as id, so the first card can be recognised by its
    // title later.
    for (std::size_t i = 0; i < EventQuestList::kMaxCards + 20; ++i) many.push_back(Quest(std::to_string(i), "SPARK", 0, 1));
    server_->Script("GET", "userEvents/sparks", QuestReply(many, QuestReplyForm::List));
    EventQuestList* list = BuildList();
    ASSERT_TRUE(PumpUntil([&] { return !list->cards.empty(); }));
    EXPECT_EQ(list->cards.size(), EventQuestList::kMaxCards);
    // The cap applies to the cards; the fetched list is kept whole and is what the cards are
    // rebuilt from after a failure.
    EXPECT_EQ(list->sparkEvents.size(), EventQuestList::kMaxCards + 20);
    EXPECT_GE(Logged(engine::LogType::Warning, "past the first"), 1u);

    server_->Script("GET", "userEvents/sparks", {500, R"({"message":"down"})"});
    engine::Ref<EventQuestCard> before = list->cards[0];
    Await(list->Refresh());
    // Destruction takes effect with the frame, so the old handle is looked at after this step.
    Step();
    EXPECT_FALSE(before) << "every card is made anew";
    EXPECT_EQ(list->cards.size(), EventQuestList::kMaxCards);
    EXPECT_EQ(list->cards[0]->titleText->text(), "Quest 0");
}

}  // namespace
}  // namespace platformtests
