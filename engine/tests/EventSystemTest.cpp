// Pointer routing: which element a press reaches (sorting order, hierarchy order, canvas groups,
// inactive objects, bubbling), clicks on buttons, drag sequences, enter/exit, touches, and an
// event system switched off.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "UIFixture.h"
#include "engine/render/Camera.h"

namespace engine::testing {
namespace {

class EventSystemTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        events_ = MakeEventSystem();
        back_ = MakeCanvas("BackCanvas", 0);
        front_ = MakeCanvas("FrontCanvas", 1);
    }
    EventSystem* events_ = nullptr;
    Canvas* back_ = nullptr;
    Canvas* front_ = nullptr;
    EventLog log_;
};

TEST_F(EventSystemTest, PressReachesTheTopmostElementOnly) {
    PointerProbe* back = MakeProbe("Back", back_, Rect(0, 0, 400, 400), log_);
    PointerProbe* front = MakeProbe("Front", front_, Rect(100, 100, 200, 200), log_);
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Front.down Front.up Front.click");

    // Outside the front element the back one is hit.
    log_.Clear();
    Click({50, 50});
    EXPECT_EQ(log_.Presses(), "Back.down Back.up Back.click");

    // A higher sorting order puts the other canvas on top.
    back_->set_sortingOrder(2);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Back.down Back.up Back.click");

    // Within one canvas the later sibling is drawn last, so it is on top.
    PointerProbe* later = MakeProbe("Later", back_, Rect(150, 150, 100, 100), log_);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Later.down Later.up Later.click");
    later->transform()->SetAsFirstSibling();
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Back.down Back.up Back.click");

    // Inactive objects and disabled or non-target graphics are not hit.
    back->gameObject()->SetActive(false);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Later.down Later.up Later.click");
    later->GetComponent<Image>()->set_raycastTarget(false);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Front.down Front.up Front.click");
    EXPECT_EQ(front->last.clickCount, 1);

    // A nested canvas sorts with its parent's order until it overrides the sorting.
    back_->set_sortingOrder(0);
    auto* nested = Make<Canvas>("Nested", back_, Rect(0, 0, 400, 400));
    nested->set_sortingOrder(5);
    MakeProbe("Raised", nested, Rect(100, 100, 200, 200), log_);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Front.down Front.up Front.click");
    nested->set_overrideSorting(true);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Raised.down Raised.up Raised.click");
}

TEST_F(EventSystemTest, CanvasGroupsGateHitsAndClicks) {
    MakeProbe("Back", back_, Rect(0, 0, 400, 400), log_);
    auto* panel = Make<Image>("Panel", front_, Rect(100, 100, 200, 200));
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = MakeButton("Button", panel, Rect(0, 0, 200, 200), &clicks);

    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log_.Presses(), "");

    // Not interactable: the button still takes the hit (nothing beneath gets it) but won't click.
    group->set_interactable(false);
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log_.Presses(), "");
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);

    // Not blocking raycasts: the whole group is see-through, whatever its alpha.
    group->set_interactable(true);
    group->set_alpha(1);
    group->set_blocksRaycasts(false);
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log_.Presses(), "Back.down Back.up Back.click");

    // Alpha 0 alone blocks like any other.
    group->set_blocksRaycasts(true);
    group->set_alpha(0);
    log_.Clear();
    Click({200, 200});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log_.Presses(), "");

    // A group that ignores its parents' groups is not held back by them.
    group->set_interactable(false);
    auto* inner = button->gameObject()->AddComponent<CanvasGroup>();
    inner->set_ignoreParentGroups(true);
    Click({200, 200});
    EXPECT_EQ(clicks, 3);
    button->set_interactable(false);
    Click({200, 200});
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, AGroupsInteractabilityReachesTheTintByTheNextFrameAndLeavesWithTheLastGroup) {
    auto* panel = Make<Image>("Panel", front_, Rect(100, 100, 200, 200));
    Button* button = MakeButton("Button", panel, Rect(0, 0, 200, 200));
    Graphic* target = button->targetGraphic();
    ASSERT_NE(target, nullptr);
    const Color normal = button->colors().normalColor * button->colors().colorMultiplier;
    const Color disabled = button->colors().disabledColor * button->colors().colorMultiplier;
    Step();
    EXPECT_EQ(target->tint(), normal);

    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->set_interactable(false);  // tells the button nothing
    Step();
    EXPECT_EQ(target->tint(), disabled);
    group->set_interactable(true);
    Step();
    EXPECT_EQ(target->tint(), normal);

    group->set_interactable(false);
    Step();
    Object::DestroyImmediate(group);  // the last group goes: the button is interactable again
    Step();
    EXPECT_EQ(target->tint(), normal);
    button->set_interactable(false);
    EXPECT_EQ(target->tint(), disabled) << "the control's own changes refresh at once";
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorThatHandlesThem) {
    PointerProbe* parent = MakeProbe("Parent", front_, Rect(100, 100, 200, 200), log_);
    auto* child = Make<Image>("Child", parent, Rect(0, 0, 50, 50));
    Click({110, 110});
    EXPECT_EQ(log_.Join(), "Parent.enter Parent.down Parent.up Parent.click");
    EXPECT_EQ(parent->last.pointerPress.get(), parent->gameObject());
    EXPECT_EQ(parent->last.rawPointerPress.get(), child->gameObject());
    EXPECT_EQ(parent->last.pointerCurrentRaycast.gameObject.get(), child->gameObject());
}

