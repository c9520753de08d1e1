/*
 * Checks that times are written as minutes and seconds, without an hours part and without rounding
 * up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/TimeText.h"

namespace {

TEST(TimeTextTest, ShowsWholeMinutesAndTwoDigitSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // 3725 is 62 × 60 + 5, so minutes run past 59; -1 keeps its sign in the seconds.
    for (const Case c : {Case{0, "0:00"}, Case{59, "0:59"}, Case{245, "4:05"}, Case{600, "10:00"},
                         Case{3725, "62:05"}, Case{-1, "0:-01"}})
        EXPECT_EQ(TimeText::MinutesSeconds(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(TimeText::MinutesSeconds(65.4), "1:05");
    // The fraction is cut off: rounding would give 1:00.
    EXPECT_EQ(TimeText::MinutesSeconds(59.99), "0:59");
}

}  // namespace
