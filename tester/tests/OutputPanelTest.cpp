#if GAME_TESTER_PANEL
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TesterFixture.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/time/Clock.h"
#include "tester/foldouts/UIStyles.h"
#include "tester/output/ConsoleFoldout.h"
#include "tester/output/OutputPanel.h"

using namespace Velloran::TesterGUI;
using namespace Velloran::TesterGUI::Output;
namespace fs = std::filesystem;

namespace testertests {
namespace {

class ConsoleTest : public TesterTest {
protected:
    OutputPanel& Console() { return *Service()->console(); }
    std::vector<std::string> Texts(const MessageList& list) const {
        std::vector<std::string> out;
        for (const auto& m : list.list) out.push_back(m.message);
        return out;
    }
    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(engine::Application::persistentDataPath(), ec))
            if (e.path().extension() == ".log") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(ConsoleTest, CapturesEveryMessageNumberedAndShowsAndRecordsItMasked) {
    StartCore();
    const int before = Console().messageSequenceNumber;
    engine::Debug::Log("hello");
    engine::Debug::LogError("Authorization: Bearer abc.def.ghi for me@example.com");
    const auto& all = OutputPanel::allMessages()->list;
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].message, "hello");
    EXPECT_EQ(all[all.size() - 2].sequenceNumber, before + 1);
    EXPECT_EQ(all.back().type, engine::LogType::Error);
    EXPECT_TRUE(all.back().stackTrace.empty());

    engine::uitk::Label row;
    Console().lineHandler.SetBuffer(OutputPanel::allMessages().get());
    Console().lineHandler.BindItem(row, static_cast<int>(all.size()) - 1);
    EXPECT_EQ(row.text().find("abc.def.ghi"), std::string::npos);
    EXPECT_EQ(row.text().find("me@example.com"), std::string::npos);
    EXPECT_NE(row.text().find("Authorization: Bearer"), std::string::npos);

    ASSERT_TRUE(Console().StartRecordingLog(true));
    Console().StopRecordingLog();
    const auto lines = Lines(LogFiles().at(0));
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.find("abc.def.ghi"), std::string::npos) << line;
}

TEST_F(ConsoleTest, TheFullListDropsItsOldestHundredAndSaysSo) {
    StartCore();
    Console().Clear();
    for (int i = 0; i < 3101; ++i) engine::Debug::Log("m" + std::to_string(i));
    const auto& all = OutputPanel::allMessages()->list;
    EXPECT_EQ(all.size(), 3002u);  // 3001 kept, then the list's own line
    EXPECT_EQ(all.front().message, "m100");
    EXPECT_EQ(all.back().message, "List cleared");
}

TEST_F(ConsoleTest, TheListsStayBoundedWhateverTheConfigurationAsks) {
    struct Case {
        int32_t length, chunk;
        int32_t capacity, overlap;
    };
    const std::vector<Case> cases = {
        {5000000, 0, OutputPanel::kMaxBufferLength, 1},
        {0, 100, OutputPanel::kMaxBufferLength, 100},  // "no limit" still has the console's bound
        {-3, 100, OutputPanel::kMaxBufferLength, 100},
        {50, 7, 50, 7},
    };
    for (const Case& c : cases) {
        StartCore(TesterConfig(R"({"console":{"bufferLength":)" + std::to_string(c.length) +
                               R"(,"bufferRemoveChunk":)" + std::to_string(c.chunk) + "}}"));
        EXPECT_EQ(OutputPanel::allMessages()->capacity, c.capacity) << c.length;
        EXPECT_EQ(OutputPanel::allMessages()->removeOverlap, c.overlap) << c.chunk;
        EXPECT_EQ(Console().filteredMessages.capacity, c.capacity) << c.length;
        EXPECT_EQ(Console().filteredMessages.removeOverlap, c.overlap) << c.chunk;
        StopCore();
    }
}

TEST_F(ConsoleTest, AnOverlongMessageIsKeptCutAtACharacterBoundary) {
    StartCore();
    const size_t max = OutputPanel::kMaxMessageBytes;
    const std::string exact(max, 'c');
    Console().HandleLog(exact, "", engine::LogType::Log);
    EXPECT_EQ(OutputPanel::allMessages()->list.back().message, exact);
    // The two bytes of "é" straddle the cut: the whole character goes.
    Console().HandleLog(std::string(max - 1, 'a') + "\xC3\xA9" + std::string(100, 'b'), "", engine::LogType::Warning);
    const ConsoleMessage& cut = OutputPanel::allMessages()->list.back();
    EXPECT_EQ(cut.message, std::string(max - 1, 'a') + " (cut)");
    EXPECT_EQ(cut.type, engine::LogType::Warning);
}

