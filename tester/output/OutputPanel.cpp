// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/output/OutputPanel.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "engine/uitk/UIDocument.h"
#include "framework/core/Core.h"
#include "framework/host/IHostService.h"
#include "framework/logging/Log.h"
#include "framework/utility/TextFormat.h"
#include "platform_client/util/LogMasker.h"
#include "tester/core/TesterGUIService.h"
#include "tester/foldouts/UIStyles.h"
#include "tester/output/ConsoleFoldout.h"

namespace Velloran::TesterGUI::Output {

using namespace engine::uitk;
using Styles::UIStyles;

// Captures log lines into bounded lists, filters and draws them, records them to a file and
// replays recorded files. A line logged on the main thread goes straight to HandleLog and Capture,
// while one from another thread waits in pending_ until OnUpdate drains it. Capture numbers and
// stores the line, writes it to an open recording and adds it to the filtered list if it matches.
// liveFeed and filtersEnabled choose which of four lists is shown, and SetListSource points the
// view at it. Text is stored unmasked and masked on its way to screen or file. Lines arrive only
// between Setup and Teardown.
void LogListCleared() {
    engine::Debug::Log("List cleared");
}

// The zeros mean no limit and no trimming, so a replayed file keeps all its lines. Numbers start
// at 1, which makes them match the line numbers of the file.
MessageList::MessageList(const std::vector<std::string>& lines) : LimitedList(0, 0) {
    int32_t n = 0;
    for (const auto& line : lines) list.push_back(ConsoleMessage{line, {}, engine::LogType::Log, ++n});
}

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII text can be. Folding goes byte by byte and is meant for ASCII letters.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The capture lists are always bounded: a length of 0 or less (no limit, to a limited list)
// takes the console's largest.
int32_t Capacity(const Configuration::ConsoleConfiguration& c) {
    return c.bufferLength > 0 ? std::min(c.bufferLength, OutputPanel::kMaxBufferLength) : OutputPanel::kMaxBufferLength;
}

int32_t Overlap(const Configuration::ConsoleConfiguration& c) {
    // A chunk of 0 or less becomes 1, so a full list always has something to drop.
    return std::clamp(c.bufferRemoveChunk, 1, OutputPanel::kMaxBufferLength);
}

}  // namespace

// ---- filter -------------------------------------------------------------------------------------

void ConsoleMessageFilter::SetFilters(const std::vector<std::string>& newFilters, bool invertFilter) {
    filterStrings = newFilters;
    invert = invertFilter;
}

// One matching string is enough. With the filter "error" and ignoreCase on, "Net ERROR 5" is
// lowered, matches and is shown, or hidden if invert is set. The filter strings themselves are not
// lowered here: OutputPanel::SetFilters must have done it, or an upper-case filter would never
// match.
bool ConsoleMessageFilter::ShouldDisplayMessage(const ConsoleMessage& m) const {
    const std::string text = ignoreCase ? Lower(m.message) : m.message;
    for (const auto& f : filterStrings)
        if (!f.empty() && text.find(f) != std::string::npos) return !invert;
    return invert;
}

// ---- line handler -------------------------------------------------------------------------------

std::shared_ptr<VisualElement> ConsoleLineHandler::MakeItem() const {
    auto label = Make<Label>();
    label->AddToClassList(UIStyles::consoleLine);
    return label;
}

// Zoom takes precedence over trimming, and the number goes in front last so that it is neither
// zoomed nor cut. Positions count bytes. A zoom from 5 with length 20 on a 12 byte message gives s
// = 5 and n = 7; a start past the end gives empty brackets, since s is held to the message size
// and substr cannot throw.
std::string ConsoleLineHandler::LineText(const ConsoleMessage& m, const std::string& msg) const {
    std::string text;
    if (settings->useMessageZoom) {
        const size_t s = std::min(static_cast<size_t>(std::max(settings->zoomStart, 0)), msg.size());
        const size_t n = std::min(msg.size() - s, static_cast<size_t>(std::max(settings->zoomLength, 0)));
        text = "\u3016  " + msg.substr(s, n) + " \u3017";
    } else if (settings->maxMessageLen >= 0 && msg.size() > static_cast<size_t>(settings->maxMessageLen)) {
        text = msg.substr(0, static_cast<size_t>(settings->maxMessageLen)) + " (log trimmed)";
    } else {
        text = msg;
    }
    if (settings->lineNumbers) text = std::to_string(m.sequenceNumber) + " " + text;
    return text;
}

