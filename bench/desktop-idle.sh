#!/usr/bin/env bash
# The real desktop program idle while online, under Xvfb on the simulated connection with data
# moving every second: SECONDS with its window open, then SECONDS hidden in the tray (a tray host,
# trayer, on the same display). Prints the CPU time, the wake-ups a second of every thread
# (voluntary context switches) and the resident, proportional and private memory
# (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup). Measures; asserts nothing.
#   bench/desktop-idle.sh [BUILD_DIR] [SECONDS]      (defaults: build 60)
# Needs xvfb, trayer and sqlcipher (tools/apt-packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build}/src/app/taviro
seconds=${2:-60}

source "$root/tools/simulated-profile.sh"
display=:${BENCH_DISPLAY:-$((90 + $$ % 100))}
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
tray=
trap 'end_program; [ -n "$tray" ] && kill "$tray"; kill "$xvfb"; rm -rf "$profile"' EXIT
export DISPLAY=$display
sleep 1

create_log "$binary"
# The first run's welcome goes to standard error under the offscreen platform; the runs measured
# are later ones.
QT_QPA_PLATFORM=offscreen "$binary" >/dev/null 2>"$profile/first-run.txt" &
program=$!
until grep -q "Congratulations" "$profile/first-run.txt"; do sleep 0.2; done
end_program

received=0
online_for() {
    for _ in $(seq 1 "$1"); do
        received=$((received + 250000))
        simulate "Home ISP" "$received" $((received / 10))
        sleep 1
    done
}
cpu() { cat /proc/"$program"/task/*/schedstat | awk '{ns += $1} END {print ns}'; }
wakes() {
    for task in /proc/"$program"/task/*; do
        printf '%s|%s|%s\n' "${task##*/}" "$(cat "$task/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done | sort
}
memory() {
    awk '/^Rss:/ {r = $2} /^Pss:/ {p = $2} /^Private_(Clean|Dirty):/ {v += $2}
         END {printf "resident %.1f MB, proportional %.1f MB, private %.1f MB\n", r / 1024, p / 1024, v / 1024}' \
        "/proc/$program/smaps_rollup"
}
measure() {
    local before cpu0
    online_for 10
    before=$(wakes)
    cpu0=$(cpu)
    online_for "$seconds"
    printf '\n%s, online for %d s\n' "$1" "$seconds"
    printf 'CPU: %.1f ms, %.3f %% of a core\n' "$(echo "($(cpu) - $cpu0) / 1000000" | bc -l)" \
        "$(echo "($(cpu) - $cpu0) / 10000000 / $seconds" | bc -l)"
    join -t'|' <(echo "$before") <(wakes) |
        awk -F'|' -v s="$seconds" '{printf "  thread %-8s %-20s %6.1f wake-ups a second\n", $1, $2, ($5 - $3) / s}'
    memory
}

# Without a tray host the later run's window stays on the screen (no window manager iconifies it).
"$binary" >/dev/null 2>&1 &
program=$!
sleep 5
measure "window open"
end_program

trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray=$!
sleep 1
"$binary" >/dev/null 2>&1 &
program=$!
sleep 5
measure "in the tray"
