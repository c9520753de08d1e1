#!/usr/bin/env bash
# Sets up, builds and runs every test once, under AddressSanitizer and UndefinedBehaviorSanitizer
# (any report fails), then builds the game and the benchmarks in Release and runs each benchmark
# once briefly. Every build treats compiler warnings as errors. Two build folders:
#   build/ci-asan   Debug with the sanitizers, every test (line tables only, to keep it small;
#                   the screenshot tests under a virtual display); the engine, the simulated SDKs
#                   and the game are shared libraries there, so no test executable holds the game
#   build/ci-release Release, the game and the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
start=$(date +%s)
jobs=$(nproc)
# A Debug link of the game library with the sanitizers takes a few GB, beside the compilers still
# running: no more links at once than the memory available now allows (at least one), while
# compiling uses every core.
mem_gb=$(awk '/^MemAvailable:/ {print int($2 / 1048576)}' /proc/meminfo)
link_jobs=$(( mem_gb / 4 ))
[ "$link_jobs" -ge 1 ] || link_jobs=1
[ "$link_jobs" -le "$jobs" ] || link_jobs=$jobs
echo "building with $jobs jobs, at most $link_jobs links at once"

# Both builds are unity builds (GAME_UNITY): each target compiles its sources in batches, which
# more than halves the compile work; a file-local name used by two sources of one folder then
# fails the build (docs/ARCHITECTURE.md, "Unity builds").
configure() {  # configure <dir> <extra cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DGAME_WERROR=ON -DGAME_LINK_JOBS="$link_jobs" -DGAME_UNITY=ON "$@" >/dev/null
}
elapsed() { echo "   ($(( $(date +%s) - start )) s so far)"; }

echo "== sanitizer build and every test"
# The game is one shared library that every test executable links (a static link would copy the
# whole sanitized game, over 1 GB, into each of them); line tables only, compressed, which the
# sanitizers' reports need to name file and line.
configure build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -gz" -DCMAKE_C_FLAGS_DEBUG="-g1 -gz" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--compress-debug-sections=zlib" \
  -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--compress-debug-sections=zlib" -DGAME_SHARED_GAME=ON \
  -DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF
cmake --build build/ci-asan -j "$jobs"
elapsed
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# The screenshot tests (label "screenshot") open a window: their entry runs them under xvfb-run.
# A fresh folder has no timings yet, and ctest would start the whole-game plays (minutes each under
# the sanitizers) last, where they trail the run: give them their usual cost so they start first.
costs=build/ci-asan/Testing/Temporary/CTestCostData.txt
if [ ! -s "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  ctest --test-dir build/ci-asan -N -R '^(Playthrough|GameProgram|EventRoad)' 2>/dev/null |
    sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1 1 150/p' > "$costs"
  echo "---" >> "$costs"
fi
ctest --test-dir build/ci-asan -j "$jobs" --output-on-failure
elapsed

echo "== release build of the game and the benchmarks (one brief run each)"
# The benchmarks keep the tester panel in (a release build otherwise leaves it out; a test checks
# that) to time its console.
configure build/ci-release -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON \
  -DGAME_TESTER_PANEL=ON
cmake --build build/ci-release -j "$jobs"
for b in build/ci-release/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "-- $b"
  "$b" --benchmark_min_time=0.01 >/dev/null
done
elapsed
echo "all test runs passed"
