// Controls: event listeners, sliders, toggles and groups, input fields, scroll views, and copies
// of authored UI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "UIFixture.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

// Gives each test an event system for pointer and key input and a canvas to hang its controls on.
class ControlsTest : public UIFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the event system and the canvas are built on top
        // of it.
        UIFixture::SetUp();
        MakeEventSystem();
        canvas_ = MakeCanvas("Canvas");
    }
    Canvas* canvas_ = nullptr;
};

// A behaviour with a method reachable by name, as authored events call.
class Counter : public MonoBehaviour {
public:
    Counter() {
        // The handler captures this and counts every call, whatever the argument is. get_if yields
        // null for any other type, so a call without an argument raises calls and leaves both last
        // values at -1.
        RegisterMessage("Bump", [this](const MessageArg& arg) {
            ++calls;
            if (auto* i = std::get_if<int>(&arg)) lastInt = *i;
            if (auto* f = std::get_if<float>(&arg)) lastFloat = *f;
        });
    }
    int calls = 0;
    int lastInt = -1;
    float lastFloat = -1;
};
// The registered name is what scene documents use to refer to this type, as in the Hud document
// further down.
ENGINE_REGISTER(Counter, "Tests.UI.Counter", MonoBehaviour) {}

TEST_F(ControlsTest, ListenersAddedOrRemovedDuringInvoke) {
    Button* button = MakeButton("Button", canvas_, Rect(0, 0, 100, 100));
    std::string order;
    // Both ids are declared before the first listener because it captures them by reference; b
    // gets its value after that listener has been added. Zero stands for not added yet.
    SubscriptionId b = 0, c = 0;
    button->onClick.AddListener([&] {
        order += "a";
        button->onClick.RemoveListener(b);
        // The check on c keeps a second Invoke from adding another copy of this listener.
        if (!c) c = button->onClick.AddListener([&] { order += "c"; });
    });
    b = button->onClick.AddListener([&] { order += "b"; });
    button->onClick.Invoke();
    EXPECT_EQ(order, "a");  // b was removed before its turn; c waits for the next call
    button->onClick.Invoke();
    // The second call runs a and then c, which adds "ac" to the earlier "a".
    EXPECT_EQ(order, "aac");

    // Listeners die with their owner; RemoveAllListeners keeps the authored calls.
    GameObject* owner = GameObject::Create("Owner");
    auto* counter = owner->AddComponent<Counter>();
    // An authored call names its target, its method and its argument. It is kept apart from the
    // listeners added in code.
    button->onClick.persistentCalls.push_back({Ref<Object>(counter), "Bump", 7});
    // Passing an owner ties the listener to that object's lifetime.
    button->onClick.AddListener(owner, [&] { order += "o"; });
    button->onClick.RemoveListener(c);
    button->onClick.Invoke();
    // With c removed, this call adds "a" and "o". The authored Bump runs as well but writes
    // nothing to order.
    EXPECT_EQ(order, "aacao");
    button->onClick.RemoveAllListeners();
    // The count covers listeners added in code, so it is zero although the authored call is still
    // there.
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    Click({50, 50});
    // One call came from Invoke above and one from the click.
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(counter->lastInt, 7);
    Object::Destroy(owner);
    // A frame runs between Destroy and the next Invoke so that the target is gone by then.
    Step();
    button->onClick.Invoke();  // the authored call to a destroyed target is skipped
    EXPECT_EQ(order, "aacao");
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifies) {
    auto* slider = Make<Slider>("Slider", canvas_, Rect(100, 100, 200, 20));
    slider->gameObject()->AddComponent<Image>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->set_maxValue(10);
    slider->set_wholeNumbers(true);
    // Whole numbers round 3.6 to 4, and the listener receives the rounded value.
    slider->set_value(3.6f);
    EXPECT_EQ(slider->value(), 4);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value(), 7);
    // The normalised value is the position within the range: 7 / 10 from a minimum of 0.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    slider->set_value(25);
    EXPECT_EQ(slider->value(), 10);
    slider->set_value(10);  // unchanged: no call
    // Of the four changes, the silent 7 and the repeated 10 are missing, and 25 arrives clamped to
    // 10.
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));

    // The pointer sets the value from where it presses and drags along the slider.
    auto* fill = GameObject::Create("Fill")->AddComponent<RectTransform>();
    fill->SetParent(slider->transform(), false);
    slider->set_fillRect(fill);
    // The slider spans x from 100 to 300, so 150 is 0.25 of the way, or 2.5 on a range of 10.
    InputInjector::PointerDown({150, 110});  // a quarter along
    Step();
    EXPECT_EQ(slider->value(), 3);  // 2.5 rounded
    // The fill follows the rounded value, 3 / 10, and not the raw pointer position of 0.25.
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-5f);
    InputInjector::PointerMove({280, 110});
    Step();
    // (280 - 100) / 200 = 0.9, which gives 9.
    EXPECT_EQ(slider->value(), 9);
    InputInjector::PointerUp({280, 110});
    Step();
}