TEST_F(EventSystemTest, DragSequence) {
    PointerProbe* probe = MakeProbe("Pad", front_, Rect(100, 100, 300, 300), log_);
    InputInjector::PointerDown({150, 150});
    Step();
    InputInjector::PointerMove({155, 150});  // within the drag threshold
    Step();
    EXPECT_EQ(log_.Join(), "Pad.enter Pad.down");
    InputInjector::PointerMove({180, 150});
    Step();
    EXPECT_EQ(probe->last.delta, Vector2(25, 0));
    EXPECT_EQ(probe->last.pressPosition, Vector2(150, 150));
    EXPECT_EQ(probe->last.pointerDrag.get(), probe->gameObject());
    EXPECT_TRUE(probe->last.dragging);
    InputInjector::PointerMove({180, 200});
    Step();
    InputInjector::PointerUp({180, 200});
    Step();
    // A press and drag on one object still clicks on release.
    EXPECT_EQ(log_.Join(), "Pad.enter Pad.down Pad.beginDrag Pad.drag Pad.drag Pad.up Pad.click Pad.endDrag");
}

TEST_F(EventSystemTest, DraggingAwayFromAButtonCancelsItsClick) {
    PointerProbe* list = MakeProbe("List", front_, Rect(0, 0, 400, 400), log_);
    int clicks = 0;
    Button* button = MakeButton("Row", list, Rect(0, 0, 400, 50), &clicks);
    InputInjector::PointerDown({100, 25});
    Step();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    InputInjector::PointerMove({100, 80});
    Step();
    InputInjector::PointerUp({100, 25});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log_.Join(), "List.enter List.beginDrag List.drag List.endDrag");
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHover) {
    PointerProbe* parent = MakeProbe("P", front_, Rect(0, 0, 400, 200), log_);
    MakeProbe("A", parent, Rect(0, 0, 200, 200), log_);
    MakeProbe("B", parent, Rect(200, 0, 200, 200), log_);
    InputInjector::PointerMove({100, 100});
    Step();
    EXPECT_EQ(log_.Join(), "P.enter A.enter");
    EXPECT_TRUE(events_->IsPointerOverGameObject());
    log_.Clear();
    InputInjector::PointerMove({300, 100});
    Step();
    EXPECT_EQ(log_.Join(), "A.exit B.enter");
    log_.Clear();
    Step();  // standing still changes nothing
    EXPECT_EQ(log_.Join(), "");
    InputInjector::PointerMove({600, 500});
    Step();
    EXPECT_EQ(log_.Join(), "B.exit P.exit");
    EXPECT_FALSE(events_->IsPointerOverGameObject());
    EXPECT_FALSE(events_->IsPointerOverGameObject(EventSystem::kMouseLeftId));

    // An object switched off under the pointer is no longer hovered (inactive objects get no
    // events, not even the exit); switched on again it is entered afresh.
    InputInjector::PointerMove({100, 100});
    Step();
    log_.Clear();
    parent->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(log_.Join(), "");
    EXPECT_FALSE(events_->IsPointerOverGameObject());
    parent->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(log_.Join(), "P.enter A.enter");
}

