#!/usr/bin/env bash
# Sets up, builds and runs the game headless. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/game -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
cmake --build build/game -j "$(nproc)" --target game_app
exec build/game/app/game_app "$@"
