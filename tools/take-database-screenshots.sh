#!/usr/bin/env bash
# Takes the screenshots of the database menu and the Add Missed Session dialog: the real program
# under Xvfb on a fresh profile with the simulated connection.
#   tools/take-database-screenshots.sh [BUILD_DIR]
# Writes docs/screenshots/database-menu.png and add-missed-session.png.
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shots=$root/docs/screenshots
simulated_entries='"Home Broadband", "Bob'"'"'s Mobile"'
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$build/src/app/taviro")

# Crops the screen to a window named $1, widened by $3 x $4 pixels, into $2.
shoot() {
    local geometry x y width height
    geometry=$(xwininfo -name "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
    import -window root -crop "$((width + ${3:-0}))x$((height + ${4:-0}))+${x}+${y}" +repage "$shots/$2"
    echo "wrote $shots/$2"
}

mkdir -p "$shots"
"${taviro[@]}" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 3
python3 "$root/tools/xtest.py" key Return # the welcome of the first start
sleep 2

# Clicks a point of the main window, counted from its top left corner.
click() {
    local geometry
    geometry=$(xwininfo -name Taviro)
    python3 "$root/tools/xtest.py" click \
        $(($(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry") + $1)) \
        $(($(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry") + $2))
    sleep 1
}

click 672 398 # the toolbar's "DBase" button; its menu opens below the window
shoot Taviro database-menu.png 160 140
python3 "$root/tools/xtest.py" key Escape
sleep 1

click 166 24 # the "Usage Log" tab
click 725 354 # "Add Missed Session"
sleep 1
shoot "Taviro Add Missed Session" add-missed-session.png
python3 "$root/tools/xtest.py" key Escape
