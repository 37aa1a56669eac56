#!/usr/bin/env bash
# What random SIGKILLs cost a session: the headless recorder on the simulated connection, online
# the whole time with a steady flow of bytes, killed KILLS times at random moments and started
# again at once each time (the connection stays up, so each restart goes on with the same session).
# At the end the rows of the log are compared with the time online and the counters. Measures and
# prints; asserts nothing.
#   bench/recorder-kills.sh [BUILD_DIR] [KILLS] [BYTES_PER_SECOND]   (defaults: build 30 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
kills=${2:-30}
rate=${3:-100000}
recorder=$build/src/app/taviro-recorder
taviro=$build/src/app/taviro
work=$(mktemp -d)
export TAVIRO_HOME=$work/profile TAVIRO_BACKEND=simulated TAVIRO_SIMULATION=$work/simulation.json
pid= writer=
cleanup() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null || true
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The simulation file is replaced whole, as the backend expects.
state() {
    printf '{"entries":["Home ISP"],"connected":"Home ISP","rx":%d,"tx":0,"session":"bench"}' "$1" \
        >"$work/simulation.new"
    mv "$work/simulation.new" "$TAVIRO_SIMULATION"
}
start_recorder() {
    "$recorder" 2>>"$work/recorder.log" &
    pid=$!
}
status_json() { "$taviro" status --json 2>/dev/null || true; }

state 0
start_recorder
# The session's start as the recorder dated it (whole seconds).
session_start() {
    status_json | python3 -c 'import json, sys; s = json.load(sys.stdin); print(s["session"]["start"] if s["online"] else "")' 2>/dev/null || true
}
until [ -n "$(session_start)" ]; do
    sleep 0.2
done
started=$(date -d "$(session_start)" +%s)

# A quarter of the rate four times a second, the running total in a file of its own.
echo 0 >"$work/rx"
(
    rx=0
    while true; do
        rx=$((rx + rate / 4))
        state "$rx"
        echo "$rx" >"$work/rx"
        sleep 0.25
    done
) &
writer=$!

for _ in $(seq "$kills"); do
    sleep "$(awk -v r="$RANDOM" 'BEGIN {printf "%.2f", 2 + 18 * r / 32767}')"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    start_recorder
done
sleep 5
kill "$writer"
wait "$writer" 2>/dev/null || true
writer=
# Two seconds for the last counters to be read, then an ordinary end.
sleep 2
ended=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" || true
pid=
rx=$(cat "$work/rx")

"$taviro" log --json | python3 -c '
import json, sys
rows = json.load(sys.stdin)["sessions"]
kills, online, rx = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
seconds = sum(r["seconds"] or 0 for r in rows)
data = sum(r["bytes"] or 0 for r in rows)
print(f"kills with immediate restarts: {kills}")
print(f"rows in the log:               {len(rows)}")
print(f"time online (s):               {online:.1f}")
print(f"time recorded (s):             {seconds}")
print(f"time lost (s):                 {online - seconds:.1f}")
print(f"bytes moved:                   {rx}")
print(f"bytes recorded:                {data}")
print(f"bytes lost:                    {rx - data}")
' "$kills" "$(echo "$ended - $started" | bc -l)" "$rx"
