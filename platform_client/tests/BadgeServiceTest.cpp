/*
 * Checks how BadgeService builds its badge list from three replies, when it sends no request at
 * all, and how it spaces claims. The fixture signs a user in and scripts the player's badges, the
 * events and the daily rewards with overlapping ids, so each join rule has an entry that shows it.
 * Tests replace single replies, move the clock with Advance and then look at both the result and
 * the requests the fake server received.
 */
#include "platform_client/badges/BadgeService.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "world/game/GameManager.h"

namespace platformtests {
namespace {

using KorrinSDK::BadgeService;
using KorrinSDK::testing::FakeReply;

class BadgeServiceTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
        // Here b3 is named by no event and no reward, b4 by both, and b2 by a reward alone.
        server_->Script("GET", "badges/me", FakeReply{200, R"({"total":5,"badgesByType":[
            {"type":"capture","badges":[{"id":"b1","hasBadge":true},{"id":"b3"}]},
            {"type":"duel","badges":[{"id":"b4"},{"id":"b2","claimed":true}]}]})"});
        // Two events share b1, one names a badge the player's list does not hold, and e5 names
        // none.
        server_->Script("GET", "events", FakeReply{200, R"([
            {"id":"e1","categoryParameters":{"badgeId":"b1"}},
            {"id":"e2","categoryParameters":{"badgeId":"b1"}},
            {"id":"e3","categoryParameters":{"badgeId":"missing"}},
            {"id":"e4","categoryParameters":{"badgeId":"b4"}},
            {"id":"e5"}])"});
        server_->Script("GET", "dailyStreakRewards", FakeReply{200, R"([
            {"id":"r1","day":7,"badge":{"id":"b2"}},{"id":"r2","day":14,"badge":{"id":"b4"}},{"id":"r3","day":21}])"});
    }
    static std::vector<std::pair<std::string, std::string>> IdsAndTypes(const std::vector<KorrinSDK::Data::BadgeData>& badges) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& badge : badges) out.emplace_back(badge.id, badge.type);
        return out;
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(BadgeServiceTest, TheBadgesOfThisGameAreJoinedFromEventsThePlayersBadgesAndDailyRewards) {
    auto result = Await(BadgeService::GetBadgeData());
    // The events put b1 and b4 in the list. The rewards then add b2 and turn the type of b4 from
    // "duel" to "daily" without moving it, which is why b4 stands before b2.
    EXPECT_EQ(IdsAndTypes(result.badges), (Pairs{{"b1", "capture"}, {"b4", "daily"}, {"b2", "daily"}}))
        << "named twice, listed once; an unnamed badge of the player is left out";
    EXPECT_TRUE(result.badges[0].hasBadge);
    EXPECT_EQ(result.badgeEvents.size(), 5u) << "every event, its badge found or not";
    EXPECT_EQ(result.dailyStreakRewards.size(), 3u);
    EXPECT_EQ(IdsAndTypes(BadgeService::badges.list), IdsAndTypes(result.badges));
    EXPECT_EQ(BadgeService::badgeEvents.list.size(), 5u);

    // Lists carried over from the first call would show 10 events here.
    auto again = Await(BadgeService::GetBadgeData());
    EXPECT_EQ(again.badgeEvents.size(), 5u) << "a new call starts from empty lists";
    EXPECT_EQ(again.badges.size(), 3u);
}

TEST_F(BadgeServiceTest, WithoutThePlayersBadgesOnlyTheEventsRemain) {
    server_->Script("GET", "badges/me", FakeReply{404, R"({"message":"Not found"})"});
    auto result = Await(BadgeService::GetBadgeData());
    EXPECT_TRUE(result.badges.empty());
    EXPECT_EQ(result.badgeEvents.size(), 5u);

    KorrinSDK::PlatformAuthManager::currentUser.reset();  // signed out: only the open events call goes out
    // Outlasts the thirty seconds a fetched reply may be kept; a kept events reply would make the
    // request count below 0 instead of 1.
    Advance(31);
    server_->ClearRequests();
    result = Await(BadgeService::GetBadgeData());
    EXPECT_TRUE(result.badges.empty());
    EXPECT_EQ(result.badgeEvents.size(), 5u);
    EXPECT_EQ(server_->Requests().size(), 1u);
}

TEST_F(BadgeServiceTest, NothingIsAskedWhileThePlatformLoginIsHiddenOrTheGameIsUnderReview) {
    // The first pass (0) shows the login and sets review mode, the second (1) hides the login and
    // clears review mode, so each condition is tested by itself. The user is signed in both times,
    // so a missing sign-in cannot be the cause.
    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden ? "login hidden" : "review mode");
        KorrinSDK::KorrinSettings::showKorrinLogin = !hidden;
        GameManager::reviewMode = !hidden;
        auto result = Await(BadgeService::GetBadgeData());
        EXPECT_TRUE(result.badges.empty());
        EXPECT_TRUE(result.badgeEvents.empty());
        EXPECT_TRUE(result.dailyStreakRewards.empty());
        EXPECT_TRUE(server_->Requests().empty());
    }
    GameManager::reviewMode = false;
}

TEST_F(BadgeServiceTest, AClaimWithinFiveSecondsOfTheLastSuccessIsRefusedLocally) {
    KorrinSDK::Data::BadgeData badge;
    badge.id = "b 1";
    Advance(1);
    // A local refusal carries 404, while the scripted server failure further down carries 500; the
    // code tells the two apart.
    EXPECT_EQ(Await(BadgeService::ClaimBadge(badge)).code, 404) << "the first seconds of a process count too";
    EXPECT_TRUE(server_->Requests().empty());
    Advance(5);

    server_->Script("POST", "badges/b 1/claim", FakeReply{200, R"({"message":"ok","won":[{"id":"c1","rarity":"gold"}]})"});
    auto first = Await(BadgeService::ClaimBadge(badge));
    ASSERT_TRUE(first.success);
    ASSERT_EQ(first.record->won.size(), 1u);
    EXPECT_EQ(first.record->won[0].rarity, "gold");
    EXPECT_EQ(server_->Requests().back().body, "{}");

    // Three seconds after the success is still inside the wait. The 2.5 added later make 5.5, and
    // the claim goes out again.
    Advance(3);
    auto second = Await(BadgeService::ClaimBadge(badge));
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.code, 404);
    EXPECT_EQ(server_->CountOf("POST", "badges/b 1/claim"), 1u);

    Advance(2.5);
    server_->Script("POST", "badges/b 1/claim", FakeReply{500, R"({"message":"down"})"});
    EXPECT_EQ(Await(BadgeService::ClaimBadge(badge)).code, 500);
    EXPECT_EQ(Await(BadgeService::ClaimBadge(badge)).code, 500) << "a failed claim starts no wait";
    // One success and two failures reached the server. The refused claim between them did not.
    EXPECT_EQ(server_->CountOf("POST", "badges/b 1/claim"), 3u);

    badge.id = "../users/me";
    // An id with slashes does not fit into the claim's path as one segment. It fails before
    // sending, so the total stays at 3, whereas the space in "b 1" is accepted.
    EXPECT_FALSE(Await(BadgeService::ClaimBadge(badge)).success);
    EXPECT_EQ(server_->Requests().size(), 3u);
}

}  // namespace
}  // namespace platformtests
