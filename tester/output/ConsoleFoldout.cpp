// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/output/ConsoleFoldout.h"

#include <filesystem>

#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/DateTime.h"
#include "framework/core/Core.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/TextFormat.h"
#include "tester/core/TesterGUIService.h"
#include "tester/foldouts/UIStyles.h"
#include "tester/output/OutputPanel.h"

namespace Velloran::TesterGUI::Output {

using namespace engine::uitk;
using Styles::UIStyles;

// Fills two panel sections whose controls act on the console and draw no log lines themselves.
// Callbacks in the first section change the console's lineConfig and then have the lines filtered
// again or just redrawn. The second section starts and stops recording, opens recorded files for
// replay and returns to the live feed, enabling its buttons to match. Both fetch the service while
// filling, before a control can be used, and their callbacks look the console up again at each use
// because it may be null.
VELLORAN_REGISTER(ConsoleFoldout, "Velloran.TesterGUI.Output.ConsoleFoldout", ITesterGUIFoldout) {}
VELLORAN_REGISTER(ConsoleLogReplayFoldout, "Velloran.TesterGUI.Output.ConsoleLogReplayFoldout", ITesterGUIFoldout) {}

// ---- "Console" ----------------------------------------------------------------------------------

OutputPanel* ConsoleFoldout::Console() const {
    return service ? service->console() : nullptr;
}

void ConsoleFoldout::FillContent(IElementFactory& factory) {
    // Held weakly, so this object does not keep a section alive once the panel drops it.
    // OutputPanel::MoreClicked locks this pointer to open or close the section, and logs an error
    // if it is empty.
    foldout = std::dynamic_pointer_cast<Foldout>(factory.Content());
    service = Core::GetService<TesterGUIService>();
    OutputPanel* console = Console();
    if (!console) {
        factory.AddLabel("No console: the tester panel service is not running");
        return;
    }
    // The callbacks below keep this reference, so the console that owns lineConfig has to outlive
    // the controls built here.
    ConsoleLineHandlerConfiguration& config = console->lineConfig;
    factory.AddButton("Clear", [this] {
        if (auto* c = Console()) c->Clear();
        if (service) service->DisplayStatus("Cleared console");
    });
    factory.AddButton("Clear 2/3rd of messages", [this] {
        auto* c = Console();
        const bool removed = c && c->ClearMost();
        if (service) service->DisplayStatus(removed ? "Cleared 2/3rd of messages" : "Not enough messages");
    });

    factory.Add(factory.GetToggle("Auto scroll", [this](bool v) {
        if (auto* c = Console()) c->autoScroll = v;
    }, true));

    // The current setting is the parameter's default; the value read back then goes into the
    // config, so that the toggle and the drawn lines start out in agreement.
    lineNumbersParam_ = std::make_unique<Configuration::BoolParam>("Line numbers", config.lineNumbers);
    config.lineNumbers = lineNumbersParam_->Value();
    factory.Add(factory.GetToggle("Line numbers", "lineNumbers", [this, &config](bool v) {
        config.lineNumbers = v;
        lineNumbersParam_->SetValue(v);
        UpdateFilters();
    }, lineNumbersParam_->Value()));

    auto caseToggle = factory.GetToggle("Case insensitive", "filterCase", [this, &config](bool v) {
        config.caseInsensitive = v;
        UpdateFilters();
    }, false);
    // Taken from the toggle and not assumed to be false, because a toggle made with a key may
    // start with another value than the default passed in.
    config.caseInsensitive = caseToggle->value();
    factory.Add(caseToggle);

    factory.Add(factory.GetToggle("Exclude (invert)", [this, &config](bool v) {
        config.invertFilter = v;
        UpdateFilters();
    }, false));

    colorFilter_ = std::make_unique<ColorSubFilter>(factory, config);
    // Colour filters change how a line looks and never whether it is listed, so redrawing the rows
    // is enough. Colouring needs both the switch and at least one colour in use; otherwise
    // LineColor would dim every line.
    auto applyColours = [this, &config] {
        config.enableColorFiltering = colorFilter_->enabled && !colorFilter_->CurrentFilter().empty();
        if (auto* c = Console()) c->RefreshItems();
    };
    colorFilter_->onChanged.Add(applyColours);
    // Run once by hand, since onChanged reports later changes only and the config must match the
    // new filter from the start.
    applyColours();
    factory.Add(colorFilter_->GetElement());

    // The section can be filled more than once. Without this, UpdateFilters would go on collecting
    // strings from the filters of the earlier fill.
    textFilters_.clear();
    textFilters_.push_back(std::make_unique<StringFilter>(factory, config, "Text match"));
    textFilters_.back()->onChanged.Add([this] { UpdateFilters(); });
    factory.Add(textFilters_.back()->GetElement());

    auto zoom = factory.GetSubFoldout("Substring zoom");
    zoom->Add(factory.GetToggle("Enabled", [this, &config](bool v) {
        config.useMessageZoom = v;
        if (auto* c = Console()) c->RefreshItems();
    }, false));
    zoomFrom_ = std::make_unique<Configuration::FloatParam>("zoomFrom", static_cast<float>(config.zoomStart));
    zoomTo_ = std::make_unique<Configuration::FloatParam>("zoomTo", static_cast<float>(config.zoomLength));
    config.zoomStart = static_cast<int32_t>(zoomFrom_->Value());
    config.zoomLength = static_cast<int32_t>(zoomTo_->Value());
    auto start = factory.GetSlider("\u3016    Start", 0, 160, zoomFrom_->Value());
    auto length = factory.GetSlider("       Len    \u3017", 20, 300, zoomTo_->Value());
    // A slider owns its callbacks, so a callback holding a shared pointer to its own slider would
    // keep it alive for good.
    std::weak_ptr<Slider> weakStart = start, weakLength = length;
    start->RegisterValueChangedCallback([this, &config](const ChangeEvent<float>& e) {
        config.zoomStart = static_cast<int32_t>(e.newValue);
        zoomFrom_->SetValue(static_cast<float>(config.zoomStart));
        if (auto* c = Console()) c->RefreshItems();
    });
    // The least length accepted is the start value plus 10. With the start at 50 that is 60, so a
    // drag to 40 moves the slider to 60 and returns before 40 is stored or drawn.
    length->RegisterValueChangedCallback([this, &config, weakStart, weakLength](const ChangeEvent<float>& e) {
        auto s = weakStart.lock();
        const float least = (s ? s->value() : 0.0f) + 10.0f;
        if (e.newValue < least) {
            if (auto l = weakLength.lock()) l->set_value(least);
            return;
        }
        config.zoomLength = static_cast<int32_t>(e.newValue);
        zoomTo_->SetValue(static_cast<float>(config.zoomLength));
        if (auto* c = Console()) c->RefreshItems();
    });
    zoom->Add(start);
    zoom->Add(length);
    factory.Add(zoom);

    UpdateFilters();
    console->refreshRequested = true;
}

// Gathers the strings of the enabled text filters and hands them to the console as one list, in
// which a single match is enough. An empty list switches filtering off, so "Exclude" alone hides
// nothing. Callers set caseInsensitive and invertFilter first, because both are read from
// lineConfig during this call.
void ConsoleFoldout::UpdateFilters() {
    OutputPanel* console = Console();
    if (!console) return;
    std::vector<std::string> all;
    for (const auto& f : textFilters_)
        if (f->enabled)
            for (const auto& s : f->CurrentFilter()) all.push_back(s);
    console->SetFrameVisible(!all.empty());
    console->SetFilters(all, console->lineConfig.invertFilter);
    console->RefreshItems();
}

// ---- "Console Log Files" ------------------------------------------------------------------------

void ConsoleLogReplayFoldout::FillContent(IElementFactory& factory) {
    auto section = std::dynamic_pointer_cast<Foldout>(factory.Content());
    if (!section) return;
    foldout = section;
    service = Core::GetService<TesterGUIService>();
    factory.AddLabel("Record control");
    // The buttons are made without handlers, because the handlers need setRecording, which in turn
    // needs all of these buttons to exist.
    auto recordAll = factory.AddButton(RecordAllButtonLabel, nullptr);
    recordAll->AddToClassList(UIStyles::confirmButton);
    auto record = factory.AddButton(RecordButtonLabel, nullptr);
    record->AddToClassList(UIStyles::confirmButton);
    auto stop = factory.AddButton(StopButtonLabel, nullptr);
    auto marker = factory.AddButton(LogMarkerButtonLabel, nullptr);
    auto live = factory.AddButton("Switch to live console", nullptr);
    live->AddToClassList(UIStyles::cancelButton);

    // Weak for the same reason as the zoom sliders: the click handlers stored in these buttons
    // capture these pointers.
    std::weak_ptr<Button> wAll = recordAll, wRecord = record, wStop = stop, wMarker = marker, wLive = live;
    auto setRecording = [wAll, wRecord, wStop, wMarker](bool recording) {
        if (auto b = wAll.lock()) b->SetEnabled(!recording);
        if (auto b = wRecord.lock()) b->SetEnabled(!recording);
        if (auto b = wStop.lock()) b->SetEnabled(recording);
        if (auto b = wMarker.lock()) b->SetEnabled(recording);
    };
    auto console = [this]() { return service ? service->console() : nullptr; };
    auto start = [console, setRecording](bool previous) {
        OutputPanel* c = console();
        // The buttons show the recording only once its file is open.
        if (!c || !c->StartRecordingLog(previous)) return;
        setRecording(true);
        // Logged after the file is open, so the line passes through the capture and lands in the
        // recording itself.
        engine::Debug::Log(StartedWritingLog);
    };
    recordAll->AddClicked([start] { start(true); });
    record->AddClicked([start] { start(false); });
    // Also leaves a replayed file and shows the live lines again. The buttons go back to the idle
    // state even when the console is gone.
    stop->AddClicked([console, setRecording] {
        if (OutputPanel* c = console()) {
            c->StopRecordingLog();
            c->StartLiveFeed();
        }
        setRecording(false);
    });
    marker->AddClicked([] {
        engine::Debug::Log("[Manual log marker placed] " + engine::DateTime::Now().ToString());
    });
    live->AddClicked([console] {
        if (OutputPanel* c = console()) c->StartLiveFeed();
    });

    auto files = factory.AddSubFoldout("Log files");
    files->Clear();
    namespace fs = std::filesystem;
    const std::string folder = engine::Application::persistentDataPath();
    std::vector<fs::path> found;
    // Errors are collected here instead of thrown: a missing folder ends the loop at once and the
    // label reports 0 files. increment sets ec anew before each test, so one unreadable file
    // status does not end the walk.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".log") found.push_back(it->path());
        if (found.size() >= kMaxListedFiles) break;
    }
    for (const auto& path : found) {
        const std::string name = path.filename().string();
        // The path is copied into the callback because found is gone by the time the button is
        // clicked.
        auto button = factory.GetButton(name, [this, console, wLive, full = path.string()] {
            if (service) service->DisplayStatus(Format("Loading {0}", full));
            OutputPanel* c = console();
            std::error_code missing;
            if (!c) return;
            // OpenFile returns nothing and leaves the view alone when the file is missing, so the
            // check is made here too: the way back to live is offered only if there was a file to
            // open.
            const bool exists = fs::is_regular_file(full, missing);
            c->OpenFile(full);
            if (exists)
                if (auto b = wLive.lock()) b->SetEnabled(true);
        });
        // Recordings get the small font: "Log ", a 17 character time stamp and ".log" make 25
        // characters, above the 20 allowed for the larger one.
        button->style.fontSize = name.size() > 20 ? 9.0f : 11.0f;
        button->style.margin.left = -30;
        files->Add(button);
    }
    files->Add(factory.GetLabel(Format("Found {0} *.log files in {1}", found.size(), folder)));
    // A short list starts open and a long one folded: 9 files are shown at once, 10 are not.
    files->SetValueWithoutNotify(found.size() < 10);

    setRecording(false);
    live->SetEnabled(false);
}

}  // namespace Velloran::TesterGUI::Output

#endif  // GAME_TESTER_PANEL
