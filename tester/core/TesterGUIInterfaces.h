// The tester panel's public surface: the panel service as other code sees it, one section of
// the panel, the optional start/stop companion of a section, the element factory sections build
// their controls with, and the tunable number a scene component offers the "Custom Params"
// section. Sections are found among the registered types (every non-abstract implementation of
// ITesterGUIFoldout with a factory) and made once by the panel service. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/uitk/Controls.h"
#include "framework/core/CoreService.h"
#include "framework/utility/MulticastEvent.h"

namespace engine {
// Declares the contracts between the panel, its sections and the code that opens it. The service
// makes the sections, starts those that also implement the start/stop companion, and opens a
// document. When that document is attached, each section receives an element factory and fills its
// part of the panel through it. Sections thus depend on these interfaces alone and need not know
// the service or the layout.
class GameObject;
namespace uitk {
class UIDocument;
}
}  // namespace engine

namespace Velloran::TesterGUI {

namespace uitk = engine::uitk;

class IElementFactory;

// Show does not make the panel visible by itself: it leads to a document being opened, and the
// panel counts as visible once that document comes back through AttachToDocument. If the document
// cannot be loaded, IsVisible stays false.
class ITesterGUIService : public virtual ICoreServiceBase {
public:
    // Called by the document handler when the document has a root element. A null document is
    // ignored. Each call builds the panel's content anew, so it also serves to show the panel
    // again after it was hidden.
    virtual void AttachToDocument(engine::uitk::UIDocument* document) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Invoked with true after a document is attached and with false after hiding. The state is
    // changed first, so a subscriber that asks IsVisible gets the new value.
    virtual MulticastEvent<bool>& OnVisibilityChanged() = 0;
    virtual bool IsVisible() const = 0;
    // This call and the other frame-time calls below are passed on to the frame-time counter's
    // service, and do nothing while the core has no such service.
    virtual void ShowFPSCounter() = 0;
    virtual void HideFPSCounter() = 0;
    virtual void PlaceFPSMarker(const std::string& description) = 0;
    // x, y, width, height in fractions of the screen.
    virtual void SetFPSPosition(const engine::Rect& normalizedRect) = 0;
};

class ITesterGUIFoldout {
public:
    virtual ~ITesterGUIFoldout() = default;
    // Serves as more than a title: sections are sorted by it, and the section opened last is
    // remembered by it. Changing the name can move the section and makes the panel forget that it
    // was open.
    virtual std::string Name() const = 0;
    // Called each time the panel is attached to a document, with a new factory, so a section must
    // be able to fill itself repeatedly. Controls may keep using the factory until the next attach
    // replaces it.
    virtual void FillContent(IElementFactory& factory) = 0;
};

// Looked for by casting the section object itself, so the section's class has to implement this
// interface next to ITesterGUIFoldout.
class IStartOnTesterGUIServiceInitialize {
public:
    virtual ~IStartOnTesterGUIServiceInitialize() = default;
    // Runs once the section is constructed and before it joins the list, so before its first
    // FillContent. If it throws a std::exception, the section is logged and left out.
    virtual void OnInitialize() = 0;
    // Runs when the service ends, while the panel's console is still set up.
    virtual void OnDeinitialize() = 0;
};

using Action = std::function<void()>;

class IElementFactory {
public:
    virtual ~IElementFactory() = default;
    virtual std::shared_ptr<uitk::Button> AddButton(const std::string& label, Action callback) = 0;
    virtual std::shared_ptr<uitk::Foldout> AddSubFoldout(const std::string& name) = 0;
    virtual std::shared_ptr<uitk::Label> AddLabel(const std::string& label) = 0;
    virtual std::shared_ptr<uitk::Slider> AddSlider(const std::string& label) = 0;
    // The optional lets a caller tell a missing value from an empty text.
    virtual std::shared_ptr<uitk::VisualElement> AddCopiableValue(const std::string& label,
                                                                  const std::optional<std::string>& value) = 0;
    virtual std::shared_ptr<uitk::VisualElement> AddValueLabel(const std::string& label,
                                                               const std::optional<std::string>& value,
                                                               bool copyable) = 0;
    virtual std::shared_ptr<uitk::Foldout> AddConfirmation(const std::string& foldoutName, Action confirmed) = 0;
    virtual std::shared_ptr<uitk::Toggle> AddToggle(const std::string& label, std::function<void(bool)> callback,
                                                    bool defaultValue) = 0;
    virtual std::shared_ptr<uitk::Button> GetButton(const std::string& label, Action callback) = 0;
    virtual std::shared_ptr<uitk::Slider> GetSlider(const std::string& label) = 0;
    virtual std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, float lowValue, float highValue,
                                                    float currentValue) = 0;
    // The default comes before the callback here, whereas the GetToggle overloads take it last.
    virtual std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, float defaultValue,
                                                    std::function<void(float)> callback) = 0;
    virtual std::shared_ptr<uitk::Slider> GetSlider(const std::string& label, const std::string& prefKey,
                                                    float defaultValue, std::function<void(float)> callback) = 0;
    virtual std::shared_ptr<uitk::Foldout> GetSubFoldout(const std::string& name) = 0;
    virtual std::shared_ptr<uitk::Label> GetLabel(const std::string& label) = 0;
    virtual std::shared_ptr<uitk::Toggle> GetToggle(const std::string& label, std::function<void(bool)> callback,
                                                    bool defaultValue) = 0;
    virtual std::shared_ptr<uitk::Toggle> GetToggle(const std::string& label, const std::string& prefKey,
                                                    std::function<void(bool)> callback, bool defaultValue) = 0;
    virtual std::shared_ptr<uitk::Foldout> AddOnOffToggle(const std::string& foldoutName, bool defaultValue,
                                                          Action onAction, Action offAction) = 0;
    // Shares its name with the three-argument overload but returns a Label, whose text the caller
    // can change later.
    virtual std::shared_ptr<uitk::Label> AddValueLabel(const std::string& name) = 0;
    virtual std::shared_ptr<uitk::VisualElement> GetCopiableValue(const std::string& label,
                                                                  const std::optional<std::string>& value) = 0;
    virtual std::shared_ptr<uitk::VisualElement> GetValueLabel(const std::string& label,
                                                               const std::optional<std::string>& value,
                                                               bool copyable) = 0;
    virtual std::shared_ptr<uitk::Foldout> GetConfirmation(const std::string& foldoutName, Action confirmed) = 0;
    // Read by the panel after FillContent, to place the finished section among the tools.
    virtual std::shared_ptr<uitk::VisualElement> Content() const = 0;
    virtual void Clear() = 0;
    virtual void Add(std::shared_ptr<uitk::VisualElement> element) = 0;
    virtual void LogResult(const std::string& message) = 0;
};

// The value passes as a float in both directions, so a component that keeps another kind of number
// converts it in Value and SetValue.
class ICustomParameter {
public:
    virtual ~ICustomParameter() = default;
    virtual std::string ParameterName() const = 0;
    virtual float Value() const = 0;
    virtual void SetValue(float value) = 0;
    virtual engine::Vector2 Range() const = 0;  // the slider's low and high end
    virtual engine::GameObject* gameObject() const = 0;
    virtual const std::string& name() const = 0;
};

}  // namespace Velloran::TesterGUI
