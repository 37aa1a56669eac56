#!/usr/bin/env bash
# Takes the screenshot of the login asked for on going online, with its countdown: the real program
# under Xvfb on a fresh profile where users must identify themselves and "Force User Login" is on.
#   tools/take-login-screenshot.sh [BUILD_DIR]
# Writes docs/screenshots/login-countdown.png.
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/docs/screenshots
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

# The user store's scrambled form of a text (names and values of its settings).
scramble() {
    python3 -c 'import sys; print("".join("%03d" % (ord(c) + 23 + (p * 37) % 101) for p, c in enumerate(sys.argv[1], 1)))' "$1"
}

# One setting, written as the settings store does (sections and names found by their folded form).
setting() {
    local name_key
    name_key=$(tr '[:upper:]' '[:lower:]' <<<"$2")
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value)" \
        "VALUES ('$1', '$2', lower('$1'), '$name_key', '$3');"
}

mkdir -p "$shots"
create_log "${taviro[@]}"
{
    setting Options NotFirstRun 1
    setting Users "$(scramble defineusers)" 1
    setting Options "$(scramble ForceLogin)" "$(scramble 1)"
} | sqlcipher "$profile/settings.db" >/dev/null

"${taviro[@]}" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 3
simulate "Home ISP" 1048576 20480
sleep 6

geometry=$(xwininfo -name "Taviro User Login")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$shots/login-countdown.png"
echo "wrote $shots/login-countdown.png (${width}x${height})"
