/*
 * Drives the achievement screen through whole claim and redeem rounds against a scripted platform
 * server and checks the rows, the payouts and the requests sent. Most tests follow one path:
 * script the badge replies, build a screen from bare objects, show it, wait for its list event,
 * then act on the returned rows. The fixture shares one player, one currency and one achievement
 * database with the helpers, and server replies have to be scripted before the action that fetches
 * them. Achievements tie to platform badges through the badge id, used as their badge name.
 */
#include "progression/achievements/UIAchievementScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "characters/tests/EntitySpawn.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/scores/ScoreReporter.h"
#include "platform_features/rewards/UIRewardShowcase.h"
#include "progression/achievements/AchievementsOnboarding.h"
#include "progression/achievements/UIAchievementProgress.h"
#include "progression/achievements/UIAchievementTrackerReward.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"

namespace platformtests {
namespace {

using KorrinSDK::BadgeService;
using KorrinSDK::testing::FakeReply;
using BadgeData = KorrinSDK::Data::BadgeData;

// The id doubles as the name and the description stays empty, so tests can compare plain ids. By
// default the badge is neither earned nor claimed. Earned but unclaimed, as in Badge("b", "duel",
// true), is the state a claim starts from.
BadgeData Badge(const std::string& id, const std::string& type, bool earned = false, bool claimed = false) {
    BadgeData badge;
    badge.id = id;
    badge.name = id;
    badge.type = type;
    badge.hasBadge = earned;
    badge.claimed = claimed;
    return badge;
}

// Gives each test a signed-in user, a filled currency list, a spawned player and an empty
// achievement database, plus builders for the screen and the server's badge data.
class AchievementScreenTest : public PlatformTest {
protected:
    // The order matters. The base fixture comes first because the server's tokens are read
    // straight after it, and the currencies are listed before gems is looked up, since payouts and
    // the Gems() balance depend on that currency.
    void SetUp() override {
        PlatformTest::SetUp();
        SignInTokens(server_->AccessToken(), server_->RefreshToken());
        // currentUser has to hold a value before a role can be set through the arrow on the next
        // line.
        KorrinSDK::PlatformAuthManager::currentUser = KorrinSDK::Data::User{};
        KorrinSDK::PlatformAuthManager::currentUser->role = "USER";
        auto* currencyList = engine::GameObject::Create("CurrencyDatabase")->AddComponent<CurrencyDatabase>();
        for (Currency* currency : engine::Resources::LoadAll<Currency>("currencies"))
            currencyList->list.emplace_back(currency);
        gems = CurrencyDatabase::FindById("gems");
        player = SpawnPlayerEntity();
        database = engine::GameObject::Create("AchievementDatabase")->AddComponent<AchievementDatabase>();
        Advance(11);  // past the score and claim spacings that apply at the start of a process
    }
    void TearDown() override {
        Settle();  // nothing this test started answers into the next one
        PlatformTest::TearDown();
    }

