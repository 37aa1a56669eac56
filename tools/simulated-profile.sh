# A fresh profile folder on the simulated connection, for the scripts that run the real program
# (tools/take-screenshots.sh, bench/memory.sh): source it. It exports TAVIRO_HOME, TAVIRO_BACKEND
# and TAVIRO_SIMULATION, and on exit ends the program whose pid is in $program and removes the
# folder. Set simulated_entries (JSON strings, comma-separated) before sourcing to name the entries.
profile=$(mktemp -d)
program=
export TAVIRO_HOME=$profile TAVIRO_BACKEND=simulated TAVIRO_SIMULATION=$profile/simulation.json
simulated_entries=${simulated_entries:-'"Home ISP"'}

end_program() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        kill -TERM "$program"
        wait "$program" || true
    fi
    program=
}
trap 'end_program; rm -rf "$profile"' EXIT

# The simulated connection: the entry connected ("" when offline) and its byte counters.
simulate() {
    printf '{"entries": [%s], "connected": "%s", "rx": %d, "tx": %d}\n' "$simulated_entries" "$1" "$2" "$3" \
        >"$TAVIRO_SIMULATION.new"
    mv "$TAVIRO_SIMULATION.new" "$TAVIRO_SIMULATION"
}

# A headless start of the program given as arguments creates the empty log; it is ended at once.
create_log() {
    "$@" --headless >/dev/null 2>&1 &
    program=$!
    sleep 2
    end_program
}

simulate "" 0 0
