// The "Console" and "Console Log Files" sections of the tester panel: the console's controls
// (clear, auto scroll, line numbers, case, exclude, the colour and text filters, the substring
// zoom) and the recording controls with the list of recorded log files. Main thread; made once
// by the panel service, filled anew at every show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tester/configuration/PrefsParam.h"
#include "tester/core/TesterGUIInterfaces.h"
#include "tester/output/ConsoleFilters.h"

namespace Velloran::TesterGUI {
class TesterGUIService;
}

namespace Velloran::TesterGUI::Output {

class OutputPanel;

class ConsoleFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Console"; }
    void FillContent(IElementFactory& factory) override;

    std::weak_ptr<uitk::Foldout> foldout;
    std::shared_ptr<TesterGUIService> service;

private:
    void UpdateFilters();
    OutputPanel* Console() const;

    std::unique_ptr<ColorSubFilter> colorFilter_;
    std::vector<std::unique_ptr<StringFilter>> textFilters_;
    std::unique_ptr<Configuration::BoolParam> lineNumbersParam_;
    std::unique_ptr<Configuration::FloatParam> zoomFrom_, zoomTo_;
};

class ConsoleLogReplayFoldout : public ITesterGUIFoldout {
public:
    static constexpr const char* RecordAllButtonLabel = "Save current and record";
    static constexpr const char* RecordButtonLabel = "Record from now on";
    static constexpr const char* StopButtonLabel = "Stop and back to live";
    static constexpr const char* StartedWritingLog = "Started writing log";
    static constexpr const char* LogMarkerButtonLabel = "Log a marker";
    // The most log files listed (a data folder full of them lists the newest this many).
    static constexpr size_t kMaxListedFiles = 200;

    std::string Name() const override { return "Console Log Files"; }
    void FillContent(IElementFactory& factory) override;

    std::weak_ptr<uitk::Foldout> foldout;
    std::shared_ptr<TesterGUIService> service;
};

}  // namespace Velloran::TesterGUI::Output
