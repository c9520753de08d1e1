#!/usr/bin/env bash
# Sets up and builds the game, starts the fake player platform on loopback and points the game at
# it, then shows the game in a window when a display exists (the player plays by hand) or plays an
# input script headless (the event road by default), and keeps the game running until Ctrl-C or
# the window is closed. The platform stops when the game ends. See --help.
set -euo pipefail
cd "$(dirname "$0")/.."

script=""
display_mode=auto
offline=0
keep=1
verbose=0
game_args=()

usage() {
  cat <<'EOF'
usage: scripts/run-game.sh [--window|--headless] [--script NAME] [--offline] [--no-keep-running] [game options]
  --window           show the game in a window (the default when a display exists): play it with
                     the mouse (a finger), the wheel (pinch) and Escape (back); no script plays
                     unless --script names one; closing the window saves and quits
  --headless         no window (the default without a display)
  --script NAME      the input script to play (headless default: event-road-win)
  --offline          start no platform: the game plays offline and says so once
  --no-keep-running  quit when the script ends (exit code 0 when it played to its end)
  --verbose          show the engine's log too (by default only the game's event lines)
  game options       passed on to the game: --step SECONDS, --fast, --frames N, --quiet, --size WxH
  --help             this text
The game prints one line per event of the game ("[  120] island loaded: GrassLand"); the fake
platform's lines (one per request it answers) start with "platform |".
Environment: GAME_BUILD_JOBS (default 4) for the build, GAME_BUILD_DIR (default build/game).
EOF
  echo "scripts (content/scripts):"
  for f in content/scripts/*.json; do
    [ -e "$f" ] && echo "  $(basename "$f" .json)"
  done
  return 0
}

while [ $# -gt 0 ]; do
  case "$1" in
    --help|-h) usage; exit 0 ;;
    --script)
      [ $# -ge 2 ] || { echo "run-game: --script needs a name" >&2; exit 2; }
      script="$2"; shift 2 ;;
    --window) display_mode=window; shift ;;
    --headless) display_mode=headless; shift ;;
    --offline) offline=1; shift ;;
    --no-keep-running) keep=0; shift ;;
    --verbose) verbose=1; shift ;;
    *) game_args+=("$1"); shift ;;
  esac
done

build="${GAME_BUILD_DIR:-build/game}"
bash scripts/setup.sh
# The build's own output goes to a file and is shown only when the build fails.
mkdir -p "$build"
build_log="$build/run-game-build.log"
echo "building the game in $build (log: $build_log)"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF \
         -DGAME_LINK_JOBS=1 &&
       cmake --build "$build" -j "${GAME_BUILD_JOBS:-4}" --target game_app fake_platform_server; } >"$build_log" 2>&1; then
  cat "$build_log" >&2
  echo "run-game: the build failed (log above, also in $build_log)" >&2
  exit 1
fi

server_pid=""
tail_pid=""
run_dir="$(mktemp -d)"
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$tail_pid" ] && kill "$tail_pid" 2>/dev/null || true
  rm -rf "$run_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The game reads the platform's address from the deployment settings of its environment.
unset KORRIN_PROD_URL KORRIN_DEV_URL KORRIN_TEST_URL KORRIN_CA_FILE
if [ "$offline" -eq 0 ]; then
  log="$run_dir/platform.log"
  "$build/app/fake_platform_server" --ca-file "$run_dir/platform-ca.pem" >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^ca file: ' "$log" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$log" >&2; echo "run-game: the fake platform did not start" >&2; exit 1; }
    sleep 0.1
  done
  base_url="$(sed -n 's/^base url: //p' "$log")"
  [ -n "$base_url" ] || { echo "run-game: the fake platform did not start" >&2; exit 1; }
  echo "fake player platform at $base_url"
  export KORRIN_PROD_URL="$base_url" KORRIN_DEV_URL="$base_url" KORRIN_TEST_URL="$base_url"
  export KORRIN_CA_FILE="$run_dir/platform-ca.pem"
  tail -n +3 -f "$log" | sed -u 's/^/platform | /' &
  tail_pid=$!
fi

# A window when a display exists (or --window asks for one), headless otherwise. In a window the
# game starts under the player's hands; headless it plays the event road unless told otherwise.
if [ "$display_mode" = auto ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display_mode=window; else display_mode=headless; fi
fi
args=()
if [ "$display_mode" = window ]; then
  args+=(--window)
  [ -n "$script" ] && args+=(--script "$script")
else
  args+=(--script "${script:-event-road-win}")
fi
[ "$verbose" -eq 1 ] || args+=(--quiet)
[ "$keep" -eq 1 ] && args+=(--keep-running)
status=0
"$build/app/game_app" "${args[@]}" "${game_args[@]}" || status=$?
exit "$status"