TEST_F(EventSystemTest, TouchesTapButtonsAndCountAsOverUI) {
    int clicks = 0;
    Button* button = MakeButton("Button", front_, Rect(100, 100, 100, 100), &clicks);
    InputInjector::TouchBegin(3, {150, 150});
    Step();
    EXPECT_TRUE(events_->IsPointerOverGameObject());
    EXPECT_TRUE(events_->IsPointerOverGameObject(3));
    EXPECT_EQ(events_->currentSelectedGameObject(), button->gameObject());
    InputInjector::TouchEnd(3, {150, 150});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events_->IsPointerOverGameObject());

    // A cancelled touch does not click; a touch off the UI is not over it.
    InputInjector::TouchBegin(4, {150, 150});
    Step();
    InputInjector::TouchCancel(4);
    Step();
    EXPECT_EQ(clicks, 1);
    InputInjector::TouchBegin(5, {500, 500});
    Step();
    EXPECT_FALSE(events_->IsPointerOverGameObject());
    // Pressing off the selected button deselects it.
    EXPECT_EQ(events_->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, SwitchedOffRoutesNothing) {
    MakeProbe("Front", front_, Rect(100, 100, 200, 200), log_);
    events_->set_enabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    InputInjector::PointerMove({200, 200});
    Click({200, 200});
    EXPECT_EQ(log_.Join(), "");
    EXPECT_FALSE(events_->IsPointerOverGameObject());

    events_->set_enabled(true);
    EXPECT_EQ(EventSystem::current(), events_);
    Click({200, 200});
    EXPECT_EQ(log_.Join(), "Front.enter Front.down Front.up Front.click");
    // Switching off while hovering ends the hover.
    log_.Clear();
    events_->gameObject()->SetActive(false);
    EXPECT_EQ(log_.Join(), "Front.exit");
    EXPECT_FALSE(events_->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, CameraCanvasesAreHitThroughTheirCamera) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->set_position({5, 0, -3});
    Canvas* world = MakeCanvas("CameraCanvas", 10);
    world->set_renderMode(RenderMode::ScreenSpaceCamera);
    world->set_planeDistance(10);
    world->set_worldCamera(camera);
    // The canvas stands 10 units in front of the camera and fills its view.
    EXPECT_EQ(world->transform()->position(), Vector3(5, 0, 7));
    PointerProbe* panel = MakeProbe("Panel", world, Rect(100, 100, 200, 200), log_);
    Vector3 corners[4];
    panel->GetComponent<Image>()->rectTransform()->GetWorldCorners(corners);
    const Vector2 onScreen = RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    EXPECT_NEAR(onScreen.x, 100, 1e-2f);
    EXPECT_NEAR(onScreen.y, 100, 1e-2f);

    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Panel.down Panel.up Panel.click");
    log_.Clear();
    Click({50, 50});
    EXPECT_EQ(log_.Presses(), "");

    // Overlay canvases are above camera ones whatever their sorting order.
    MakeProbe("Overlay", back_, Rect(150, 150, 100, 100), log_);
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Overlay.down Overlay.up Overlay.click");
}

TEST_F(EventSystemTest, HandlerExceptionsAreLoggedAndRoutingGoesOn) {
    class Thrower : public MonoBehaviour, public IPointerClickHandler {
    public:
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    PointerProbe* probe = MakeProbe("Front", front_, Rect(100, 100, 200, 200), log_);
    probe->gameObject()->AddComponent<Thrower>();
    LogCapture capture;
    Click({200, 200});
    EXPECT_EQ(log_.Presses(), "Front.down Front.up Front.click");
    EXPECT_TRUE(capture.Contains(LogType::Exception, "boom"));
}

}  // namespace
}  // namespace engine::testing