    // The platform's side of the badges: the player's badges grouped by type ("badges/me"), one
    // badge event per badge that is not a daily one (its score type and goal), and the daily-streak
    // rewards naming the daily ones.
    struct PlatformBadge {
        BadgeData badge;
        std::string scoreType;  // of its badge event; none for a daily badge
        int goal = 0;           // the event's goal, or the daily reward's day
    };
    // Tests call this again in mid-test to move the platform on, for instance to mark a badge
    // claimed just before claiming it, so that the screen's next fetch sees the new state.
    void SetPlatformBadges(const std::vector<PlatformBadge>& platformBadges) {
        engine::Json groups = engine::Json::array();
        engine::Json events = engine::Json::array();
        engine::Json rewards = engine::Json::array();
        for (const PlatformBadge& entry : platformBadges) {
            const BadgeData& badge = entry.badge;
            engine::Json json{{"id", badge.id},          {"name", badge.name},       {"description", badge.description},
                              {"hasBadge", badge.hasBadge}, {"claimed", badge.claimed}, {"type", badge.type}};
            // Groups are found by type and appended when missing, so they stand in the order in
            // which each type first appears, and badges keep their given order within a group.
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const engine::Json& g) { return g["type"] == badge.type; });
            if (group == groups.end()) {
                groups.push_back({{"type", badge.type}, {"badges", engine::Json::array()}});
                // push_back may reallocate the array and invalidate iterators, so the iterator is
                // taken again from the end instead of reusing the one find_if returned.
                group = groups.end() - 1;
            }
            (*group)["badges"].push_back(json);
            // A badge goes to exactly one side. Badge("week", "daily") with goal 5 becomes the
            // reward "r-week" for day 5 with the badge embedded, while Badge("a", "capture") with
            // "A" and 1 becomes the event "e-a", which names the badge only by id.
            if (badge.type == "daily")
                rewards.push_back({{"id", "r-" + badge.id}, {"day", entry.goal}, {"badge", json}});
            else
                events.push_back({{"id", "e-" + badge.id},
                                  {"parameters", {{"scoreType", entry.scoreType}, {"goal", entry.goal}}},
                                  {"categoryParameters", {{"badgeId", badge.id}}}});
        }
        // The badge list is wrapped in an object under "badgesByType", while events and daily
        // rewards are answered as bare arrays.
        server_->Script("GET", "badges/me", FakeReply{200, engine::Json{{"badgesByType", groups}}.dump()});
        server_->Script("GET", "events", FakeReply{200, events.dump()});
        server_->Script("GET", "dailyStreakRewards", FakeReply{200, rewards.dump()});
    }

