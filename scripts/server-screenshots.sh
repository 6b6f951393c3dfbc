#!/usr/bin/env bash
# Pictures of the monitor server to look at without a display, in <build>/screenshots:
#   server.png          the window with 30 stations part of the way through a test
#   server-report.png   the first page of its printed report (server-report.pdf)
#   server-xvfb.png     the real program under a virtual X display, fed by monitor-load
#                       (only where xvfb-run and ImageMagick's import are installed)
set -euo pipefail

readonly SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD_DIR="${1:-${QUILMAR_BUILD_DIR:-$SOURCE_DIR/build}}"
readonly SHOTS="$BUILD_DIR/screenshots"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -G Ninja ${QUILMAR_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD_DIR" --target Server monitor-load server_window_tests
mkdir -p "$SHOTS"

"$BUILD_DIR/tests/server/server_window_tests" --gtest_filter='ServerWindowTest.Screenshot'

if command -v pdftoppm >/dev/null 2>&1; then
    pdftoppm -png -r 110 -f 1 -l 1 -singlefile "$SHOTS/server-report.pdf" "$SHOTS/server-report"
elif command -v gs >/dev/null 2>&1; then
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r110 -dFirstPage=1 -dLastPage=1 \
        -sOutputFile="$SHOTS/server-report.png" "$SHOTS/server-report.pdf"
else
    echo "Neither pdftoppm (poppler-utils) nor gs (ghostscript) is installed:" \
        "the report stays a PDF." >&2
fi

if command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1; then
    # The program listens on its fixed port; the load plays 30 stations against it.
    xvfb-run -a -s '-screen 0 1000x680x24' bash -c '
        "$1/Quilmar/Server" &
        server=$!
        sleep 2
        "$1/tools/monitor-load/monitor-load" --stations 30 --messages 16 --partial
        sleep 1
        import -window root "$2/server-xvfb.png"
        kill "$server"
        wait "$server" || true
    ' _ "$BUILD_DIR" "$SHOTS"
else
    echo "xvfb-run or ImageMagick's import is missing: no picture of the real program." >&2
fi

echo "Pictures in $SHOTS"
