#!/usr/bin/env bash
# The two set-up commands of Taviro:
#   ./dev.sh run [ARGS]   install what is missing, build, start Taviro
#   ./dev.sh test [ARGS]  install what is missing, build, run every test through ctest (ARGS go to ctest)
#   ./dev.sh package      install what is missing, build for /usr without the tests with the
#                         distribution's hardening flags, make the two Debian packages
#                         (build-package/package/taviro_*.deb, taviro-recorder_*.deb) and check them
#                         with lintian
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
    package)
        install_missing_packages
        package_dir=${TAVIRO_PACKAGE_DIR:-build-package}
        # The distribution's flags, hardening included (fortify, stack protector, relro, bindnow).
        CPPFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
        CXXFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
        LDFLAGS=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
        CFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS) $CPPFLAGS"
        export CFLAGS CXXFLAGS LDFLAGS
        # A fresh configuration, so that the flags above are the ones in the cache.
        rm -f "$package_dir/CMakeCache.txt"
        cmake -S . -B "$package_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
            -DTAVIRO_TESTS=OFF
        cmake --build "$package_dir" --parallel "$(nproc)"
        rm -f "$package_dir"/package/*.deb
        (cd "$package_dir" && cpack -G DEB)
        for deb in "$package_dir"/package/*.deb; do
            echo "dev.sh: built $deb"
            lintian --info "$deb" || true
        done
        ;;
    *)
        echo "usage: ./dev.sh run [ARGS] | ./dev.sh test [CTEST ARGS] | ./dev.sh package" >&2
        exit 2
        ;;
esac
