#!/usr/bin/env bash
# Takes the README's pictures of the statistics and report tabs for a log with odd and wide names
# (<b>&"Q, Zoë, 東京太郎, a session without a user): the four charts in 3D (Mesa's software OpenGL
# under Xvfb) and in 2D, the report preview's first and last page, and the first page of the printed
# report as a PDF rendered by pdftoppm. They come from the window test tst_statisticscharts.
#   tools/take-report-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shots=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TAVIRO_SCREENSHOTS=$work LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1440x1200x24" "$build/tests/tst_statisticscharts"
for kind in weekday month account user; do
    for look in 3d 2d; do
        convert "$work/chart-$look-$kind.png" -strip "$shots/chart-$look-$kind.png"
        echo "wrote $shots/chart-$look-$kind.png"
    done
done
for page in first last; do
    # Black text on white: a few grey levels keep the file small.
    convert "$work/report-preview-$page.png" -strip -colors 48 "$shots/report-preview-$page.png"
    echo "wrote $shots/report-preview-$page.png"
done
pdftoppm -f 1 -l 1 -r 70 -png -singlefile "$work/report.pdf" "$shots/report-printed"
echo "wrote $shots/report-printed.png"
