// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/output/ConsoleFilters.h"

#include <algorithm>

#include "engine/diag/Debug.h"
#include "framework/logging/Log.h"
#include "tester/output/OutputPanel.h"

namespace Velloran::TesterGUI::Configuration {

using namespace engine::uitk;

// Builds the console's filter sections and keeps each one's list of selected texts in step with
// its toggles. The base GetElement creates the section, the toggles and their stored parameters;
// the derived versions call it first and then add their own controls. A toggle change goes through
// Select, which adds a text only when absent, and ends in onChanged, so listeners find the list
// already updated. The text filter can add a free text to the list, while the colour filter also
// writes its state into the shared settings.
void FilterSubFoldout::Select(const std::string& option, bool on) {
    const auto it = std::find(currentFilter.begin(), currentFilter.end(), option);
    if (on && it == currentFilter.end()) currentFilter.push_back(option);
    if (!on && it != currentFilter.end()) currentFilter.erase(it);
}

// Brings the entries in line with the toggles, whose labels are the filter texts. A free text that
// is no toggle's label is left as it is.
void FilterSubFoldout::SyncSelection() {
    for (const auto& toggle : createdToggles) Select(toggle->label(), toggle->value());
}

std::shared_ptr<VisualElement> FilterSubFoldout::GetElement() {
    content = factory->GetSubFoldout(Name());
    const std::vector<std::string> options = GetFilterOptions();
    enableToggle = factory->GetToggle("Enabled", [this](bool v) { OnEnabledChanged(v); }, false);
    content->Add(enableToggle);
    content->Add(factory->GetLabel("Filters:"));
    createdToggles.clear();
    params_.clear();
    currentFilter.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& option = options[i];
        // Name() in the parameter's name keeps equal texts of the two filters apart: "net" becomes
        // "netCustom colors" in one and "netPreconfigured Filters" in the other. The toggle's
        // callback holds the raw pointer, which stays valid when params_ grows because the vector
        // holds unique_ptrs.
        params_.push_back(std::make_unique<BoolParam>(option + Name(), defaultFilterValue));
        BoolParam* param = params_.back().get();
        auto toggle = factory->GetToggle(option, [this, i, option, param](bool v) {
            Select(option, v);
            param->SetValue(v);
            OnOptionChanged(i, v);
            onChanged.Invoke();
        }, param->Value());
        // Choices are kept while the section is off; CurrentFilter just returns an empty list
        // until enabled is true.
        toggle->SetEnabled(enabled);
        createdToggles.push_back(toggle);
        if (param->Value()) currentFilter.push_back(option);
        content->Add(toggle);
    }
    return content;
}

void FilterSubFoldout::OnEnabledChanged(bool value) {
    enabled = value;
    for (const auto& t : createdToggles) t->SetEnabled(value);
    SyncSelection();
    onChanged.Invoke();
}

}  // namespace Velloran::TesterGUI::Configuration

