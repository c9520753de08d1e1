// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/foldouts/ElementFactory.h"

#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "tester/configuration/PrefsParam.h"
#include "tester/core/TesterGUIService.h"
#include "tester/foldouts/UIStyles.h"

namespace Velloran::TesterGUI::Foldouts {

using Styles::UIStyles;
using namespace engine::uitk;

// Builds the controls of the tester panel's sections and wires their handlers. The Get methods
// return a loose control, and the Add methods also hand it to Add, which appends it to content_.
// Sliders and toggles given a preference key start from the stored value and write changes back
// through a parameter object that their handler keeps alive. Handlers are registered after the
// starting value is set, so building a control does not run the caller's callback. A
// FoldoutFactory puts its section's foldout in content_, and GetToolFoldout makes that foldout the
// target of LogResult.
ElementFactory::ElementFactory() : content_(Make<VisualElement>()) {}

// The name is kept in label_, which GetToolFoldout later uses as the foldout's title and LogResult
// as the prefix of its log line.
ElementFactory::ElementFactory(std::string name) : content_(Make<VisualElement>()), label_(std::move(name)) {}

// Wraps an element made elsewhere. A null pointer is accepted, since Add and Clear test content_
// before using it. No log target is set, so LogResult on such a factory takes its error path.
ElementFactory::ElementFactory(std::shared_ptr<VisualElement> content) : content_(std::move(content)) {}

// Looked up at the time of use and not stored, so a handler that runs long after the build gets
// the service registered at that moment. The result can be null and has to be tested.
std::shared_ptr<TesterGUIService> ElementFactory::Service() {
    return Core::GetService<TesterGUIService>();
}

std::shared_ptr<Button> ElementFactory::GetButton(const std::string& label, Action callback) {
    return Make<Button>(label, std::move(callback));
}

std::shared_ptr<Button> ElementFactory::AddButton(const std::string& label, Action callback) {
    // The status text goes out before the callback, so a status that the callback itself displays
    // comes later and is not overwritten by "<label> clicked". Buttons from GetButton run their
    // callback without this status line.
    auto button = Make<Button>(label, [label, callback = std::move(callback)] {
        if (auto service = Service()) service->DisplayStatus(label + " clicked");
        if (callback) callback();
    });
    Add(button);
    return button;
}

std::shared_ptr<Foldout> ElementFactory::GetSubFoldout(const std::string& name) {
    auto foldout = Make<Foldout>();
    foldout->set_text(name);
    // Starts closed, and no change event is sent for it.
    foldout->SetValueWithoutNotify(false);
    foldout->AddToClassList(UIStyles::subFoldout);
    return foldout;
}

std::shared_ptr<Foldout> ElementFactory::AddSubFoldout(const std::string& name) {
    auto foldout = GetSubFoldout(name);
    Add(foldout);
    return foldout;
}

std::shared_ptr<Label> ElementFactory::GetLabel(const std::string& label) {
    return Make<Label>(label);
}

std::shared_ptr<Label> ElementFactory::AddLabel(const std::string& label) {
    auto made = GetLabel(label);
    Add(made);
    return made;
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label) {
    auto slider = Make<Slider>(label, 0.0f, 1.0f);
    slider->AddToClassList(UIStyles::sliderClass);
    slider->labelElement()->AddToClassList(UIStyles::sliderLabelClass);
    // Written once here because the handler below reacts to changes alone and would leave the
    // label blank until the first one.
    auto valueLabel = Make<Label>(Configuration::detail::ToText(slider->value()));
    valueLabel->AddToClassList(UIStyles::sliderValueClass);
    // The label lies inside the slider, so it must not catch the pointer events meant for
    // dragging.
    valueLabel->pickingMode = PickingMode::Ignore;
    slider->HierarchyAdd(valueLabel);
    // The label already belongs to the slider's hierarchy. The weak pointer keeps the handler from
    // prolonging its life, and the handler does nothing once the label is gone.
    std::weak_ptr<Label> weakLabel = valueLabel;
    slider->RegisterValueChangedCallback([weakLabel](const ChangeEvent<float>& e) {
        if (auto l = weakLabel.lock()) l->set_text(Configuration::detail::ToText(e.newValue));
    });
    return slider;
}

std::shared_ptr<Slider> ElementFactory::AddSlider(const std::string& label) {
    auto slider = GetSlider(label);
    Add(slider);
    return slider;
}

namespace {
// The value label follows values set without notification too.
void ShowValue(Slider& slider) {
    // Finds the label by its style class, so the class has to stay on the label that
    // GetSlider(label) adds. If no such label is found, nothing happens.
    if (auto l = slider.Q<Label>({}, UIStyles::sliderValueClass))
        l->set_text(Configuration::detail::ToText(slider.value()));
}
}  // namespace

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, float lowValue, float highValue,
                                                  float currentValue) {
    auto slider = GetSlider(label);
    // The range is widened before the value is set, because the plain slider starts with 0 to 1.
    // For a range of 5 to 60 and a value of 60, setting the value first would hold it at 1.
    slider->set_lowValue(lowValue);
    slider->set_highValue(highValue);
    slider->set_value(currentValue);
    // Refreshes the text directly, so it is right even when the value set equals the old one and
    // no change is reported.
    ShowValue(*slider);
    return slider;
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, float defaultValue,
                                                  std::function<void(float)> callback) {
    // The range is fixed at 0 to 1 here, and a caller that needs other limits sets them on the
    // returned slider.
    auto slider = GetSlider(label, 0.0f, 1.0f, defaultValue);
    if (callback)
        slider->RegisterValueChangedCallback([callback](const ChangeEvent<float>& e) { callback(e.newValue); });
    return slider;
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, const std::string& prefKey,
                                                  float defaultValue, std::function<void(float)> callback) {
    auto slider = GetSlider(label);
    // Shared with the change handler below, which keeps the parameter alive for as long as the
    // slider holds the handler.
    auto param = std::make_shared<Configuration::FloatParam>(prefKey, defaultValue);
    // Loaded before the saving handler exists, so the stored value is neither written back nor
    // passed to the callback. A caller whose target must match the stored value applies it itself,
    // as FpsCounterFoldout does with its four position sliders.
    slider->set_value(param->Value());
    ShowValue(*slider);
    slider->RegisterValueChangedCallback([param, callback](const ChangeEvent<float>& e) {
        // Saved first, so a callback that reads the same preference finds the new value.
        param->SetValue(e.newValue);
        if (callback) callback(e.newValue);
    });
    return slider;
}

