#!/usr/bin/env bash
# The headless recorder's CPU time with a small and a large usage log, side by side in one run:
# two recorders on profiles of their own watch one veth link in a network namespace while traffic
# flows over it, one with ROWS_SMALL past sessions in its log and one with ROWS_LARGE. Nothing done
# each second or each fifth second may grow with the log, so both columns should match. Measures
# and prints; asserts nothing. Needs root (for the namespaces) and sqlcipher.
#   bench/recorder-log-size.sh [BUILD_DIR] [SECONDS] [ROWS_SMALL] [ROWS_LARGE]
#   (defaults: build 120 1000 1000000; filling the large log takes a minute or two)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
recorder=${1:-$root/build}/src/app/taviro-recorder
seconds=${2:-120}
sizes=("${3:-1000}" "${4:-1000000}")
[ "$(id -u)" -eq 0 ] || { echo "needs root for the network namespaces" >&2; exit 1; }
source "$root/bench/usage-log-rows.sh"

WATCHED_SUBNET=10.204.0
source "$root/bench/watched-link.sh"

# Each profile's log made by a first start of the recorder, then filled while it is stopped.
for rows in "${sizes[@]}"; do
    mkdir -p "$work/$rows"
    TAVIRO_HOME=$work/$rows TAVIRO_BACKEND=interfaces ip netns exec "$watched" "$recorder" 2>/dev/null &
    first=$!
    sleep 3
    kill -TERM "$first"
    wait "$first" || true
    fill_log "$work/$rows/Taviro3.mdb" "$rows"
done

steady_traffic
declare -A pid
for rows in "${sizes[@]}"; do
    TAVIRO_HOME=$work/$rows TAVIRO_BACKEND=interfaces ip netns exec "$watched" "$recorder" 2>"$work/$rows.log" &
    pids+=($!)
    pid[$rows]=$!
done

# Start-up reads the whole of a log another program changed (the fill); then both settle.
sleep 30

cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.4f", ns / 1e9}'; }
private() { awk '/^Private_(Clean|Dirty):/ {kb += $2} END {printf "%.1f", kb / 1024}' "/proc/$1/smaps_rollup"; }
declare -A cpu0
for rows in "${sizes[@]}"; do cpu0[$rows]=$(cpu "${pid[$rows]}"); done
sleep "$seconds"
printf '\nwhile online for %d s, side by side\n' "$seconds"
printf '%-28s %16s %16s\n' "rows in the log" "${sizes[@]}"
line=() mem=()
for rows in "${sizes[@]}"; do
    line+=("$(printf '%.4f' "$(echo "$(cpu "${pid[$rows]}") - ${cpu0[$rows]}" | bc -l)")")
    mem+=("$(private "${pid[$rows]}")")
done
printf '%-28s %16s %16s\n' "CPU time (s)" "${line[@]}"
printf '%-28s %16s %16s\n' "private memory (MB)" "${mem[@]}"
printf 'ratio large / small: %.2f\n' "$(echo "${line[1]} / ${line[0]}" | bc -l)"