    // The screen with one row template and the bar template, woken hidden.
    UIAchievementScreen* MakeScreen() {
        engine::GameObject* object = engine::GameObject::Create("Achievements");
        // The object stays inactive while its fields are filled and is activated as the last step,
        // so code that runs on activation finds every reference in place. A new field has to be
        // wired before that final call.
        object->SetActive(false);
        auto* screen = object->AddComponent<UIAchievementScreen>();
        screen->panel = object;
        screen->listParent = engine::GameObject::Create("List")->transform();
        screen->achievementProgressTxt = Text("Header");
        screen->topBar = engine::GameObject::Create("TopBar");
        screen->signInOverlay = engine::GameObject::Create("SignIn");
        screen->unmaskOverlay = engine::GameObject::Create("Dim");
        screen->unmaskOverlay->SetActive(false);
        screen->rewardScreen = engine::GameObject::Create("Showcase")->AddComponent<UIRewardShowcase>();

        // The row template. Its parts are children of the row object, which lets a test check that
        // a listed row points at its own button and not at the template's.
        engine::GameObject* row = engine::GameObject::Create("Row");
        auto* progress = row->AddComponent<UIAchievementProgress>();
        progress->scaleOut = false;
        progress->sliderProgress = ChildText(row, "Progress");
        progress->slider = ChildOf(row, "Slider")->AddComponent<engine::Slider>();
        progress->claimBtn = ChildOf(row, "Claim")->AddComponent<engine::Button>();
        progress->readyToClaimUI.submitBtn = ChildOf(row, "Ready")->AddComponent<engine::Button>();
        screen->achievementProgressPrefab = progress;

        engine::GameObject* bar = engine::GameObject::Create("Bar");
        // Unlike the row template, the bar template is inactive and stays so; tests look at the
        // screen's trackerRow instead.
        bar->SetActive(false);
        auto* tracker = bar->AddComponent<UIAchievementTrackerReward>();
        tracker->progress = ChildText(bar, "Count");
        // This amount is what the bar test expects in the wallet after the last claim.
        tracker->reward = {gems, 50};
        screen->achivementTracker = tracker;
        object->SetActive(true);
        return screen;
    }
    static engine::GameObject* ChildOf(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    static engine::Text* ChildText(engine::GameObject* parent, const std::string& name) {
        return ChildOf(parent, name)->AddComponent<engine::Text>();
    }
    static engine::Text* Text(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Text>();
    }
    // Runs `action` and pumps until the screen has built its next list.
    std::vector<engine::Ref<UIAchievementProgress>> ListAfter(UIAchievementScreen* screen,
                                                              const std::function<void()>& action) {
        std::vector<engine::Ref<UIAchievementProgress>> rows;
        bool loaded = false;
        // Subscribed before the action runs, so a list built during the action itself isn't
        // missed. The handler writes to this function's locals by reference.
        screen->onAchievementsLoaded.Subscribe(screen, [&](const std::vector<engine::Ref<UIAchievementProgress>>& r) {
            rows = r;
            loaded = true;
        });
        action();
        // A non-void function can't use a fatal assertion, so a timeout records a failure and
        // returns an empty list. Callers that index the rows assert the size first.
        EXPECT_TRUE(PumpUntil([&] { return loaded; }));
        // The handler has to go before the function returns, since rows and loaded die here and a
        // later rebuild would write through dangling references.
        screen->onAchievementsLoaded.UnsubscribeAll(screen);
        return rows;
    }
    std::vector<engine::Ref<UIAchievementProgress>> ShowAndWait(UIAchievementScreen* screen) {
        return ListAfter(screen, [screen] { screen->Show(); });
    }
    template <class T>
    T* AddAchievement(const std::string& badgeName, float gemsPaid = 0) {
        // The badge id serves as both type and badge name. With gemsPaid left at 0 no reward is
        // attached, so redeeming such an achievement has no gems to pay.
        T* achievement = engine::ScriptableObject::CreateInstance<T>();
        achievement->type = badgeName;
        achievement->badgeName = badgeName;
        if (gemsPaid > 0) achievement->onCompleteRewards.push_back({gems, gemsPaid});
        database->list.emplace_back(achievement);
        return achievement;
    }
    // Frames of a quarter second, each followed by taking in every answer it asked for, until `done`
    // holds or `seconds` of game time have passed.
    bool RunFor(double seconds, const std::function<bool()>& done = [] { return false; }) {
        // The time is rounded up to whole frames: 30 seconds gives 120 steps, 0.3 seconds gives 2.
        // The default predicate is never true, so a call without one runs the full time.
        return engine::testing::StepUntil(done, static_cast<int>(std::ceil(seconds / 0.25)), [this] {
            Step(1, 0.25f);
            Settle();
        });
    }
    // Reads the player's own currency stack, so payout checks see what was really credited and not
    // what a reward display shows.
    double Gems() const { return CurrencyReference("gems").GetStackIn(player->currencies.get())->Amount(); }
    // The score types of the score events the platform received, in order.
    std::vector<std::string> SentScores() const { return server_->ReceivedScoreTypes(); }
    // The raw query strings of the score requests, in the order the server lists them, for
    // checking which score types were asked for or left out.
    std::vector<std::string> ScoreQueries() const {
        std::vector<std::string> queries;
        for (const auto& request : server_->Requests())
            if (request.route == "users/scores") queries.push_back(request.query);
        return queries;
    }

    // These three are set in SetUp. MakeScreen and AddAchievement copy the gems pointer into
    // rewards, so they can't be used before it.
    Currency* gems = nullptr;
    PlayerCharacterBase* player = nullptr;
    AchievementDatabase* database = nullptr;
};

TEST_F(AchievementScreenTest, UnclaimedBadgesAreListedOneOfEachTypeInTurn) {
    // Two badges must drop out: "x", whose type is "other", and "done", which is already claimed.
    // The second capture badge is there to force a second round.
    const std::vector<BadgeData> badges{Badge("c1", "capture"), Badge("c2", "capture"), Badge("f", "fishing"),
                                        Badge("d", "daily"),    Badge("ch", "character"), Badge("x", "other"),
                                        Badge("done", "duel", true, true)};
    std::vector<std::string> order;
    for (const BadgeData& badge : UIAchievementScreen::InterleaveUnclaimed(badges)) order.push_back(badge.id);
    // The first round takes one badge per type: ch, c1, f, d. The second has only c2 left. Types
    // follow the screen's own order and not the input's, since "ch" is given fifth and comes out
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"ch", "c1", "f", "d", "c2"}));
    // The space becomes an underscore and the letters become upper case behind the prefix.
    EXPECT_EQ(UIAchievementScreen::TamedScoreType("Fire Fox"), "ANIMAL_TAMED_FIRE_FOX");
}