engine::Color ConsoleLineHandler::LineColor(const ConsoleMessage& m) const {
    // With colour filtering on, the log type no longer counts: the first enabled filter that
    // matches gives the colour, so their order is their priority, and a line matching none is
    // dimmed.
    if (settings->enableColorFiltering) {
        const std::string text = settings->caseInsensitive ? Lower(m.message) : m.message;
        if (settings->settings)
            for (const auto& f : settings->settings->colorFilters) {
                if (!f.enabled) continue;
                const std::string needle = settings->caseInsensitive ? Lower(f.filterString) : f.filterString;
                if (text.find(needle) != std::string::npos) return f.color;
            }
        return UIStyles::dimColor;
    }
    switch (m.type) {
        case engine::LogType::Error: return UIStyles::errorColor;
        case engine::LogType::Warning: return UIStyles::warningColor;
        default: return UIStyles::normalColor;
    }
}

// The index comes from the view and may be out of date if the list shrank since the view last
// counted it, so it is checked against the list as it is now.
void ConsoleLineHandler::BindItem(VisualElement& element, int index) const {
    const int count = buffer ? buffer->Count() : 0;
    if (index < 0 || index >= count) {
        Log::ErrorFormat("requested index {0} is larger than {1}", index, count);
        return;
    }
    auto* label = dynamic_cast<Label*>(&element);
    if (!label) return;
    const ConsoleMessage& m = buffer->list[static_cast<size_t>(index)];
    // Masking works on the whole message before LineText cuts it. After a cut, the word that marks
    // a secret could be missing and its value would be shown. The colour is chosen from the
    // unmasked text.
    label->set_text(LineText(m, OutputPanel::Masked(m.message)));
    label->style.color = LineColor(m);
}

// ---- status line --------------------------------------------------------------------------------

StatusDisplayer::StatusDisplayer(UIDocument& document) {
    // Without a root or a "statusBar" element the label stays null, and DisplayStatus then does
    // nothing.
    VisualElement* root = document.rootVisualElement();
    if (!root) return;
    statusBar = root->Q("statusBar");
    if (!statusBar) return;
    statusLabel = statusBar->Q<Label>();
    if (!statusLabel) {
        statusLabel = Make<Label>();
        statusLabel->AddToClassList(UIStyles::statusText);
        statusBar->Add(statusLabel);
    }
}

void StatusDisplayer::DisplayStatus(const std::string& text) {
    if (!statusLabel) return;
    statusLabel->set_text(text);
    // Restarts the fade. If the timer of an earlier text is still running it simply carries on
    // from 0, and returning below keeps a second timer from fading the same label twice as fast.
    fadePhase = 0.0f;
    statusLabel->style.color = color;
    statusLabel->style.opacity = 1.0f;
    if (previousItem && previousItem->isActive()) return;
    // The scheduled step belongs to the label, so it holds the label weakly to avoid keeping it
    // alive.
    std::weak_ptr<Label> weak = statusLabel;
    previousItem = &statusLabel->schedule()
                        .Execute([this, weak](TimerState t) {
                            auto label = weak.lock();
                            if (!label) return;
                            // The phase runs from 0 to 1 and stops there, which ends the timer.
                            // Colour moves linearly to white and opacity to targetOpacity: for a
                            // target of 0.4, phase 0.5 gives 1 + 0.5 * (0.4 - 1) = 0.7.
                            fadePhase = std::min(1.0f, fadePhase + t.deltaTime * fadeSpeed);
                            const engine::Color white(1, 1, 1, 1);
                            label->style.color = engine::Color(color.r + (white.r - color.r) * fadePhase,
                                                               color.g + (white.g - color.g) * fadePhase,
                                                               color.b + (white.b - color.b) * fadePhase,
                                                               color.a + (white.a - color.a) * fadePhase);
                            label->style.opacity = 1.0f + fadePhase * (targetOpacity - 1.0f);
                        })
                        .Every(1)
                        .Until([this] { return fadePhase >= 1.0f; });
}

