#!/usr/bin/env bash
# Two builds of the desktop program measured at the same time, so that both meet the same load:
# bench/desktop-idle.sh for each, side by side (each on its own Xvfb display, profile and
# simulated connection). Measures; asserts nothing.
#   bench/desktop-idle-pair.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [SECONDS]     (default 60)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${3:-60}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

BENCH_DISPLAY=$((200 + $$ % 100)) "$here/desktop-idle.sh" "$1" "$seconds" >"$out/before" 2>&1 &
before=$!
# A moment apart, so that their start-ups do not overlap.
sleep 2
BENCH_DISPLAY=$((300 + $$ % 100)) "$here/desktop-idle.sh" "$2" "$seconds" >"$out/after" 2>&1 &
after=$!
status=0
wait "$before" || status=$?
wait "$after" || status=$?

printf '== %s\n' "$1"
cat "$out/before"
printf '\n== %s\n' "$2"
cat "$out/after"
exit "$status"
