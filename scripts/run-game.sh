#!/usr/bin/env bash
# Sets up and builds the game, starts the fake player platform and the fake cross-promotion server
# on loopback and points the game at them, then shows the game in a window when a display exists
# (the player plays by hand) or plays an input script headless (the event road by default), and
# keeps the game running until Ctrl-C or the window is closed. The servers stop when the game
# ends. See --help.
set -euo pipefail
cd "$(dirname "$0")/.."

script=""
display_mode=auto
offline=0
keep=1
verbose=0
build_game=1
list_scripts=0
game_args=()

script_names() {
  for f in content/scripts/*.json; do
    [ -e "$f" ] && basename "$f" .json
  done
  return 0
}

usage() {
  cat <<'EOF'
usage: scripts/run-game.sh [--window|--headless] [--script NAME] [--offline] [--no-keep-running] [game options]
  --window           show the game in a window (the default when a display exists): play it with
                     the mouse (a finger), the wheel (pinch) and Escape (back); no script plays
                     unless --script names one; closing the window saves and quits
  --headless         no window (the default without a display)
  --script NAME      the input script to play, by its name in content/scripts (headless default:
                     event-road-win); names only, no paths
  --offline          start no platform and no cross-promotion server: the game plays offline
                     and says so once
  --no-keep-running  quit when the script ends (exit code 0 when it played to its end)
  --verbose          show the engine's log and the fake platform's lines too (by default only
                     the game's event lines)
  --no-build         play the game already built in the build folder (no setup, no build)
  --list-scripts     list the scripts and stop
  game options       passed on to the game: --step SECONDS, --fast, --frames N, --quiet, --size WxH,
                     --consent accept|refuse (the answer when the first start asks for consent)
  --help             this text
The game prints one line per event of the game ("[  120] island loaded: GrassLand"); with
--verbose the fake platform's lines (one per request it answers) come between, set apart by
"platform |". Ctrl-C, or SIGINT or
SIGTERM sent to this script, reaches the game, which saves and quits.
Environment: GAME_BUILD_JOBS (default: as many as the machine's cores and memory allow) for the
build, GAME_BUILD_DIR (default build/game).
EOF
  echo "scripts (content/scripts):"
  script_names | sed 's/^/  /'
}

fail() {  # fail <message>: a usage error, told before anything is built or started
  echo "run-game: $1" >&2
  exit 2
}

# Every option is checked here, before the build and the platform start.
while [ $# -gt 0 ]; do
  case "$1" in
    --help|-h) usage; exit 0 ;;
    --script)
      [ $# -ge 2 ] || fail "--script needs a name (see --list-scripts)"
      script="${2%.json}"; shift 2 ;;
    --window) display_mode=window; shift ;;
    --headless) display_mode=headless; shift ;;
    --offline) offline=1; shift ;;
    --no-keep-running) keep=0; shift ;;
    --verbose) verbose=1; shift ;;
    --no-build) build_game=0; shift ;;
    --list-scripts) list_scripts=1; shift ;;
    --fast|--quiet) game_args+=("$1"); shift ;;
    --step)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]*[.]?[0-9]+$ ]] || fail "--step needs seconds, a number"
      game_args+=("$1" "$2"); shift 2 ;;
    --consent)
      [ $# -ge 2 ] && [[ "$2" == accept || "$2" == refuse ]] || fail "--consent needs accept or refuse"
      game_args+=("$1" "$2"); shift 2 ;;
    --size)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+x[0-9]+$ ]] || fail "--size needs WIDTHxHEIGHT in pixels"
      game_args+=("$1" "$2"); shift 2 ;;
    --frames)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || fail "--frames needs a whole number"
      game_args+=("$1" "$2"); shift 2 ;;
    *) fail "unknown option '$1' (see --help)" ;;
  esac
done

if [ -n "${GAME_BUILD_JOBS:-}" ] && ! [[ "$GAME_BUILD_JOBS" =~ ^[1-9][0-9]*$ ]]; then
  fail "GAME_BUILD_JOBS must be a whole number above 0"
fi
if [ "$list_scripts" -eq 1 ]; then
  script_names
  exit 0
fi
# A window when a display exists (or --window asks for one), headless otherwise. In a window the
# game starts under the player's hands; headless it plays the event road unless told otherwise.
if [ "$display_mode" = auto ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display_mode=window; else display_mode=headless; fi
fi
[ "$display_mode" = window ] || [ -n "$script" ] || script=event-road-win
if [ -n "$script" ]; then
case "$script" in
  .*|*/*) fail "--script takes a script's name from content/scripts, not a path: '$script'" ;;
esac
if [ ! -f "content/scripts/$script.json" ]; then
  echo "run-game: no script '$script' in content/scripts; the scripts are:" >&2
  script_names | sed 's/^/  /' >&2
  exit 2
fi
fi

