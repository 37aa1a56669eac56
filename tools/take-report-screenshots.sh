#!/usr/bin/env bash
# Takes the README's pictures of the statistics and report tabs: the charts in 3D (Mesa's software
# OpenGL under Xvfb) and 2D, the report preview, and the first page of the printed report as a PDF
# rendered by pdftoppm. They come from the window test tst_statisticscharts.
#   tools/take-report-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shots=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TAVIRO_SCREENSHOTS=$work LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1440x1024x24" "$build/tests/tst_statisticscharts"
# The screen is black where no window is: trim to the windows.
for name in statistics-3d statistics-2d report-preview; do
    convert "$work/$name.png" -bordercolor black -border 1 -fuzz 2% -trim +repage "$shots/$name.png"
    echo "wrote $shots/$name.png"
done
pdftoppm -f 1 -l 1 -r 70 -png -singlefile "$work/report.pdf" "$shots/report-printed"
echo "wrote $shots/report-printed.png"
