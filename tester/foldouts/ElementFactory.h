// ElementFactory: how the tester panel's sections build their controls (IElementFactory). "Get"
// calls make a control, "Add" calls make it and append it to the factory's content. A
// FoldoutFactory is the panel's factory for one section: its content is the section's own
// foldout ("foldout-toolbar"), which also receives the section's result lines. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tester/core/TesterGUIInterfaces.h"

namespace Velloran::TesterGUI {
// Declares the control factory that a section receives when it is filled, and the variant whose
// content is the section's own foldout. A section calls Add methods for controls in plain order,
// or Get methods when it wants to nest a control, adjust it or place it later with Add. State is
// small: the content element, the section's name and a weak reference to the element that receives
// result lines. The service type is declared by name alone, which is enough for a shared pointer
// in a signature.
class TesterGUIService;
}

namespace Velloran::TesterGUI::Foldouts {

// Holds no list of the controls it makes. After an Add call the content element shares ownership,
// while a control from a Get call lives only as long as the caller or a parent element keeps it.
class ElementFactory : public IElementFactory {
public:
    // Starts with an empty element of its own as content and no name.
    ElementFactory();
    explicit ElementFactory(std::string name);
    explicit ElementFactory(std::shared_ptr<uitk::VisualElement> content);

    // Unlike GetButton, also reports the click on the panel's status line.
    std::shared_ptr<uitk::Button> AddButton(const std::string& label, Action callback) override;
    std::shared_ptr<uitk::Foldout> AddSubFoldout(const std::string& name) override;
    std::shared_ptr<uitk::Label> AddLabel(const std::string& label) override;
    std::shared_ptr<uitk::Slider> AddSlider(const std::string& label) override;
    std::shared_ptr<uitk::VisualElement> AddCopiableValue(const std::string& label,
                                                          const std::optional<std::string>& value) override;
    std::shared_ptr<uitk::VisualElement> AddValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                       bool copyable) override;
    std::shared_ptr<uitk::Foldout> AddConfirmation(const std::string& foldoutName, Action confirmed) override;
    std::shared_ptr<uitk::Toggle> AddToggle(const std::string& label, std::function<void(bool)> callback,
                                            bool defaultValue) override;
    std::shared_ptr<uitk::Button> GetButton(const std::string& label, Action callback) override;
    std::shared_ptr<uitk::Slider> GetSlider(const std::string& label) override;
    // The overload follows from the arguments after the label: three floats give low, high and
    // current value, a float and a callback give a default within 0 to 1, and a text followed by a
    // float gives a slider stored under that key.
    std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, float lowValue, float highValue,
                                            float currentValue) override;
    std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, float defaultValue,
                                            std::function<void(float)> callback) override;
    std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, const std::string& prefKey, float defaultValue,
                                            std::function<void(float)> callback) override;
    std::shared_ptr<uitk::Foldout> GetSubFoldout(const std::string& name) override;
    std::shared_ptr<uitk::Label> GetLabel(const std::string& label) override;
    std::shared_ptr<uitk::Toggle> GetToggle(const std::string& label, std::function<void(bool)> callback,
                                            bool defaultValue) override;
    // With a key, the stored state wins over defaultValue.
    std::shared_ptr<uitk::Toggle> GetToggle(const std::string& label, const std::string& prefKey,
                                            std::function<void(bool)> callback, bool defaultValue) override;
    std::shared_ptr<uitk::Foldout> AddOnOffToggle(const std::string& foldoutName, bool defaultValue, Action onAction,
                                                  Action offAction) override;
    std::shared_ptr<uitk::Label> AddValueLabel(const std::string& name) override;
    std::shared_ptr<uitk::VisualElement> GetCopiableValue(const std::string& label,
                                                          const std::optional<std::string>& value) override;
    std::shared_ptr<uitk::VisualElement> GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                       bool copyable) override;
    std::shared_ptr<uitk::Foldout> GetConfirmation(const std::string& foldoutName, Action confirmed) override;
    // Shares ownership of the live element, so elements added to it directly appear next to those
    // from the Add methods. It is null if the factory was built on a null element.
    std::shared_ptr<uitk::VisualElement> Content() const override { return content_; }
    void Clear() override;
    void Add(std::shared_ptr<uitk::VisualElement> element) override;
    // A result line in the section's foldout and, as "[<section>] <message>", in the engine's log.
    void LogResult(const std::string& message) override;

    // Shorthand for a value box without a Copy button. AddValueLabel("Level", "3") arrives here
    // and shows "Level :" above "3", whereas AddValueLabel("Level") picks the one-argument
    // overload and adds a bare line.
    std::shared_ptr<uitk::VisualElement> AddValueLabel(const std::string& label, const std::optional<std::string>& value) {
        return AddValueLabel(label, value, false);
    }

protected:
    // Makes a new foldout at each call and moves the log target to it, so a second call would send
    // later result lines to the second foldout.
    std::shared_ptr<uitk::Foldout> GetToolFoldout();
    static std::shared_ptr<TesterGUIService> Service();

    // Parent of everything the Add methods create. FoldoutFactory replaces it once, during
    // construction.
    std::shared_ptr<uitk::VisualElement> content_;
    std::string label_;
    // Weak, so the factory does not keep a discarded foldout alive for the sake of its result
    // lines.
    std::weak_ptr<uitk::VisualElement> logTarget_;
};

class FoldoutFactory : public ElementFactory {
public:
    explicit FoldoutFactory(ITesterGUIFoldout& section);
    // The constructor stores a Foldout in content_, so the cast succeeds. It would give null if a
    // derived class put another kind of element there.
    std::shared_ptr<uitk::Foldout> foldout() const { return std::dynamic_pointer_cast<uitk::Foldout>(content_); }
};

}  // namespace Velloran::TesterGUI::Foldouts
