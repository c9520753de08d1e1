// The framework's JSON facade on 1 MB documents, beside the engine's ordered JSON alone on the
// same text: reading into a property tree against parsing, and writing the tree back against
// dumping (goal: at most 1.5 times). Three documents: a save-sized mix (a keyed dictionary of
// records and a long list of them), a wide one (one object of 40,000 keys) and a nested one
// (records holding records, six levels deep).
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

// One object of 40,000 keys with short values of every kind.
std::string WideDocument() {
    std::string out = "{";
    for (int i = 0; i < 40000; ++i) {
        if (i) out += ',';
        out += "\"setting_" + std::to_string(i) + "\":";
        switch (i % 4) {
            case 0: out += std::to_string(i * 7); break;
            case 1: out += "\"value " + std::to_string(i) + "\""; break;
            case 2: out += i % 3 ? "true" : "false"; break;
            default: out += std::to_string(i % 100) + ".5"; break;
        }
    }
    return out + "}";
}

// Records holding a list of records, six levels deep (5 children each), with a few fields each.
void AppendNested(std::string& out, int depth, int& counter) {
    const int id = counter++;
    out += "{\"id\":" + std::to_string(id) + ",\"name\":\"node " + std::to_string(id) +
           "\",\"weight\":" + std::to_string(id % 17) + ".25,\"open\":" + (id % 2 ? "true" : "false") +
           ",\"meta\":{\"depth\":" + std::to_string(depth) + ",\"tag\":\"branch\",\"pos\":{\"x\":" +
           std::to_string(id % 31) + ".5,\"z\":" + std::to_string(id % 29) +
           ".5}},\"note\":\"a record kept in its parent's list of children\"";
    if (depth < 6) {
        out += ",\"children\":[";
        for (int c = 0; c < 5; ++c) {
            if (c) out += ',';
            AppendNested(out, depth + 1, counter);
        }
        out += ']';
    }
    out += '}';
}

std::string NestedDocument() {
    std::string out;
    int counter = 0;
    AppendNested(out, 1, counter);
    return out;
}

const std::string& Text(int kind) {
    static const std::string mixed = Document(), wide = WideDocument(), nested = NestedDocument();
    return kind == 0 ? mixed : kind == 1 ? wide : nested;
}

void BM_FacadeRead1MB(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    size_t sink = 0;
    bench::SideBySide(
        state, 1, [&] { sink += Velloran::Json::GetPropertyTreeFromJson(text)->Count(); },
        [&] { sink += engine::Json::parse(text).size(); });
    benchmark::DoNotOptimize(sink);
    state.counters["bytes"] = static_cast<double>(text.size());
}
// Arguments: 0 the mixed document, 1 the wide one, 2 the nested one.
BENCHMARK(BM_FacadeRead1MB)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FacadeWrite1MB(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    const auto tree = Velloran::Json::GetPropertyTreeFromJson(text);
    const engine::Json parsed = engine::Json::parse(text);
    size_t sink = 0;
    bench::SideBySide(
        state, 1, [&] { sink += Velloran::Json::GetJsonFromPropertyTree(*tree).size(); },
        [&] { sink += parsed.dump().size(); });
    benchmark::DoNotOptimize(sink);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FacadeWrite1MB)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
