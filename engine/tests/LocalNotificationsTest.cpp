/*
 * Takes the static notification queue through scheduling, replacement, delivery and cancellation,
 * moving a controlled clock forward instead of waiting. The single test is one sequence, and later
 * checks depend on the pending list and records left by earlier steps, so statement order matters.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "WallClockScope.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HapticPatterns.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

TEST(LocalNotifications, ScheduleReplacesByIdAndDeliveryFollowsTheWallClock) {
    WallClockScope clock(1'700'000'000'000);
    LocalNotifications::Reset();
    const DateTime now = DateTime::UtcNow();
    EXPECT_TRUE(LocalNotifications::Schedule({"piggy", "Piggy bank reset", "old", now.AddHours(5)}));
    EXPECT_TRUE(LocalNotifications::Schedule({"daily", "Daily", "come back", now.AddHours(1)}));
    EXPECT_TRUE(LocalNotifications::Schedule({"piggy", "Piggy bank reset", "new", now.AddHours(3)}));

    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, "daily") << "soonest first";
    EXPECT_EQ(pending[1].text, "new");
    // Records keep call order: the two first-time schedules take indexes 0 and 1, so the reuse of
    // the "piggy" id lands at index 2.
    EXPECT_EQ(LocalNotifications::records()[2].action, LocalNotifications::Action::Replaced);

    // Two hours passes the one-hour "daily" entry but not the three-hour time that replaced the
    // first "piggy" entry.
    WallClock::Advance(2 * 3600.0);
    pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, "piggy");
    EXPECT_EQ(LocalNotifications::records().back().action, LocalNotifications::Action::Delivered);

    EXPECT_FALSE(LocalNotifications::Cancel("daily")) << "already delivered";
    EXPECT_TRUE(LocalNotifications::Cancel("piggy"));
    EXPECT_TRUE(LocalNotifications::Pending().empty());

    // The capture has to exist before the rejected call, or its error would go unseen.
    LogCapture logs;
    EXPECT_FALSE(LocalNotifications::Schedule({"", "No id", "", now}));
    EXPECT_TRUE(logs.Contains(LogType::Error, "needs an id"));
    LocalNotifications::Schedule({"a", "A", "", now.AddDays(1)});
    LocalNotifications::Schedule({"b", "B", "", now.AddDays(2)});
    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    LocalNotifications::Reset();
}

}  // namespace
}  // namespace engine::testing
