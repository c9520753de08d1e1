// The tester panel's built-in sections: app facts ("Basic App Info"), clean-up actions
// ("Cleanup"), the scene's tunable numbers ("Custom Params", from every active ICustomParameter
// such as a ParameterReceiver), time controls ("Time") and application metadata ("Application
// Metadata"). Each is filled anew at every show, so it reads the current values. Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UIEvent.h"
#include "tester/core/TesterGUIInterfaces.h"

namespace Velloran::TesterGUI {

class BasicAppInfoFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Basic App Info"; }
    void FillContent(IElementFactory& factory) override;
};

class CleanupFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Cleanup"; }
    void FillContent(IElementFactory& factory) override;
};

class CustomParameters : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Custom Params"; }
    void FillContent(IElementFactory& factory) override;
};

class TimeFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Time"; }
    void FillContent(IElementFactory& factory) override;
    // Puts the scale on the time-scale slider (without its handler) and on the engine.
    void SetTimeScale(float scale);

    std::shared_ptr<uitk::Slider> timeScaleSlider;
    std::shared_ptr<uitk::Slider> frameRateSlider;
};

class ApplicationMetadataFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Application Metadata"; }
    void FillContent(IElementFactory& factory) override;
};

// A scene component that offers one number to the "Custom Params" section. Each value the section
// sets goes to the authored calls of onValueChanged (a method by name taking the number, such as
// the game manager's "SetGameSpeed") and to the listeners added by code.
class ParameterReceiver : public engine::MonoBehaviour, public ICustomParameter {
public:
    std::string parameterName = "Parameter";
    float value = 0.0f;
    engine::Vector2 range{0.0f, 1.0f};

    std::string ParameterName() const override { return parameterName; }
    float Value() const override { return value; }
    void SetValue(float v) override;
    engine::Vector2 Range() const override { return range; }
    engine::GameObject* gameObject() const override { return engine::MonoBehaviour::gameObject(); }
    const std::string& name() const override { return engine::MonoBehaviour::name(); }

    engine::UIEvent<float> onValueChanged;
};

}  // namespace Velloran::TesterGUI