// ---- console ------------------------------------------------------------------------------------

std::shared_ptr<MessageList>& OutputPanel::allMessages() {
    // Never empty: a console made later replaces it, and one still capturing keeps a list.
    static std::shared_ptr<MessageList> list = std::make_shared<MessageList>(3000, 100);
    return list;
}

OutputPanel::OutputPanel(std::shared_ptr<IElementFactory> elementFactory)
    : filteredMessages(Capacity(Configuration::TesterGUIConfigNode::Get()->console),
                       Overlap(Configuration::TesterGUIConfigNode::Get()->console)),
      factory(std::move(elementFactory)) {
    content = Make<VisualElement>();
    content->style.flexGrow = 1.0f;
    node_ = Configuration::TesterGUIConfigNode::Get();
    // Points into the config node, which node_ holds for as long as this panel needs it.
    lineConfig.settings = &node_->console;
    lineConfig.maxMessageLen = node_->console.maxMessageLen;
    // Replaces the shared list, so lines captured by an earlier console are not carried over. This
    // must come before SetListSource below, which keeps a plain pointer to the list.
    allMessages() = std::make_shared<MessageList>(Capacity(node_->console), Overlap(node_->console));

    auto bar = Make<VisualElement>();
    bar->style.height = Length::Px(40);
    bar->style.overflow = Overflow::Hidden;
    if (node_->displayConfiguration.showAutoScrollOnMain) {
        auto toggle = Make<Toggle>("Auto Scroll");
        toggle->SetValueWithoutNotify(true);
        toggle->style.position = Position::Absolute;
        toggle->style.right = 93.6f;
        toggle->style.width = Length::Px(180);
        toggle->style.margin.top = 2;
        toggle->style.padding.All(2);
        toggle->style.opacity = 0.7f;
        toggle->style.backgroundColor = engine::Color(0, 0, 0, 0.4f);
        toggle->style.scale = 0.7f;
        toggle->RegisterValueChangedCallback([this](const ChangeEvent<bool>& e) { autoScroll = e.newValue; });
        bar->Add(toggle);
    }
    auto more = Make<Button>("More", [this] { MoreClicked(); });
    more->style.position = Position::Absolute;
    more->style.width = Length::Px(50);
    more->style.right = 54;
    more->AddToClassList(UIStyles::valueCopyClass);
    bar->Add(more);
    auto clear = Make<Button>("Clear", [this] { Clear(); });
    clear->style.position = Position::Absolute;
    clear->style.width = Length::Px(50);
    clear->style.right = 2;
    clear->AddToClassList(UIStyles::valueCopyClass);
    bar->Add(clear);
    content->Add(bar);

    listView = Make<ListView>();
    listView->style.height = Length::Percent(100);
    listView->style.flexGrow = 1.0f;
    listView->virtualizationMethod = CollectionVirtualizationMethod::DynamicHeight;
    listView->AddToClassList(UIStyles::outputPanel);
    content->Add(listView);
    SetListSource(allMessages().get());
}

OutputPanel::~OutputPanel() {
    // Unsubscribes first, so that no log line or frame can reach a panel that is being destroyed.
    // The file is then closed without the closing line that Finish writes.
    Teardown();
    if (logWriter) logWriter->close();
}

void OutputPanel::MoreClicked() {
    // The throws only lead to the handler below, which turns a section that is not there into one
    // logged error.
    try {
        if (!consoleFoldout) throw std::runtime_error("no console section");
        auto foldout = consoleFoldout->foldout.lock();
        if (!foldout) throw std::runtime_error("the console section is not built");
        foldout->set_value(!foldout->value());
        for (VisualElement* e = foldout->parent(); e; e = e->parent())
            if (auto* scroll = dynamic_cast<ScrollView*>(e)) {
                scroll->ScrollTo(foldout.get());
                break;
            }
        listView->ScrollToItem(1);
    } catch (const std::exception& e) {
        Log::Error(std::string("[ TesterGUI:GetConsoleTop] Exception ") + e.what());
    }
}