TEST_F(ConsoleTest, NumbersGoOnAfterClearAndClearMostNeedsThirtyMessages) {
    StartCore();
    for (int i = 0; i < 29; ++i) engine::Debug::Log("x");
    const int next = Console().messageSequenceNumber + 1;
    Console().Clear();
    for (int i = 0; i < 29; ++i) engine::Debug::Log("y");
    EXPECT_EQ(OutputPanel::allMessages()->list.front().sequenceNumber, next);
    EXPECT_FALSE(Console().ClearMost());
    engine::Debug::Log("y");
    EXPECT_TRUE(Console().ClearMost());
    EXPECT_EQ(OutputPanel::allMessages()->Count(), 10);
}

TEST_F(ConsoleTest, LinesAreTrimmedZoomedNumberedAndColouredByKind) {
    StartCore();
    OutputPanel& c = Console();
    const ConsoleLineHandler& h = c.lineHandler;
    ConsoleMessage m{std::string(301, 'a'), {}, engine::LogType::Log, 7};
    EXPECT_EQ(h.LineText(m), std::string(300, 'a') + " (log trimmed)");
    m.message = std::string(300, 'a');
    EXPECT_EQ(h.LineText(m), m.message);
    c.lineConfig.lineNumbers = true;
    EXPECT_EQ(h.LineText(ConsoleMessage{"x", {}, engine::LogType::Log, 7}), "7 x");
    c.lineConfig.lineNumbers = false;
    c.lineConfig.useMessageZoom = true;
    EXPECT_EQ(h.LineText(ConsoleMessage{"0123456789", {}, engine::LogType::Log, 1}), "\u3016   \u3017");
    c.lineConfig.useMessageZoom = false;

    using Styles::UIStyles;
    struct Case {
        engine::LogType type;
        engine::Color color;
    };
    for (auto k : {Case{engine::LogType::Error, UIStyles::errorColor}, Case{engine::LogType::Warning, UIStyles::warningColor},
                   Case{engine::LogType::Assert, UIStyles::normalColor}, Case{engine::LogType::Exception, UIStyles::normalColor}})
        EXPECT_EQ(h.LineColor(ConsoleMessage{"m", {}, k.type, 1}), k.color);
}

TEST_F(ConsoleTest, TextFiltersMatchSubstringsWithCaseAndInversion) {
    StartCore();
    OutputPanel& c = Console();
    c.Clear();
    for (const char* m : {"error in x", "ERROR", "CrossPromotion ready", "plain"}) engine::Debug::Log(m);
    c.SetFilters({"Error"}, false);
    EXPECT_TRUE(c.filtersEnabled);
    EXPECT_TRUE(Texts(c.filteredMessages).empty());
    c.lineConfig.caseInsensitive = true;
    c.SetFilters({"Error"}, false);
    EXPECT_EQ(Texts(c.filteredMessages), (std::vector<std::string>{"error in x", "ERROR"}));
    c.lineConfig.caseInsensitive = false;
    c.SetFilters({"CrossPromotion"}, true);
    EXPECT_EQ(Texts(c.filteredMessages), (std::vector<std::string>{"error in x", "ERROR", "plain"}));
    c.SetFilters({}, true);
    EXPECT_FALSE(c.filtersEnabled);
    EXPECT_EQ(&c.GetList(), OutputPanel::allMessages().get());

    c.SetFilters({"plain"}, false);
    engine::Debug::Log("plain again");
    EXPECT_EQ(Texts(c.filteredMessages).back(), "plain again");
    EXPECT_EQ(&c.GetList(), &c.filteredMessages);
}

TEST_F(ConsoleTest, TheListViewShowsTheLatestLinesWhileThePanelIsVisible) {
    StartCore();
    Service()->Show();
    for (int i = 0; i < 200; ++i) engine::Debug::Log("line " + std::to_string(i));
    Step(2);
    auto list = Console().listView;
    ASSERT_FALSE(list->rows().empty());
    std::vector<std::string> shown;
    for (size_t i = 0; i < list->rows().size(); ++i)
        if (list->rowIndices()[i] >= 0) shown.push_back(static_cast<engine::uitk::Label&>(*list->rows()[i]).text());
    EXPECT_LT(shown.size(), 200u);  // one screen only
    EXPECT_NE(std::find(shown.begin(), shown.end(), "line 199"), shown.end());
}

