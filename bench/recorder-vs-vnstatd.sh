#!/usr/bin/env bash
# The headless recorder beside vnStat's daemon, both watching one veth link in a network namespace
# while traffic flows over it: CPU time, resident memory, bytes written to the disk, disk syncs a
# minute and system calls a second of each. Measures and prints; asserts nothing. Needs root (for
# the namespaces), vnstat and strace (tools/apt-packages.txt).
#   bench/recorder-vs-vnstatd.sh [BUILD_DIR] [SECONDS] [TRACE_SECONDS]   (defaults: build 120 60)
# Beside them, two programs that do nothing but wake once a second show what the machine charges
# for the wake-up alone.
# The first SECONDS give CPU, memory and writes from /proc (nothing attached to either process);
# then TRACE_SECONDS under `strace -c -f` give the syscalls and syncs, which strace slows down.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
recorder=${1:-$root/build}/src/app/taviro-recorder
seconds=${2:-120}
trace_seconds=${3:-60}
[ "$(id -u)" -eq 0 ] || { echo "needs root for the network namespaces" >&2; exit 1; }
command -v vnstatd >/dev/null || { echo "needs vnstatd (package vnstat)" >&2; exit 1; }

WATCHED_SUBNET=10.203.0
source "$root/bench/watched-link.sh"
# Steady traffic: 20 packets of 1,400 bytes a second each way.
steady_traffic

# The recorder on a fresh profile whose first run is over.
mkdir -p "$work/profile" "$work/vnstat"
export TAVIRO_HOME=$work/profile TAVIRO_BACKEND=interfaces
ip netns exec "$watched" "$recorder" 2>"$work/recorder.log" &
pids+=($!)
recorder_pid=$!

# vnstatd as the issue measured it: the link read every 5 s, the database saved once a minute.
cat >"$work/vnstat.conf" <<EOF
DatabaseDir "$work/vnstat"
Interface "$link"
UpdateInterval 5
PollInterval 5
SaveInterval 1
OfflineSaveInterval 1
AlwaysAddNewInterfaces 1
UseLogging 0
EOF
ip netns exec "$watched" vnstatd --nodaemon --config "$work/vnstat.conf" >"$work/vnstatd.log" 2>&1 &
pids+=($!)
vnstatd_pid=$!

# Both have started and settled (the recorder's first session, vnstatd's first save).
sleep 10

