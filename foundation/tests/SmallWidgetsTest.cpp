// Small widgets: the countdown's text and end, the marker's distance text and its template copies,
// the segment layout and completion, one swipe per press, and the slider's bonus and bounce.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SteppedEngineFixture.h"
#include "characters/tests/EntitySpawn.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/ui/SmallWidgets.h"

namespace {

using engine::GameObject;

class SmallWidgetsTest : public SteppedEngineFixture {};

TEST_F(SmallWidgetsTest, TheCountdownShowsTheSecondsLeftAndHidesAtTheEnd) {
    GameObject* object = GameObject::Create("Timer");
    // Kept inactive while it is put together, so that the text is assigned before activation wakes
    // the timer.
    object->SetActive(false);
    auto* timer = object->AddComponent<TimerText>();
    timer->timer = object->AddComponent<engine::Text>();
    object->SetActive(true);
    EXPECT_FALSE(object->activeSelf()) << "hidden when it wakes";

    bool done = false;
    timer->StartCountdown(5, [&done] { done = true; });
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(timer->timer->text(), ":05");
    // 16 frames of 0.25 s take 4 of the 5 seconds and leave :01.
    Step(16, kFrame);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->timer->text(), ":01");
    // Two more seconds run past the end at 5, so the callback has fired, the text stands at :00
    // and the object is hidden again.
    Step(8, kFrame);
    EXPECT_TRUE(done);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->timer->text(), ":00");
    EXPECT_FALSE(object->activeSelf());

    // The countdown can be started again on the hidden object. 28 frames are 7 s, and 15 - 7
    // leaves 8; the end is not reached, so the null callback is not put to use.
    timer->StartCountdown(15, nullptr);
    Step(28, kFrame);
    EXPECT_EQ(timer->timer->text(), ":8") << "no leading zero for a countdown of 10 s or more";
}

TEST_F(SmallWidgetsTest, DistancesRoundHalfToEvenAndMarkersAreShownCopiesOfTheTemplate) {
    struct Case {
        float metres;
        const char* text;
    };
    // 2.5 goes to the even 2 and 3.5 to the even 4; rounding halves up would give 3m for the
    // first.
    for (const Case& c : {Case{2.5f, "2m"}, Case{3.5f, "4m"}, Case{0.2f, "0m"}, Case{12.7f, "13m"}})
        EXPECT_EQ(DistanceMarker::DistanceText(c.metres), c.text);

    GameObject* host = GameObject::Create("Markers");
    host->SetActive(false);
    auto* manager = host->AddComponent<MarkerManager>();
    GameObject* prefab = GameObject::Create("Marker");
    prefab->transform()->SetParent(host->transform(), false);
    manager->prefabMarker = prefab->AddComponent<DistanceMarker>();
    manager->prefabMarker->message = prefab->AddComponent<engine::Text>();
    host->SetActive(true);
    EXPECT_FALSE(prefab->activeSelf());
    GameObject* goal = GameObject::Create("Goal");
    DistanceMarker* marker = manager->AddMarker(goal->transform(), "Gate", nullptr, std::nullopt);
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker, manager->prefabMarker.get());
    // The template was hidden when the manager woke, so a copy has to be switched on before it
    // shows.
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->target.get(), goal->transform());
    EXPECT_EQ(marker->message->text(), "Gate");
}

TEST_F(SmallWidgetsTest, AMarkerKeepsToTheScreenMarginsAndShowsItsBaseIconWhilePinned) {
    // Fixes the screen size, because the edge position checked below is counted from a width of
    // 800.
    engine::Screen::SetResolution(800, 600);
    GameObject* eye = GameObject::Create("Camera");
    eye->set_tag("MainCamera");
    eye->transform()->set_position({0, 2, -10});
    eye->AddComponent<engine::Camera>();
    SpawnPlayerEntity();
    GameObject* goal = GameObject::Create("Goal");
    GameObject* object = GameObject::Create("Marker");
    object->SetActive(false);
    auto* marker = object->AddComponent<DistanceMarker>();
    marker->baseIcon = GameObject::Create("BaseIcon");
    marker->distanceMessage = GameObject::Create("Far");
    marker->distance = object->AddComponent<engine::Text>();
    marker->target = goal->transform();
    object->SetActive(true);

    goal->transform()->set_position({0, 0, 5});
    Step(1, kFrame);
    EXPECT_FALSE(marker->baseIcon->activeSelf()) << "in view";
    EXPECT_FALSE(marker->distanceMessage->activeSelf());
    // The camera is about 15 units from the goal, so the 5 is not measured from there; it fits a
    // player at the origin.
    EXPECT_EQ(marker->distance->text(), "5m");

    goal->transform()->set_position({500, 0, 5});
    Step(1, kFrame);
    EXPECT_TRUE(marker->baseIcon->activeSelf()) << "pinned to the right edge";
    // A pinned marker stays 32 pixels inside the edge: 800 - 32 = 768.
    EXPECT_FLOAT_EQ(object->transform()->position().x, 800 - 32);
    EXPECT_TRUE(marker->distanceMessage->activeSelf());
}

