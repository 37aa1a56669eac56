#!/usr/bin/env bash
# The program's memory as the kernel counts it (VmRSS, the resident set, and VmHWM, its peak, from
# /proc/PID/status): the real desktop program under the offscreen platform on a fresh profile whose
# usage log holds ROWS past sessions, first idle in the tray, then online for ONLINE_SECONDS on
# the simulated connection with data moving every second.
#   bench/memory.sh [BUILD_DIR] [ROWS] [ONLINE_SECONDS]      (defaults: build 1000000 120)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build}/src/app/taviro
rows=${2:-1000000}
online_seconds=${3:-120}

source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=offscreen

memory() {
    awk '/^VmRSS|^VmHWM/ {printf "%s %.1f MB  ", $1, $2 / 1024}' "/proc/$program/status"
    echo
}

source "$root/bench/usage-log-rows.sh"

# A headless start creates the log; the rows go in with one statement.
create_log "$binary"
fill_log "$profile/Taviro3.mdb" "$rows"

# The first run welcomes (on standard error, where nobody can see a box) and is ended; the one
# measured is a later run, which goes to the tray. The first run's start-up time says how long to
# wait for the second's.
started=$(date +%s%N)
"$binary" >/dev/null 2>"$profile/first-run.txt" &
program=$!
until grep -q "Congratulations" "$profile/first-run.txt"; do sleep 0.2; done
startup_ms=$((($(date +%s%N) - started) / 1000000))
end_program
echo "rows: $rows; first start to the welcome: $startup_ms ms"

"$binary" >/dev/null 2>&1 &
program=$!
sleep $((startup_ms / 1000 + 15))
echo -n "idle in the tray:              "
memory

received=0
for second in $(seq 1 "$online_seconds"); do
    received=$((received + 250000))
    simulate "Home ISP" "$received" $((received / 10))
    sleep 1
done
echo -n "online for $online_seconds s:             "
memory
simulate "" "$received" $((received / 10))
sleep 3
echo -n "offline again:                 "
memory
end_program