// Can be called again: each subscription is made only if its id is still 0, so one that failed
// because the host or service was not there yet is made by a later call. The disable flag stops
// capture and frame updates, but not the visibility subscription.
void OutputPanel::Setup() {
    if (!node_->generalConfiguration.disableTesterGUI) {
        if (!logSubscription_)
            logSubscription_ = engine::Debug::onLogMessage.Subscribe([this](const engine::LogMessage& m) {
                if (!engine::Engine::IsMainThread()) {
                    std::lock_guard guard(pendingLock_);
                    // Bounds what a thread logging in a loop can pile up between two frames; lines
                    // beyond the limit are dropped.
                    if (pending_.size() < static_cast<size_t>(kMaxBufferLength)) pending_.emplace_back(m.text, m.type);
                    return;
                }
                HandleLog(m.text, "", m.type);
            });
        if (auto host = Core::HostService(); host && !frameSubscription_)
            frameSubscription_ = host->AddFrame([this] { OnUpdate(); });
    }
    if (auto service = Service(); service && !visibilitySubscription_)
        visibilitySubscription_ = service->OnVisibilityChanged().Add([this](bool v) { OnVisibilityChanged(v); });
}

// Ids are set to 0 after use, so a second call removes nothing twice and a later Setup or
// StartRecordingLog can subscribe again.
void OutputPanel::Teardown() {
    if (logSubscription_) engine::Debug::onLogMessage.Unsubscribe(logSubscription_);
    logSubscription_ = 0;
    if (auto host = Core::HostService(); host && frameSubscription_) host->RemoveFrame(frameSubscription_);
    if (auto* handler = TesterGUIDocumentHandler::Existing(); handler && quitSubscription_)
        handler->AppQuitEvent.Remove(quitSubscription_);
    frameSubscription_ = 0;
    quitSubscription_ = 0;
    if (auto service = Service(); service && visibilitySubscription_)
        service->OnVisibilityChanged().Remove(visibilitySubscription_);
    visibilitySubscription_ = 0;
}

std::shared_ptr<TesterGUIService> OutputPanel::Service() const {
    return Core::GetService<TesterGUIService>();
}

void OutputPanel::DisplayStatusViaService(const std::string& text) const {
    if (auto service = Service(); service && service->IsVisible() && service->statusDisplayer())
        service->DisplayStatus(text);
}

namespace {

// Whether a line may hold what the platform client's masker hides: a superset of its patterns
// (every secret key name contains one of these words; bearer tokens; e-mail addresses), compared
// without regard to case. Most lines hold none, and they skip the masker's regular expressions.
bool MightHoldSecret(const std::string& line) {
    // Must stay in lower case, because only the line's characters are lowered before the
    // comparison.
    static constexpr std::string_view kWords[] = {"key", "token", "code", "otp", "password", "secret", "bearer"};
    if (line.find('@') != std::string::npos) return true;
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
        for (std::string_view w : kWords) {
            // The length test keeps line[i + k] within the line when a word could only begin near
            // its end.
            if (c != w[0] || n - i < w.size()) continue;
            size_t k = 1;
            while (k < w.size() && std::tolower(static_cast<unsigned char>(line[i + k])) == w[k]) ++k;
            if (k == w.size()) return true;
        }
    }
    return false;
}

}  // namespace

std::string OutputPanel::Masked(const std::string& line) {
    return MightHoldSecret(line) ? KorrinSDK::LogMasker::Mask(line) : line;
}

void OutputPanel::HandleLog(const std::string& message, const std::string&, engine::LogType type) {
    if (message.size() <= kMaxMessageBytes) {
        Capture(message, type);
        return;
    }
    size_t cut = kMaxMessageBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    Capture(message.substr(0, cut) + " (cut)", type);
}