build="${GAME_BUILD_DIR:-build/game}"
if [ "$build_game" -eq 1 ]; then
  bash scripts/setup.sh
  # As many compile jobs as there are cores, and no more than the memory allows (a compile of the
  # game takes up to about 1.5 GB); links run one at a time.
  cores=$(nproc)
  mem_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo)
  jobs=$(( mem_mb / 1536 ))
  [ "$jobs" -le "$cores" ] || jobs=$cores
  [ "$jobs" -ge 1 ] || jobs=1
  jobs="${GAME_BUILD_JOBS:-$jobs}"
  mkdir -p "$build"
  build_log="$build/run-game-build.log"
  echo "building the game in $build with $jobs jobs (log: $build_log)"
  if [ ! -x "$build/app/game_app" ]; then
    # About 410 files, 40 to 80 minutes of one core's compiling.
    echo "a first build compiles about 410 files: roughly $(( (40 + jobs - 1) / jobs )) to" \
         "$(( (80 + jobs - 1) / jobs )) minutes here; later runs build only what changed"
  fi
  # A folder made before keeps its own generator; a new one uses Ninja.
  generator=()
  [ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
  # The build's own output goes to the log; its progress is shown as it goes, and the whole log
  # when the build fails.
  build_status=0
  { cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF \
      -DGAME_BUILD_BENCH=OFF -DGAME_LINK_JOBS=1 &&
    cmake --build "$build" -j "$jobs" --target game_app fake_platform_server fake_crosspromo_server; } 2>&1 |
    tee "$build_log" | awk '
      # Ninja: "[12/410] ..."; Make: "[ 12%] ...". One line each time the build is 5% further.
      match($0, /^\[ *[0-9]+\/[0-9]+\]/) { split(substr($0, 2, RLENGTH - 2), n, "/"); pct = int(100 * n[1] / n[2]) }
      match($0, /^\[ *[0-9]+%\]/) { pct = int(substr($0, 2, RLENGTH - 3)) }
      pct >= shown + 5 || (pct == 100 && shown < 100) { shown = pct - pct % 5; printf "  built %d%%\n", pct; fflush() }
    ' || build_status=$?
  if [ "$build_status" -ne 0 ]; then
    cat "$build_log" >&2
    echo "run-game: the build failed (log above, also in $build_log)" >&2
    exit 1
  fi
elif [ ! -x "$build/app/game_app" ]; then
  echo "run-game: no game built in $build (run without --no-build first)" >&2
  exit 1
fi

server_pid=""
promo_pid=""
promo_tail_pid=""
tail_pid=""
game_pid=""
run_dir="$(mktemp -d)"
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$promo_pid" ] && kill "$promo_pid" 2>/dev/null && wait "$promo_pid" 2>/dev/null || true
  [ -n "$tail_pid" ] && kill "$tail_pid" 2>/dev/null || true
  [ -n "$promo_tail_pid" ] && kill "$promo_tail_pid" 2>/dev/null || true
  rm -rf "$run_dir"
}
trap cleanup EXIT
# Until the game runs, a signal ends the script; then it is handed to the game (below).
trap 'exit 130' INT TERM

# The game reads the platform's address from the deployment settings of its environment.
unset KORRIN_PROD_URL KORRIN_DEV_URL KORRIN_TEST_URL KORRIN_CA_FILE CROSSPROMO_URL CROSSPROMO_CA_FILE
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
  # The platform's own lines (one per request it answers) only with --verbose: by default the
  # story is the game's alone.
  if [ "$verbose" -eq 1 ]; then
    tail -n +3 -f "$log" | sed -u 's/^/platform | /' &
    tail_pid=$!
  fi
  # The fake cross-promotion server beside it: the queues of the maker's other games, their
  # pictures and pages, and the tracking addresses.
  promo_log="$run_dir/crosspromo.log"
  "$build/app/fake_crosspromo_server" --ca-file "$run_dir/crosspromo-ca.pem" >"$promo_log" 2>&1 &
  promo_pid=$!
  for _ in $(seq 100); do
    grep -q '^ca file: ' "$promo_log" 2>/dev/null && break
    kill -0 "$promo_pid" 2>/dev/null || { cat "$promo_log" >&2; echo "run-game: the fake cross-promotion server did not start" >&2; exit 1; }
    sleep 0.1
  done
  promo_url="$(sed -n 's/^base url: //p' "$promo_log")"
  [ -n "$promo_url" ] || { echo "run-game: the fake cross-promotion server did not start" >&2; exit 1; }
  echo "fake cross-promotion server at $promo_url"
  export CROSSPROMO_URL="$promo_url" CROSSPROMO_CA_FILE="$run_dir/crosspromo-ca.pem"
  if [ "$verbose" -eq 1 ]; then
    tail -n +3 -f "$promo_log" | sed -u 's/^/crosspromo | /' &
    promo_tail_pid=$!
  fi
fi

args=()
if [ "$display_mode" = window ]; then
  args+=(--window)
  [ -n "$script" ] && args+=(--script "content/scripts/$script.json")
else
  args+=(--script "content/scripts/$script.json")
fi
[ "$verbose" -eq 1 ] || args+=(--quiet)
[ "$keep" -eq 1 ] && args+=(--keep-running)
# The game runs as a child the script waits for, so SIGINT and SIGTERM sent to the script reach
# it: the game saves and quits, and the script ends with its exit code.
"$build/app/game_app" "${args[@]}" "${game_args[@]}" &
game_pid=$!
signalled=0
trap 'signalled=1; kill -INT "$game_pid" 2>/dev/null || true' INT
trap 'signalled=1; kill -TERM "$game_pid" 2>/dev/null || true' TERM
status=0
while :; do
  signalled=0
  code=0
  wait "$game_pid" || code=$?
  [ "$code" -eq 127 ] && break  # already waited for: `status` is how it ended
  status=$code
  # A signal ends the wait early: wait again for the game to save and quit.
  [ "$signalled" -eq 1 ] || break
done
exit "$status"