# CPU time to the nanosecond (the scheduler's own account, every thread), not /proc/PID/stat's
# 10 ms steps, which cannot tell 0.01 s from 0.02 s.
cpu() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.4f", ns / 1e9}'; }
written() { awk '/^write_bytes/ {print $2}' "/proc/$1/io"; }
rss() { awk '/^Rss:/ {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"; }
# Shared pages divided among the processes that map them.
pss() { awk '/^Pss:/ {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"; }
# What the resident memory is made of: anonymous (heap, stacks) and file-backed (libraries).
rss_parts() { awk '/^Anonymous:/ {a=$2} /^Rss:/ {r=$2} END {printf "%.1f anon + %.1f file", a/1024, (r-a)/1024}' "/proc/$1/smaps_rollup"; }

measured=(recorder vnstatd)
declare -A cpu0 written0
for name in "${measured[@]}"; do
    pid_var=${name}_pid
    cpu0[$name]=$(cpu "${!pid_var}")
    written0[$name]=$(written "${!pid_var}")
done
sleep "$seconds"
declare -A cpu_used written_bytes memory parts proportional
for name in "${measured[@]}"; do
    pid_var=${name}_pid
    cpu_used[$name]=$(echo "$(cpu "${!pid_var}") - ${cpu0[$name]}" | bc -l)
    written_bytes[$name]=$(($(written "${!pid_var}") - ${written0[$name]}))
    memory[$name]=$(rss "${!pid_var}")
    proportional[$name]=$(pss "${!pid_var}")
    parts[$name]=$(rss_parts "${!pid_var}")
done

# The floor: what waking once a second costs on this machine by itself, as a C program sleeping
# in poll() and as a QtCore program with a one-second timer (what the recorder's event loop is).
# They start only now: a second Qt program would share, and so keep resident, the recorder's
# library pages while its memory is read. Their CPU time is taken while the others are traced
# and scaled to SECONDS.
cat >"$work/wake.c" <<'EOF_C'
#include <poll.h>
int main(void) { for (;;) poll(0, 0, 1000); }
EOF_C
cat >"$work/wake.cpp" <<'EOF_CPP'
#include <QCoreApplication>
#include <QTimer>
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    timer.start(1000);
    return app.exec();
}
EOF_CPP
cc -O2 -o "$work/wake-c" "$work/wake.c"
c++ -O2 -fPIC -o "$work/wake-qt" "$work/wake.cpp" $(pkg-config --cflags --libs Qt6Core)
"$work/wake-c" &
pids+=($!)
wake_c_pid=$!
"$work/wake-qt" &
pids+=($!)
wake_qt_pid=$!

sleep 2
wake_c0=$(cpu "$wake_c_pid")
wake_qt0=$(cpu "$wake_qt_pid")

# System calls and syncs, traced.
for name in recorder vnstatd; do
    pid_var=${name}_pid
    timeout -s INT "$trace_seconds" strace -c -f -p "${!pid_var}" -o "$work/$name.strace" 2>/dev/null &
done
sleep "$trace_seconds"
cpu_used[wake_c]=$(printf '%.4f' "$(echo "($(cpu "$wake_c_pid") - $wake_c0) * $seconds / $trace_seconds" | bc -l)")
cpu_used[wake_qt]=$(printf '%.4f' "$(echo "($(cpu "$wake_qt_pid") - $wake_qt0) * $seconds / $trace_seconds" | bc -l)")
memory[wake_c]=$(rss "$wake_c_pid")
memory[wake_qt]=$(rss "$wake_qt_pid")
sleep 2
declare -A calls syncs
for name in recorder vnstatd; do
    calls[$name]=$(awk '$NF == "total" {print $4}' "$work/$name.strace")
    syncs[$name]=$(awk '$NF == "fsync" || $NF == "fdatasync" {n += $4} END {print n + 0}' "$work/$name.strace")
done

row() { printf '%-30s %16s %16s %16s %16s\n' "$@"; }
printf '\nwhile online for %d s (syscalls and syncs over %d s traced)\n' "$seconds" "$trace_seconds"
row "" "taviro-recorder" "vnstatd" "wake 1/s: C" "wake 1/s: QtCore"
row "CPU time (s)" "${cpu_used[recorder]}" "${cpu_used[vnstatd]}" "${cpu_used[wake_c]}" "${cpu_used[wake_qt]}"
row "resident memory (MB)" "${memory[recorder]}" "${memory[vnstatd]}" "${memory[wake_c]}" "${memory[wake_qt]}"
row "proportional set (MB)" "${proportional[recorder]}" "${proportional[vnstatd]}" "" ""
row "  anonymous + file (MB)" "${parts[recorder]}" "${parts[vnstatd]}" "" ""
row "bytes written to disk" "${written_bytes[recorder]}" "${written_bytes[vnstatd]}" "" ""
per_second() { printf '%.1f' "$(echo "$1" | bc -l)"; }
row "bytes written a second" "$(per_second "${written_bytes[recorder]} / $seconds")" \
    "$(per_second "${written_bytes[vnstatd]} / $seconds")" "" ""
row "fsync + fdatasync a minute" "$(per_second "${syncs[recorder]} * 60 / $trace_seconds")" \
    "$(per_second "${syncs[vnstatd]} * 60 / $trace_seconds")" "" ""
row "system calls a second" "$(per_second "${calls[recorder]:-0} / $trace_seconds")" \
    "$(per_second "${calls[vnstatd]:-0} / $trace_seconds")" "" ""
echo
echo "recorder's most frequent system calls (calls in the traced time):"
awk '$NF != "total" && $4 ~ /^[0-9]+$/ {print $4, $NF}' "$work/recorder.strace" | sort -rn | head -8 | sed 's/^/  /'
echo "recorder's largest mappings (kB resident):"
awk '/^[0-9a-f]+-[0-9a-f]+ / {name = $6 == "" ? "[anon]" : $6} /^Rss:/ {rss[name] += $2} END {for (n in rss) print rss[n], n}' \
    "/proc/$recorder_pid/smaps" | sort -rn | head -8 | sed 's/^/  /'
echo "recorder's messages:"; sed 's/^/  /' "$work/recorder.log" | head -5