TEST_F(ControlsTest, TogglesAndTheirGroup) {
    auto* first = Make<Toggle>("First", canvas_, Rect(0, 0, 50, 50));
    first->gameObject()->AddComponent<Image>();
    std::vector<bool> seen;
    first->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(first->isOn());
    // A toggle starts on. Switching it off silently lets the click below turn it on and makes that
    // the first notification.
    first->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(seen.empty());
    Click({25, 25});
    EXPECT_TRUE(first->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true}));

    auto* check = Make<Image>("Check", first, Rect(0, 0, 10, 10));
    first->set_graphic(check);
    // The check graphic is shown or hidden through the alpha of its tint, so it stays in place in
    // both states.
    EXPECT_FLOAT_EQ(check->tint().a, 1.0f);

    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    auto* second = Make<Toggle>("Second", canvas_, Rect(100, 0, 50, 50));
    // Second is switched off before it joins, so the group starts with a single toggle on.
    second->SetIsOnWithoutNotify(false);
    first->set_group(group);
    second->set_group(group);
    // Turning one member on turns the other off, and that one notifies its own listeners: seen
    // gains a false.
    second->set_isOn(true);
    EXPECT_FALSE(first->isOn());
    EXPECT_FLOAT_EQ(check->tint().a, 0.0f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The last one on stays on unless the group allows none.
    second->set_isOn(false);
    // The group refuses to switch off its last active toggle, so the setter has no effect here.
    EXPECT_TRUE(second->isOn());
    group->set_allowSwitchOff(true);
    second->set_isOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, InputFieldTyping) {
    auto* field = Make<InputField>("Field", canvas_, Rect(0, 0, 200, 40));
    field->gameObject()->AddComponent<Image>();
    auto* label = Make<Text>("Label", field, Rect(0, 0, 200, 40));
    field->set_textComponent(label);
    // The content type filters characters as they are typed, and the limit counts the accepted
    // ones.
    field->set_contentType(InputField::ContentType::IntegerNumber);
    field->set_characterLimit(4);
    std::vector<std::string> changes, ends, submits;
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });
    field->onSubmit.AddListener([&](std::string t) { submits.push_back(t); });

    InputInjector::TypeText("5");  // not focused: ignored
    Step();
    Click({100, 20});
    EXPECT_TRUE(field->isFocused());
    // The a and the dot are dropped, which leaves -1234, and the limit of four then cuts the last
    // digit.
    InputInjector::TypeText("-1a2.34");
    Step();
    EXPECT_EQ(field->text(), "-123");  // letters and dots refused, cut at four characters
    EXPECT_EQ(label->text(), "-123");
    InputInjector::KeyDown(KeyCode::Backspace);
    Step();
    // The key is released before the next Step so that it is not still held in the following
    // frame.
    InputInjector::KeyUp(KeyCode::Backspace);
    InputInjector::KeyDown(KeyCode::Return);
    Step();
    InputInjector::KeyUp(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Text typed within one frame is reported as a single change, and the backspace as a second
    // one.
    EXPECT_EQ(changes, (std::vector<std::string>{"-123", "-12"}));
    // Return submits the text and also ends the edit, so both lists receive the same entry.
    EXPECT_EQ(submits, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));

    // Escape gives back the text it had when focused; a press elsewhere ends the edit.
    field->ActivateInputField();
    InputInjector::TypeText("9");
    Step();
    InputInjector::KeyDown(KeyCode::Escape);
    Step();
    // Escape drops the typed 9 and restores the text from the time of focus.
    EXPECT_EQ(field->text(), "-12");
    Click({100, 20});
    EXPECT_TRUE(field->isFocused());
    Click({500, 500});
    EXPECT_FALSE(field->isFocused());
    // The three ends are Return, Escape and the press outside the field. Cancelling with Escape
    // therefore raises onEndEdit too.
    EXPECT_EQ(ends.size(), 3u);

    field->SetTextWithoutNotify("77");
    EXPECT_EQ(changes.back(), "-12");
    field->set_contentType(InputField::ContentType::Password);
    // Changing the content type redraws the label at once, with one star for each character of 77.
    EXPECT_EQ(label->text(), "**");
}

