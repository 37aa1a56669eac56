#!/usr/bin/env bash
# Takes the screenshots shown in the README: the real program under Xvfb on a fresh profile, with
# the simulated connection and a few days of sessions in its log.
#   tools/take-screenshots.sh [BUILD_DIR]
# Writes docs/screenshots/main-online.png, main-offline.png, main-history.png, and with limits and
# costs set main-limits.png and usage-limit.png.
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/docs/screenshots
simulated_entries='"Home Broadband", "Bob'"'"'s Mobile", "Office VPN"'
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
# Dates, times and numbers as in the United States, whatever this machine's locale.
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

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
# A headless start creates the log; then ten days of sessions go into it.
create_log "${taviro[@]}"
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

# Limits, a billing method and a phone tariff for the account: the month's data limit is passed.
setting() {
    local section_key
    section_key=$(tr '[:upper:]' '[:lower:]' <<<"$1")
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value) VALUES" \
        "('$1', '$2', '$section_key', '$(tr '[:upper:]' '[:lower:]' <<<"$2")', '$3');"
}
{
    setting "Home Broadband" 0LimitMinute 30
    setting "Home Broadband" 1LimitHour 2
    setting "Home Broadband" 2LimitData 800
    setting "Home Broadband" 3LimitHour 40
    setting "Home Broadband" 1LimitData 500
    setting "Home Broadband" WarnMeTime 0
    setting "Home Broadband" BillingType 0
    setting "Home Broadband" Period 1
    setting "Home Broadband" Amount 10
    setting "Home Broadband" Cost 29.95
    setting "Home Broadband" Excess 1.5
    setting "Home Broadband" MyTariffName Local
    setting Options TariffCount 1
    setting Options TariffName0 Local
    setting Options TariffFlagfall0 0.25
    setting Options Tariff4PeakRate0 0.02
    setting Options Tariff5PeakRate0 0.01
    setting Options Tariff6PeakRate0 0.01
    setting Options Tariff7PeakRate0 0.01
} | sqlite3 "$profile/settings.db"
for second in $(seq 1 3); do
    received=$((received + 1048576 * 3))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
# The month's data limit is passed: the dialog says so over the window.
geometry=$(xwininfo -name "Taviro Usage Limit")
dx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
dy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
dwidth=$(awk '/Width:/ {print $2}' <<<"$geometry")
dheight=$(awk '/Height:/ {print $2}' <<<"$geometry")
import -window root -crop "${dwidth}x${dheight}+${dx}+${dy}" +repage "$shots/usage-limit.png"
echo "wrote $shots/usage-limit.png"
python3 "$root/tools/xtest.py" key Return
sleep 6
shoot main-limits.png
