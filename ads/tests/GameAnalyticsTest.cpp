/*
 * Checks what the game's analytics calls leave in the logger's static record of sent events and,
 * for counted events, in the counters kept in SecurePrefs. A test makes a call, looks up the
 * newest entry of a name and reads one parameter from it as text. The player platform's copy of an
 * event lands in the same record but later, so those checks pump until it appears. The last test
 * drives the logger directly and empties the record before and after itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "EngineFixture.h"
#include "ads/analytics/AnalyticsLogger.h"
#include "ads/analytics/GameAnalytics.h"
#include "foundation/save/SecurePrefs.h"

namespace {

class GameAnalyticsTest : public engine::testing::EngineFixture {
protected:
    // Searches from the newest entry back, so a name sent twice gives its latest event, and a name
    // never sent gives null. The pointer leads into the record itself: use it before more events
    // are logged, since old entries get dropped.
    static const AnalyticsLogger::SentEvent* Last(const std::string& name) {
        for (auto it = AnalyticsLogger::sentEvents.rbegin(); it != AnalyticsLogger::sentEvents.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    static std::string Parameter(const AnalyticsLogger::SentEvent* event, const std::string& key) {
        if (!event || !event->parameters || !event->parameters->contains(key)) return "<none>";
        return std::get<std::string>(event->parameters->at(key));
    }
    // The player platform's copy arrives through its analytics handler, after its request.
    static bool PlatformGot(const std::string& name) {
        return PumpUntil([&] { return Last(name) != nullptr; });
    }
};

TEST_F(GameAnalyticsTest, CountedEventsCarryTheCountAfterTheirIncrementAndReachThePlatform) {
    // Starting from 3 tells the two sides of the increment apart: the event must carry 4, the
    // value stored afterwards, and not 3.
    SecurePrefs::SetInt("animals_tamed", 3);
    GameAnalytics::LogEnemyTamed("Fire Fox");
    EXPECT_EQ(SecurePrefs::GetInt("animals_tamed", 0), 4);
    EXPECT_EQ(Parameter(Last("enemy_tamed"), "total"), "4");
    EXPECT_EQ(Parameter(Last("enemy_tamed"), "enemy"), "fire_fox");
    EXPECT_TRUE(PlatformGot("ANIMAL_TAMED_FIRE_FOX"));
    EXPECT_EQ(Parameter(Last("ANIMAL_TAMED_FIRE_FOX"), "enemy"), "fire_fox");

    // For badges and islands the count is part of the event's name, so the first badge gives
    // on_claimed_badge_1 and the second island islands_unlocked_2.
    GameAnalytics::LogBadgeClaimed("gold_medal");
    EXPECT_EQ(SecurePrefs::GetInt("badges_claimed", 0), 1);
    EXPECT_EQ(Parameter(Last("on_claimed_badge_1"), "badge"), "gold_medal");
    EXPECT_TRUE(PlatformGot("BADGE_CLAIMED_GOLD_MEDAL"));

    GameAnalytics::LogIslandUnlocked(IslandScene::DarkBlueLand);
    GameAnalytics::LogIslandUnlocked(IslandScene::SandLand);
    EXPECT_EQ(Parameter(Last("islands_unlocked_1"), "island"), "darkblueland");
    EXPECT_EQ(Parameter(Last("islands_unlocked_2"), "island"), "sandland");
    EXPECT_TRUE(PlatformGot("ISLAND_UNLOCKED_2"));

    // The name stays the same for both defeats, so the lookup must find the second event, with a
    // total of 2.
    GameAnalytics::LogEnemyDefeated("Rock Crab");
    GameAnalytics::LogEnemyDefeated("Rock Crab");
    EXPECT_EQ(SecurePrefs::GetInt("enemies_defeated", 0), 2);
    EXPECT_EQ(Parameter(Last("enemies_defeated"), "total"), "2");
    EXPECT_EQ(Parameter(Last("enemies_defeated"), "enemy"), "rock_crab");
}

TEST_F(GameAnalyticsTest, PlainEventsNormaliseTheirNamesAndTheHatShopViewHasNoParameters) {
    struct Case {
        void (*log)(const std::string&);
        const char* event;
        const char* key;
    };
    for (const Case c : {Case{GameAnalytics::LogIslandVisited, "island_visited", "island"},
                         Case{GameAnalytics::LogAssignedToSquad, "assigned_squad", "animal"},
                         Case{GameAnalytics::LogUnassignedFromSquad, "unassigned_squad", "animal"},
                         Case{GameAnalytics::LogSquadMemberDied, "squad_member_died", "animal"},
                         Case{GameAnalytics::LogStartEnemyTame, "start_enemy_tame", "enemy"},
                         Case{GameAnalytics::LogBoughtHat, "bought_hat", "hat"}}) {
        c.log("Big Top Hat");
        EXPECT_EQ(Parameter(Last(c.event), c.key), "big_top_hat") << c.event;
    }
    GameAnalytics::LogViewedHatShop();
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(Last("viewed_hat_shop"), nullptr);
    EXPECT_FALSE(Last("viewed_hat_shop")->parameters.has_value());
}

TEST_F(GameAnalyticsTest, TheRunsRecordKeepsTheLatestEventsOnlySoALongRunStaysBounded) {
    AnalyticsLogger::sentEvents.clear();
    for (std::size_t i = 0; i < 3 * AnalyticsLogger::kKeptEvents; ++i)
        AnalyticsLogger::LogEvent("tick_" + std::to_string(i), std::nullopt);
    ASSERT_LE(AnalyticsLogger::sentEvents.size(), AnalyticsLogger::kKeptEvents);
    // Trimming may drop entries in batches, but more than half of the limit must survive it.
    EXPECT_GT(AnalyticsLogger::sentEvents.size(), AnalyticsLogger::kKeptEvents / 2);
    EXPECT_EQ(AnalyticsLogger::sentEvents.back().name, "tick_" + std::to_string(3 * AnalyticsLogger::kKeptEvents - 1));
    AnalyticsLogger::sentEvents.clear();
}

}  // namespace