TEST_F(ControlsTest, ScrollRectNormalisedPositionAndDrag) {
    auto* scroll = Make<ScrollRect>("Scroll", canvas_, Rect(100, 100, 100, 100));
    scroll->gameObject()->AddComponent<Image>();
    scroll->set_horizontal(false);
    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    // Without inertia the content stays where a drag leaves it, so the positions below are exact.
    scroll->set_inertia(false);
    auto* content = GameObject::Create("Content")->AddComponent<RectTransform>();
    content->SetParent(scroll->transform(), false);
    // Anchors and pivot sit at the top edge, so y = 0 shows the top of the content and a larger y
    // scrolls down.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    // The content is 300 high in a view of 100, which leaves 200 units of travel.
    content->set_sizeDelta({0, 300});
    content->set_anchoredPosition({0, 0});
    scroll->set_content(content);
    std::vector<Vector2> seen;
    scroll->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    scroll->set_verticalNormalizedPosition(0);
    // Normalised 1 is the top and 0 the bottom, so 0 moves the content by the full 200 and 0.5 by
    // 100.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    // Each of the two position changes notified once; the set-up before them did not reach the
    // listener.
    ASSERT_EQ(seen.size(), 2u);

    // Once the drag begins the content follows the pointer, never past its ends.
    InputInjector::PointerDown({150, 150});
    Step();
    InputInjector::PointerMove({150, 165});
    Step();
    // The first 15 pixels start the drag without moving the content, and following begins from
    // this point.
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    InputInjector::PointerMove({150, 195});
    Step();
    // Movement is measured from where the drag began: 195 - 165 = 30, added to 100.
    EXPECT_NEAR(content->anchoredPosition().y, 130, 1e-3f);
    InputInjector::PointerMove({150, 400});
    Step();
    // 400 - 165 would give 335, which the clamped movement type stops at 200.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
    InputInjector::PointerUp({150, 400});
    Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST_F(ControlsTest, InstantiateCopiesControlsWithTheirReferences) {
    Button* button = MakeButton("Button", canvas_, Rect(10, 20, 120, 40));
    auto* counter = button->gameObject()->AddComponent<Counter>();
    // The target is a component on the button's own object, so the copy has to point at its own
    // Counter.
    button->onClick.persistentCalls.push_back({Ref<Object>(counter), "Bump", {}});
    auto* label = Make<Text>("Label", button, Rect(0, 0, 120, 40));
    label->set_text("<color=#fdf01f>Go</color>");
    button->set_interactable(false);

    GameObject* copy = Object::Instantiate(button->gameObject(), canvas_->transform());
    auto* copiedButton = copy->GetComponent<Button>();
    ASSERT_NE(copiedButton, nullptr);
    // References inside the copied hierarchy are redirected to the matching parts of the copy,
    // instead of still pointing at the original.
    EXPECT_EQ(copiedButton->targetGraphic(), copy->GetComponent<Image>());
    EXPECT_FALSE(copiedButton->interactable());
    ASSERT_EQ(copiedButton->onClick.persistentCalls.size(), 1u);
    EXPECT_EQ(copiedButton->onClick.persistentCalls[0].target.get(), copy->GetComponent<Counter>());
    // transform() returns the base type; the cast checks that the copy kept a RectTransform and
    // not a plain Transform.
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rt->sizeDelta(), Vector2(120, 40));
    auto* copiedLabel = copy->GetComponentInChildren<Text>();
    ASSERT_NE(copiedLabel, nullptr);
    // The text is copied with its markup as written.
    EXPECT_EQ(copiedLabel->text(), "<color=#fdf01f>Go</color>");

    copiedButton->set_interactable(true);
    copiedButton->onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<Counter>()->calls, 1);
    // A call still aimed at the original would raise this counter, so zero shows that the target
    // was redirected.
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(ControlsTest, SceneDocumentBuildsWorkingUI) {
    // Objects refer to their parent by id, and to components as id/type name, such as
    // go/Tests.UI.Counter for the click target.
    Resources::InjectText("scenes/Hud.json", R"({"objects":[
        {"id":"canvas","name":"Canvas","components":[{"type":"Engine.Canvas","fields":{"sortingOrder":3}}]},
        {"id":"go","name":"Go","parent":"canvas","components":[
            {"type":"Engine.UI.Image"},
            {"type":"Engine.RectTransform","fields":{"anchorMin":{"x":1,"y":1},"anchorMax":{"x":1,"y":1},
                "pivot":{"x":1,"y":1},"anchoredPosition":{"x":-10,"y":-10},"sizeDelta":{"x":100,"y":40}}},
            {"type":"Tests.UI.Counter"},
            {"type":"Engine.UI.Button","fields":{"targetGraphic":"go/Engine.UI.Image",
                "onClick":[{"target":"go/Tests.UI.Counter","method":"Bump","argument":2.5}]}}]}]})");
    // The scene has to be registered under its index before it can be loaded by that index.
    SceneManager::RegisterSceneAsset(7, "Hud", "scenes/Hud.json");
    SceneManager::LoadSceneImmediate(7);  // replaces the fixture's scene and its event system
    // Clicks need an event system, and the loaded document does not contain one. canvas_ is not
    // used after the load.
    MakeEventSystem();
    GameObject* go = GameObject::Find("Go");
    ASSERT_NE(go, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Index 2 is the top-right corner. With anchors and pivot at (1,1) it lies at the screen
    // corner (800,600) moved by -10 on both axes.
    EXPECT_EQ(corners[2], Vector3(790, 590, 0));  // 10 pixels in from the top-right corner
    EXPECT_EQ(go->GetComponent<Button>()->targetGraphic(), go->GetComponent<Image>());
    // The button covers x from 690 to 790 and y from 550 to 590, so this point is inside it.
    Click({750, 570});
    EXPECT_EQ(go->GetComponent<Counter>()->calls, 1);
    // The fractional argument in the document reaches the handler as a float.
    EXPECT_FLOAT_EQ(go->GetComponent<Counter>()->lastFloat, 2.5f);
}

