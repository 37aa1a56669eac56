#!/usr/bin/env bash
# Takes the screenshots shown in the README: the real program under Xvfb on a fresh profile, with
# the simulated connection and a few days of sessions in its log.
#   tools/take-screenshots.sh [BUILD_DIR]
# Writes docs/screenshots/main-online.png, main-offline.png and main-history.png.
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/docs/screenshots
profile=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        kill -TERM "$program"
        wait "$program" || true
    fi
    rm -rf "$profile"
}
trap cleanup EXIT

export TAVIRO_HOME=$profile TAVIRO_BACKEND=simulated TAVIRO_SIMULATION=$profile/simulation.json
export QT_QPA_PLATFORM=xcb
# Dates, times and numbers as in the United States, whatever this machine's locale.
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

# The simulated connection: its entries, the one connected ("" when offline) and its counters.
simulate() {
    printf '{"entries": ["Home Broadband", "Bob'"'"'s Mobile", "Office VPN"], "connected": "%s", "rx": %d, "tx": %d}\n' \
        "$1" "$2" "$3" >"$TAVIRO_SIMULATION.new"
    mv "$TAVIRO_SIMULATION.new" "$TAVIRO_SIMULATION"
}

# Where the main window is (no window manager: the window is its own frame).
locate() {
    local geometry
    geometry=$(xwininfo -name Taviro)
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
}

# Crops the screen to the main window.
shoot() {
    locate
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$shots/$1"
    echo "wrote $shots/$1 (${width}x${height})"
}

# Clicks a point of the main window, counted from its top left corner.
click() {
    locate
    python3 "$root/tools/xtest.py" click $((x + $1)) $((y + $2))
    sleep 1
}

mkdir -p "$shots"
simulate "" 0 0

# A headless start creates the log; then ten days of sessions go into it.
"${taviro[@]}" --headless >/dev/null 2>&1 &
program=$!
sleep 2
kill -TERM "$program"
wait "$program" || true
program=
{
    echo "PRAGMA key = 'Rb8Vq-Ge';"
    echo "BEGIN;"
    for day in $(seq 10 -1 1); do
        date=$(date -d "-$day day" +%F)
        hours=$(awk -v d="$day" 'BEGIN {printf "%.6f", 0.4 + (d % 4) * 0.55}')
        data=$(awk -v d="$day" 'BEGIN {printf "%.4f", 35 + (d % 5) * 61.3}')
        echo "INSERT INTO TimeLog VALUES ('$date', '08:1$((day % 6)):05', $hours, $data, '$(date -d "$date 08:15:05 $(awk -v h="$hours" 'BEGIN {printf "%d", h * 3600}') seconds" +%T)', 'Home Broadband', 'World');"
        if [ $((day % 3)) -eq 0 ]; then
            echo "INSERT INTO TimeLog VALUES ('$date', '19:42:31', 0.35, 12.75, '20:03:31', 'Bobs Mobile', 'World');"
        fi
    done
    echo "INSERT INTO TimeLog VALUES ('$(date +%F)', '07:02:44', 0.75, 148.2, '07:47:44', 'Home Broadband', 'World');"
    echo "COMMIT;"
} | sqlcipher "$profile/Taviro3.mdb" >/dev/null

# The first start shows the welcome over nothing; answering it leaves the window open.
"${taviro[@]}" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 3
python3 "$root/tools/xtest.py" key Return
sleep 2

# Online for a while, moving data, so the session and the day's figures have something to show.
received=0
for second in $(seq 1 12); do
    received=$((received + 1048576 * 3 + second * 70000))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
shoot main-online.png

click 166 24 # the "Usage Log" tab
shoot main-history.png
click 66 24 # back to "Current Status"

simulate "" "$received" $((received / 20))
sleep 3
shoot main-offline.png
