#!/usr/bin/env bash
# Sets up, builds and runs every test twice (a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails), then builds the benchmarks and runs each
# once briefly. Every build treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
# A Debug link of a test executable takes up to about 5 GB (with the sanitizers), beside the
# compilers still running: no more links at once than the memory available now allows (at least
# one), while compiling uses every core.
mem_gb=$(awk '/^MemAvailable:/ {print int($2 / 1048576)}' /proc/meminfo)
link_jobs=$(( mem_gb / 6 ))
[ "$link_jobs" -ge 1 ] || link_jobs=1
[ "$link_jobs" -le "$jobs" ] || link_jobs=$jobs
echo "building with $jobs jobs, at most $link_jobs links at once"

build() {  # build <dir> <extra cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_LINK_JOBS="$link_jobs" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== normal build"
build build/ci-normal -DGAME_SANITIZE=OFF -DGAME_BUILD_BENCH=OFF
ctest --test-dir build/ci-normal -j "$jobs" --output-on-failure

echo "== sanitizer build"
build build/ci-asan -DGAME_SANITIZE=ON -DGAME_BUILD_BENCH=OFF
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/ci-asan -j "$jobs" --output-on-failure

echo "== benchmarks (one brief run each)"
# The benchmarks keep the tester panel in (a release build leaves it out) to time its console.
cmake -S . -B build/bench -G Ninja -DGAME_LINK_JOBS="$link_jobs" -DCMAKE_BUILD_TYPE=Release -DGAME_WERROR=ON -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=ON -DGAME_TESTER_PANEL=ON >/dev/null
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "-- $b"
  "$b" --benchmark_min_time=0.01 >/dev/null
done
echo "all test runs passed"
