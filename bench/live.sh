#!/usr/bin/env bash
# Measures the game in a live window under a virtual display, beside a bare SDL loop that
# polls and sleeps (bench/live/BareLoop.cpp), in one run:
#   - the CPU share of an idle group list and of an idle open card, against the bare loop;
#   - the frame intervals while dragging the group list and while a card opens (the game logs
#     each frame it shows to NOCTERRA_FRAME_LOG);
#   - start-up: from launch to the first frame shown that shows the group list (the third), wall
#     and processor time, against the bare process in a window (bench/bare/BareWindow.cpp) to
#     its first frame (engine/backends/StartupLog.h), starting as a returning player.
# Runs are interleaved, game and bare loop in turn; medians are printed with their ratios.
#   bench/live.sh [BUILD_DIR] [RUNS]       (default: build, 3)
# LIVE_SHOTS=DIR keeps a picture of the open card of each run there.
# Needs Xvfb and xdotool.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"
game="$build/app/nocterra"
work="$(mktemp -d)"
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
c++ -O2 -o "$work/bareloop" "$here/live/BareLoop.cpp" $(sdl2-config --cflags --libs)
cmake --build "$build" --target nocterra nocterra_bare_window >/dev/null
barewindow="$build/bench/nocterra_bare_window"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"
hz=$(getconf CLK_TCK)
settle=4 span=5

# CPU seconds a process used in `span` seconds, as a share of one core (percent).
share() {
    local pid=$1 a b
    a=$(awk '{print $14 + $15}' /proc/$pid/stat)
    sleep $span
    b=$(awk '{print $14 + $15}' /proc/$pid/stat)
    awk -v d=$((b - a)) -v hz=$hz -v s=$span 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}
window_of() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }   # window-relative
start_game() {
    rm -rf "$work/data"; mkdir -p "$work/data"
    NOCTERRA_FRAME_LOG="$work/frames.txt" "$game" --data-dir "$work/data" >/dev/null 2>&1 &
    gpid=$!
    sleep $settle
    gwin=$(window_of Nocterra)
}
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# Frame intervals (ms) of the log's presents after line $1, not counting those after a sleep.
intervals() { awk -v from="$1" 'NR > from { if (p != "" && $4 == 0) printf "%.3f\n", ($2 - p) * 1000; p = $2 }' "$work/frames.txt"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit } print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p99() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit } i = int(NR * 0.99 + 0.999); if (i > NR) i = NR; print v[i] }'; }

: >"$work/idle_list" ; : >"$work/idle_card" ; : >"$work/bare" ; : >"$work/scroll" ; : >"$work/open" ; : >"$work/rate"
for ((i = 1; i <= runs; ++i)); do
    "$work/bareloop" & bpid=$!
    sleep $settle
    share $bpid >>"$work/bare"; echo >>"$work/bare"
    stop $bpid

    start_game
    share $gpid >>"$work/idle_list"; echo >>"$work/idle_list"
    # Drag the group list up and down, a move every 8 ms: one xdotool for the whole drag, so
    # that starting a process for each move does not load the machine while it is measured.
    mark=$(wc -l <"$work/frames.txt")
    drag=(mousemove --window "$gwin" 270 800 mousedown 1)
    for y in $(seq 800 -6 200) $(seq 200 6 800); do drag+=(mousemove --window "$gwin" 270 $y sleep 0.008); done
    xdotool "${drag[@]}" mouseup 1
    sleep 1.5
    intervals "$mark" >"$work/scroll_$i"
    # Open the first group's story list, then its first card.
    click "$gwin" 200 130; sleep 2
    mark=$(wc -l <"$work/frames.txt")
    click "$gwin" 270 200; sleep 2
    intervals "$mark" >"$work/open_$i"
    [[ -n "${LIVE_SHOTS:-}" ]] && import -window root "$LIVE_SHOTS/card_$i.png"
    share $gpid >>"$work/idle_card"; echo >>"$work/idle_card"
    awk -v r="$(awk 'NR > 1 { d = ($2 - p) * 1000; if (d < m || m == "") m = d } { p = $2 } END { print m }' "$work/frames.txt")" 'BEGIN { print r }' >>"$work/rate"
    stop $gpid
done

# Start-up: each process launched with the start-up log, stopped once it has noted frame $1;
# prints that frame's "milliseconds-since-launch cpu-milliseconds".
first_frame() {
    local frame=$1 pid line=""
    shift
    rm -f "$work/startup.log"
    NOCTERRA_STARTUP_LOG="$work/startup.log" NOCTERRA_LAUNCHED_AT="${EPOCHREALTIME/./}" "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1000); do
        line=$(awk -v f="$frame" '$1 == "frame" && $2 == f { print $3, $4 }' "$work/startup.log" 2>/dev/null)
        [[ -n "$line" ]] && break
        sleep 0.01
    done
    stop $pid
    echo "${line:-nan nan}"
}
"$game" --headless --frames 1 --data-dir "$work/returning" >/dev/null 2>&1
: >"$work/startup"
for ((i = 1; i <= runs * 3; ++i)); do
    rm -rf "$work/data" && cp -r "$work/returning" "$work/data"
    echo "$(first_frame 3 "$game" --data-dir "$work/data") $(first_frame 1 "$barewindow")" >>"$work/startup"
done

refresh=16.667
bare=$(median <"$work/bare")
report_cpu() {
    local what=$1 file=$2 m
    m=$(median <"$file")
    awk -v w="$what" -v m="$m" -v b="$bare" 'BEGIN { lim = (3 * b > 3) ? 3 * b : 3
        printf "%-22s CPU %6.2f %% of a core; bare loop %5.2f %%; ratio %5.2f (budget: at most %.2f %%)\n", w, m, b, (b > 0 ? m / b : 0), lim }'
}
report_frames() {
    local what=$1 all
    all=$(cat "$work/$2"_* )
    printf '%s\n' "$all" | awk -v w="$what" -v r=$refresh 'NF { n++; if ($1 > 2 * r) over++ } END {
        printf "%-22s %d intervals; over two refreshes: %d\n", w, n, over + 0 }'
    printf '%s\n' "$all" | grep . | p99 | awk -v w="$what" -v r=$refresh '{ printf "%-22s p99 interval %.2f ms; ratio to a refresh %.3f\n", w, $1, $1 / r }'
}
report_cpu "idle group list" "$work/idle_list"
report_cpu "idle open card" "$work/idle_card"
report_frames "drag group list" scroll
report_frames "open a card" open
echo "shortest interval between two presents (ms, each run): $(tr '\n' ' ' <"$work/rate")"
startup_ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/startup" | median; }
startup_col() { awk -v c="$1" '{ print $c }' "$work/startup" | median; }
printf '%-22s wall %6.1f ms; bare window %6.1f ms; ratio %.2f (budget: at most 2)\n' "first group list" "$(startup_col 1)" "$(startup_col 3)" "$(startup_ratio 1 3)"
printf '%-22s CPU  %6.1f ms; bare window %6.1f ms; ratio %.2f (budget: at most 2)\n' "first group list" "$(startup_col 2)" "$(startup_col 4)" "$(startup_ratio 2 4)"
