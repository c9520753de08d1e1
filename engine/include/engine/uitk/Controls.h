// The toolkit's controls: Label and Button (text elements), the value fields (Slider, Toggle,
// TextField, Foldout: a value with change callbacks and a set-without-notify), ScrollView and the
// virtualised ListView (only the rows on screen exist; they are bound by index). Each control
// answers the pointer itself (click, drag) and can be driven directly by tests (Click, value).
// Main thread only; shared elements of a panel's tree (VisualElement.h).
//
// Sections: text elements; fields; containers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/uitk/VisualElement.h"

namespace engine::uitk {

// ---- text elements ------------------------------------------------------------------------------

class TextElement : public VisualElement {
public:
    explicit TextElement(std::string text = {}) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    virtual void set_text(std::string text) { text_ = std::move(text); }
    Vector2 MeasureContent(float availableWidth) const override;
    const std::string* drawnText() const override { return &text_; }

private:
    std::string text_;
};

class Label : public TextElement {
public:
    using TextElement::TextElement;
    const char* typeName() const override { return "Label"; }
};

// A text that calls its `clicked` handlers when pressed and released over it.
class Button : public TextElement {
public:
    explicit Button(std::string text = {}, std::function<void()> onClick = {});
    const char* typeName() const override { return "Button"; }

    uint64_t AddClicked(std::function<void()> handler);
    void RemoveClicked(uint64_t id);
    // As a press and release over the button; nothing when disabled.
    void Click();
    void HandlePointer(PointerEvent& event) override;

private:
    std::vector<std::pair<uint64_t, std::function<void()>>> clicked_;
    uint64_t nextId_ = 0;
    bool pressed_ = false;
};

// ---- fields -------------------------------------------------------------------------------------

// A labelled value: `label` shows in a child label (labelElement) before the input part.
template <class T>
class BaseField : public VisualElement {
public:
    using Callback = std::function<void(const ChangeEvent<T>&)>;

    explicit BaseField(std::string labelText = {}) {
        labelElement_ = std::make_shared<Label>();
        labelElement_->AddToClassList("unity-base-field__label");
        labelElement_->pickingMode = PickingMode::Ignore;
        HierarchyAdd(labelElement_);
        set_label(std::move(labelText));
        style.flexDirection = FlexDirection::Row;
    }

    const T& value() const { return value_; }
    // Changes the value and, when it differs, calls the change callbacks.
    virtual void set_value(T newValue) {
        newValue = Constrain(std::move(newValue));
        if (newValue == value_) return;
        T previous = std::exchange(value_, newValue);
        OnValueSet();
        const ChangeEvent<T> change{previous, value_};
        const auto handlers = handlers_;  // a handler may subscribe others
        for (const auto& [id, h] : handlers) h(change);
    }
    virtual void SetValueWithoutNotify(T newValue) {
        value_ = Constrain(std::move(newValue));
        OnValueSet();
    }
    uint64_t RegisterValueChangedCallback(Callback handler) {
        handlers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    void UnregisterValueChangedCallback(uint64_t id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }

    const std::string& label() const { return labelElement_->text(); }
    void set_label(std::string text) {
        labelElement_->style.display = text.empty() ? DisplayStyle::None : DisplayStyle::Flex;
        labelElement_->set_text(std::move(text));
    }
    const std::shared_ptr<Label>& labelElement() const { return labelElement_; }

protected:
    virtual T Constrain(T v) const { return v; }
    virtual void OnValueSet() {}
    T value_{};

private:
    std::shared_ptr<Label> labelElement_;
    std::vector<std::pair<uint64_t, Callback>> handlers_;
    uint64_t nextId_ = 0;
};

enum class SliderDirection { Horizontal, Vertical };

// A float between lowValue and highValue (either order); dragging along its track sets it.
class Slider : public BaseField<float> {
public:
    Slider(std::string labelText = {}, float low = 0.0f, float high = 10.0f,
           SliderDirection direction = SliderDirection::Horizontal);
    const char* typeName() const override { return "Slider"; }