TEST_F(AchievementScreenTest, RowsShowThePlatformScoreAgainstTheGoal) {
    // Four badges, one per case: already claimed, below the goal, earned, and a score type holding
    // "&" and "=", which would read as a second parameter inside a query string.
    SetPlatformBadges({{Badge("old", "capture", true, true), "OLD", 1},
                       {Badge("catch", "capture"), "FISH_CAUGHT", 10},
                       {Badge("tame", "capture", true), "CAPTURE_ANIMAL", 10},
                       {Badge("bad", "duel"), "WON_DUEL&type=LOGGED_IN", 5}});
    // Both counts lie outside the range of 0 to 10, so the row has to clamp at both ends: -2 shows
    // as "0/10" and 14 as "10/10".
    server_->SetScoreCount("FISH_CAUGHT", -2);
    server_->SetScoreCount("CAPTURE_ANIMAL", 14);
    UIAchievementScreen* screen = MakeScreen();
    const auto rows = ShowAndWait(screen);

    ASSERT_EQ(rows.size(), 3u);
    // The claimed badge has no row but still counts in the header, so three rows go with one
    // claimed out of four.
    EXPECT_EQ(screen->achievementProgressTxt->text(), "1/4");
    EXPECT_EQ(rows[0]->sliderProgress->text(), "0/10") << "capture, duel, then capture again";
    EXPECT_EQ(rows[1]->sliderProgress->text(), "error/5") << "a malformed score type from the server";
    EXPECT_EQ(rows[2]->sliderProgress->text(), "10/10");
    EXPECT_FLOAT_EQ(rows[2]->slider->value(), 1);
    // Each row shows its own look: the earned badge's claim button is the row's, shown.
    ASSERT_TRUE(rows[2]->readyToClaimUI.submitBtn);
    EXPECT_EQ(rows[2]->readyToClaimUI.submitBtn->transform()->parent(), rows[2]->transform());
    EXPECT_TRUE(rows[2]->readyToClaimUI.submitBtn->gameObject()->activeSelf());
    EXPECT_FALSE(rows[0]->readyToClaimUI.submitBtn->gameObject()->activeSelf()) << "not earned: no claim";
    // The row's error text alone would not show that the request was held back, so the recorded
    // queries are searched too.
    for (const std::string& query : ScoreQueries())
        EXPECT_EQ(query.find("WON_DUEL"), std::string::npos) << "never sent: " << query;

    ASSERT_NE(screen->trackerRow.get(), nullptr);
    EXPECT_EQ(screen->trackerRow->transform()->GetSiblingIndex(), 0) << "the bar heads the list";
    // The returned vector and the order on screen differ: the claimable row is last in the vector
    // yet sits directly below the bar.
    EXPECT_EQ(rows[2]->transform()->GetSiblingIndex(), 1) << "a claimable badge comes right after it";
    EXPECT_FALSE(screen->unmaskOverlay->activeSelf()) << "the first row is not claimable: no highlight";
}

