// The style classes and colours of the tester panel's controls and of its log console; the
// panel's layout asset gives the classes their look. Constants only.
#pragma once

#include "engine/math/Color.h"

namespace Velloran::TesterGUI::Styles {

// Keeps the class names in one place, so the code that styles a control and the code that looks it
// up by class use the same text. A name changed here has to be changed in the layout asset too, or
// the control loses its look.
struct UIStyles {
    static constexpr const char* confirmButton = "confirm-button";
    static constexpr const char* cancelButton = "cancel-button";
    static constexpr const char* onClass = "on";
    static constexpr const char* offClass = "off";
    static constexpr const char* outputPanel = "output-panel";
    static constexpr const char* valueDescriptionClass = "valueDescription";
    static constexpr const char* valueTextClass = "valueText";
    static constexpr const char* valueCopyClass = "valueCopy";
    static constexpr const char* toggleClass = "toggleNested";
    static constexpr const char* sliderClass = "sliderValue";
    static constexpr const char* sliderLabelClass = "sliderLabel";
    // Also a lookup key: ElementFactory finds a slider's value label by this class to refresh its
    // text.
    static constexpr const char* sliderValueClass = "sliderValueLabel";
    static constexpr const char* valueBoxClass = "valueBox";
    static constexpr const char* dimText = "dimText";
    static constexpr const char* consoleLine = "consoleLine";
    static constexpr const char* label = "value-label";
    static constexpr const char* toolbarFoldout = "foldout-toolbar";
    static constexpr const char* subFoldout = "sub-foldout";
    static constexpr const char* outputFoldout = "output_foldout";
    static constexpr const char* statusText = "warning";
    // Channels run from 0 to 1, so byte values are divided by 255: 231 becomes about 0.906.
    static constexpr engine::Color warningColor{231.0f / 255.0f, 191.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color errorColor{1.0f, 93.0f / 255.0f, 93.0f / 255.0f, 1.0f};
    static constexpr engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha is lowered along with the channels, so dimmed text also lets the background through.
    static constexpr engine::Color dimColor{0.7f, 0.7f, 0.7f, 0.7f};
};

}  // namespace Velloran::TesterGUI::Styles