TEST_F(ConsoleTest, RecordingWritesCapturedLinesToAFileOfItsKind) {
    StartCore();
    Console().Clear();
    for (int i = 0; i < 120; ++i) engine::Debug::Log("old " + std::to_string(i));
    ASSERT_TRUE(Console().StartRecordingLog(true));
    engine::Debug::Log("new");
    Console().StopRecordingLog();
    auto files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("Log ", 0), 0u);
    auto lines = Lines(files[0]);
    ASSERT_EQ(lines.size(), 121u);
    EXPECT_EQ(lines[0], "old 0");
    EXPECT_EQ(lines.back(), "new");

    ASSERT_TRUE(Console().StartRecordingLog(false));
    Console().Finish();
    files = LogFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].filename().string().rfind("Partial ", 0), 0u);
    EXPECT_EQ(Lines(files[1]), (std::vector<std::string>{"Log closed normally"}));
}

TEST_F(ConsoleTest, ANewRecordingClosesTheOldOneAndTakesAFreshNameInTheSameSecond) {
    StartCore();
    ASSERT_TRUE(Console().StartRecordingLog(false));
    engine::Debug::Log("first");
    ASSERT_TRUE(Console().StartRecordingLog(false));  // same second, same kind
    engine::Debug::Log("second");
    Console().Finish();
    auto files = LogFiles();
    ASSERT_EQ(files.size(), 2u);
    // "Partial <time>.log" first, then "Partial <time> (2).log".
    if (files[0].filename().string().find(" (2)") != std::string::npos) std::swap(files[0], files[1]);
    EXPECT_EQ(files[1].filename().string(), files[0].stem().string() + " (2).log");
    EXPECT_EQ(Lines(files[0]), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Lines(files[1]), (std::vector<std::string>{"second", "Log closed normally"}));
}

TEST_F(ConsoleTest, AFileThatCannotBeCreatedLeavesTheRecordingOff) {
    StartCore();
    engine::Application::facts().persistentDataPath = "/proc/no-such-folder";
    EXPECT_FALSE(Console().StartRecordingLog(true));
    EXPECT_FALSE(Console().IsRecording());
}

TEST_F(ConsoleTest, TheLogFilesButtonsStayIdleWhenTheFileCannotBeCreated) {
    StartCore();
    Service()->Show();
    auto section = Section("Console Log Files");
    ASSERT_NE(section, nullptr);
    engine::Application::facts().persistentDataPath = "/proc/no-such-folder";
    for (const char* start : {"Record from now on", "Save current and record"}) {
        ButtonOf(*section, start)->Click();
        EXPECT_FALSE(Console().IsRecording()) << start;
        EXPECT_TRUE(ButtonOf(*section, start)->enabledSelf()) << start;
        EXPECT_FALSE(ButtonOf(*section, "Stop and back to live")->enabledSelf()) << start;
        EXPECT_FALSE(ButtonOf(*section, "Log a marker")->enabledSelf()) << start;
    }
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "Could not create the log file"));
    EXPECT_FALSE(log_->Contains(engine::LogType::Log, "Started writing log"));
}

// A recording at its limit ends with a line saying so, within the limit, so replay reads it whole.
TEST_F(ConsoleTest, ARecordingStopsAtItsSizeOrLineLimit) {
    StartCore();
    struct Case {
        const char* what;
        std::string message;
        int64_t messages;
    };
    const std::vector<Case> cases = {
        {"bytes", std::string(OutputPanel::kMaxMessageBytes, 'z'),
         static_cast<int64_t>(OutputPanel::kMaxRecordingBytes / OutputPanel::kMaxMessageBytes) + 1},
        {"lines", "z", OutputPanel::kMaxRecordingLines + 1},
    };
    for (const Case& c : cases) {
        Console().Clear();
        ASSERT_TRUE(Console().StartRecordingLog(false)) << c.what;
        const std::string path = LogFiles().back().string();
        int64_t sent = 0;
        for (; sent < c.messages && Console().IsRecording(); ++sent)
            Console().HandleLog(c.message, "", engine::LogType::Log);
        EXPECT_FALSE(Console().IsRecording()) << c.what;
        const uint64_t bytes = fs::file_size(path);
        const auto lines = Lines(path);
        EXPECT_LE(bytes, OutputPanel::kMaxRecordingBytes) << c.what;
        EXPECT_LE(static_cast<int64_t>(lines.size()), OutputPanel::kMaxRecordingLines) << c.what;
        // Stopped by the limit, not before: one more message would not have fitted.
        EXPECT_TRUE(bytes + c.message.size() + 1 > OutputPanel::kMaxRecordingBytes ||
                    static_cast<int64_t>(lines.size()) == OutputPanel::kMaxRecordingLines)
            << c.what << " after " << sent;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Recording stopped: the file reached its size limit") << c.what;

        Console().OpenFile(path);
        EXPECT_EQ(Console().fileMessages.Count(), static_cast<int32_t>(lines.size())) << c.what;
        EXPECT_FALSE(log_->Contains(engine::LogType::Warning, "larger than a recording may be")) << c.what;
        fs::remove(path);
    }
    EXPECT_TRUE(log_->Contains(engine::LogType::Warning, "reached its size limit and stopped"));
}