// One claimed badge of each of four types. Daily badges count in the header like the others, and
// with no rows left there is no bar either.
TEST_F(AchievementScreenTest, WithEveryBadgeClaimedTheListIsEmptyAndTheHeaderFull) {
    SetPlatformBadges({{Badge("a", "capture", true, true), "A", 1},
                       {Badge("b", "duel", true, true), "B", 1},
                       {Badge("c", "daily", true, true), "", 3},
                       {Badge("d", "fishing", true, true), "D", 1}});
    UIAchievementScreen* screen = MakeScreen();
    EXPECT_TRUE(ShowAndWait(screen).empty());
    EXPECT_EQ(screen->achievementProgressTxt->text(), "4/4");
    EXPECT_EQ(screen->trackerRow.get(), nullptr);
}

TEST_F(AchievementScreenTest, TheDailyRowFollowsTheLongestStreakAndCountsTheCheckIn) {
    SetPlatformBadges({{Badge("week", "daily"), "", 5}});
    // The streak lengths are deliberately unsorted. The longest, 7, is capped at the goal and
    // shows "5/5"; taking the first entry would show "3/5".
    server_->Script("GET", "gameDailyStreaks/glimmora",
                    FakeReply{200, R"([{"id":"a","day":3},{"id":"b","day":7},{"id":"c","day":5}])"});
    auto* checkIn = AddAchievement<DailyCheckInAchievement>("week");
    checkIn->daysToCheckIn = 5;
    const auto rows = ShowAndWait(MakeScreen());

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->sliderProgress->text(), "5/5");
    EXPECT_FLOAT_EQ(rows[0]->slider->value(), 1);
    // The test never checks in by itself. Showing the screen with the fetched streak is what makes
    // the achievement ready.
    EXPECT_TRUE(checkIn->IsReadyToRedeem()) << "the streak completes the check-in achievement";
}

TEST_F(AchievementScreenTest, AnAcceptedClaimRedeemsLocallyAndPaysOnce) {
    // Two earned badges: the first is claimed successfully, the second remains for the claim that
    // comes too soon. Capture is listed before fishing, so rows[0] is the tamer.
    SetPlatformBadges({{Badge("tamer", "capture", true), "TAMED", 3}, {Badge("fisher", "fishing", true), "FISH", 1}});
    server_->Script("POST", "badges/tamer/claim", FakeReply{200, R"({"message":"ok","won":[{"rarity":"gold","count":1}]})"});
    auto* tamer = AddAchievement<CaptureAchievement>("tamer", 20);
    tamer->_targetValue = 3;  // the device counted less than the platform
    UIAchievementScreen* screen = MakeScreen();
    auto rows = ShowAndWait(screen);
    ASSERT_EQ(rows.size(), 2u);
    auto* showcase = screen->rewardScreen.get();
    EXPECT_TRUE(screen->unmaskOverlay->activeSelf()) << "the first row is claimable: the highlight shows";
    // The canvas sits on the claim button itself, and its sorting order lifts the button alone
    // over the dimming overlay.
    auto* lifted = rows[0]->claimBtn->GetComponent<engine::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->sortingOrder(), 30) << "the claim button is drawn above the dimming";

    // A separate reference is kept because rows is overwritten by the rebuilt list while the claim
    // is still using this row.
    engine::Ref<UIAchievementProgress> first = rows[0];
    const auto claimed = first->achievement;  // the row itself may go with the list rebuilt below
    // Scripted before the claim, because the redemption refetches the badges. With the old reply
    // the tamer would be listed again as unclaimed.
    SetPlatformBadges({{Badge("tamer", "capture", true, true), "TAMED", 3}, {Badge("fisher", "fishing", true), "FISH", 1}});
    // The redemption shows the screen again, which lists what is left.
    rows = ListAfter(screen, [&] { Await(first->OnClaimAchievement()); });
    EXPECT_TRUE(tamer->IsRedeemed());
    // The won gold card, merged into the batch as its shard, comes up first; the gems on the tap.
    EXPECT_EQ(CurrencyReference("GoldShard").GetStackIn(player->currencies.get())->Amount(), 1);
    // The achievement counts as redeemed at this point, but its 20 gems are not in the wallet
    // until the first reward has been tapped away.
    EXPECT_EQ(Gems(), 0);
    // A full press and release, followed by a frame in which the input is handled.
    engine::InputInjector::PointerDown({5, 5});
    engine::InputInjector::PointerUp({5, 5});
    Step();
    EXPECT_EQ(Gems(), 20);
    EXPECT_FALSE(screen->unmaskOverlay->activeSelf());
    EXPECT_TRUE(showcase->IsWaiting()) << "the paid reward is on show";

    // Redeems again directly with the saved claim data, bypassing the screen, so it is the
    // achievement's own redeemed state that must stop a second payout.
    tamer->RedeemClaimed(claimed, {});
    EXPECT_EQ(Gems(), 20) << "a redeemed achievement pays once";

    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]);
    EXPECT_FALSE(screen->unmaskOverlay->activeSelf()) << "the highlight shows once";
    // The refusal happens on the device: the server's count of claim requests for this badge stays
    // at 0, and the button stays usable for a later try.
    Await(rows[0]->OnClaimAchievement());  // within 5 seconds of the accepted claim
    EXPECT_TRUE(rows[0]->claimBtn->interactable()) << "a refused claim leaves the row claimable";
    EXPECT_EQ(server_->CountOf("POST", "badges/fisher/claim"), 0u);
}

