// Controls: states and tints, buttons, toggles and groups, sliders, input fields, scroll views.
#include "engine/Selectable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "UIRuntime.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Time.h"

namespace engine {

const ColorBlock ColorBlock::defaultColorBlock{};

void to_json(Json& j, const ColorBlock& c) {
    j = Json{{"normalColor", c.normalColor},     {"highlightedColor", c.highlightedColor},
             {"pressedColor", c.pressedColor},   {"selectedColor", c.selectedColor},
             {"disabledColor", c.disabledColor}, {"colorMultiplier", c.colorMultiplier},
             {"fadeDuration", c.fadeDuration}};
}

void from_json(const Json& j, ColorBlock& c) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    ColorBlock v = c;
    auto read = [&j](const char* key, auto& field) {
        if (j.contains(key)) j.at(key).get_to(field);
    };
    read("normalColor", v.normalColor);
    read("highlightedColor", v.highlightedColor);
    read("pressedColor", v.pressedColor);
    read("selectedColor", v.selectedColor);
    read("disabledColor", v.disabledColor);
    read("colorMultiplier", v.colorMultiplier);
    read("fadeDuration", v.fadeDuration);
    c = v;
}

namespace {

bool LeftButton(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}

const Camera* EventCameraOf(const Component* c) {
    const Canvas* canvas = c->GetComponentInParent<Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace

// ---- Selectable ---------------------------------------------------------------------------------

void Selectable::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
        ui::Selectables().Add(this);
    } else {
        ui::Selectables().Remove(this);
        pointerInside_ = pointerDown_ = hasSelection_ = false;
    }
    RefreshState();
}

void Selectable::OnBeforeDestroy() {
    ui::Selectables().Remove(this);
}

void Selectable::set_interactable(bool value) {
    interactable_ = value;
    if (!value) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::set_transition(Transition t) {
    transition_ = t;
    RefreshState();
}

void Selectable::set_colors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshState();
}

void Selectable::set_targetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    RefreshState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    if (transition_ != Transition::ColorTint || !targetGraphic_) return;
    Color c = colors_.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    targetGraphic_->CrossFadeColor(c * colors_.colorMultiplier, colors_.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!LeftButton(eventData)) return;
    if (IsInteractable())
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (!LeftButton(eventData)) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    RefreshState();
}

// ---- Button -------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- ToggleGroup --------------------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.get() != toggle) t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    allowSwitchOff_ = true;
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff_ = allowed;
}

// ---- Toggle -------------------------------------------------------------------------------------

void Toggle::set_group(ToggleGroup* group) {
    if (group_) group_->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::set_graphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnComponentEnabledChanged(bool enabled) {
    Selectable::OnComponentEnabledChanged(enabled);
    if (ToggleGroup* g = group_.get()) {
        if (enabled) {
            g->RegisterToggle(this);
            if (isOn_) g->NotifyToggleOn(this);
        } else {
            g->UnregisterToggle(this);
        }
    }
    ShowGraphic();
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    bool on = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The last toggle of a group that must keep one on stays on.
        const std::vector<Toggle*> onNow = g->ActiveToggles();
        if (!on && !g->allowSwitchOff() &&
            !std::any_of(onNow.begin(), onNow.end(), [this](Toggle* t) { return t != this; }))
            on = true;
    }
    if (on == isOn_) return;
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled() && IsActive()) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

// ---- Slider -------------------------------------------------------------------------------------

void Slider::set_minValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::set_fillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) c = std::round(c);
    return c;
}

float Slider::value() const {
    return ClampValue(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::set_normalizedValue(float v) {
    set_value(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(v));
}

void Slider::Set(float v, bool sendCallback) {
    const float clamped = ClampValue(v);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(clamped);
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        if (reversed())
            min[a] = 1.0f - n;
        else
            max[a] = n;
        fill->set_anchorMin(min);
        fill->set_anchorMax(max);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        min[a] = max[a] = reversed() ? 1.0f - n : n;
        handle->set_anchorMin(min);
        handle->set_anchorMax(max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the handle or fill moves in decides the value; the slider's own one otherwise.
    RectTransform* area = nullptr;
    if (handleRect_) area = dynamic_cast<RectTransform*>(handleRect_->parent());
    if (!area && fillRect_) area = dynamic_cast<RectTransform*>(fillRect_->parent());
    if (!area) area = rectTransform();
    const Rect r = area ? area->rect() : Rect();
    const int a = axis();
    if (!area || r.size()[a] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  EventCameraOf(this), local))
        return;
    const float t = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
    set_normalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    // A slider follows the pointer from the first pixel.
    eventData.useDragThreshold = false;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

// ---- InputField ---------------------------------------------------------------------------------

namespace {

Ref<InputField>& FocusedField() {
    static Ref<InputField>* field = new Ref<InputField>();
    return *field;
}

// Splits UTF-8 text into its characters (code point sequences).
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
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
    characterLimit_ = std::max(0, limit);
    SetText(text_, true);
}

void InputField::set_contentType(ContentType type) {
    contentType_ = type;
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

std::string InputField::Filter(const std::string& current, const std::string& typed) const {
    std::vector<std::string> chars = Characters(current);
    for (std::string c : Characters(typed)) {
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
                ok = IsDigit(c) || (c == "-" && chars.empty());
                break;
            case ContentType::DecimalNumber:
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
                        const bool wordStart = chars.empty() || previous == " ";
                        const bool afterApostrophe = previous == "'";
                        if (wordStart)
                            c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
                        else if (!afterApostrophe)
                            c[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
                    }
                } else {
                    ok = (c == " " || c == "'") && !chars.empty() && previous != " " && previous != "'";
                }
                break;
            case ContentType::EmailAddress:
                ok = IsDigit(c) || IsAsciiLetter(c) || (c == "@" && !has("@")) ||
                     (c.size() == 1 &&
                      std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c[0]) != std::string_view::npos &&
                      !(c == "." && previous == "."));
                break;
        }
        if (ok) chars.push_back(std::move(c));
    }
    std::string out;
    for (const std::string& c : chars) out += c;
    return out;
}

void InputField::SetText(std::string text, bool sendCallback) {
    std::string filtered = Filter(std::string(), text);
    if (filtered == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(filtered);
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.get()) {
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
            label->set_text(std::string(Characters(text_).size(), '*'));
        else
            label->set_text(text_);
    }
    if (Graphic* p = placeholder_.get()) p->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) return;
    if (InputField* other = Focused(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    textWhenFocused_ = text_;
    FocusedField() = this;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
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
    DeactivateInputField();
}

void InputField::OnComponentEnabledChanged(bool enabled) {
    Selectable::OnComponentEnabledChanged(enabled);
    if (!enabled) DeactivateInputField();
    UpdateLabel();
}

void InputField::ProcessTyping() {
    if (!focused_) return;
    const Ref<InputField> alive(this);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        SetText(textWhenFocused_, true);
        if (alive) DeactivateInputField();
        return;
    }
    std::string edited = text_;
    if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
        auto chars = Characters(edited);
        chars.pop_back();
        edited.clear();
        for (const std::string& c : chars) edited += c;
    }
    edited = Filter(edited, Input::inputString());
    if (edited != text_) SetText(std::move(edited), true);
    if (alive && focused_ && Input::GetKeyDown(KeyCode::Return)) {
        onSubmit.Invoke(text_);
        if (alive) DeactivateInputField();
    }
}