TEST_F(SmallWidgetsTest, SegmentsAlternateWithSpacersAndTheFirstOnesShowCompleted) {
    GameObject* bar = GameObject::Create("Bar");
    bar->SetActive(false);
    auto* progress = bar->AddComponent<ProgressSegments>();
    progress->segmentNode = GameObject::Create("Segment");
    progress->segmentNode->transform()->SetParent(bar->transform(), false);
    GameObject::Create("Completed")->transform()->SetParent(progress->segmentNode->transform(), false);
    progress->segmentSpacer = GameObject::Create("Spacer");
    progress->segmentSpacer->transform()->SetParent(bar->transform(), false);
    bar->SetActive(true);

    progress->SetSegmentCount(3);
    std::vector<std::string> layout;
    for (int i = 0; i < bar->transform()->childCount(); ++i) {
        GameObject* child = bar->transform()->GetChild(i)->gameObject();
        // The two templates are children of the bar too but are inactive, so they are left out.
        // Six letters are enough to tell the kinds apart and ignore any suffix a copy's name has.
        if (child->activeSelf()) layout.push_back(child->name().substr(0, 6));
    }
    EXPECT_EQ(layout, (std::vector<std::string>{"Segmen", "Spacer", "Segmen", "Spacer", "Segmen"}));
    progress->SetCompleted(2);
    std::vector<bool> completed;
    for (const auto& segment : progress->segments)
        completed.push_back(segment->transform()->Find("Completed")->gameObject()->activeSelf());
    EXPECT_EQ(completed, (std::vector<bool>{true, true, false}));

    // Zero is raised to one segment, which needs no spacer, so spawned holds a single object. The
    // step gives the old copies time to be destroyed.
    progress->SetSegmentCount(0);
    Step(1, kFrame);
    EXPECT_EQ(progress->segments.size(), 1u) << "at least one segment";
    EXPECT_EQ(progress->spawned.size(), 1u);
}

TEST_F(SmallWidgetsTest, AFingerMovingLeftRaisesSwipeRightOncePerPress) {
    auto* swipe = GameObject::Create("Swipe")->AddComponent<HorizontalSwipeDetector>();
    int left = 0, right = 0;
    swipe->onSwipeLeft.AddListener([&left] { ++left; });
    swipe->onSwipeRight.AddListener([&right] { ++right; });
    // Swipe lengths are measured against the screen height even though the swipe is horizontal.
    const float h = static_cast<float>(engine::Screen::height());
    engine::PointerEventData event;
    event.position = {500, 100};
    swipe->OnPointerDown(event);
    event.position = {500 - 0.04f * h, 100};
    swipe->OnDrag(event);
    EXPECT_EQ(right, 0) << "below the 5 % threshold";
    event.position = {500 - 0.06f * h, 100};
    // 6 % is past the threshold and raises the event; the drag on to 20 % belongs to the same
    // press and adds nothing.
    swipe->OnDrag(event);
    event.position = {500 - 0.2f * h, 100};
    swipe->OnDrag(event);
    EXPECT_EQ(right, 1);
    swipe->OnPointerUp(event);
    event.position = {500, 100};
    // A new press sets a new starting point and allows another swipe; moving right raises
    // onSwipeLeft.
    swipe->OnPointerDown(event);
    event.position = {500 + 0.06f * h, 100};
    swipe->OnDrag(event);
    EXPECT_EQ(left, 1);
}

TEST_F(SmallWidgetsTest, TheSliderBouncesBetweenItsEndsAndScalesTheBonus) {
    auto* slider = GameObject::Create("Slider")->AddComponent<BonusSlider>();
    slider->Position = 0.5f;
    EXPECT_FLOAT_EQ(slider->GetCurrentBonus(), 2.5f);
    Step(2, kFrame);  // 0.5 + 0.375 + 0.375 reaches the top
    // The sum of 1.25 is cut to 1, not reflected to 0.75.
    EXPECT_FLOAT_EQ(slider->Position, 1);
    Step(2, kFrame);
    // From 1, two frames of 0.375 downwards give 0.625 and then 0.25.
    EXPECT_FLOAT_EQ(slider->Position, 0.25f) << "on its way down";
    slider->isAnimating = false;
    Step(2, kFrame);
    EXPECT_FLOAT_EQ(slider->Position, 0.25f);
}

}  // namespace
