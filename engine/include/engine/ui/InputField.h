// InputField: a one-line text entry control fed by the frame's typed text. Owned by its game
// object; main thread only.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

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

}  // namespace engine
