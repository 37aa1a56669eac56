#!/usr/bin/env bash
# Takes docs/screenshots/main-watching.png: the desktop program started while the recorder service
# records, showing the service's figures. The real programs under Xvfb on a fresh profile with the
# simulated connection.
#   tools/take-watch-screenshot.sh [BUILD_DIR]
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/docs/screenshots
simulated_entries='"Home Broadband", "Bob'"'"'s Mobile"'
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

desktop=
end_desktop() {
    if [ -n "$desktop" ] && kill -0 "$desktop" 2>/dev/null; then
        kill -TERM "$desktop"
        wait "$desktop" || true
    fi
}
trap 'end_desktop; end_program; rm -rf "$profile"' EXIT

mkdir -p "$shots"
create_log "${taviro[@]}"
{
    echo "PRAGMA key = 'Rb8Vq-Ge';"
    for day in 3 2 1; do
        echo "INSERT INTO TimeLog VALUES ('$(date -d "-$day day" +%F)', '08:15:05', 1.25, 96.4, '09:30:05', 'Home Broadband', 'World');"
    done
} | sqlcipher "$profile/Taviro3.mdb" >/dev/null
{
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value) VALUES"
    echo "('Home Broadband', '1LimitData', 'home broadband', '1limitdata', '500'),"
    echo "('Home Broadband', 'Period', 'home broadband', 'period', '1'),"
    echo "('Home Broadband', 'Amount', 'home broadband', 'amount', '2'),"
    echo "('Home Broadband', 'Cost', 'home broadband', 'cost', '29.95'),"
    echo "('Home Broadband', 'Excess', 'home broadband', 'excess', '1.5'),"
    echo "('Options', 'NotFirstRun', 'options', 'notfirstrun', '1');"
} | sqlite3 "$profile/settings.db"

# The service records, online and moving data.
simulate "Home Broadband" 0 0
"${taviro[@]}" --headless >/dev/null 2>"$profile/service.txt" &
program=$!
sleep 2
# The desktop program, started by hand meanwhile.
"${taviro[@]}" >/dev/null 2>"$profile/desktop.txt" &
desktop=$!
received=0
for second in $(seq 1 8); do
    received=$((received + 1048576 * 4 + second * 90000))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
geometry=$(xwininfo -name Taviro)
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$shots/main-watching.png"
echo "wrote $shots/main-watching.png (${width}x${height})"
