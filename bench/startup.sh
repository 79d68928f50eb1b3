#!/usr/bin/env bash
# Start-up to the first frame that shows the group list, against the project's bare process
# (bench/bare/BareFrame.cpp: the same libraries, one font, one frame), in paired runs: game
# and bare process in turn, each timed from its launch to the end of that frame (the game's
# third headless frame: BM_StartUpToFirstGroupListFrame counts them), wall time and the
# processor time of every thread until then (engine/backends/StartupLog.h). Medians and the
# median of the pair by pair ratios are printed.
#   bench/startup.sh [BUILD_DIR] [RUNS]       (default: build, 21)
# The game starts as a returning player's: from settings that one earlier start has written.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-21}"
cmake --build "$build" --target nocterra nocterra_bare_frame >/dev/null
game="$build/app/nocterra" bare="$build/bench/nocterra_bare_frame"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 1 --data-dir "$work/first" >/dev/null 2>&1

# Runs a command with the start-up log at $work/log and prints its line for frame $1.
timed() {
    local frame=$1
    shift
    rm -f "$work/log"
    NOCTERRA_STARTUP_LOG="$work/log" NOCTERRA_LAUNCHED_AT="${EPOCHREALTIME/./}" "$@" >/dev/null 2>&1
    awk -v f="$frame" '$1 == "frame" && $2 == f { print $3, $4; found = 1 } END { if (!found) exit 1 }' "$work/log"
}

: >"$work/pairs"
for ((i = 1; i <= runs; ++i)); do
    rm -rf "$work/data" && cp -r "$work/first" "$work/data"
    g=$(timed 3 "$game" --headless --frames 3 --data-dir "$work/data")
    b=$(timed 1 "$bare")
    echo "$g $b" >>"$work/pairs"
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/pairs" | median; }
printf 'first frame showing the group list, %d paired runs (medians):\n' "$runs"
printf '  wall: game %6.2f ms, bare process %6.2f ms, ratio %.2f (budget: at most 2)\n' "$(col 1)" "$(col 3)" "$(ratio 1 3)"
printf '  CPU:  game %6.2f ms, bare process %6.2f ms, ratio %.2f (budget: at most 2)\n' "$(col 2)" "$(col 4)" "$(ratio 2 4)"
