// The two filter sub-sections of the "Console" section: a text filter ("Text match": the
// configured filter strings and one free text) that decides which messages show, and a colour
// filter ("Custom colors") that decides how lines are coloured. Each has an "Enabled" switch
// (not stored) and one stored toggle per option; CurrentFilter is the selection while enabled.
// Main thread; built anew with each "Console" section.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/utility/MulticastEvent.h"
#include "tester/configuration/PrefsParam.h"
#include "tester/core/TesterGUIInterfaces.h"

namespace Velloran::TesterGUI::Output {
struct ConsoleLineHandlerConfiguration;
}

namespace Velloran::TesterGUI::Configuration {

class FilterSubFoldout {
public:
    explicit FilterSubFoldout(IElementFactory& elementFactory) : factory(&elementFactory) {}
    virtual ~FilterSubFoldout() = default;

    virtual std::vector<std::string> GetFilterOptions() = 0;
    virtual std::string Name() const = 0;
    virtual std::shared_ptr<uitk::VisualElement> GetElement();
    std::vector<std::string> CurrentFilter() const { return enabled ? currentFilter : std::vector<std::string>{}; }

    MulticastEvent<> onChanged;
    std::shared_ptr<uitk::Foldout> content;
    bool enabled = false;
    std::shared_ptr<uitk::Toggle> enableToggle;
    std::vector<std::shared_ptr<uitk::Toggle>> createdToggles;
    IElementFactory* factory;
    std::vector<std::string> currentFilter;
    bool defaultFilterValue = true;

protected:
    virtual void OnEnabledChanged(bool value);
    // An option toggle changed (before the change is announced).
    virtual void OnOptionChanged(size_t /*option*/, bool /*on*/) {}
    void Select(const std::string& option, bool on);
    void SyncSelection();
    std::vector<std::unique_ptr<BoolParam>> params_;
};

}  // namespace Velloran::TesterGUI::Configuration

namespace Velloran::TesterGUI::Output {

class StringFilter : public Configuration::FilterSubFoldout {
public:
    StringFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration& config, std::string label);
    std::vector<std::string> GetFilterOptions() override;
    std::string Name() const override { return "Preconfigured Filters"; }
    std::shared_ptr<uitk::VisualElement> GetElement() override;

    std::string label;
    ConsoleLineHandlerConfiguration* config;

protected:
    void OnEnabledChanged(bool value) override;

private:
    std::shared_ptr<uitk::TextField> customField_;
    std::shared_ptr<uitk::Toggle> useCustom_;
    std::unique_ptr<Configuration::StringParam> customText_;
};

class ColorSubFilter : public Configuration::FilterSubFoldout {
public:
    ColorSubFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration& config);
    std::vector<std::string> GetFilterOptions() override;
    std::string Name() const override { return "Custom colors"; }
    std::shared_ptr<uitk::VisualElement> GetElement() override;

    ConsoleLineHandlerConfiguration* config;

protected:
    void OnEnabledChanged(bool value) override;
    void OnOptionChanged(size_t option, bool on) override;

private:
    std::vector<size_t> optionFilter_;  // per option toggle, its colour filter's index
};

class CustomStringSubFilter : public Configuration::FilterSubFoldout {
public:
    CustomStringSubFilter(IElementFactory& elementFactory, ConsoleLineHandlerConfiguration& lineConfig)
        : FilterSubFoldout(elementFactory), config(&lineConfig) {}
    std::vector<std::string> GetFilterOptions() override { return {}; }
    std::string Name() const override { return "Custom"; }
    ConsoleLineHandlerConfiguration* config;
};

}  // namespace Velloran::TesterGUI::Output