TEST_F(AchievementScreenTest, TheBarPaysOnceWhenTheLastBadgeIsClaimed) {
    // One badge is claimed and the other only earned, so showing the list must not pay the bar
    // yet.
    SetPlatformBadges({{Badge("a", "capture", true, true), "A", 1}, {Badge("b", "duel", true), "B", 1}});
    UIAchievementScreen* screen = MakeScreen();
    auto rows = ShowAndWait(screen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Gems(), 0);

    SetPlatformBadges({{Badge("a", "capture", true, true), "A", 1}, {Badge("b", "duel", true, true), "B", 1}});
    Await(rows[0]->OnClaimAchievement());
    // Polled instead of checked at once, since the payment depends on another fetch of the badges
    // and may come after the claim has finished.
    EXPECT_TRUE(PumpUntil([&] { return Gems() == 50; })) << "the bar sees the claim in fresh badge data";
    EXPECT_TRUE(SecurePrefs::GetBool(UIAchievementTrackerReward::kPaidKey, false));

    // Calls the payout directly with both badges claimed. The stored paid flag is already set, so
    // the balance stays at 50 and does not reach 100.
    UIAchievementTrackerReward::PayWhenAllClaimed(
        {gems, 50}, {{Badge("a", "capture", true, true), Badge("b", "duel", true, true)}, {}, {}});
    EXPECT_EQ(Gems(), 50) << "paid once per device";
}

