// A still interface at island scale: a canvas of 2,000 buttons (an image and a button each) with an
// event system, where nothing changes from frame to frame, one engine frame each, beside a plain
// loop that checks 2,000 records of rectangle and colour against what was drawn last.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/platform/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

constexpr int kButtons = 2000;

void BM_StillButtonsFrame(benchmark::State& state) {
    EngineOptions options;
    options.logToStderr = false;
    Engine::Initialize(options);
    Screen::SetResolution(800, 600);
    Time::set_fixedDeltaTime(1000.0f);  // no fixed steps: the frames compare UI work only

    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    for (int i = 0; i < kButtons; ++i) {
        GameObject* go = GameObject::Create("Button " + std::to_string(i));
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(canvas->transform(), false);
        rt->set_anchorMin(Vector2::zero);
        rt->set_anchorMax(Vector2::zero);
        rt->set_sizeDelta({16, 16});
        rt->set_anchoredPosition({static_cast<float>(i % 50) * 16, static_cast<float>(i / 50) * 14});
    }
    Engine::Step(1.0f / 60.0f);

    struct Drawn {
        Rect rect, drawnRect;
        Color color, drawnColor;
        bool dirty = false;
    };
    std::vector<Drawn> records(kButtons);
    for (int i = 0; i < kButtons; ++i) records[static_cast<size_t>(i)].rect.x = static_cast<float>(i);
    int changed = 0;
    bench::SideBySide(
        state, 1, [] { Engine::Step(1.0f / 60.0f); },
        [&] {
            for (Drawn& d : records) {
                if (d.dirty || !(d.rect == d.drawnRect) || !(d.color == d.drawnColor)) {
                    ++changed;
                    d.drawnRect = d.rect, d.drawnColor = d.color, d.dirty = false;
                }
            }
        });
    benchmark::DoNotOptimize(changed);
    Engine::Shutdown();
}
BENCHMARK(BM_StillButtonsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
