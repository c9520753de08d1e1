#!/usr/bin/env bash
# The start script's own behaviour, without a build: every option is checked before anything is
# set up, built or started; --script takes names from content/scripts only; --list-scripts needs
# no build; and SIGINT or SIGTERM sent to the script reaches the game, whose exit code the script
# ends with. The game here is a stand-in in a build folder of the test's own.
set -uo pipefail
cd "$(dirname "$0")/../.."
set -m  # background jobs keep SIGINT, as a script started from a terminal does
# The checks are of the headless start; a desktop (or xvfb-run) would have the script open a window.
unset DISPLAY WAYLAND_DISPLAY

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect_refused <expected text> <args...>: exit code 2, the text on stderr, nothing built.
expect_refused() {
  local text=$1; shift
  local err status
  err="$(GAME_BUILD_DIR="$work/unbuilt" timeout 20 bash scripts/run-game.sh "$@" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 2 ] || fail "'$*' ended with $status, not 2: $err"
  [[ "$err" == *"$text"* ]] || fail "'$*' did not say '$text': $err"
  [ ! -e "$work/unbuilt" ] || fail "'$*' started a build"
}

expect_refused "unknown option '--bogus'" --bogus
expect_refused "unknown option '--window-size'" --fast --window-size 3
expect_refused "not a path" --script ../content/scripts/event-road-win
expect_refused "not a path" --script "$PWD/content/scripts/event-road-win.json"
expect_refused "not a path" --script content/scripts/event-road-win
expect_refused "no script 'no-such-script'" --script no-such-script
expect_refused "event-road-lose" --script no-such-script
expect_refused "--script needs a name" --script
expect_refused "--step needs seconds" --step abc
expect_refused "--frames needs a whole number" --frames 1.5
GAME_BUILD_JOBS=lots expect_refused "GAME_BUILD_JOBS must be a whole number" --offline

out="$(GAME_BUILD_DIR="$work/unbuilt" timeout 20 bash scripts/run-game.sh --list-scripts)" || fail "--list-scripts failed"
[[ "$out" == *event-road-win* && "$out" == *event-road-lose* ]] || fail "--list-scripts listed: $out"
[ ! -e "$work/unbuilt" ] || fail "--list-scripts started a build"
help="$(timeout 20 bash scripts/run-game.sh --help)" || fail "--help failed"
[[ "$help" == *"names only"* ]] || fail "--help does not say that --script takes names only"

# A stand-in game: tells its arguments, then plays until a signal, which it answers by saving.
mkdir -p "$work/build/app"
cat >"$work/build/app/game_app" <<'GAME'
#!/usr/bin/perl
$| = 1;
print "game: @ARGV\n";
$SIG{INT} = sub { print "game: INT, saved\n"; exit 0; };
$SIG{TERM} = sub { print "game: TERM, saved\n"; exit 0; };
print "game: playing\n";
sleep 1 while 1;
GAME
chmod +x "$work/build/app/game_app"

expect_refused "unknown option" --no-build --offline --bogus

for signal in INT TERM; do
  log="$work/run-$signal.log"
  GAME_BUILD_DIR="$work/build" bash scripts/run-game.sh --no-build --offline --script event-road-lose >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "game: playing" "$log" && break; sleep 0.1; done
  grep -q "game: playing" "$log" || fail "the stand-in game did not start: $(cat "$log")"
  grep -q "game: --script content/scripts/event-road-lose.json" "$log" || fail "the script's path: $(cat "$log")"
  kill -"$signal" "$pid"
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "SIG$signal: the script did not end"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: the script ended with $status: $(cat "$log")"
  grep -q "game: $signal, saved" "$log" || fail "SIG$signal did not reach the game: $(cat "$log")"
done

# The build, with a stand-in cmake: it is told the job count the script announces (as many as the
# machine allows, or GAME_BUILD_JOBS), and its progress is shown as it goes.
mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<'CMAKE'
#!/usr/bin/env bash
if [ "$1" != "--build" ]; then exit 0; fi
echo "$*" >>"$(dirname "$0")/builds"
for i in $(seq 1 20); do echo "[$i/20] Building CXX object part$i.o"; done
mkdir -p "$2/app"
printf '#!/bin/sh\necho "game: $*"\n' >"$2/app/game_app"
cp "$2/app/game_app" "$2/app/fake_platform_server"
chmod +x "$2/app/game_app" "$2/app/fake_platform_server"
CMAKE
chmod +x "$work/bin/cmake"
for jobs in "" 3; do
  out="$(PATH="$work/bin:$PATH" GAME_BUILD_JOBS="$jobs" GAME_BUILD_DIR="$work/fresh$jobs" \
         timeout 60 bash scripts/run-game.sh --offline --no-keep-running 2>&1)" || fail "the build run failed: $out"
  announced="$(sed -n 's/^building the game in .* with \([0-9]*\) jobs.*/\1/p' <<<"$out")"
  [ -n "$announced" ] || fail "the job count was not told: $out"
  [ -z "$jobs" ] || [ "$announced" = "$jobs" ] || fail "GAME_BUILD_JOBS=$jobs was not used: $out"
  grep -q -- "-j $announced " "$work/bin/builds" || fail "the build did not get $announced jobs: $(cat "$work/bin/builds")"
  [[ "$out" == *"a first build compiles about"*"minutes here"* ]] || fail "how long a first build takes was not told: $out"
  [[ "$out" == *"built 50%"* && "$out" == *"built 100%"* ]] || fail "the build's progress was not shown: $out"
  [[ "$out" == *"game: --script content/scripts/event-road-win.json"* ]] || fail "the game did not start: $out"
  : >"$work/bin/builds"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "run-game.sh: all checks passed"
