/*
 * Exercises the retained UI toolkit and the immediate-mode GUI pass against a screen of fixed size
 * and DPI. Many tests build a small element tree, let Show put it into a panel and lay it out
 * once, then compare world rectangles or counters kept by callbacks. Input enters either straight
 * at the panel through SendPointer, or through InputInjector followed by Step, which runs an
 * engine frame. Rectangles are read from the last layout, so a style changed after Show needs
 * another Layout first. Panel coordinates run down from the top left, while screen points run up
 * from the bottom left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/uitk/SafeArea.h"
#include "engine/uitk/UIDocument.h"

using namespace engine;
using namespace engine::uitk;

namespace {

// The toolkit's controls, not the scene UI's of the same names (engine/ui/), wherever both are
// declared.
using engine::uitk::Button;
using engine::uitk::Slider;
using engine::uitk::Toggle;

// Pins the screen to 800 x 600 at 96 DPI, since the expected rectangles and the scaling by
// reference DPI are worked out from these numbers.
class UIToolkit : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetResolution(800, 600);
        Screen::set_dpi(96);
    }
    // A panel of 800 x 600 panel pixels showing `root`.
    Panel& Show(std::shared_ptr<VisualElement> root) {
        // The fixture owns the panel, so the reference returned stays valid until the next Show or
        // the end of the test. A second call destroys the panel before it.
        panel_ = std::make_unique<Panel>();
        panel_->set_visualTree(std::move(root));
        panel_->Layout();
        return *panel_;
    }
    std::unique_ptr<Panel> panel_;
};

// Children are added in list order, which is both their order along the layout axis and their
// stacking order, the last one on top.
std::shared_ptr<VisualElement> Box(const std::string& name, std::vector<std::shared_ptr<VisualElement>> children = {}) {
    auto e = Make<VisualElement>();
    e->name = name;
    for (auto& c : children) e->Add(c);
    return e;
}

TEST_F(UIToolkit, QueryFindsByNameClassAndTypeDepthFirst) {
    auto first = Make<Button>("a");
    first->name = "go";
    first->AddToClassList("big");
    auto second = Make<Label>("b");
    second->name = "go";
    auto root = Box("root", {Box("inner", {first}), second});

    // Both elements are named "go". The button wins although it is nested deeper, because the
    // search finishes the "inner" branch before it reaches the label.
    EXPECT_EQ(root->Q("go"), first);
    EXPECT_EQ(root->Q<Label>("go"), second);
    // An empty name matches any name, leaving type and class to decide. When name and class are
    // both given, both must match, so "go" with "small" finds nothing.
    EXPECT_EQ(root->Q<Button>({}, "big"), first);
    EXPECT_EQ(root->Q("go", "small"), nullptr);
    EXPECT_EQ(root->Query("go").size(), 2u);
    // The type filter accepts derived types: the button and the label both count as TextElement.
    EXPECT_EQ(root->Query<TextElement>().size(), 2u);
    EXPECT_EQ(root->Q("root"), root);
}

TEST_F(UIToolkit, ColumnsStretchRowsSplitByPercentAndGrow) {
    auto left = Box("left");
    left->style.width = Length::Percent(34);
    auto right = Box("right");
    right->style.flexGrow = 1;
    auto row = Box("row", {left, right});
    row->style.flexDirection = FlexDirection::Row;
    row->style.height = Length::Px(100);
    row->style.margin.All(10);
    auto filler = Box("filler");
    filler->style.flexGrow = 1;
    auto root = Box("root", {row, filler});
    root->style.padding.All(5);
    Show(root);

    // Padding 5 plus margin 10 puts the row at 15, and its width is 800 - 2 * 5 - 2 * 10 = 770.
    // Below it the filler starts at 15 + 100 + 10 = 125 and grows to the padding edge at 595,
    // which is 470 high.
    EXPECT_EQ(row->worldBound(), Rect(15, 15, 770, 100));
    // The percentage is taken of the row's 770, not of the panel: 261.8. The growing sibling gets
    // the remaining 508.2.
    EXPECT_FLOAT_EQ(left->worldBound().width, 770 * 0.34f);
    EXPECT_FLOAT_EQ(right->worldBound().x, 15 + 770 * 0.34f);
    EXPECT_FLOAT_EQ(right->worldBound().xMax(), 785);
    EXPECT_EQ(filler->worldBound(), Rect(5, 125, 790, 470));
    EXPECT_EQ(right->layout().y, 0);  // relative to its parent
}

TEST_F(UIToolkit, ShrinkableItemsGiveUpTheOverflowInProportionToTheirSize) {
    auto fixed = Box("fixed");
    // No flexShrink is set here, and the default keeps the full 500 even though the row overflows.
    fixed->style.width = Length::Px(500);
    auto a = Box("a");
    a->style.width = Length::Px(300);
    a->style.flexShrink = 1;
    auto b = Box("b");
    b->style.width = Length::Px(100);
    b->style.flexShrink = 1;
    auto row = Box("row", {fixed, a, b});
    row->style.flexDirection = FlexDirection::Row;
    Show(Box("root", {row}));
    // 900 pixels in 800: the 100 over comes off a and b as 3 to 1.
    EXPECT_FLOAT_EQ(fixed->worldBound().width, 500);
    EXPECT_FLOAT_EQ(a->worldBound().width, 225);
    EXPECT_FLOAT_EQ(b->worldBound().width, 75);
    EXPECT_FLOAT_EQ(b->worldBound().xMax(), 800);
}

TEST_F(UIToolkit, SafeAreaKeepsItsContentInsideTheScreensSafeRectangle) {
    auto asset = std::make_unique<VisualTreeAsset>();
    asset->root = Json::parse(R"({"name":"top","style":{"flexGrow":1},"children":[{"type":"SafeArea","name":"safe",
        "children":[{"type":"Button","name":"ok","text":"OK","style":{"flexGrow":1}}]}]})");
    PanelSettings settings;
    settings.referenceDpi = 192;  // two panel pixels per screen pixel
    auto* doc = GameObject::Create("doc")->AddComponent<UIDocument>();
    doc->set_panelSettings(&settings);
    doc->set_visualTreeAsset(asset.get());
    auto safe = doc->rootVisualElement()->Q<SafeArea>("safe");
    ASSERT_NE(safe, nullptr);
    // The asset gives this element no style or picking mode, so the values checked here are the
    // ones SafeArea sets up for itself.
    EXPECT_EQ(safe->pickingMode, PickingMode::Ignore);
    EXPECT_FLOAT_EQ(safe->style.flexGrow, 1);
    EXPECT_FLOAT_EQ(safe->style.flexShrink, 1);

    // By default the whole screen is safe.
    doc->panel()->Layout();
    EXPECT_EQ(safe->worldBound(), Rect(0, 0, 1600, 1200));

    // Screen rectangle from the bottom left: 10 from the left, 20 from the bottom, 30 from the
    // right, 40 from the top.
    Screen::set_safeArea(Rect(10, 20, 760, 540));
    // Draw is what turns the screen's safe area into margins. The Layout further down is still
    // needed before worldBound shows them.
    safe->Draw();
    // Screen distances are doubled into panel pixels. The top margin comes from what the rectangle
    // leaves above it: 600 - 20 - 540 = 40, so 80. The right one is 800 - 10 - 760 = 30, so 60.
    EXPECT_FLOAT_EQ(safe->style.margin.left, 20);
    EXPECT_FLOAT_EQ(safe->style.margin.top, 80);
    EXPECT_FLOAT_EQ(safe->style.margin.right, 60);
    EXPECT_FLOAT_EQ(safe->style.margin.bottom, 40);
    doc->panel()->Layout();
    EXPECT_EQ(safe->worldBound(), Rect(20, 80, 1520, 1080));
    // It takes no pointer itself; what it holds still does.
    EXPECT_EQ(doc->panel()->Pick({800, 600}), doc->rootVisualElement()->Q("ok").get());

    // Outside a panel it leaves its margins alone.
    auto loose = SafeArea::Create();
    std::static_pointer_cast<SafeArea>(loose)->Draw();
    EXPECT_FLOAT_EQ(loose->style.margin.left, 0);
}

TEST_F(UIToolkit, AbsoluteElementsSitFromTheirRightEdgeAndHiddenOnesTakeNoSpace) {
    auto pinned = Make<Button>("Clear");
    pinned->style.position = Position::Absolute;
    pinned->style.right = 2;
    pinned->style.width = Length::Px(50);
    auto gone = Box("gone");
    gone->style.height = Length::Px(300);
    // Were the hidden box laid out, its 300 pixels would push the label down. The absolute button
    // is out of the flow as well, so the label starts at 0.
    gone->style.display = DisplayStyle::None;
    auto after = Make<Label>("after");
    Show(Box("root", {pinned, gone, after}));

    EXPECT_FLOAT_EQ(pinned->worldBound().x, 800 - 2 - 50);
    EXPECT_FLOAT_EQ(after->worldBound().y, 0);
}

TEST_F(UIToolkit, GeometryChangesAreToldOncePerNewRectangle) {
    auto child = Box("child");
    child->style.height = Length::Px(40);
    int told = 0;
    Rect last;
    child->RegisterGeometryChanged([&](const GeometryChangedEvent& e) {
        ++told;
        last = e.newRect;
    });
    Panel& panel = Show(Box("root", {child}));
    // Show has already laid out once and reported the first rectangle. This pass yields the same
    // one, so the count stays at 1.
    panel.Layout();
    EXPECT_EQ(told, 1);

    child->style.height = Length::Px(60);
    // Setting the height alone reports nothing; the event is sent when a layout arrives at the new
    // rectangle.
    panel.Layout();
    EXPECT_EQ(told, 2);
    EXPECT_FLOAT_EQ(last.height, 60);
}

TEST_F(UIToolkit, PointerEventsReachTheTopmostEnabledControlUnderThePoint) {
    int clicks = 0, below = 0;
    auto button = Make<Button>("press", [&] { ++clicks; });
    // The button stretches across the panel's width and starts at the top, because `under` is
    // absolute and takes no room. The point (10, 10) therefore lies in both buttons.
    button->style.height = Length::Px(40);
    auto under = Make<Button>("under", [&] { ++below; });
    under->style.position = Position::Absolute;
    under->style.left = 0;
    under->style.top = 0;
    under->style.width = Length::Px(100);
    under->style.height = Length::Px(40);
    auto root = Box("root", {under, button});  // later children are on top
    Panel& panel = Show(root);

    // A click needs the press and the release on the same control, so Down alone changes no
    // counter.
    panel.SendPointer(PointerEventType::Down, {10, 10});
    panel.SendPointer(PointerEventType::Up, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);

    // Released elsewhere: no click.
    panel.SendPointer(PointerEventType::Down, {10, 10});
    panel.SendPointer(PointerEventType::Up, {700, 500});
    EXPECT_EQ(clicks, 1);

    button->SetEnabled(false);
    panel.SendPointer(PointerEventType::Down, {10, 10});
    panel.SendPointer(PointerEventType::Up, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(below, 0);  // a disabled control still covers what lies under it
}

TEST_F(UIToolkit, TheEnginesPointerClicksThroughTheFrameLoop) {
    int clicks = 0;
    auto button = Make<Button>("press", [&] { ++clicks; });
    button->style.height = Length::Px(40);
    Show(Box("root", {button}));
    // Screen points are bottom-up: the top 40 panel pixels are y 560..600.
    InputInjector::PointerDown({20, 580});
    // Press and release each get a frame of their own, so the loop sees the pointer go down before
    // it sees it come up. Screen y 580 is 600 - 580 = 20 panel pixels from the top, inside the 40
    // high button.
    Step();
    InputInjector::PointerUp({20, 580});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIToolkit, FieldsNotifyChangesButNotSetsWithoutNotify) {
    Slider slider("s", 0, 10);
    std::vector<float> seen;
    slider.RegisterValueChangedCallback([&](const ChangeEvent<float>& e) { seen.push_back(e.newValue); });
    slider.set_value(4);
    slider.set_value(4);
    slider.SetValueWithoutNotify(7);
    slider.set_value(42);  // clamped to the high end
    slider.set_highValue(5);  // clamps the value again
    // The second set to 4 changes nothing and is not reported, and 7 is set silently. 42 is
    // reported as the clamped 10, and lowering the high end to 5 pulls the value down once more,
    // which also notifies.
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 5}));

    Toggle toggle("t");
    int flips = 0;
    toggle.RegisterValueChangedCallback([&](const ChangeEvent<bool>&) { ++flips; });
    toggle.Click();
    EXPECT_TRUE(toggle.value());
    toggle.SetEnabled(false);
    toggle.Click();
    EXPECT_EQ(flips, 1);
}

TEST_F(UIToolkit, SliderFollowsADragAlongItsTrack) {
    auto slider = Make<Slider>("", 0, 100);
    slider->style.height = Length::Px(20);
    Panel& panel = Show(Box("root", {slider}));
    // The value is measured along the track, which is an element of its own, so the points are
    // taken from its bounds and not from the slider's.
    const Rect track = slider->track()->worldBound();
    panel.SendPointer(PointerEventType::Down, {track.x + track.width * 0.25f, 10});
    EXPECT_NEAR(slider->value(), 25, 0.01);
    panel.SendPointer(PointerEventType::Move, {track.x + track.width * 0.75f, 300});  // captured: off the slider
    // The release updates the value too: the move left it at 75, and letting go 50 pixels past the
    // end of the track clamps it to 100.
    panel.SendPointer(PointerEventType::Up, {track.xMax() + 50, 300});
    EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(UIToolkit, FoldoutHidesItsContentWhileClosed) {
    auto foldout = Make<Foldout>();
    foldout->set_text("Section");
    auto inside = Make<Label>("inside");
    foldout->Add(inside);
    // Add passes the child on to the content container, and childCount counts what is in there, so
    // the foldout's own toggle is not included.
    EXPECT_EQ(inside->parent(), foldout->contentContainer());
    EXPECT_EQ(foldout->childCount(), 1u);
    Panel& panel = Show(Box("root", {foldout}));
    EXPECT_TRUE(inside->displayedInHierarchy());

    panel.SendPointer(PointerEventType::Down, foldout->toggle()->worldBound().center());
    panel.SendPointer(PointerEventType::Up, foldout->toggle()->worldBound().center());
    EXPECT_FALSE(foldout->value());
    EXPECT_FALSE(inside->displayedInHierarchy());
}

TEST_F(UIToolkit, TextFieldTakesTypingOnlyWhileFocused) {
    auto field = Make<TextField>("Custom:");
    field->maxLength = 5;
    std::vector<std::string> seen;
    field->RegisterValueChangedCallback([&](const ChangeEvent<std::string>& e) { seen.push_back(e.newValue); });
    Panel& panel = Show(Box("root", {field}));
    // Text typed while nothing has the focus is dropped in that frame. It is not kept back for the
    // field, which would otherwise start with "ab" below.
    InputInjector::TypeText("ab");
    Step();
    EXPECT_EQ(field->value(), "");

    field->Focus();
    InputInjector::TypeText("abcdefg");
    Step();
    // maxLength cuts the seven letters to five. The frame's typing is reported as one change, not
    // one per letter, as the list at the end shows.
    EXPECT_EQ(field->value(), "abcde");
    InputInjector::KeyDown(KeyCode::Backspace);
    Step();
    InputInjector::KeyUp(KeyCode::Backspace);
    EXPECT_EQ(field->value(), "abcd");
    panel.SendPointer(PointerEventType::Down, {700, 500});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(seen, (std::vector<std::string>{"abcde", "abcd"}));
}

TEST_F(UIToolkit, ListViewMakesAndBindsOnlyTheRowsOnScreen) {
    auto list = Make<ListView>();
    list->style.flexGrow = 1;
    list->fixedItemHeight = 20;
    int made = 0;
    std::vector<int> bound;
    // The three callbacks are all the list knows of its data. It asks for the count, makes rows as
    // it needs them, and binds a row to an index whenever that row is to show another item.
    list->itemCount = [] { return 100000; };
    list->makeItem = [&] {
        ++made;
        return Make<Label>();
    };
    list->bindItem = [&](VisualElement& row, int index) {
        bound.push_back(index);
        // The cast relies on makeItem returning nothing but labels; the two callbacks must be
        // changed together.
        static_cast<Label&>(row).set_text(std::to_string(index));
    };
    Panel& panel = Show(Box("root", {list}));
    // 30 rows of 20 pixels fill the 600, and one more covers the view when scrolling leaves a part
    // of a row at both ends.
    EXPECT_EQ(made, 600 / 20 + 1);
    EXPECT_EQ(bound.front(), 0);

    bound.clear();
    // -1 stands for the last item, here index 99999.
    list->ScrollToItem(-1);
    panel.Layout();
    EXPECT_EQ(made, 31);  // rows are reused
    const auto& indices = list->rowIndices();
    // rowIndices runs parallel to rows: entry i is the item shown by row i. Reused rows need not
    // be in item order, so the last item is found by its index and not by its position.
    const size_t last = static_cast<size_t>(std::max_element(indices.begin(), indices.end()) - indices.begin());
    EXPECT_EQ(indices[last], 99999);
    // A negative index marks a row without an item, and such a row must not be displayed.
    EXPECT_FALSE(list->rows()[indices.size() - 1]->displayedInHierarchy() && indices.back() < 0);
    const auto* lastRow = static_cast<Label*>(list->rows()[last].get());
    EXPECT_EQ(lastRow->text(), "99999");
    // All items together are 2,000,000 pixels high, so at the end the view starts at 1,999,400 and
    // the last row ends exactly at 600.
    EXPECT_FLOAT_EQ(lastRow->worldBound().yMax(), 600);
}

TEST_F(UIToolkit, DocumentShowsItsAssetsTreeWhileEnabled) {
    engine::testing::LogCapture log;
    Resources::InjectText("ui/Test.json", "");
    auto asset = std::make_unique<VisualTreeAsset>();
    asset->root = Json::parse(R"({"name":"top","style":{"flexDirection":"row"},"children":[
        {"type":"Button","name":"ok","text":"OK","classes":["confirm-button"]},
        {"type":"Slider","name":"split","low":20,"high":80,"value":34},
        {"type":"Gizmo","name":"odd"}]})");
    auto* go = GameObject::Create("doc");
    auto* doc = go->AddComponent<UIDocument>();
    doc->set_visualTreeAsset(asset.get());
    ASSERT_NE(doc->rootVisualElement(), nullptr);
    auto ok = doc->rootVisualElement()->Q<Button>("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->ClassListContains("confirm-button"));
    EXPECT_FLOAT_EQ(doc->rootVisualElement()->Q<Slider>("split")->value(), 34);
    // An unknown type is logged as an error but still yields an element, so the rest of the tree
    // is built and the name can be found.
    EXPECT_NE(doc->rootVisualElement()->Q("odd"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Gizmo"));

    doc->set_enabled(false);
    EXPECT_EQ(doc->rootVisualElement(), nullptr);
    doc->set_enabled(true);
    // `ok` still holds the old button, so its address cannot be reused and the comparison really
    // tells the two apart.
    EXPECT_NE(doc->rootVisualElement()->Q("ok"), ok);  // made anew
}

TEST_F(UIToolkit, ScreenPointsMapToPanelPixelsByReferenceDpi) {
    PanelSettings settings;
    settings.referenceDpi = 192;  // twice the screen's 96 DPI
    Panel panel;
    panel.settings = &settings;
    // y 600 is the top of the screen and becomes 0; x 100 is scaled by 192 / 96 to 200.
    EXPECT_EQ(RuntimePanelUtils::ScreenToPanel(panel, {100, 600}), Vector2(200, 0));
    EXPECT_EQ(panel.size(), Vector2(1600, 1200));
}

TEST_F(UIToolkit, TheDrawListCarriesRectanglesColoursAndTextsInScreenPixels) {
    PanelSettings settings;
    settings.referenceDpi = 192;
    auto label = Make<Label>("hello");
    label->style.color = Color(1, 0, 0, 1);
    label->style.height = Length::Px(40);
    label->style.padding.All(4);
    label->style.borderWidth.All(2);
    auto slider = std::make_shared<Slider>("", 20.0f, 80.0f);
    slider->set_value(35);
    auto button = Make<Button>("OK");
    auto root = Box("root", {label, slider, button});
    root->style.backgroundColor = Color(0, 0, 0, 0.5f);
    Panel& panel = Show(root);
    panel.settings = &settings;
    // Show laid the tree out before the settings were attached. This second pass uses the doubled
    // size, 1600 x 1200.
    panel.Layout();
    const auto items = DrawList();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].background, Color(0, 0, 0, 0.5f));
    // The label is 1600 x 40 in panel pixels and is halved for the screen. Its content box loses
    // (2 + 4) / 2 = 3 on each side: 800 - 6 = 794 by 20 - 6 = 14.
    EXPECT_EQ(items[1].rect, Rect(0, 0, 800, 20));
    // Border and padding in screen pixels too: the text's box is 3 pixels in on each side.
    EXPECT_FLOAT_EQ(items[1].borderWidth.left, 1);
    EXPECT_EQ(items[1].content, Rect(3, 3, 794, 14));
    ASSERT_NE(items[1].text, nullptr);
    EXPECT_EQ(*items[1].text, "hello");
    EXPECT_EQ(items[1].textColor, Color(1, 0, 0, 1));
    EXPECT_FALSE(items[1].centreText);
    // The slider's track carries the share up to its value; nothing else has one.
    for (const DrawItem& item : items) {
        if (item.element == slider->track().get()) {
            // The share counts from the low end: (35 - 20) / (80 - 20) = 0.25. A negative fill
            // means the item has none.
            EXPECT_FLOAT_EQ(item.fill, 0.25f);
        } else {
            EXPECT_LT(item.fill, 0.0f) << item.element->typeName();
        }
        if (item.element == button.get()) {
            EXPECT_TRUE(item.centreText);
        }
    }
}

TEST_F(UIToolkit, ScheduledStepsRunEachFrameUntilTheirConditionHolds) {
    auto label = Make<Label>("x");
    float phase = 0;
    label->schedule().Execute([&](TimerState t) { phase += t.deltaTime; }).Every(1).Until([&] { return phase >= 0.1f; });
    Panel& panel = Show(Box("root", {label}));
    // Four steps of 0.025 bring the phase to 0.1. The step is then removed from the schedule, so
    // further updates add nothing.
    for (int i = 0; i < 10; ++i) panel.Update(0.025f);
    EXPECT_NEAR(phase, 0.1f, 1e-5);
    EXPECT_EQ(label->schedule().Count(), 0u);
}

TEST_F(UIToolkit, TheGuiPassRecordsWhatItsHandlersDraw) {
    Texture2D texture(4, 4);
    int passes = 0;
    const auto id = imgui::GuiPass::Add([&] {
        ++passes;
        imgui::GUI::DrawTexture(Rect(1, 2, 3, 4), &texture);
        imgui::GUI::Label(Rect(0, 0, 10, 10), "stats");
    });
    // One frame runs the handler once, and its draw calls are recorded in call order: the texture,
    // then the label.
    Step();
    const auto& drawn = imgui::GuiPass::LastFrame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].type, imgui::GuiCommandType::Texture);
    EXPECT_EQ(drawn[0].texture, &texture);
    EXPECT_EQ(drawn[1].text, "stats");

    imgui::GuiPass::Remove(id);
    // A frame without handlers leaves an empty list; the commands of the frame before are not
    // kept.
    Step();
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(imgui::GuiPass::LastFrame().empty());
    imgui::GUI::Label(Rect(), "outside a pass");  // nowhere to draw: ignored
}

TEST_F(UIToolkit, GuiButtonIsPressedInTheFrameThePointerIsReleasedOverIt) {
    int pressed = 0;
    imgui::GuiPass::Add([&] {
        if (imgui::GUI::Button(Rect(0, 0, 100, 50), "Go")) ++pressed;
    });
    InputInjector::PointerDown({50, 575});  // top-left area in screen pixels (bottom-up)
    Step();
    EXPECT_EQ(pressed, 0);
    InputInjector::PointerUp({50, 575});
    Step();
    // The extra frame shows that the release is reported once only and does not repeat while the
    // pointer stays up.
    Step();
    EXPECT_EQ(pressed, 1);
}

}  // namespace
