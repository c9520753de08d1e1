// Side-by-side timing for benchmarks: each iteration runs the engine's work and then a plain
// baseline doing the same job, both on the steady clock, so the two figures come from one run
// on one machine. The benchmark's own time is the engine's work (manual time); the counters
// give both per-operation figures and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

// The context lines of the output say how the project's code was built: the Google Benchmark
// library Debian ships reports itself "built as DEBUG", which is about the library alone.
inline const bool kBuildNoted = [] {
#ifdef NDEBUG
    benchmark::AddCustomContext("project_code", "Release build (the DEBUG note above is the benchmark library's)");
#else
    benchmark::AddCustomContext("project_code", "Debug build: not a measurement");
#endif
    return true;
}();

// `work` and `baseline` each do `opsPerIteration` operations per call; `setup` runs untimed
// before each iteration. Register the benchmark with ->UseManualTime().
template <class Setup, class Work, class Baseline>
void SideBySide(benchmark::State& state, double opsPerIteration, Setup&& setup, Work&& work,
                Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    double workSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        setup();
        const Clock::time_point t0 = Clock::now();
        work();
        const Clock::time_point t1 = Clock::now();
        baseline();
        const Clock::time_point t2 = Clock::now();
        const double w = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(w);
        workSeconds += w;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double ops = static_cast<double>(state.iterations()) * opsPerIteration;
    if (ops <= 0) return;
    state.counters["ns_per_op"] = workSeconds / ops * 1e9;
    state.counters["baseline_ns_per_op"] = baselineSeconds / ops * 1e9;
    state.counters["ratio"] = baselineSeconds > 0 ? workSeconds / baselineSeconds : 0.0;
}

template <class Work, class Baseline>
void SideBySide(benchmark::State& state, double opsPerIteration, Work&& work, Baseline&& baseline) {
    SideBySide(state, opsPerIteration, [] {}, work, baseline);
}

}  // namespace bench