TEST_F(ControlsTest, ImagesTakeSpritesByName) {
    TempDir dir;
    // The content root is shared state, so the old value is kept here and put back at the end for
    // later tests.
    const std::string oldRoot = Resources::contentRoot();
    Resources::set_contentRoot(dir.path().string());
    std::filesystem::create_directories(dir / "Icons");
    const std::vector<uint8_t> png = Texture2D(24, 16).EncodeToPNG();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the sprite is loaded.
    std::ofstream(dir / "Icons/coin.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto* image = Make<Image>("Icon", canvas_, Rect(0, 0, 5, 5));
    // Sprites are named relative to the content root and without the file extension.
    ASSERT_TRUE(image->SetSprite("Icons/coin"));
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->preferredWidth(), 24);
    image->SetNativeSize();
    // The native size replaces the 5 by 5 rectangle with the texture's 24 by 16 pixels.
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(24, 16));
    {
        // The capture lives in its own block, so it covers just the load that is expected to fail.
        LogCapture log;
        Sprite* before = image->sprite();
        EXPECT_FALSE(image->SetSprite("Icons/missing"));
        // A failed load logs an error and keeps the current sprite.
        EXPECT_EQ(image->sprite(), before);
        EXPECT_TRUE(log.Contains(LogType::Error, "Icons/missing"));
    }
    GameObject* copy = Object::Instantiate(image->gameObject(), canvas_->transform());
    EXPECT_EQ(copy->GetComponent<Image>()->sprite(), image->sprite());  // assets are shared, not copied
    // Unloading comes after the last comparison of sprite pointers, as those refer to the loaded
    // sprites.
    Sprites::UnloadAll();
    Resources::set_contentRoot(oldRoot);
}

TEST_F(ControlsTest, AuthoredDataReadsNamesAndRejectsBadValues) {
    const TypeInfo* type = TypeRegistry::Find("Engine.UI.Image");
    ASSERT_NE(type, nullptr);
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    LogCapture log;
    TypeRegistry::FromJson(
        *type, image,
        Json{
            {"type", "Filled"}, {"fillAmount", 0.25}, {"color", {{"r", 0.5}, {"g", 1}, {"b", 1}, {"a", 1}}}});
    // Enum fields are authored by name and not by number.
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 0.5f);
    // A whole number in the JSON is accepted for a float field.
    EXPECT_FLOAT_EQ(image->color().g, 1.0f);
    TypeRegistry::FromJson(*type, image, Json{{"fillMethod", "Sideways"}});
    // An unknown name is logged together with its field and leaves the field at the value it had.
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
    EXPECT_TRUE(log.Contains(LogType::Error, "fillMethod"));
    // The second read did not mention type, so the field is still Filled, and it is written back
    // as a name.
    EXPECT_EQ(TypeRegistry::ToJson(*type, image)["type"], "Filled");
}

}  // namespace
}  // namespace engine::testing
