// The framework's JSON facade on a 1 MB document (a save-sized mix: a keyed dictionary of
// records and a long list of them), beside the JSON library alone on the same text: reading
// into a property tree against parsing, and writing the tree back against dumping.
#include <benchmark/benchmark.h>

#include <string>

#include "SideBySide.h"
#include "engine/core/TypeRegistry.h"
#include "framework/utility/Json.h"

namespace {

// About 1 MB: 3,000 keyed records and 3,000 listed ones of a dozen fields each.
std::string Document() {
    std::string out = "{\"version\":3,\"byId\":{";
    auto record = [&out](int i) {
        out += "{\"id\":" + std::to_string(i) + ",\"name\":\"creature " + std::to_string(i) +
               "\",\"level\":" + std::to_string(i % 50) + ",\"xp\":" + std::to_string(i * 37 % 1000) +
               ".5,\"tamed\":" + (i % 3 ? "true" : "false") +
               ",\"owner\":null,\"tags\":[\"wild\",\"island\",\"rare\"],\"pos\":{\"x\":" +
               std::to_string(i % 97) + ".25,\"y\":0,\"z\":" + std::to_string(i % 89) +
               ".75},\"note\":\"caught near the old lighthouse\"}";
    };
    for (int i = 0; i < 3000; ++i) {
        if (i) out += ',';
        out += "\"c" + std::to_string(i) + "\":";
        record(i);
    }
    out += "},\"list\":[";
    for (int i = 0; i < 3000; ++i) {
        if (i) out += ',';
        record(i);
    }
    out += "]}";
    return out;
}

const std::string& Text() {
    static const std::string text = Document();
    return text;
}

void BM_FacadeRead1MB(benchmark::State& state) {
    const std::string& text = Text();
    size_t sink = 0;
    bench::SideBySide(
        state, 1, [&] { sink += Velloran::Json::GetPropertyTreeFromJson(text)->Count(); },
        [&] { sink += engine::Json::parse(text).size(); });
    benchmark::DoNotOptimize(sink);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FacadeRead1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FacadeWrite1MB(benchmark::State& state) {
    const std::string& text = Text();
    const auto tree = Velloran::Json::GetPropertyTreeFromJson(text);
    const engine::Json parsed = engine::Json::parse(text);
    size_t sink = 0;
    bench::SideBySide(
        state, 1, [&] { sink += Velloran::Json::GetJsonFromPropertyTree(*tree).size(); },
        [&] { sink += parsed.dump().size(); });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FacadeWrite1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
