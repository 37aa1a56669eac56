#!/usr/bin/env bash
# taviro-recorder from its start to its first recorded tick (the crash mirror's record of the
# session that is already up), on logs of 1,000 and 1,000,000 rows, after a clean exit and after a
# SIGKILL. Measures and prints; asserts nothing.
#   bench/recorder-startup.sh [BUILD_DIR] [RUNS]      (defaults: build 3)
# The 1,000,000-row log is the one tst_recordersessions keeps in BUILD_DIR/tests/cache (run that
# test once first); the 1,000 rows are written with sqlcipher.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
recorder=$build/src/app/taviro-recorder
large=$build/tests/cache/sessions-1000000.mdb
[ -f "$large" ] || { echo "run tst_recordersessions once first: it builds $large" >&2; exit 1; }

source "$root/tools/simulated-profile.sh"

# Sets elapsed: milliseconds from the start of the recorder to its first tick's record of the running session.
to_first_tick() {
    rm -f "$profile/session-mirror"
    local started
    started=$(date +%s%N)
    "$recorder" 2>>"$profile/recorder.txt" &
    program=$!
    until [ -s "$profile/session-mirror" ]; do
        kill -0 "$program" 2>/dev/null || { echo "the recorder ended:" >&2; cat "$profile/recorder.txt" >&2; exit 1; }
        sleep 0.002
    done
    elapsed=$((($(date +%s%N) - started) / 1000000))
}

measure() {
    local rows=$1 clean=() unclean=()
    for _ in $(seq 1 "$runs"); do
        # A run that is ended by SIGTERM closes the log whole.
        to_first_tick
        end_program
        to_first_tick
        clean+=("$elapsed")
        kill -KILL "$program"
        wait "$program" 2>/dev/null || true
        program=
        to_first_tick
        unclean+=("$elapsed")
        end_program
    done
    printf '%9s rows   after a clean exit: %s ms   after a SIGKILL: %s ms\n' "$rows" "${clean[*]}" "${unclean[*]}"
}

simulate "Home ISP" 0 0
create_log "$recorder"
printf "PRAGMA key = 'Rb8Vq-Ge';
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
INSERT INTO TimeLog SELECT date('now', '-1 day', '-' || (125 - i / 8) || ' days'),
    printf('%%02d:00:00', (i %% 8) * 3), 0.5, 12.5, printf('%%02d:30:00', (i %% 8) * 3), 'Home ISP', 'World' FROM n;\n" |
    sqlcipher "$profile/Taviro3.mdb" >/dev/null
rm -f "$profile/Taviro3.mdbackup"
measure 1000
end_program
rm -f "$profile/Taviro3.mdb" "$profile/Taviro3.mdbackup"
cp "$large" "$profile/Taviro3.mdb"
measure 1000000