std::shared_ptr<Toggle> ElementFactory::GetToggle(const std::string& label, std::function<void(bool)> callback,
                                                  bool defaultValue) {
    auto toggle = Make<Toggle>(label);
    // Set without notification, so the starting state never reaches a handler.
    toggle->SetValueWithoutNotify(defaultValue);
    toggle->AddToClassList(UIStyles::toggleClass);
    if (callback)
        toggle->RegisterValueChangedCallback([callback](const ChangeEvent<bool>& e) { callback(e.newValue); });
    return toggle;
}

std::shared_ptr<Toggle> ElementFactory::AddToggle(const std::string& label, std::function<void(bool)> callback,
                                                  bool defaultValue) {
    auto toggle = GetToggle(label, std::move(callback), defaultValue);
    Add(toggle);
    return toggle;
}

std::shared_ptr<Toggle> ElementFactory::GetToggle(const std::string& label, const std::string& prefKey,
                                                  std::function<void(bool)> callback, bool defaultValue) {
    auto param = std::make_shared<Configuration::BoolParam>(prefKey, defaultValue);
    // The stored value takes precedence, and defaultValue counts as the fallback handed to the
    // parameter. The caller's callback is registered inside this call, ahead of the saving
    // handler, which is the reverse of the slider's order.
    auto toggle = GetToggle(label, std::move(callback), param->Value());
    toggle->RegisterValueChangedCallback([param](const ChangeEvent<bool>& e) { param->SetValue(e.newValue); });
    return toggle;
}

std::shared_ptr<VisualElement> ElementFactory::GetValueLabel(const std::string& label,
                                                             const std::optional<std::string>& value, bool copyable) {
    auto box = Make<VisualElement>();
    box->AddToClassList(UIStyles::valueBoxClass);
    auto row = Make<VisualElement>();
    row->style.flexDirection = FlexDirection::Row;
    box->Add(row);
    auto nameLabel = Make<Label>(label + " :");
    nameLabel->AddToClassList(UIStyles::dimText);
    row->Add(nameLabel);
    // A missing value and an empty string differ: the first shows "no value" and gets no Copy
    // button even when copyable is true, the second gets an empty label and can have the button.
    if (!value) {
        auto none = Make<Label>("no value");
        none->AddToClassList(UIStyles::valueDescriptionClass);
        box->Add(none);
        return box;
    }
    if (copyable) {
        // The handler owns a copy of the text, so it copies what was shown when the box was built.
        auto copy = Make<Button>("Copy", [text = *value] { engine::Application::set_clipboard(text); });
        copy->AddToClassList(UIStyles::valueCopyClass);
        row->Add(copy);
    }
    box->Add(Make<Label>(*value));
    return box;
}