// Sets up a device that knows more than the platform and checks that only the difference is sent.
TEST_F(AchievementScreenTest, TheFirstListBackfillsTamedCaptureAndDuelScores) {
    std::vector<Animal*> creatures;
    for (const char* id : {"Fire Fox", "Owl", "Bear", "Wild"}) {
        Animal* creature = engine::ScriptableObject::CreateInstance<Animal>();
        creature->type = id;
        creatures.push_back(creature);
    }
    creatures[1]->unlockRarity = Animal::UnlockRarity::RARE;
    // Only the first three creatures are marked as tamed. "Wild" is in the squad list but must not
    // produce a score.
    for (int i = 0; i < 3; ++i) SecurePrefs::SetInt(Animal::TamedKey(creatures[i]->type), 1);
    engine::GameObject* host = engine::GameObject::Create("SquadManager");
    // The host is never activated, so the manager is published through its static instance by hand
    // further down, after its list is filled.
    host->SetActive(false);
    auto* squad = host->AddComponent<SquadManager>();
    for (Animal* creature : creatures) squad->list.emplace_back(creature);
    SquadManager::instance = squad;
    // The platform already has Fire Fox and Owl, which leaves Bear to send. It has one capture
    // against three tamed creatures, which leaves 3 - 1 = 2 CAPTURE_ANIMAL events.
    server_->SetScoreCount("ANIMAL_TAMED_FIRE_FOX", 1);
    server_->SetScoreCount("ANIMAL_TAMED_OWL", 1);
    server_->SetScoreCount("CAPTURE_ANIMAL", 1);
    SetPlatformBadges({{Badge("a", "capture"), "A", 1}});

    ShowAndWait(MakeScreen());
    // Scores go out spaced in time, so up to 120 seconds of game time, or 480 frames, are allowed.
    // The wait ends as soon as five have arrived.
    EXPECT_TRUE(RunFor(120, [&] { return SentScores().size() >= 5; }));
    EXPECT_EQ(SentScores(), (std::vector<std::string>{"LOGGED_IN", "ANIMAL_TAMED_BEAR", "CAPTURE_ANIMAL",
                                                      "CAPTURE_ANIMAL", "WON_DUEL"}));
    // Fire Fox sends nothing, so its query is the evidence that the platform's count was looked up
    // before the score was skipped.
    const auto queries = ScoreQueries();
    EXPECT_NE(std::find(queries.begin(), queries.end(), "type=ANIMAL_TAMED_FIRE_FOX"), queries.end());
    EXPECT_TRUE(UIAchievementScreen::progressBackfilled);

    // A second, new screen sends nothing more, because the backfilled flag is static and shared by
    // all screens. The extra 30 seconds give late scores time to show up.
    ShowAndWait(MakeScreen());
    RunFor(30);
    EXPECT_EQ(SentScores().size(), 5u) << "once per run";
}

TEST_F(AchievementScreenTest, TheAchievementsButtonIsRevealedOnceWithAHighlightWhenABadgeWaits) {
    engine::GameObject* host = engine::GameObject::Create("Onboarding");
    auto* onboarding = host->AddComponent<AchievementsOnboarding>();
    onboarding->btn = host->AddComponent<engine::CanvasGroup>();
    onboarding->onboardingOverlay = engine::GameObject::Create("Highlight");
    onboarding->onboardingOverlay->SetActive(false);
    // One frame lets the component start, after which the button is fully transparent.
    Step();
    EXPECT_FLOAT_EQ(onboarding->btn->alpha(), 0);

    // The first call reveals the button whether or not a badge waits. The highlight needs an
    // earned, unclaimed badge, and none has been scripted yet.
    Await(AchievementsOnboarding::TryStartOnboarding());
    EXPECT_FLOAT_EQ(onboarding->btn->alpha(), 1);
    EXPECT_FALSE(onboarding->onboardingOverlay->activeSelf()) << "no earned badge waits";

    // A badge now waits, so the highlight staying off shows that the first call used up the only
    // chance to start.
    SetPlatformBadges({{Badge("a", "capture", true), "A", 1}});
    Await(AchievementsOnboarding::TryStartOnboarding());
    EXPECT_FALSE(onboarding->onboardingOverlay->activeSelf()) << "the second close does nothing";

    // Raised without an achievement object; the event alone is enough to mark the onboarding as
    // done.
    Achievement::onRedeemAchievement.Raise(nullptr, Badge("a", "capture"), {});
    EXPECT_TRUE(AchievementsOnboarding::IsDone());
    // Switched on by hand so that the second event would have something to hide. It staying on
    // shows that redemptions no longer touch the overlay.
    onboarding->onboardingOverlay->SetActive(true);
    Achievement::onRedeemAchievement.Raise(nullptr, Badge("a", "capture"), {});
    EXPECT_TRUE(onboarding->onboardingOverlay->activeSelf()) << "once over, redemptions leave it alone";
}

}  // namespace
}  // namespace platformtests
