// The tester panel's log console and the toolkit's virtual list at the sizes they meet in play.
// BM_ConsoleFrame: a frame in which 10,000 lines reach the console (captured, numbered, kept in
// its bounded lists of 3,000 + 100) and its visible rows are rebuilt once, beside a plain ring
// buffer of the same records (goal: at most 2x). BM_VirtualListScreen: a list view over 100,000
// rows scrolled to a new place and laid out, binding one screen of rows (goal: at most 0.2 ms),
// beside a plain loop filling the same rows' texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/uitk/UIDocument.h"
#if GAME_TESTER_PANEL
#include "tester/foldouts/ElementFactory.h"
#include "tester/output/OutputPanel.h"
#endif

using namespace engine;
using namespace engine::uitk;
namespace {

constexpr int kLinesPerFrame = 10000;
constexpr int kRows = 100000;

#if GAME_TESTER_PANEL  // the console exists in development builds (GAME_TESTER_PANEL) only
using Velloran::TesterGUI::Output::ConsoleMessage;
using Velloran::TesterGUI::Output::OutputPanel;

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    char text[128];
    for (int i = 0; i < 64; ++i) {
        std::snprintf(text, sizeof text, "[%d] island loaded GrassLand: 20 spawners, 12 pickups ready, frame %d", i,
                      i * 37);
        lines.emplace_back(text);
    }
    return lines;
}

void BM_ConsoleFrame(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    Screen::SetResolution(1080, 1920);
    auto factory = std::make_shared<Velloran::TesterGUI::Foldouts::ElementFactory>();
    OutputPanel console(factory);
    console.OnVisibilityChanged(true);
    Panel panel;
    auto root = Make<VisualElement>();
    root->Add(console.GetElement());
    panel.set_visualTree(root);
    panel.Layout();
    const std::vector<std::string> lines = Lines();

    // The plain ring: the same records, in a fixed array of the console's capacity.
    std::vector<ConsoleMessage> ring(3100);
    size_t next = 0;
    int32_t number = 0;
    bench::SideBySide(
        state, kLinesPerFrame,
        [&] {
            for (int i = 0; i < kLinesPerFrame; ++i)
                console.HandleLog(lines[static_cast<size_t>(i) & 63], "", LogType::Log);
            console.OnUpdate();
            panel.Layout();
        },
        [&] {
            for (int i = 0; i < kLinesPerFrame; ++i) {
                ring[next] = ConsoleMessage{lines[static_cast<size_t>(i) & 63], {}, LogType::Log, ++number};
                next = next + 1 == ring.size() ? 0 : next + 1;
            }
        });
    benchmark::DoNotOptimize(ring.data());
    if (OutputPanel::allMessages()->Count() > 3100) state.SkipWithError("the console grew past its bound");
    Engine::Shutdown();
}
BENCHMARK(BM_ConsoleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

void BM_VirtualListScreen(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    Screen::SetResolution(1080, 1920);
    Screen::set_dpi(96);
    std::vector<std::string> texts;
    char text[64];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(text, sizeof text, "row text number %d of the list", i);
        texts.emplace_back(text);
    }
    auto list = Make<ListView>();
    list->style.flexGrow = 1;
    list->fixedItemHeight = 20;
    list->itemCount = [] { return kRows; };
    list->makeItem = [] { return Make<Label>(); };
    list->bindItem = [&](VisualElement& row, int index) {
        static_cast<Label&>(row).set_text(texts[static_cast<size_t>(index) % texts.size()]);
    };
    Panel panel;
    auto root = Make<VisualElement>();
    root->Add(list);
    panel.set_visualTree(root);
    panel.Layout();
    const int onScreen = static_cast<int>(list->rows().size());
    std::vector<std::string> plain(static_cast<size_t>(onScreen));
    int step = 0;
    bench::SideBySide(
        state, 1,
        [&] {
            list->set_scrollOffset(static_cast<float>((step * 7919) % kRows) * 20.0f);
            panel.Layout();
        },
        [&] {
            const int first = (step * 7919) % kRows;
            for (int i = 0; i < onScreen; ++i)
                plain[static_cast<size_t>(i)] = texts[static_cast<size_t>(first + i) % texts.size()];
            ++step;
        });
    benchmark::DoNotOptimize(plain.data());
    state.counters["rows_on_screen"] = onScreen;
    Engine::Shutdown();
}
BENCHMARK(BM_VirtualListScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
