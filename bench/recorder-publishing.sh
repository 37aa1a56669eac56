#!/usr/bin/env bash
# The recorder's own CPU time online, with nobody asking and with a status bar's call every five
# seconds (`taviro status --json`), for this build and, with EARLIER_BUILD_DIR, another one beside
# it in the same run. CPU from /proc/PID/schedstat over SECONDS once the recorder settled; the
# callers' own CPU is not counted. Measures and prints; asserts nothing. Needs sqlcipher and bc.
#   bench/recorder-publishing.sh [BUILD_DIR] [SECONDS] [EARLIER_BUILD_DIR]   (defaults: build 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}
earlier=${3:+$(cd "$3" && pwd)}
simulated_entries='"Home ISP", "Bobs Mobile", "Work"'
source "$root/tools/simulated-profile.sh"
source "$root/bench/usage-log-rows.sh"
caller=
trap 'end_program; [ -n "$caller" ] && kill -TERM "$caller" 2>/dev/null; rm -rf "$profile"' EXIT

# A year of sessions over three accounts, online on the first.
create_log "$build/src/app/taviro"
fill_log "$TAVIRO_HOME/Taviro3.mdb" 3000
simulate "Home ISP" 1048576 2048

cpuNs() { awk '{print $1}' "/proc/$1/schedstat"; }

# One recorder of the build in $1, online; with $2 = poll, a status bar beside it.
measure() {
    local dir=$1 mode=$2 before after
    "$dir/src/app/taviro-recorder" 2>/dev/null &
    program=$!
    # Start-up and its first backup done.
    sleep 15
    if [ "$mode" = poll ]; then
        (while :; do "$dir/src/app/taviro" status --json >/dev/null 2>&1 || true; sleep 5; done) &
        caller=$!
        sleep 6
    fi
    before=$(cpuNs "$program")
    sleep "$seconds"
    after=$(cpuNs "$program")
    if [ -n "$caller" ]; then
        kill -TERM "$caller"
        caller=
    fi
    end_program
    printf '%-40s %-26s %8.0f ms\n' "$dir" "$([ "$mode" = poll ] && echo 'status --json every 5 s' || echo 'nobody asking')" \
        "$(echo "($after - $before) / 1000000" | bc -l)"
}

echo "recorder CPU online over $seconds s; $(nproc) processors; $(uname -r)"
for dir in ${earlier:+"$earlier"} "$build"; do
    for mode in idle poll; do
        measure "$dir" "$mode"
    done
done