std::shared_ptr<VisualElement> ElementFactory::AddValueLabel(const std::string& label,
                                                             const std::optional<std::string>& value, bool copyable) {
    auto made = GetValueLabel(label, value, copyable);
    Add(made);
    return made;
}

std::shared_ptr<VisualElement> ElementFactory::GetCopiableValue(const std::string& label,
                                                                const std::optional<std::string>& value) {
    return GetValueLabel(label, value, true);
}

std::shared_ptr<VisualElement> ElementFactory::AddCopiableValue(const std::string& label,
                                                                const std::optional<std::string>& value) {
    return AddValueLabel(label, value, true);
}

// The one-argument overload adds a single line in the description style, without the box, the name
// row or the Copy button.
std::shared_ptr<Label> ElementFactory::AddValueLabel(const std::string& name) {
    auto made = Make<Label>(name);
    made->AddToClassList(UIStyles::valueDescriptionClass);
    Add(made);
    return made;
}

// Opening the foldout is the first step and pressing Confirm the second, so one stray click cannot
// run the action. Cancel closes the foldout, while Confirm runs the action and leaves it open.
std::shared_ptr<Foldout> ElementFactory::GetConfirmation(const std::string& foldoutName, Action confirmed) {
    auto foldout = GetSubFoldout(foldoutName);
    // The foldout owns the Cancel button, which owns this handler. A strong pointer would close
    // that ring and the foldout would never be freed.
    std::weak_ptr<Foldout> weak = foldout;
    auto cancel = Make<Button>("Cancel", [weak] {
        if (auto f = weak.lock()) f->set_value(false);
    });
    cancel->AddToClassList(UIStyles::cancelButton);
    foldout->Add(cancel);
    auto confirm = Make<Button>("Confirm", [confirmed = std::move(confirmed)] {
        if (confirmed) confirmed();
    });
    confirm->AddToClassList(UIStyles::confirmButton);
    foldout->Add(confirm);
    return foldout;
}

std::shared_ptr<Foldout> ElementFactory::AddConfirmation(const std::string& foldoutName, Action confirmed) {
    auto foldout = GetConfirmation(foldoutName, std::move(confirmed));
    Add(foldout);
    return foldout;
}

std::shared_ptr<Foldout> ElementFactory::AddOnOffToggle(const std::string& foldoutName, bool, Action onAction,
                                                        Action offAction) {
    auto foldout = Make<Foldout>();
    foldout->set_text(foldoutName);
    foldout->SetValueWithoutNotify(false);
    // Either action may be null. It is tested at the click, so the button is still shown.
    auto on = Make<Button>("On", [a = std::move(onAction)] {
        if (a) a();
    });
    on->AddToClassList(UIStyles::onClass);
    foldout->Add(on);
    auto off = Make<Button>("Off", [a = std::move(offAction)] {
        if (a) a();
    });
    off->AddToClassList(UIStyles::offClass);
    foldout->Add(off);
    Add(foldout);
    return foldout;
}

void ElementFactory::Clear() {
    // For a section's factory, content_ is also the log target, so clearing removes earlier result
    // lines along with the controls.
    if (content_) content_->Clear();
}

void ElementFactory::Add(std::shared_ptr<VisualElement> element) {
    // A null element or null content is skipped silently, so the Add methods need no test of their
    // own.
    if (content_ && element) content_->Add(std::move(element));
}

void ElementFactory::LogResult(const std::string& message) {
    // Stays empty unless GetToolFoldout has run, and expires once the foldout is destroyed. In
    // both cases the message is still kept in the error line.
    auto target = logTarget_.lock();
    if (!target) {
        engine::Debug::LogError("[TesterGUI] a result line needs a section's factory: " + message);
        return;
    }
    target->Add(Make<Label>(message));
    engine::Debug::Log("[" + label_ + "] " + message);
}

std::shared_ptr<Foldout> ElementFactory::GetToolFoldout() {
    auto foldout = Make<Foldout>();
    foldout->set_text(label_);
    foldout->SetValueWithoutNotify(false);
    foldout->AddToClassList(UIStyles::toolbarFoldout);
    // Beyond returning the foldout, this call redirects LogResult to it.
    logTarget_ = foldout;
    return foldout;
}

FoldoutFactory::FoldoutFactory(ITesterGUIFoldout& section) : ElementFactory(section.Name()) {
    // The base constructor must have stored label_ by now, since the title is taken from it. The
    // plain element it made as content is replaced by the foldout.
    content_ = GetToolFoldout();
}

}  // namespace Velloran::TesterGUI::Foldouts

#endif  // GAME_TESTER_PANEL
