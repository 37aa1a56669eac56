#!/usr/bin/env bash
# Takes the help's screenshot of a desktop notification: the recording service (the headless
# recorder) under Xvfb with a session bus of its own and a notification server that draws (dunst),
# on the simulated connection, going over a session data limit of 2 MB.
#   tools/take-notification-screenshot.sh [BUILD_DIR]
# Writes help/notification-limit.png (the help pages show it). Needs dunst, which is not in the
# project's package list on purpose: installed, it answers for notifications on every session bus,
# the tests' private ones included. Remove it again afterwards.
set -euo pipefail
command -v dunst >/dev/null || { echo "needs dunst: apt-get install dunst" >&2; exit 1; }
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" \
        dbus-run-session -- "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
recorder=$build/src/app/taviro-recorder
shots=$root/help
simulated_entries='"Home Broadband"'
source "$root/tools/simulated-profile.sh"
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

dunst_config=$profile/dunstrc
cat >"$dunst_config" <<'CONF'
[global]
    origin = top-right
    offset = 16x16
    width = 420
    font = DejaVu Sans 11
    frame_width = 2
    frame_color = "#4a6c8c"
    corner_radius = 6
    padding = 12
    horizontal_padding = 14
    format = "<b>%s</b>\n%b"
    show_indicators = yes
[urgency_normal]
    background = "#f4f6f8"
    foreground = "#1d2a36"
    timeout = 0
[urgency_critical]
    background = "#f4f6f8"
    foreground = "#1d2a36"
    frame_color = "#b0413e"
    timeout = 0
CONF
dunst -config "$dunst_config" >/dev/null 2>&1 &
dunst_pid=$!
trap 'kill "$dunst_pid" 2>/dev/null || true; end_program; rm -rf "$profile"' EXIT

"$recorder" >/dev/null 2>&1 &
program=$!
sleep 2
end_program
setting() {
    local section_key
    section_key=$(tr '[:upper:]' '[:lower:]' <<<"$1")
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value) VALUES" \
        "('$1', '$2', '$section_key', '$(tr '[:upper:]' '[:lower:]' <<<"$2")', '$3');"
}
{
    setting "Home Broadband" 0LimitData 2
    setting "Home Broadband" WarnMeTime 0
    setting "Home Broadband" HangUpIfUsed 0
} | sqlite3 "$profile/settings.db"

"$recorder" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 2
received=0
for second in $(seq 1 6); do
    received=$((received + 1048576))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
sleep 2
mkdir -p "$shots"
import -window root -crop 460x96+820+0 +repage "$shots/notification-limit.png"
echo "wrote $shots/notification-limit.png"
