#!/usr/bin/env bash
# Draws every tab of the Options window under Xvfb, at the default size and at 150 % scaling:
#   tools/take-options-screenshots.sh [BUILD_DIR]
# Writes docs/screenshots/options-*.png and options-*-150.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shots=$root/docs/screenshots
mkdir -p "$shots"
for scale in 1 1.5; do
    suffix=""
    [ "$scale" = 1 ] || suffix="-150"
    env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
        TAVIRO_SCREENSHOTS="$shots" TAVIRO_SCREENSHOT_SUFFIX="$suffix" \
        xvfb-run -a -s "-screen 0 1600x1400x24" "$build/tests/tst_optionsdialog" screenshots
done
ls "$shots"/options-*.png
