#!/usr/bin/env bash
# The command line on a usage log of 1,000,000 rows with a recorder running, beside vnStat's
# command line on its own database: the CPU time (user + system) and the peak resident memory of
# each call, the mean of several runs. Measures and prints; asserts nothing. Needs sqlcipher,
# vnstat, perf and GNU time (tools/apt-packages.txt).
#   bench/cli-vs-vnstat.sh [BUILD_DIR] [RUNS] [EARLIER_BUILD_DIR]   (defaults: build 3)
# The profile with its million rows is made once and kept in BUILD_DIR/bench-cli-profile. With
# EARLIER_BUILD_DIR, that build's taviro is measured beside this one's on the same profile, in the
# same run (the recorder is this build's). taviro-cli, the command line on Qt that the front runs
# for what it does not answer itself, is measured beside the front.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
taviro=$build/src/app/taviro
cli=$build/src/app/taviro-cli
[ -x "$cli" ] || cli=
earlier=${3:+$(cd "$3" && pwd)/src/app/taviro}
recorder=$build/src/app/taviro-recorder
profile=$build/bench-cli-profile
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export TAVIRO_HOME=$profile TAVIRO_BACKEND=simulated TAVIRO_SIMULATION=$work/simulation.json
echo '{"entries": ["Home ISP", "Bob'"'"'s Mobile", "Work"], "connected": "Home ISP", "rx": 1048576, "tx": 2048}' \
    >"$TAVIRO_SIMULATION"

# The log: made by the recorder, then filled by SQLite itself in one statement, eight sessions a
# day back from today over three accounts (the program's indexes and kept sums are in place).
if [ ! -s "$profile/filled" ]; then
    rm -rf "$profile"
    mkdir -p "$profile"
    "$recorder" 2>/dev/null &
    pid=$!
    sleep 3
    kill -TERM "$pid"
    wait "$pid" || true
    sqlcipher "$profile/Taviro3.mdb" >/dev/null <<'SQL'
PRAGMA key = 'Rb8Vq-Ge';
DELETE FROM TimeLog;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO TimeLog
SELECT date('now', '-' || (i / 8) || ' days'), printf('%02d:00:00', (i % 8) * 3), 0.5 + (i % 7) / 10.0,
       12.5 * (i % 11), printf('%02d:30:00', (i % 8) * 3),
       CASE i % 3 WHEN 0 THEN 'Home ISP' WHEN 1 THEN 'Bob''s Mobile' ELSE 'Work' END, 'World'
FROM n;
SQL
    echo 1000000 >"$profile/filled"
fi
rows=$(sqlcipher "$profile/Taviro3.mdb" "PRAGMA key = 'Rb8Vq-Ge'; SELECT count(*) FROM TimeLog;" | tail -n 1)

# vnStat's database of its own, with a day of an interface's traffic.
mkdir -p "$work/vnstat"
vnstat --dbdir "$work/vnstat" --add -i lo >/dev/null 2>&1 || true

# CPU time and peak memory of one call, its output thrown away. The CPU time is perf's task clock,
# counted from the exec on (a fork from a larger program would charge its page tables to the
# call), the mean of RUNS runs; the peak resident memory is GNU time's, of one more run.
measure() {
    local cpu memory
    cpu=$(perf stat -x, -e task-clock -r "$runs" "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {printf "%.1f", $1}' || true)
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    memory=$(tail -n 1 "$work/time" | awk '{printf "%.1f", $1 / 1024}')
    printf '%-64s %8s ms %9s MB\n' "$*" "$cpu" "$memory"
}

stage() {
    printf '\n%s\n%-64s %11s %12s\n' "$1" "call (CPU: mean of $runs)" "CPU" "peak memory"
    for args in "status --json" "status --json --account Work" "totals --json" "accounts --csv" "log --csv" \
        "log --json"; do
        for program in ${earlier:+"$earlier"} ${cli:+"$cli"} "$taviro"; do
            # shellcheck disable=SC2086
            measure "$program" $args
        done
    done
}

echo "usage log: $rows rows; $(nproc) processors; $(uname -r)"
measure vnstat --dbdir "$work/vnstat" --json
measure sqlcipher "$profile/Taviro3.mdb" -csv "PRAGMA key = 'Rb8Vq-Ge'; SELECT * FROM TimeLog ORDER BY Date, TimeLogOn;"
stage "no recorder running"
"$recorder" 2>"$work/recorder.log" &
pids+=($!)
# Measured once the recorder has published its answers (start-up and its first backup done).
for _ in $(seq 1 120); do
    [ -s "$profile/published-figures" ] && break
    sleep 1
done
# A status bar's first call asks the recorder to keep its answers current; the next are answered
# from them.
"$taviro" status --json >/dev/null
sleep 5
stage "a recorder running (online)"
