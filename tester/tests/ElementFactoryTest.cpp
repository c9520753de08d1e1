/*
 * Checks the widgets that ElementFactory builds for the sections: their style classes, labels,
 * callbacks and stored values. Many tests use a bare factory without starting the core; the status
 * line test needs the running service and a visible panel. Stored widgets keep their value as text
 * in PlayerPrefs under a prefixed key, which a later widget with the same key reads back.
 * FoldoutFactory adds a foldout of its own, into which result lines are written.
 */
#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include "TesterFixture.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "tester/foldouts/ElementFactory.h"

using namespace Velloran::TesterGUI;
using namespace Velloran::TesterGUI::Foldouts;
using namespace engine::uitk;

namespace testertests {
namespace {

class FactoryTest : public TesterTest {};

// The smallest possible section: it adds no content, so whatever the foldout holds was put there
// by the test.
class NamedSection : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Named"; }
    void FillContent(IElementFactory&) override {}
};

TEST_F(FactoryTest, ValueRowsShowNameValueAndACopyButtonWhenAsked) {
    ElementFactory f;
    auto plain = f.GetValueLabel("Version", std::string("1.2"), false);
    EXPECT_TRUE(plain->ClassListContains("valueBox"));
    EXPECT_EQ(LabelTexts(*plain), (std::vector<std::string>{"Version :", "1.2"}));
    EXPECT_TRUE(plain->Q<Label>({}, "dimText") != nullptr);
    EXPECT_EQ(ButtonOf(*plain, "Copy"), nullptr);

    auto copyable = f.GetCopiableValue("Version", std::string("1.2"));
    auto copy = ButtonOf(*copyable, "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ClassListContains("valueCopy"));
    copy->Click();
    // The value alone is copied, without the name or the colon.
    EXPECT_EQ(engine::Application::clipboard(), "1.2");

    // A missing value still gets a full row, with "no value" in its place.
    auto none = f.GetValueLabel("Id", std::nullopt, true);
    EXPECT_EQ(LabelTexts(*none), (std::vector<std::string>{"Id :", "no value"}));
    EXPECT_NE(none->Q<Label>({}, "valueDescription"), nullptr);
}

TEST_F(FactoryTest, AStoredSliderStartsAtItsDefaultAndStoresOnlyWhenMoved) {
    ElementFactory f;
    std::vector<float> seen;
    auto slider = f.GetSlider("Opacity", "fpsOpacity", 0.8f, [&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    EXPECT_TRUE(slider->ClassListContains("sliderValue"));
    EXPECT_TRUE(slider->labelElement()->ClassListContains("sliderLabel"));
    auto valueLabel = slider->Q<Label>({}, "sliderValueLabel");
    ASSERT_NE(valueLabel, nullptr);
    EXPECT_EQ(valueLabel->text(), "0.8");
    // Building the slider neither stores the default nor calls back. A default changed later
    // therefore still reaches users who never moved the slider.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TesterGuiPrefs_fpsOpacity"));
    EXPECT_TRUE(seen.empty());

    slider->set_value(0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_fpsOpacity"), "0.5");
    EXPECT_EQ(seen, (std::vector<float>{0.5f}));
    EXPECT_EQ(valueLabel->text(), "0.5");
    // The stored 0.5 wins over the default of 0.8 passed here. A null callback is accepted for a
    // slider that is only read.
    EXPECT_FLOAT_EQ(f.GetSlider("Again", "fpsOpacity", 0.8f, nullptr)->value(), 0.5f);
}

TEST_F(FactoryTest, AStoredToggleCallsBackThenStores) {
    ElementFactory f;
    std::vector<std::string> order;
    // The callback records what is stored while it runs. It sees "none", so code called from a
    // toggle must use its argument: the stored setting is still the old one at that point.
    auto toggle = f.GetToggle("Case insensitive", "filterCase", [&](bool v) {
        order.push_back(std::string("callback ") + (v ? "on" : "off") + " stored " +
                        engine::PlayerPrefs::GetString("TesterGuiPrefs_filterCase", "none"));
    }, false);
    EXPECT_TRUE(toggle->ClassListContains("toggleNested"));
    toggle->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"callback on stored none"}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("TesterGuiPrefs_filterCase"), "True");
}

TEST_F(FactoryTest, ConfirmationActsOnlyOnConfirmAndClosesOnlyOnCancel) {
    ElementFactory f;
    int confirmed = 0;
    auto confirmation = f.AddConfirmation("Quit", [&] { ++confirmed; });
    EXPECT_TRUE(confirmation->ClassListContains("sub-foldout"));
    EXPECT_FALSE(confirmation->value());
    confirmation->set_value(true);
    auto cancel = ButtonOf(*confirmation, "Cancel");
    auto confirm = ButtonOf(*confirmation, "Confirm");
    EXPECT_TRUE(cancel->ClassListContains("cancel-button"));
    EXPECT_TRUE(confirm->ClassListContains("confirm-button"));
    confirm->Click();
    // A second press acts again, as confirming neither closes the foldout nor disables the button.
    confirm->Click();
    EXPECT_EQ(confirmed, 2);
    EXPECT_TRUE(confirmation->value());
    cancel->Click();
    EXPECT_FALSE(confirmation->value());
    EXPECT_EQ(confirmed, 2);
    // Only the foldout is added to the factory's content; the two buttons live inside it.
    EXPECT_EQ(f.Content()->childCount(), 1u);
}

TEST_F(FactoryTest, OnOffToggleStartsClosedAndCallsEachAction) {
    ElementFactory f;
    int on = 0, off = 0;
    // The true passed here does not open the foldout, which starts closed all the same.
    auto foldout = f.AddOnOffToggle("Sound", true, [&] { ++on; }, [&] { ++off; });
    EXPECT_FALSE(foldout->value());
    ButtonOf(*foldout, "On")->Click();
    ButtonOf(*foldout, "Off")->Click();
    // No on or off state blocks a repeat: pressing Off twice runs its action twice.
    ButtonOf(*foldout, "Off")->Click();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 2);
}

TEST_F(FactoryTest, AddButtonShowsItsStatusOnlyWhileThePanelIsVisible) {
    StartCore();
    ElementFactory f;
    int clicks = 0;
    auto button = f.AddButton("Freeze time", [&] { ++clicks; });
    // Clicked before the panel is shown: the action has to run regardless, since visibility
    // matters only to the status text.
    button->Click();
    EXPECT_EQ(clicks, 1);
    Service()->Show();
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Status(), "Freeze time clicked");
}

TEST_F(FactoryTest, ASectionsFactoryWritesResultLinesIntoItsFoldoutAndTheLog) {
    NamedSection section;
    FoldoutFactory f(section);
    ASSERT_NE(f.foldout(), nullptr);
    EXPECT_EQ(f.foldout()->text(), "Named");
    EXPECT_TRUE(f.foldout()->ClassListContains("foldout-toolbar"));
    EXPECT_FALSE(f.foldout()->value());
    f.LogResult("done");
    // Looks in the content container, so the foldout's own title is not among the labels.
    EXPECT_EQ(LabelTexts(*f.foldout()->contentContainer()), (std::vector<std::string>{"done"}));
    EXPECT_TRUE(log_->Contains(engine::LogType::Log, "[Named] done"));

    ElementFactory plain;
    plain.LogResult("nowhere");  // a plain factory has no target: logged as an error
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "nowhere"));
}

}  // namespace
}  // namespace testertests
#endif
