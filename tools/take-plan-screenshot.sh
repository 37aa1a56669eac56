#!/usr/bin/env bash
# Takes the README's screenshot of the daily allowance and the month's forecast: the real program
# under Xvfb on a fresh profile, with the simulated connection, a month's data and time limits and
# two weeks of sessions in its log.
#   tools/take-plan-screenshot.sh [BUILD_DIR]
# Writes help/main-plan.png (the help pages and the README show it).
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/help
simulated_entries='"Home Broadband"'
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

mkdir -p "$shots"
create_log "${taviro[@]}"
# The account's month starts 14 days ago, so the forecast has a pace to go by.
start_day=$(date -d "-13 day" +%-d)
{
    echo "PRAGMA key = 'Rb8Vq-Ge';"
    echo "BEGIN;"
    for day in $(seq 13 -1 1); do
        date=$(date -d "-$day day" +%F)
        data=$(awk -v d="$day" 'BEGIN {printf "%.4f", 180 + (d % 5) * 95.5}')
        hours=$(awk -v d="$day" 'BEGIN {printf "%.6f", 0.6 + (d % 3) * 0.45}')
        echo "INSERT INTO TimeLog VALUES ('$date', '19:10:05', $hours, $data, '21:10:05', 'Home Broadband', 'World');"
    done
    echo "INSERT INTO TimeLog VALUES ('$(date +%F)', '07:02:44', 0.75, 148.2, '07:47:44', 'Home Broadband', 'World');"
    echo "COMMIT;"
} | sqlcipher "$profile/Taviro3.mdb" >/dev/null

setting() {
    local section_key
    section_key=$(tr '[:upper:]' '[:lower:]' <<<"$1")
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value) VALUES" \
        "('$1', '$2', '$section_key', '$(tr '[:upper:]' '[:lower:]' <<<"$2")', '$3');"
}

"${taviro[@]}" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 3
python3 "$root/tools/xtest.py" key Return
sleep 1
{
    setting "Home Broadband" StartOfMonth "$start_day"
    setting "Home Broadband" 2LimitData 10240
    setting "Home Broadband" 2LimitHour 40
    setting "Home Broadband" WarnMeTime 0
} | sqlite3 "$profile/settings.db"

received=0
for second in $(seq 1 8); do
    received=$((received + 1048576 * 4))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
geometry=$(xwininfo -name Taviro)
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$shots/main-plan.png"
echo "wrote $shots/main-plan.png"