void OutputPanel::Capture(const std::string& text, engine::LogType type) {
    // Taken once and used for both lists, so a filtered line shows the same number as in the full
    // list. Clearing the lists does not restart the count.
    const int32_t number = ++messageSequenceNumber;
    auto fill = [&](ConsoleMessage& m) {
        m.message.assign(text);
        m.type = type;
        m.sequenceNumber = number;
    };
    MessageList& all = *allMessages();
    const bool trimmedAll = all.AddWith(fill);
    const ConsoleMessage& added = all.list.back();
    // Written before the filter is asked: a recording holds every captured line, whatever the
    // console shows.
    if (logWriter) WriteLine(Masked(added.message));
    const bool trimmedFiltered = filtersEnabled && filter.ShouldDisplayMessage(added) && filteredMessages.AddWith(fill);
    // During a replay the view shows the file's lists, so a newly captured line needs no redraw.
    if (liveFeed) refreshRequested = true;
    if (autoScroll) scrollNeeded = true;
    // The list's own "List cleared" line comes from inside the log's listener, where the log does
    // not call listeners again: the console takes it here.
    if (trimmedAll || trimmedFiltered) Capture("List cleared", engine::LogType::Log);
}

namespace {
// The last line of a recording cut at its limit; room for it is kept within the limit, so a
// recording never grows past what replay reads.
constexpr std::string_view kRecordingStoppedText = "Recording stopped: the file reached its size limit";
}  // namespace

// Does nothing once the recording has stopped, so callers need not check. Each line needs room for
// itself and for the stop notice: a text of 100 bytes takes 101 with its line break, and the
// notice another 51, so 152 bytes must be free. By lines, a limit of 3 would allow two and then
// the notice as the third.
void OutputPanel::WriteLine(const std::string& text) {
    if (!logWriter || !*logWriter) return;
    const uint64_t after = recordedBytes_ + text.size() + 1 + kRecordingStoppedText.size() + 1;
    if (after > kMaxRecordingBytes || recordedLines_ + 1 >= kMaxRecordingLines) {
        *logWriter << kRecordingStoppedText << std::endl;
        logWriter->close();
        // Reset before the warning is logged, because that warning can be captured too and must
        // find no recording to write to.
        logWriter.reset();
        engine::Debug::LogWarning("[TesterGUI] the log recording " + recordingPath_ + " reached its size limit and stopped");
        return;
    }
    *logWriter << text << std::endl;  // flushed after every line
    recordedBytes_ += text.size() + 1;
    ++recordedLines_;
}

void OutputPanel::DrainOtherThreads() {
    std::vector<std::pair<std::string, engine::LogType>> taken;
    {
        // The lock covers only the swap, so other threads can go on logging while the taken lines
        // are filtered and written. Lines get their numbers here, so one from another thread can
        // follow main thread lines that were logged after it.
        std::lock_guard guard(pendingLock_);
        taken.swap(pending_);
    }
    for (auto& [text, type] : taken) HandleLog(text, "", type);
}

void OutputPanel::OnUpdate() {
    // Runs even while the panel is hidden, so pending_ is emptied and recording goes on. Requests
    // to redraw stay set and are served in the first frame after it is shown.
    DrainOtherThreads();
    if (!isVisible) return;
    if (scrollNeeded && autoScroll && refreshRequested) listView->ScrollToItem(-1);
    scrollNeeded = false;
    if (refreshRequested) {
        refreshRequested = false;
        listView->Rebuild();
    }
}

void OutputPanel::Clear() {
    // Only the live lists are emptied; an opened file and a running recording are untouched.
    allMessages()->Clear();
    filteredMessages.Clear();
    refreshRequested = true;
}

bool OutputPanel::ClearMost() {
    MessageList& all = *allMessages();
    const int32_t n = all.Count();
    if (n < 30) return false;
    all.list.erase(all.list.begin(), all.list.begin() + (2 * n) / 3);
    refreshRequested = true;
    return true;
}

void OutputPanel::RefreshItems() {
    listView->RefreshItems();
}

