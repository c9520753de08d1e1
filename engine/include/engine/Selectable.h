// Controls: Selectable (the pointer states and their colour tint on a target graphic, and
// whether the control reacts at all: its own interactable flag and those of the canvas groups
// above), Button, Toggle with ToggleGroup, Slider, InputField and ScrollRect. They take their
// input from the event system's routing. Owned by their game object; main thread only.
#pragma once

#include <string>

#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/UIEvent.h"

namespace engine {

// The tints of the control states; the state's colour times colorMultiplier tints the target.
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static const ColorBlock defaultColorBlock;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};
void to_json(Json& j, const ColorBlock& c);
void from_json(const Json& j, ColorBlock& c);

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // ColorTint is the one transition shown headless; the others leave the target as it is.
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    // Its own flag and every canvas group above that has a say.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& colors);
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void set_targetGraphic(Graphic* graphic);
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Brings the target's tint in line with the state (the UI runtime calls it every frame,
    // since a canvas group can change interactability without telling anyone).
    void RefreshState();

protected:
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::UIReflect;
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised by a left click while the button is active and interactable.
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& eventData) override;
};

class Toggle;

// At most one of its toggles is on; with allowSwitchOff, none may be.
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void set_allowSwitchOff(bool value) { allowSwitchOff_ = value; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Engine-internal: toggles join while active and enabled.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

private:
    friend struct detail::UIReflect;
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* group);
    // The checkmark: shown (faded in) while on.
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* graphic);

    UIEvent<bool> onValueChanged;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return minValue_; }
    void set_minValue(float v);
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool v);
    // Clamped to min..max, rounded when wholeNumbers.
    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);
    Direction direction() const { return direction_; }
    void set_direction(Direction d);
    RectTransform* fillRect() const { return fillRect_.get(); }
    void set_fillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void set_handleRect(RectTransform* rect);

    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    friend struct detail::UIReflect;
    float ClampValue(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const;
    bool reversed() const;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

// A one-line text entry. A press on it focuses it; while focused, the text typed each frame is
// appended (filtered by contentType, cut at characterLimit), Backspace removes the last
// character, Return submits and Escape restores the text it had when focused; both then leave.
class InputField : public Selectable {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };

    const std::string& text() const { return text_; }
    void set_text(std::string text) { SetText(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { SetText(std::move(text), false); }
    // 0: no limit (in characters).
    int characterLimit() const { return characterLimit_; }
    void set_characterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void set_contentType(ContentType type);
    Text* textComponent() const { return textComponent_.get(); }
    void set_textComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void set_placeholder(Graphic* graphic);
    bool isFocused() const { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Engine-internal: applies this frame's typing (the UI runtime calls it for the focused field).
    void ProcessTyping();
    static InputField* Focused();

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    void SetText(std::string text, bool sendCallback);
    std::string Filter(const std::string& current, const std::string& typed) const;
    void UpdateLabel();
    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    std::string textWhenFocused_;
};

// Scrolls `content` inside `viewport` (its own rectangle when none) by dragging; the normalised
// position is 0 at the left/bottom end of the content and 1 at the right/top end.
class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* rect) { content_ = rect; }
    RectTransform* viewport() const { return viewport_.get(); }
    void set_viewport(RectTransform* rect) { viewport_ = rect; }
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType type) { movementType_ = type; }
    // Elastic: seconds to settle back into bounds after a drag.
    float elasticity() const { return elasticity_; }
    void set_elasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool value) { inertia_ = value; }
    // Fraction of the velocity kept per second.
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float value) { decelerationRate_ = value; }
    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }

    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity_ = Vector2::zero; }

    UIEvent<Vector2> onValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    friend struct detail::UIReflect;
    RectTransform* ViewRect() const;
    // Content and view bounds in the view's local space (min, max).
    void Bounds(Vector2& viewMin, Vector2& viewMax, Vector2& contentMin, Vector2& contentMax) const;
    // How far the content lies outside the view on each axis when moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    bool ScreenToView(const PointerEventData& eventData, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 previousContentPosition_;
};

}  // namespace engine
