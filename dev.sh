#!/usr/bin/env bash
# The two set-up commands of Taviro:
#   ./dev.sh run [ARGS]   install what is missing, build, start Taviro
#   ./dev.sh test [ARGS]  install what is missing, build, run every test through ctest (ARGS go to ctest)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${TAVIRO_BUILD_DIR:-build}
PACKAGES_FILE=tools/apt-packages.txt

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$PACKAGES_FILE")
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "dev.sh: installing ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build() {
    local werror=OFF
    if [ "${CI:-}" = "true" ]; then werror=ON; fi
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIRO_WERROR="$werror"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    run)
        install_missing_packages
        build
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
            echo "dev.sh: no desktop display here; starting Taviro headless (recording only, Ctrl+C ends it)." >&2
            exec "$BUILD_DIR/src/app/taviro" --headless "$@"
        fi
        exec "$BUILD_DIR/src/app/taviro" "$@"
        ;;
    test)
        install_missing_packages
        build
        exec ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@"
        ;;
    *)
        echo "usage: ./dev.sh run [ARGS] | ./dev.sh test [CTEST ARGS]" >&2
        exit 2
        ;;
esac