// Lowers the filters to suit ShouldDisplayMessage when case is ignored, and leaves out empty ones.
// If nothing is left, filtering is switched off and the full list is shown.
void OutputPanel::SetFilters(const std::vector<std::string>& filters, bool inverted) {
    std::vector<std::string> list;
    if (lineConfig.caseInsensitive) {
        for (const auto& f : filters)
            if (!f.empty()) list.push_back(Lower(f));
    } else {
        list = filters;
    }
    filter.SetFilters(list, inverted);
    SetFilterEnabled(!list.empty());
}

void OutputPanel::SetFilterEnabled(bool value) {
    filtersEnabled = value;
    // Has to be set before the lists are filtered below, since ShouldDisplayMessage reads it for
    // each line.
    filter.ignoreCase = lineConfig.caseInsensitive;
    if (!value) {
        DisplayStatusViaService("Filters disabled. ");
        SetListSource(liveFeed ? allMessages().get() : &fileMessages);
        return;
    }
    if (liveFeed) {
        FilterIncomingMessages();
        SetListSource(&filteredMessages);
    } else {
        FilterFileMessages();
        SetListSource(&filteredFileMessages);
    }
    std::string joined;
    for (size_t i = 0; i < filter.filterStrings.size(); ++i) joined += (i ? ", " : "") + filter.filterStrings[i];
    DisplayStatusViaService(Format("Filtered {0} vs {1} ({2})", filteredMessages.Count(), allMessages()->Count(), joined));
}

void OutputPanel::FilterIncomingMessages() {
    // Built anew from the full list because the filter may have changed; after this, Capture adds
    // matching lines one at a time.
    filteredMessages.Clear();
    for (const auto& m : allMessages()->list)
        if (filter.ShouldDisplayMessage(m)) filteredMessages.Add(m);
}

void OutputPanel::FilterFileMessages() {
    filteredFileMessages.Clear();
    for (const auto& m : fileMessages.list)
        if (filter.ShouldDisplayMessage(m)) filteredFileMessages.Add(m);
}

void OutputPanel::SetFrameVisible(bool visible) {
    const float w = visible ? 2.0f : 0.0f;
    listView->style.borderWidth.All(w);
    listView->style.borderColor = engine::Color(7, 0, 0, 7);
    listView->style.margin.top = 2;
}

// The list is kept as a plain pointer, so it must outlive its time on screen. The buffer is set
// before Rebuild, and both the count and the binding go through lineHandler, so they cannot refer
// to different lists.
void OutputPanel::SetListSource(MessageList* list) {
    lineHandler.SetBuffer(list);
    listView->makeItem = [this] { return lineHandler.MakeItem(); };
    listView->bindItem = [this](VisualElement& e, int i) { lineHandler.BindItem(e, i); };
    listView->itemCount = [this] { return lineHandler.buffer ? lineHandler.buffer->Count() : 0; };
    listView->selectionType = SelectionType::None;
    listView->Rebuild();
    refreshRequested = true;
}

MessageList& OutputPanel::GetList() {
    if (liveFeed) return filtersEnabled ? filteredMessages : *allMessages();
    return filtersEnabled ? filteredFileMessages : fileMessages;
}

// ---- recording and replay -----------------------------------------------------------------------