    float lowValue() const { return low_; }
    float highValue() const { return high_; }
    // A new end clamps the value again (and notifies when it changed).
    void set_lowValue(float v);
    void set_highValue(float v);
    SliderDirection direction = SliderDirection::Horizontal;
    const std::shared_ptr<VisualElement>& track() const { return track_; }
    void HandlePointer(PointerEvent& event) override;

protected:
    float Constrain(float v) const override;

private:
    void SetFromPosition(Vector2 panelPosition);
    std::shared_ptr<VisualElement> track_;
    float low_ = 0.0f, high_ = 10.0f;
    bool dragging_ = false;
};

// A boolean with its text; a click flips it.
class Toggle : public BaseField<bool> {
public:
    explicit Toggle(std::string labelText = {});
    const char* typeName() const override { return "Toggle"; }
    const std::string& text() const { return textElement_->text(); }
    void set_text(std::string t) { textElement_->set_text(std::move(t)); }
    const std::shared_ptr<VisualElement>& checkmark() const { return checkmark_; }
    void Click();
    void HandlePointer(PointerEvent& event) override;

protected:
    void OnValueSet() override;

private:
    std::shared_ptr<VisualElement> checkmark_;
    std::shared_ptr<Label> textElement_;
    bool pressed_ = false;
};

// An editable text: a click focuses it, typed text (Input::inputString) goes in, Backspace
// removes the last character, Return or a click elsewhere ends the edit. `maxLength` bounds it.
class TextField : public BaseField<std::string> {
public:
    explicit TextField(std::string labelText = {});
    const char* typeName() const override { return "TextField"; }
    const std::string* drawnText() const override { return &value_; }
    Vector2 MeasureContent(float availableWidth) const override;
    int maxLength = 1024;
    bool isReadOnly = false;
    void Focus();
    void Blur();
    bool focused() const;
    void HandlePointer(PointerEvent& event) override;
    // Panel-internal: applies this frame's typing.
    void ApplyTyping(const std::string& typed, int backspaces, bool submit);

protected:
    std::string Constrain(std::string v) const override;
};

// A titled, collapsible container: its value is whether it is open. Children go to its
// content, which is not displayed while it is closed; a click on its header toggle flips it.
class Foldout : public BaseField<bool> {
public:
    Foldout();
    const char* typeName() const override { return "Foldout"; }
    const std::string& text() const { return toggle_->text(); }
    void set_text(std::string t) { toggle_->set_text(std::move(t)); }
    VisualElement* contentContainer() override { return content_.get(); }
    const std::shared_ptr<Toggle>& toggle() const { return toggle_; }

protected:
    void OnValueSet() override;

private:
    std::shared_ptr<Toggle> toggle_;
    std::shared_ptr<VisualElement> content_;
};

// ---- containers ---------------------------------------------------------------------------------

enum class ScrollerVisibility { Auto, AlwaysVisible, Hidden };

// A viewport over content taller (or wider) than itself; a drag in it scrolls.
class ScrollView : public VisualElement {
public:
    ScrollView();
    const char* typeName() const override { return "ScrollView"; }
    VisualElement* contentContainer() override { return content_.get(); }
    Vector2 scrollOffset() const { return offset_; }
    void set_scrollOffset(Vector2 offset);
    // Scrolls the least amount that brings `child` (a descendant) into view.
    void ScrollTo(VisualElement* child);
    ScrollerVisibility horizontalScrollerVisibility = ScrollerVisibility::Auto;
    ScrollerVisibility verticalScrollerVisibility = ScrollerVisibility::Auto;
    Vector2 contentSize() const { return contentSize_; }

    bool LaysOutChildren() const override { return true; }
    void LayoutChildren(const Rect& contentBox) override;
    void HandlePointer(PointerEvent& event) override;

private:
    void ClampOffset();
    std::shared_ptr<VisualElement> content_;
    Vector2 offset_;
    Vector2 contentSize_;
    Vector2 viewportSize_;
    bool dragging_ = false;
    Vector2 dragFrom_;
};

enum class SelectionType { None, Single };
enum class CollectionVirtualizationMethod { FixedHeight, DynamicHeight };

// A list of `itemCount()` rows of which only the ones inside the viewport exist: rows come from
// makeItem and are filled by bindItem(row, index) when they come into view or on RefreshItems.
// Rows are `fixedItemHeight` pixels apart, so placing one screen costs the same for ten rows or
// a hundred thousand.
class ListView : public VisualElement {
public:
    ListView();
    const char* typeName() const override { return "ListView"; }

    std::function<std::shared_ptr<VisualElement>()> makeItem;
    std::function<void(VisualElement&, int)> bindItem;
    // The source's current length; asked at every layout.
    std::function<int()> itemCount;
    float fixedItemHeight = 22.0f;
    SelectionType selectionType = SelectionType::None;
    CollectionVirtualizationMethod virtualizationMethod = CollectionVirtualizationMethod::FixedHeight;

    // Binds every row again at the next layout (rows come from makeItem once and are reused).
    void Rebuild();
    // Binds the rows on screen again at once.
    void RefreshItems();
    // Scrolls so the row is in view; -1 is the last row.
    void ScrollToItem(int index);
    float scrollOffset() const { return offset_; }
    void set_scrollOffset(float offset);
    // The rows that exist now (one screen), and the index each shows.
    const std::vector<std::shared_ptr<VisualElement>>& rows() const { return rows_; }
    const std::vector<int>& rowIndices() const { return rowIndices_; }
    int Count() const { return itemCount ? itemCount() : 0; }

    bool LaysOutChildren() const override { return true; }
    void LayoutChildren(const Rect& contentBox) override;
    void HandlePointer(PointerEvent& event) override;

private:
    void ClampOffset(int count);
    std::shared_ptr<VisualElement> content_;
    std::vector<std::shared_ptr<VisualElement>> rows_;
    std::vector<int> rowIndices_;
    float offset_ = 0.0f;
    float viewportHeight_ = 0.0f;
    int pendingScroll_ = -2;  // a ScrollToItem waiting for the viewport's height
    bool dragging_ = false;
    float dragFrom_ = 0.0f;
};

}  // namespace engine::uitk