// ---- ScrollRect ---------------------------------------------------------------------------------

RectTransform* ScrollRect::ViewRect() const {
    return viewport_ ? viewport_.get() : rectTransform();
}

void ScrollRect::Bounds(Vector2& viewMin, Vector2& viewMax, Vector2& contentMin, Vector2& contentMax) const {
    RectTransform* view = ViewRect();
    const Rect r = view->rect();
    viewMin = r.min();
    viewMax = r.max();
    contentMin = contentMax = Vector2::zero;
    if (!content_) return;
    Vector3 corners[4];
    content_->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) {
        const Vector2 p(view->InverseTransformPoint(corners[i]));
        contentMin = i == 0 ? p : Vector2::Min(contentMin, p);
        contentMax = i == 0 ? p : Vector2::Max(contentMax, p);
    }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted || !content_) return offset;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    contentMin += delta;
    contentMax += delta;
    // Content smaller than the view sticks to its left and top edges.
    if (horizontal_) {
        if (contentMin.x > viewMin.x)
            offset.x = viewMin.x - contentMin.x;
        else if (contentMax.x < viewMax.x)
            offset.x = viewMax.x - contentMax.x;
    }
    if (vertical_) {
        if (contentMax.y < viewMax.y)
            offset.y = viewMax.y - contentMax.y;
        else if (contentMin.y > viewMin.y)
            offset.y = viewMin.y - contentMin.y;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content_) return 0.0f;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    const float hidden = (contentMax[axis] - contentMin[axis]) - (viewMax[axis] - viewMin[axis]);
    if (hidden <= 0.0f || Mathf::Approximately(hidden, 0.0f))
        return viewMin[axis] > contentMin[axis] ? 1.0f : 0.0f;
    return (viewMin[axis] - contentMin[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(NormalizedPosition(0), NormalizedPosition(1));
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content_) return;
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Bounds(viewMin, viewMax, contentMin, contentMax);
    const float hidden = (contentMax[axis] - contentMin[axis]) - (viewMax[axis] - viewMin[axis]);
    const float wantedMin = viewMin[axis] - value * hidden;
    Vector2 position = content_->anchoredPosition();
    const float shift = wantedMin - contentMin[axis];
    if (std::fabs(shift) <= 0.01f) return;
    position[axis] += shift;
    velocity_[axis] = 0.0f;
    content_->set_anchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!content_) return;
    const Vector2 current = content_->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content_->set_anchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::ScreenToView(const PointerEventData& eventData, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                    EventCameraOf(this), local);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !content_) return;
    if (!ScreenToView(eventData, pointerStartLocal_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !LeftButton(eventData) || !IsActive() || !content_) return;
    Vector2 local;
    if (!ScreenToView(eventData, local)) return;
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // Past the edge the content follows ever more reluctantly.
        const Rect view = ViewRect()->rect();
        for (int a = 0; a < 2; ++a) {
            if (offset[a] == 0.0f || view.size()[a] <= 0.0f) continue;
            const float over = offset[a];
            const float rubber =
                (1.0f - 1.0f / (std::fabs(over) * 0.55f / view.size()[a] + 1.0f)) * view.size()[a];
            position[a] -= rubber * Mathf::Sign(over);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (LeftButton(eventData)) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const Vector2 offset = CalculateOffset(Vector2::zero);
    Vector2 position = content_->anchoredPosition();
    if (!dragging_ && (!(offset == Vector2::zero) || !(velocity_ == Vector2::zero))) {
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_,
                                                std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia_) {
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped)
            position += CalculateOffset(position - content_->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
        const Vector2 moved = (content_->anchoredPosition() - previousContentPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
    }
    previousContentPosition_ = content_->anchoredPosition();
}

}  // namespace engine
