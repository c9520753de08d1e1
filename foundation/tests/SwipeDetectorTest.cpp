/*
 * Checks the two swipe detectors through the shared fixture, which makes them, steps the pointer
 * input and collects the raised values. The scaled detector reports progress from -1 to 1 during
 * the move, while the simple one reports a single raw fraction of the screen. Both stop tracking
 * when the swipe completes or the pointer is released.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SwipeAndDragFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/tests/UIFixture.h"
#include "foundation/input/SwipeDetector.h"

namespace {

using engine::Rect;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

TEST_F(SwipeAndDragTest, ProgressRisesWithTheMoveAndOnePressCompletesOneSwipe) {
    auto* detector = Make<SwipeDetector>();
    Press({100, 100});
    MoveTo({125, 100});  // 25 of 1000 pixels: half the threshold
    MoveTo({160, 100});  // past it
    MoveTo({100, 100});  // back: the swipe is over
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(0.5f), FloatEq(1)));
    EXPECT_FALSE(detector->isTracking);
    Release({100, 100});
    // Cleared so that the second press is judged on its own values, again starting with 0.
    raised.clear();
    Press({500, 100});
    MoveTo({400, 100});
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(-1))) << "the next press swipes again";
}

TEST_F(SwipeAndDragTest, VerticalSwipesMeasureAgainstTheScreenHeight) {
    Make<SwipeDetector>(SwipeType::VERTICAL);
    Press({100, 100});
    // 10 / 500 is 0.02 of the height, and 0.02 / 0.05 gives 0.4.
    MoveTo({900, 110});  // sideways moves do not count; 10 of 500 pixels up
    EXPECT_THAT(raised, ElementsAre(FloatEq(0), FloatEq(0.4f)));
}

TEST_F(SwipeAndDragTest, SimpleDetectorReportsTheRawDistanceOnceAtTheThreshold) {
    Make<SimpleSwipeDetector>();
    Press({500, 100});
    MoveTo({490, 100});
    MoveTo({440, 100});
    MoveTo({300, 100});
    EXPECT_THAT(raised, ElementsAre(FloatEq(-0.06f)));
}

TEST_F(SwipeAndDragTest, ReleasingEndsTheSwipeBeforeItCompletes) {
    auto* detector = Make<SimpleSwipeDetector>();
    Press({500, 100});
    Release({510, 100});
    EXPECT_FALSE(detector->isTracking);
    // 400 pixels from the press, far past the threshold, yet without effect once tracking has
    // ended.
    MoveTo({900, 100});
    EXPECT_THAT(raised, IsEmpty());
}

TEST_F(SwipeAndDragTest, APressThatStartsOnTheUIIsNoSwipe) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    MakeButton("Play", canvas, Rect(0, 0, 200, 200));
    Make<SwipeDetector>();
    Press({100, 100});
    MoveTo({300, 100});
    EXPECT_THAT(raised, IsEmpty());
    Release({300, 300});
    Press({300, 300});  // off the button
    EXPECT_THAT(raised, ElementsAre(FloatEq(0)));
}

}  // namespace
