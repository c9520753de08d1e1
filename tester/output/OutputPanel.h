// The tester panel's log console. OutputPanel captures every engine log message (numbered,
// bounded), keeps the ones passing the text filter, shows one of its lists in a virtualised list
// view, records captured messages to a log file and replays earlier files. Secrets in a line
// (tokens, codes, e-mail addresses) are masked wherever a line leaves the console: in a shown
// row and in a recorded file. ConsoleLineHandler
// turns one message into a row (trim, zoom, line number, colour); ConsoleMessageFilter is the
// text filter; StatusDisplayer is the panel's fading status line. Main thread: messages logged
// on another thread wait for the next frame.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/uitk/Controls.h"
#include "tester/configuration/TesterGUIConfigNode.h"
#include "tester/core/TesterGUIInterfaces.h"
#include "tester/output/ConsoleMessage.h"

namespace engine::uitk {
class UIDocument;
}

namespace Velloran::TesterGUI {
class TesterGUIService;
}

namespace Velloran::TesterGUI::Output {

class ConsoleFoldout;

struct ConsoleLineHandlerConfiguration {
    Configuration::ConsoleConfiguration* settings = nullptr;  // the node's (colour filters)
    bool enableColorFiltering = false;
    bool lineNumbers = false;
    bool caseInsensitive = false;
    bool invertFilter = false;
    int32_t maxMessageLen = 300;
    bool useMessageZoom = false;
    int32_t zoomStart = 20;
    int32_t zoomLength = 200;
};

class ConsoleMessageFilter {
public:
    void SetFilters(const std::vector<std::string>& newFilters, bool invertFilter);
    bool ShouldDisplayMessage(const ConsoleMessage& m) const;
    std::vector<std::string> filterStrings;
    bool ignoreCase = false;
    bool invert = false;
};

class ConsoleLineHandler {
public:
    explicit ConsoleLineHandler(ConsoleLineHandlerConfiguration& config) : settings(&config) {}
    std::shared_ptr<engine::uitk::VisualElement> MakeItem() const;
    void BindItem(engine::uitk::VisualElement& element, int index) const;
    void SetBuffer(MessageList* list) { buffer = list; }
    // The text and colour a message is shown with.
    std::string LineText(const ConsoleMessage& m) const { return LineText(m, m.message); }
    // The same for a message whose text is shown as `text` (its masked form).
    std::string LineText(const ConsoleMessage& m, const std::string& text) const;
    engine::Color LineColor(const ConsoleMessage& m) const;

    MessageList* buffer = nullptr;
    ConsoleLineHandlerConfiguration* settings;
};

class StatusDisplayer {
public:
    explicit StatusDisplayer(engine::uitk::UIDocument& document);
    void DisplayStatus(const std::string& text);

    std::shared_ptr<engine::uitk::VisualElement> statusBar;
    std::shared_ptr<engine::uitk::Label> statusLabel;
    float targetOpacity = 0.4f;
    float fadePhase = 0.0f;
    float fadeSpeed = 2.0f;
    engine::Color color{0.0f, 9.0f, 0.2f, 1.0f};
    engine::uitk::ScheduledItem* previousItem = nullptr;
};

class OutputPanel {
public:
    // Bounds of what the console keeps and writes, whatever the configuration says.
    static constexpr int32_t kMaxBufferLength = 100000;
    static constexpr size_t kMaxMessageBytes = 16 * 1024;
    static constexpr uint64_t kMaxRecordingBytes = 32ull * 1024 * 1024;
    static constexpr int64_t kMaxRecordingLines = 500000;

    explicit OutputPanel(std::shared_ptr<IElementFactory> factory);
    ~OutputPanel();
    OutputPanel(const OutputPanel&) = delete;
    OutputPanel& operator=(const OutputPanel&) = delete;

    void Setup();
    void Teardown();
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
    void OnUpdate();
    void OnVisibilityChanged(bool visible) { isVisible = visible; }
    void Clear();
    bool ClearMost();
    void Refresh() { refreshRequested = true; }
    void RefreshItems();
    void SetFilters(const std::vector<std::string>& filters, bool inverted);
    void SetFilterEnabled(bool value);
    void SetFrameVisible(bool visible);
    void FilterIncomingMessages();
    void FilterFileMessages();
    void SetListSource(MessageList* list);
    MessageList& GetList();
    std::shared_ptr<engine::uitk::VisualElement> GetElement() const { return content; }
    std::shared_ptr<TesterGUIService> Service() const;
    void DisplayStatusViaService(const std::string& text) const;
    // The line with what the platform client's masker hides replaced.
    static std::string Masked(const std::string& line);

    // recording and replay
    // Opens a new log file (closing one still open first); true once it is open.
    bool StartRecordingLog(bool previous);
    void StopRecordingLog();
    void Finish();
    void OpenFile(const std::string& path);
    void StartLiveFeed();
    bool IsRecording() const { return logWriter != nullptr; }
    const std::string& recordingPath() const { return recordingPath_; }

    // The capture list: one per process, replaced whenever a console is made.
    static std::shared_ptr<MessageList>& allMessages();
    MessageList filteredMessages;
    MessageList fileMessages{0, 0};
    MessageList filteredFileMessages{0, 0};

    ConsoleLineHandlerConfiguration lineConfig;
    ConsoleLineHandler lineHandler{lineConfig};
    ConsoleMessageFilter filter;
    std::shared_ptr<IElementFactory> factory;
    std::shared_ptr<engine::uitk::VisualElement> content;
    std::shared_ptr<engine::uitk::ListView> listView;
    ConsoleFoldout* consoleFoldout = nullptr;

    bool autoScroll = true;
    bool isVisible = false;
    bool scrollNeeded = false;
    bool filtersEnabled = false;
    bool refreshRequested = false;
    bool liveFeed = true;
    std::unique_ptr<std::ofstream> logWriter;
    int32_t messageSequenceNumber = 0;

private:
    void Capture(const std::string& text, engine::LogType type);
    void WriteLine(const std::string& text);
    void DrainOtherThreads();
    void MoreClicked();

    std::shared_ptr<Configuration::TesterGUIConfigNode> node_;
    engine::SubscriptionId logSubscription_ = 0;
    HandlerId frameSubscription_ = 0;
    HandlerId visibilitySubscription_ = 0;
    HandlerId quitSubscription_ = 0;
    std::string recordingPath_;
    uint64_t recordedBytes_ = 0;
    int64_t recordedLines_ = 0;
    std::mutex pendingLock_;
    std::vector<std::pair<std::string, engine::LogType>> pending_;
};

}  // namespace Velloran::TesterGUI::Output
