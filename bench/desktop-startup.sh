#!/usr/bin/env bash
# The real desktop program from its start to its visible window under Xvfb (no tray host, so a
# later run's window stays on the screen), with logs of 1,000 and 1,000,000 rows side by side:
# after a clean exit (SIGTERM) and after an unclean end (SIGKILL: the log must be read whole).
# For the unclean starts also the time until the log has been read whole (the program's line
# "The usage log was read whole"), after which it records. Wall time and the CPU time the process
# had used at that moment (user + system, every thread). Measures and prints; asserts nothing.
#   bench/desktop-startup.sh [BUILD_DIR] [RUNS]      (defaults: build 3)
# Needs xvfb, xdotool and sqlcipher (tools/apt-packages.txt); filling 1,000,000 rows takes a
# minute or two.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
binary=$build/src/app/taviro

source "$root/tools/simulated-profile.sh"
source "$root/bench/usage-log-rows.sh"
# A display number that no other X server holds.
number=$((150 + $$ % 50))
while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'end_program; kill "$xvfb"; rm -rf "$profile"' EXIT
export DISPLAY=:$number
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done

ticks=$(getconf CLK_TCK)
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ms() { awk -v t="$ticks" '{print int(($14 + $15) * 1000 / t)}' "/proc/$program/stat"; }

# Starts the program; sets visible_ms and visible_cpu at its first viewable window.
start_to_window() {
    : >"$profile/stderr.txt"
    local started
    started=$(now_ms)
    "$binary" >/dev/null 2>"$profile/stderr.txt" &
    program=$!
    until xdotool search --onlyvisible --pid "$program" >/dev/null 2>&1; do
        kill -0 "$program" 2>/dev/null || { echo "the program ended:" >&2; cat "$profile/stderr.txt" >&2; exit 1; }
        sleep 0.005
    done
    visible_ms=$(($(now_ms) - started))
    visible_cpu=$(cpu_ms)
    start_ms=$started
}

# After an unclean end a large log is read whole on a worker: waits for its end and sets
# checked_ms and checked_cpu ("-" for a log small enough to be checked before the window).
until_checked() {
    checked_ms=- checked_cpu=-
    [ "$(stat -c %s "$profile/Taviro3.mdb")" -ge $((2 * 1024 * 1024)) ] || return 0
    until grep -q "read whole" "$profile/stderr.txt"; do sleep 0.01; done
    checked_ms=$(($(now_ms) - start_ms))
    checked_cpu=$(cpu_ms)
}

kill_program() {
    kill -KILL "$program"
    wait "$program" 2>/dev/null || true
    program=
}

measure() {
    local rows=$1 clean=() unclean=() checked=()
    for _ in $(seq 1 "$runs"); do
        # After the SIGKILL before it this start checks the log; ended by SIGTERM, it closes it whole.
        start_to_window
        until_checked
        sleep 1
        end_program
        start_to_window
        clean+=("$visible_ms/$visible_cpu")
        sleep 1
        kill_program
        start_to_window
        unclean+=("$visible_ms/$visible_cpu")
        until_checked
        checked+=("$checked_ms/$checked_cpu")
        sleep 1
        kill_program
    done
    printf '%9s rows | clean exit before: %s | SIGKILL before: window %s, log read whole %s\n' \
        "$rows" "${clean[*]}" "${unclean[*]}" "${checked[*]}"
}

echo "milliseconds from the start, wall/CPU, one figure per run"
for rows in 1000 1000000; do
    rm -f "$profile"/Taviro3.* "$profile"/settings.db*
    create_log "$binary"
    fill_log "$profile/Taviro3.mdb" "$rows"
    rm -f "$profile/Taviro3.mdbackup"
    # The first run's welcome goes to standard error under the offscreen platform; the runs
    # measured are later ones.
    QT_QPA_PLATFORM=offscreen "$binary" >/dev/null 2>"$profile/stderr.txt" &
    program=$!
    until grep -q "Congratulations" "$profile/stderr.txt"; do sleep 0.2; done
    kill_program
    measure "$rows"
done