namespace Velloran::TesterGUI::Output {

using namespace engine::uitk;

StringFilter::StringFilter(IElementFactory& f, ConsoleLineHandlerConfiguration& c, std::string labelText)
    : FilterSubFoldout(f), label(std::move(labelText)), config(&c) {}

std::vector<std::string> StringFilter::GetFilterOptions() {
    if (!config) {
        engine::Debug::Log("no config");
        return {};
    }
    if (!config->settings) {
        engine::Debug::Log("no settings");
        return {};
    }
    std::vector<std::string> out;
    for (const auto& f : config->settings->predefinedFilters)
        if (!f.empty()) out.push_back(f);
    return out;
}

std::shared_ptr<VisualElement> StringFilter::GetElement() {
    FilterSubFoldout::GetElement();
    content->set_text(label);
    customText_ = std::make_unique<Configuration::StringParam>("Custom Filter");
    customField_ = Make<TextField>("Custom:");
    // The saved text is shown but not selected: the switch below starts off, so the text joins the
    // filter only when it is switched on or edited.
    customField_->SetValueWithoutNotify(customText_->Value());
    customField_->SetEnabled(enabled);
    useCustom_ = factory->GetToggle("Use Custom Filter", [this](bool on) {
        const std::string text = customField_->value();
        if (!text.empty()) Select(text, on);
        onChanged.Invoke();
    }, false);
    useCustom_->style.left = 4;
    useCustom_->SetEnabled(enabled);
    // Typing turns the custom filter on and emptying the field turns it off, without running the
    // switch's own callback, which would announce the change a second time. Going from "err" to
    // "erro" adds "erro" and removes "err".
    customField_->RegisterValueChangedCallback([this](const ChangeEvent<std::string>& e) {
        useCustom_->SetValueWithoutNotify(!e.newValue.empty());
        if (!e.newValue.empty()) Select(e.newValue, true);
        if (!e.previousValue.empty()) Select(e.previousValue, false);
        onChanged.Invoke();
        customText_->SetValue(e.newValue);
    });
    content->Add(customField_);
    content->Add(useCustom_);
    return content;
}

void StringFilter::OnEnabledChanged(bool value) {
    enabled = value;
    for (const auto& t : createdToggles) t->SetEnabled(value);
    if (customField_) customField_->SetEnabled(value);
    if (useCustom_) useCustom_->SetEnabled(value);
    SyncSelection();
    // Must follow SyncSelection, which drops a text whose preset toggle is off. With preset "net"
    // off and custom text "net" in use, this puts "net" back.
    if (useCustom_ && useCustom_->value() && !customField_->value().empty()) Select(customField_->value(), true);
    onChanged.Invoke();
}

ColorSubFilter::ColorSubFilter(IElementFactory& f, ConsoleLineHandlerConfiguration& c)
    : FilterSubFoldout(f), config(&c) {}

std::vector<std::string> ColorSubFilter::GetFilterOptions() {
    if (!config) {
        Log::Error("[TesterGUI] no config");
        return {};
    }
    if (!config->settings) {
        Log::Error("[TesterGUI] no settings");
        return {};
    }
    std::vector<std::string> out;
    for (const auto& f : config->settings->colorFilters) out.push_back(f.filterString);
    return out;
}

std::shared_ptr<VisualElement> ColorSubFilter::GetElement() {
    FilterSubFoldout::GetElement();
    if (!config || !config->settings || config->settings->colorFilters.empty()) {
        content->Add(factory->GetLabel("No color filtering presets found."));
        content->Add(factory->GetLabel("Please add color filters in config node"));
        enableToggle->style.display = DisplayStyle::None;
        return content;
    }
    auto& filters = config->settings->colorFilters;
    optionFilter_.clear();
    for (const auto& toggle : createdToggles) {
        auto it = std::find_if(filters.begin(), filters.end(),
                               [&](const auto& f) { return f.filterString == toggle->label(); });
        if (it == filters.end()) {
            // One past the last filter marks a toggle without a match. The entry is still needed
            // to keep optionFilter_ aligned with the toggle numbers, and OnOptionChanged ignores
            // it.
            optionFilter_.push_back(filters.size());
            continue;
        }
        const size_t index = static_cast<size_t>(it - filters.begin());
        auto swatch = Make<VisualElement>();
        swatch->style.backgroundColor = it->color;
        swatch->style.width = Length::Px(10);
        swatch->style.position = Position::Absolute;
        swatch->style.left = 2;
        swatch->style.top = 1;
        swatch->style.bottom = 1;
        // The swatch lies over the toggle's left edge, in the room made by the padding below;
        // ignoring picks lets clicks through to the toggle.
        swatch->pickingMode = PickingMode::Ignore;
        toggle->HierarchyAdd(swatch);
        toggle->style.padding.left = 20;
        it->enabled = toggle->value();
        optionFilter_.push_back(index);
    }
    return content;
}

// The option number is the toggle's position in createdToggles, translated here to an index in the
// settings. The base callback calls this before onChanged, so listeners see the new flag.
void ColorSubFilter::OnOptionChanged(size_t option, bool on) {
    if (!config || !config->settings || option >= optionFilter_.size()) return;
    auto& filters = config->settings->colorFilters;
    if (optionFilter_[option] < filters.size()) filters[optionFilter_[option]].enabled = on;
}

void ColorSubFilter::OnEnabledChanged(bool value) {
    for (const auto& t : createdToggles) t->SetEnabled(value);
    SyncSelection();
    // Colouring is on only if some filter in the settings is enabled: switching on with one of two
    // filters enabled gives true, with neither enabled false.
    bool any = false;
    if (config && config->settings)
        for (const auto& f : config->settings->colorFilters) any = any || f.enabled;
    enabled = value && any;
    if (config) config->enableColorFiltering = value && any;
    onChanged.Invoke();
}

}  // namespace Velloran::TesterGUI::Output

#endif  // GAME_TESTER_PANEL