TEST_F(ConsoleTest, ReplayShowsAFilesLinesNumberedAndLiveFeedReturns) {
    StartCore();
    const fs::path path = fs::path(engine::Application::persistentDataPath()) / "Old.log";
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path);
        for (int i = 1; i <= 5000; ++i) out << "line " << i << "\n";
        out << "two\nlines\n";
    }
    Console().OpenFile(path.string());
    EXPECT_FALSE(Console().liveFeed);
    ASSERT_EQ(Console().fileMessages.Count(), 5002);
    EXPECT_EQ(Console().fileMessages.list[4999].sequenceNumber, 5000);
    EXPECT_EQ(&Console().GetList(), &Console().fileMessages);
    Console().StartLiveFeed();
    EXPECT_EQ(&Console().GetList(), OutputPanel::allMessages().get());

    Console().OpenFile((path.parent_path() / "Gone.log").string());
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "File not found: "));
    EXPECT_TRUE(Console().liveFeed);
}

TEST_F(ConsoleTest, ReplayReadsNoMoreThanARecordingMayHold) {
    StartCore();
    const fs::path path = fs::path(engine::Application::persistentDataPath()) / "Huge.log";
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path);
        const std::string line(1023, 'z');
        for (uint64_t written = 0; written <= OutputPanel::kMaxRecordingBytes; written += 1024) out << line << "\n";
    }
    Console().OpenFile(path.string());
    EXPECT_LE(static_cast<uint64_t>(Console().fileMessages.Count()) * 1024, OutputPanel::kMaxRecordingBytes);
    EXPECT_TRUE(log_->Contains(engine::LogType::Warning, "larger than a recording may be"));
}

TEST_F(ConsoleTest, ReplayCutsOneEndlessLineAtTheLimit) {
    StartCore();
    const fs::path path = fs::path(engine::Application::persistentDataPath()) / "OneLine.log";
    fs::create_directories(path.parent_path());
    // Eight GiB without a line break (sparse: it takes no room on disk). Read whole, that one line
    // would not fit in memory.
    std::ofstream(path, std::ios::binary) << "first\r\n";
    fs::resize_file(path, 8ull << 30);
    Console().OpenFile(path.string());
    ASSERT_EQ(Console().fileMessages.Count(), 1);
    EXPECT_EQ(Console().fileMessages.list[0].message, "first");
    EXPECT_TRUE(log_->Contains(engine::LogType::Warning, "larger than a recording may be"));
}

TEST_F(ConsoleTest, TheLogFilesSectionRecordsMarksAndReplays) {
    StartCore();
    Service()->Show();
    auto section = Section("Console Log Files");
    ASSERT_NE(section, nullptr);
    auto stop = ButtonOf(*section, "Stop and back to live");
    EXPECT_FALSE(stop->enabledSelf());
    ButtonOf(*section, "Record from now on")->Click();
    EXPECT_TRUE(stop->enabledSelf());
    EXPECT_FALSE(ButtonOf(*section, "Save current and record")->enabledSelf());
    ButtonOf(*section, "Log a marker")->Click();
    stop->Click();
    EXPECT_FALSE(Console().IsRecording());
    const auto files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    const auto lines = Lines(files[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Started writing log");
    EXPECT_EQ(lines[1].rfind("[Manual log marker placed] ", 0), 0u);

    Service()->Hide();
    Service()->Show();  // the list of files is made when the section is built
    section = Section("Console Log Files");
    auto files_ = FoldoutOf(*section, "Log files");
    ASSERT_NE(files_, nullptr);
    EXPECT_TRUE(files_->value());
    auto fileButton = ButtonOf(*files_, files[0].filename().string());
    ASSERT_NE(fileButton, nullptr);
    fileButton->Click();
    EXPECT_FALSE(Console().liveFeed);
    EXPECT_TRUE(ButtonOf(*section, "Switch to live console")->enabledSelf());
}

}  // namespace
}  // namespace testertests
#endif
