#!/usr/bin/env bash
# Takes the screenshots of every machine's figures: a PostgreSQL cluster of its own (run as nobody
# on a Unix socket in a temporary folder), a second machine recording headless into it, and the
# real program under Xvfb reading it; then the server stopped, and the figures shown stale.
#   tools/take-shared-screenshots.sh [BUILD_DIR]
# Writes docs/screenshots/shared-figures.png and docs/screenshots/shared-figures-stale.png.
set -euo pipefail
if [ -z "${TAVIRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec env TAVIRO_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
binary=$build/src/app/taviro
shots=$root/docs/screenshots
simulated_entries='"Home Broadband"'
source "$root/tools/simulated-profile.sh"
export QT_QPA_PLATFORM=xcb
taviro=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$binary")

server=$(mktemp -d)
chown nobody "$server"
postgres_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_nobody() { runuser -u nobody -- "$@"; }
other=$(mktemp -d)
other_program=
finish() {
    if [ -n "$other_program" ]; then kill -TERM "$other_program" 2>/dev/null || true; wait "$other_program" || true; fi
    as_nobody "$postgres_bin/pg_ctl" stop -m fast -D "$server/data" >/dev/null 2>&1 || true
    end_program
    rm -rf "$profile" "$other" "$server"
}
trap finish EXIT
as_nobody "$postgres_bin/initdb" -D "$server/data" -U taviro_admin --auth=trust --no-sync -E UTF8 --locale=C >/dev/null
start_server() {
    as_nobody "$postgres_bin/pg_ctl" start -w -D "$server/data" -l "$server/server.log" \
        -o "-c listen_addresses='' -c unix_socket_directories='$server' -c fsync=off" >/dev/null
}
start_server
psql -q "host=$server dbname=postgres user=taviro_admin" -c "CREATE DATABASE taviro"
psql -q "host=$server dbname=taviro user=taviro_admin" \
    -c "CREATE ROLE taviro_recorder NOLOGIN" -c "CREATE ROLE laptop LOGIN IN ROLE taviro_recorder"

setting() {
    local section_key
    section_key=$(tr '[:upper:]' '[:lower:]' <<<"$1")
    echo "INSERT OR REPLACE INTO settings (section, name, section_key, name_key, value) VALUES" \
        "('$1', '$2', '$section_key', '$(tr '[:upper:]' '[:lower:]' <<<"$2")', '$3');"
}

# The other machine: the administrator's role makes the tables with its first row.
(
    export TAVIRO_HOME=$other TAVIRO_SIMULATION=$other/simulation.json
    printf '{"entries": ["Home Broadband"], "connected": "Home Broadband", "rx": 0, "tx": 0}\n' >"$TAVIRO_SIMULATION"
    exec "${taviro[@]}" --headless --shared-log "host=$server dbname=taviro user=taviro_admin"
) >/dev/null 2>"$server/other.txt" &
other_program=$!
sleep 3
printf '{"entries": ["Home Broadband"], "connected": "Home Broadband", "rx": %d, "tx": 0}\n' $((1048576 * 700)) \
    >"$other/simulation.json.new"
mv "$other/simulation.json.new" "$other/simulation.json"

create_log "${taviro[@]}"
{
    setting Options SharedLog "host=$server dbname=taviro user=laptop"
    setting "Home Broadband" 1LimitData 1024
    setting "Home Broadband" 1LimitDataShared 1
    setting "Home Broadband" WarnMeTime 0
} | sqlite3 "$profile/settings.db"

"${taviro[@]}" >/dev/null 2>"$profile/stderr.txt" &
program=$!
sleep 3
python3 "$root/tools/xtest.py" key Return
sleep 1
received=0
# The other machine's running row reaches the server at its next minute.
for second in $(seq 1 70); do
    received=$((received + 1048576 * 3))
    simulate "Home Broadband" "$received" $((received / 20))
    sleep 1
done
shoot() {
    local geometry x y width height
    geometry=$(xwininfo -name Taviro)
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    width=$(awk '/Width:/ {print $2}' <<<"$geometry")
    height=$(awk '/Height:/ {print $2}' <<<"$geometry")
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$1"
    echo "wrote $1"
}
mkdir -p "$shots"
shoot "$shots/shared-figures.png"
as_nobody "$postgres_bin/pg_ctl" stop -m fast -D "$server/data" >/dev/null
sleep 25
shoot "$shots/shared-figures-stale.png"