bool OutputPanel::StartRecordingLog(bool previous) {
    if (logWriter) {
        DisplayStatusViaService("Already in record");
        StopRecordingLog();  // the earlier file is closed before a new one starts
    }
    namespace fs = std::filesystem;
    const std::string folder = engine::Application::persistentDataPath();
    const std::string stamp = engine::DateTime::Now().ToString("yy-MM-dd HH-mm-ss");
    const std::string stem = std::string(previous ? "Log " : "Partial ") + stamp;
    std::string name = stem + ".log";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A second recording within the same second gets " (2)" before the extension, the next " (3)",
    // so that it does not overwrite the first.
    for (int n = 2; fs::exists(folder + "/" + name, ec) && n < 1000; ++n) name = stem + " (" + std::to_string(n) + ").log";
    const std::string path = folder + "/" + name;
    // Binary mode keeps each line break at one byte on every platform, which is what WriteLine
    // counts.
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        Log::Error("[TesterGUI] Could not create the log file " + path);
        return false;
    }
    logWriter = std::move(file);
    recordingPath_ = path;
    recordedBytes_ = 0;
    recordedLines_ = 0;
    // Subscribed once and kept across recordings, as Finish returns at once when none is open.
    if (!quitSubscription_) quitSubscription_ = TesterGUIDocumentHandler::Instance()->AppQuitEvent.Add([this] { Finish(); });
    int written = 0;
    if (previous)
        for (const auto& m : allMessages()->list) {
            WriteLine(Masked(m.message));
            ++written;
        }
    DisplayStatusViaService(Format("Wrote {0} messages to {1}, will carry on writing", written, name));
    // Writing the earlier messages can already reach the size limit, and WriteLine then drops the
    // writer. The result is false in that case, and the caller leaves its buttons as they were.
    return logWriter != nullptr;
}

void OutputPanel::StopRecordingLog() {
    if (!logWriter) {
        DisplayStatusViaService("Was stopped already.");
        return;
    }
    // No closing line is written here; "Log closed normally" appears only when the application
    // quits during a recording.
    logWriter->close();
    logWriter.reset();
    DisplayStatusViaService("Stopped recording log.");
}

void OutputPanel::Finish() {
    if (!logWriter) return;
    if (*logWriter) *logWriter << "Log closed normally" << std::endl;
    logWriter->close();
    logWriter.reset();
}

void OutputPanel::OpenFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On a missing file the current view, live or replayed, stays as it is.
    if (!fs::is_regular_file(path, ec)) {
        Log::Error("File not found: " + path);
        return;
    }
    Log::Info("Opening file: " + path);
    std::ifstream in(path, std::ios::binary);
    // Read in blocks, never more than a recording may hold: a longer file, or one endless line,
    // is cut at the limit instead of being taken whole first.
    std::vector<std::string> lines;
    std::string line;
    uint64_t read = 0;
    bool cut = false;
    std::vector<char> block(64 * 1024);
    // Ends one line for both kinds of line break. The limit is tested before adding, so a file
    // with exactly the allowed number of lines is not reported as cut.
    auto endLine = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<int64_t>(lines.size()) >= kMaxRecordingLines) {
            cut = true;
            return;
        }
        lines.push_back(std::move(line));
        // A moved-from string has no guaranteed content, so it is cleared before the next line is
        // gathered.
        line.clear();
    };
    while (!cut && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        const char* at = block.data();
        const char* end = at + got;
        while (at < end && !cut) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            // take includes the line break so that read counts file bytes, while the text is added
            // without it. For "ab\r\ncd" the first step takes 4 bytes, adds "ab\r" and endLine
            // makes it "ab"; "cd" stays in line, to be continued by the next block or ended after
            // the loop.
            const size_t take = static_cast<size_t>((newline ? newline + 1 : end) - at);
            if (read + take > kMaxRecordingBytes) {
                cut = true;
                break;
            }
            read += take;
            line.append(at, newline ? take - 1 : take);
            at += take;
            if (newline) endLine();
        }
    }
    if (!cut && !line.empty()) endLine();  // a last line without its line break
    if (cut) Log::Warning("[TesterGUI] " + path + " is larger than a recording may be; only its start is shown");
    // Assigned in place, so the address of fileMessages stays valid for a view that is already
    // showing a file.
    fileMessages = MessageList(lines);
    if (filtersEnabled) {
        FilterFileMessages();
        SetListSource(&filteredFileMessages);
    } else {
        SetListSource(&fileMessages);
    }
    liveFeed = false;
}

// The replayed lines stay in fileMessages, but the view goes back to the live list that suits the
// filter state. Captured lines ask for a redraw again from here on.
void OutputPanel::StartLiveFeed() {
    liveFeed = true;
    SetListSource(filtersEnabled ? &filteredMessages : allMessages().get());
    DisplayStatusViaService("Live feed started");
}

}  // namespace Velloran::TesterGUI::Output

#endif  // GAME_TESTER_PANEL
