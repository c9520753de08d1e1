// InputField: focus, typing, filtering and submitting.
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "ui/ControlSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

using detail::EventCameraOf;
using detail::LeftButton;

namespace {

Ref<InputField>& FocusedField() {
    // Allocated once and not freed, so the reference stays usable while other static objects are
    // torn down at exit. All input fields share it.
    static Ref<InputField>* field = new Ref<InputField>();
    return *field;
}

// Splits UTF-8 text into its characters (code point sequences).
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    // Each round takes one lead byte and the continuation bytes behind it. A combining accent is a
    // code point of its own and so becomes a separate entry.
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

bool IsDigit(const std::string& c) {
    return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0]));
}

bool IsAsciiLetter(const std::string& c) {
    return c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0]));
}

// Letters beyond ASCII count as letters.
bool IsLetter(const std::string& c) {
    return IsAsciiLetter(c) || (!c.empty() && static_cast<unsigned char>(c[0]) >= 0x80);
}

}  // namespace

InputField* InputField::Focused() {
    return FocusedField().get();
}

void InputField::set_characterLimit(int limit) {
    // Zero means no limit, and negative values become zero. The text is then filtered again, so a
    // lower limit cuts what is already there.
    characterLimit_ = std::max(0, limit);
    SetText(text_, true);
}

void InputField::set_contentType(ContentType type) {
    contentType_ = type;
    // Existing text has to obey the new type too: "a1b2" becomes "12" for IntegerNumber.
    SetText(text_, true);
    UpdateLabel();
}

void InputField::set_textComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::set_placeholder(Graphic* graphic) {
    placeholder_ = graphic;
    UpdateLabel();
}

// Appends the typed characters that the content type accepts. Those in `current` are taken as they
// are and serve as context for the checks. A refused character is skipped and the ones behind it
// are still tried.
std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::vector<std::string> chars = Characters(current);
    for (std::string c : Characters(typed)) {
        // Counts characters, not bytes, and includes those of `current`. Nothing more can fit once
        // the limit is reached, so the loop ends.
        if (characterLimit_ > 0 && static_cast<int>(chars.size()) >= characterLimit_) break;
        if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20) continue;  // one line only
        const std::string previous = chars.empty() ? std::string() : chars.back();
        const auto has = [&chars](const char* what) {
            return std::find(chars.begin(), chars.end(), what) != chars.end();
        };
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard:
            case ContentType::Autocorrected:
            case ContentType::Password:
                break;
            case ContentType::IntegerNumber:
                // A minus is accepted only in first place: "-5" stays, "1-2" becomes "12".
                ok = IsDigit(c) || (c == "-" && chars.empty());
                break;
            case ContentType::DecimalNumber:
                // One point is allowed in the whole text, so "1.2.3" becomes "1.23".
                ok = IsDigit(c) || (c == "-" && chars.empty()) || (c == "." && !has("."));
                break;
            case ContentType::Pin:
                ok = IsDigit(c);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(c) || IsAsciiLetter(c);
                break;
            case ContentType::Name:
                if (IsLetter(c)) {
                    // Words start in capitals, the rest of a word is lower case.
                    if (c.size() == 1) {
                        // "mARY" becomes "Mary". The letter after an apostrophe keeps the case it
                        // was typed in, so both "O'Neil" and "O'neil" stay. Letters beyond ASCII
                        // take several bytes and aren't changed.
                        const bool wordStart = chars.empty() || previous == " ";
                        const bool afterApostrophe = previous == "'";
                        if (wordStart)
                            c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
                        else if (!afterApostrophe)
                            c[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
                    }
                } else {
                    // A space or apostrophe can't come first or follow another one.
                    ok = (c == " " || c == "'") && !chars.empty() && previous != " " && previous != "'";
                }
                break;
            case ContentType::EmailAddress:
                // One at sign in all, and no two dots in a row: "a..b@@c" becomes "a.b@c".
                ok = IsDigit(c) || IsAsciiLetter(c) || (c == "@" && !has("@")) ||
                     (c.size() == 1 &&
                      std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c[0]) != std::string_view::npos &&
                      !(c == "." && previous == "."));
                break;
        }
        // Accepted characters join the list at once, so the next one is checked against them.
        if (ok) chars.push_back(std::move(c));
    }
    std::string out;
    for (const std::string& c : chars) out += c;
    return out;
}

void InputField::SetText(std::string text, bool sendCallback) {
    // Starting from empty text runs every character through the checks, so text set from code
    // obeys the same rules as typing.
    std::string filtered = Filter(std::string(), text);
    // No callback when the filtered text is the same, even if the given text was different.
    if (filtered == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(filtered);
    UpdateLabel();
    // Called last, when text_ and the label already hold the new value for listeners to read.
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.get()) {
        // One star per character, so letters of several bytes don't make the mask longer.
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
            label->set_text(std::string(Characters(text_).size(), '*'));
        else
            label->set_text(text_);
    }
    if (Graphic* p = placeholder_.get()) p->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A second activation must not overwrite textWhenFocused_, which holds the text to go back to.
    if (focused_ || !IsActive() || !IsInteractable()) return;
    // One field has the focus at a time. The other one ends its edit, and its onEndEdit runs,
    // before this one takes over.
    if (InputField* other = Focused(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    textWhenFocused_ = text_;
    FocusedField() = this;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again stops at the
    // check above.
    focused_ = false;
    if (FocusedField().get() == this) FocusedField() = nullptr;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (LeftButton(eventData)) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    // Losing the selection ends the edit, which is how a press elsewhere closes the field.
    DeactivateInputField();
}

void InputField::OnComponentEnabledChanged(bool enabled) {
    Selectable::OnComponentEnabledChanged(enabled);
    if (!enabled) DeactivateInputField();
    UpdateLabel();
}

void InputField::ProcessTyping() {
    if (!focused_) return;
    // The callbacks below may destroy the field, so it is checked after each before members are
    // used again.
    const Ref<InputField> alive(this);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape puts back the text from the time of focusing, reports it if it differs, and ends
        // the edit. Characters typed in the same frame are dropped.
        SetText(textWhenFocused_, true);
        if (alive) DeactivateInputField();
        return;
    }
    std::string edited = text_;
    if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
        // Removes a whole character; cutting one byte could leave a broken UTF-8 sequence.
        auto chars = Characters(edited);
        chars.pop_back();
        edited.clear();
        for (const std::string& c : chars) edited += c;
    }
    // Backspace is applied before the typed characters, so both in one frame replace the last
    // character.
    edited = Filter(edited, Input::inputString());
    if (edited != text_) SetText(std::move(edited), true);
    // The value callback may have destroyed the field or taken its focus. onSubmit comes before
    // the onEndEdit that deactivating sends.
    if (alive && focused_ && Input::GetKeyDown(KeyCode::Return)) {
        onSubmit.Invoke(text_);
        if (alive) DeactivateInputField();
    }
}

}  // namespace engine
